// A small program on the program's dialogs for the real-terminal test: the
// main form with the exit question over it. No shows an error dialog and
// asks again; Yes ends with status 0. A resize that a dialog took lays the
// main form out again once the dialog is answered, as the wizard does.
#include <clocale>

#include "core/context.h"
#include "tui/dialogs/ui.h"
#include "tui/input.h"

int main() {
    setlocale(LC_ALL, "");
    ctx_set_sigwinch();
    tui_form_t *form = ui_screen_create();
    if (form == nullptr)
        return 3;
    for (;;) {
        tui_resize_watch resize;
        int yes = ui_confirm_exit(form);
        if (resize.resized())
            ui_screen_relayout(form);
        if (yes)
            break;
        ui_error_dialog(form, "[demo] the answer was </B>No<!B>");
    }
    ui_screen_release(form);
    return 0;
}
