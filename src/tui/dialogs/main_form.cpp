// The main form, its re-layout and release, and the mouse connection.
#include "tui/dialogs/main_form.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/context.h"
#include "tui/input.h"
#include "tui/label.h"
#include "tui/markup.h"

// After every other header: its capability names are macros.
#include <term.h>

int g_extra_input_fd = 0;

namespace {

const char *const HELP_LINE =
    "</B/29>ESC quit/cancel; ENTER default [< button >]; SPACE select/clear; TAB/BTAB change "
    "focus ";

constexpr int TITLE_WIDGET = 0;
constexpr int HELP_WIDGET = 1;

// The console mouse server hands its connection over as descriptor 7; under
// an X terminal emulator curses reads the mouse itself.
int find_mouse_connection() {
    const char *term = getenv("TERM");
    if (term == nullptr || strstr(term, "xterm") != nullptr)
        return 0;
    struct stat st {};
    if (fstat(UI_MOUSE_CONNECTION_FD, &st) != 0 || !S_ISSOCK(st.st_mode))
        return 0;
    return UI_MOUSE_CONNECTION_FD;
}

// A terminal that cannot address the cursor (a printing terminal, "dumb")
// draws no screen.
bool addresses_cursor() {
    const char *moves = tigetstr("cup");
    return moves != nullptr && moves != reinterpret_cast<char *>(-1);
}

// As initscr, but a terminal that cannot be used gives the reason instead of
// ending the program; it is checked before curses writes anything to it.
ui_screen_fault_t start_curses() {
    if (stdscr != nullptr)
        return UI_SCREEN_MADE;
    if (!isatty(fileno(stdin)))
        return UI_SCREEN_INPUT_NOT_TERMINAL;
    if (!isatty(fileno(stdout)))
        return UI_SCREEN_OUTPUT_NOT_TERMINAL;
    const char *term = getenv("TERM");
    if (term == nullptr || *term == '\0')
        return UI_SCREEN_TERMINAL_UNSET;
    // The description alone, read as curses will read it: nothing is
    // written to the terminal yet.
    int found = 0;
    if (setupterm(term, fileno(stdout), &found) != OK)
        return UI_SCREEN_TERMINAL_UNKNOWN;
    const bool cursor = addresses_cursor();
    del_curterm(cur_term);
    if (!cursor)
        return UI_SCREEN_NO_CURSOR;
    if (newterm(nullptr, stdout, stdin) == nullptr)
        return UI_SCREEN_TERMINAL_UNKNOWN;
    def_prog_mode();
    return UI_SCREEN_MADE;
}

void move_label(tui_form_t *form, int index, int x, int y) {
    if (index >= form->widget_count)
        return;
    tui_widget_t *label = form->widgets[index];
    // Drawn once both stand: each move refreshes the whole screen under it,
    // which would blank a label drawn before.
    if (tui_widget_kind_valid(label, TUI_KIND_LABEL))
        label->ops->move(label, x, y, 0, 0);
}

// The maker's, the product's and the program's names, version and build.
std::string screen_title() {
    return std::string("</B/29>Quorvant Calivane Kitrunner ") + g_program_version + "-" +
           g_program_build;
}

}  // namespace

tui_form_t *ui_screen_create(ui_screen_fault_t *fault) {
    ui_screen_fault_t ignored = UI_SCREEN_MADE;
    ui_screen_fault_t &why = fault != nullptr ? *fault : ignored;
    std::string title = screen_title();
    why = start_curses();
    if (why != UI_SCREEN_MADE)
        return nullptr;
    tui_init_colors();
    set_escdelay(100);
    mousemask(TUI_MOUSE_CLICKS, nullptr);
    g_extra_input_fd = find_mouse_connection();
    wbkgd(stdscr, COLOR_PAIR(29));
    tui_form_t *form = tui_form_create(stdscr);
    const char *title_row[] = {title.c_str()};
    const char *help_row[] = {HELP_LINE};
    if (form == nullptr || tui_label_create(form, 0, 0, title_row, 1, 0, 0) == nullptr ||
        tui_label_create(form, TUI_POS_LEFT, TUI_POS_BOTTOM, help_row, 1, 0, 0) == nullptr) {
        if (form != nullptr)
            ui_screen_release(form);
        else
            tui_end();
        why = UI_SCREEN_FORM;
        return nullptr;
    }
    tui_form_refresh(form);
    return form;
}

void ui_screen_relayout(tui_form_t *main_form) {
    if (main_form == nullptr)
        return;
    move_label(main_form, HELP_WIDGET, TUI_POS_LEFT, TUI_POS_BOTTOM);
    move_label(main_form, TITLE_WIDGET, TUI_POS_LEFT, TUI_POS_TOP);
    tui_form_refresh(main_form);
}

void ui_screen_release(tui_form_t *main_form) {
    if (main_form == nullptr)
        return;
    tui_form_destroy_widgets(main_form);
    tui_form_destroy(main_form);
    tui_end();
}
