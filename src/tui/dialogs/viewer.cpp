// The 24 x 80 viewer window.
#include "tui/dialogs/viewer.h"

#include <algorithm>
#include <vector>

#include "tui/dialogs/hotkeys.h"
#include "tui/draw.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/pager.h"

namespace {

// The same attribute is given to the pager when it is made and again when its title and rows are
// set.
const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);

// Gathers the vector's string pointers into one contiguous array for the pager calls, which take a
// pointer and a count. An empty vector gives a count of 0.
std::vector<const char *> texts(const ptr_vector_t *vector) {
    std::vector<const char *> all;
    for (int i = 0; i < vec_count(vector); ++i)
        all.push_back(vec_text(vector, i));
    return all;
}

}  // namespace

tui_form_t *ui_viewer_create(const char *title, const ptr_vector_t *buttons, int default_button,
                             const ptr_vector_t *hotkeys, const ptr_vector_t *lines) {
    // Centred on the terminal: on 30 x 100, the row is 15 - 12 = 3 and the column 50 - 40 = 10. On
    // a terminal smaller than 24 x 80, tui_window_new gives none.
    WINDOW *window = tui_window_new(UI_VIEWER_ROWS, UI_VIEWER_COLUMNS,
                                    LINES / 2 - UI_VIEWER_ROWS / 2,
                                    COLS / 2 - UI_VIEWER_COLUMNS / 2);
    if (window == nullptr)
        return nullptr;
    wbkgd(window, COLOR_PAIR(57));
    wborder(window, ACS_VLINE, ACS_VLINE, ACS_HLINE, ACS_HLINE, 0, 0, 0, 0);
    // From here, form_ptr owns the form, so each early return below ends it.
    form_ptr form(tui_form_create_owned(window));
    if (!form)
        return nullptr;
    std::vector<const char *> labels = texts(buttons);
    tui_pager_t *pager =
        tui_pager_create(form.get(), TUI_POS_CENTER, TUI_POS_CENTER, 0, 0, labels.data(),
                         static_cast<int>(labels.size()), HIGHLIGHT, 1, 0);
    if (pager == nullptr)
        return nullptr;
    std::vector<const char *> rows = texts(lines);
    tui_pager_set(pager, title, rows.data(), static_cast<int>(rows.size()), HIGHLIGHT, 1, 0, 1);
    pager->ops->set_background(pager, COLOR_PAIR(57));
    pager->current_button = default_button;
    std::vector<const char *> keys = texts(hotkeys);
    // Hotkey strings past the last button are ignored: five strings for three buttons bind three.
    ui_bind_hotkeys(TUI_KIND_PAGER, pager, keys.data(),
                    std::min(static_cast<int>(keys.size()), pager->button_count),
                    ui_viewer_hotkey_cb);
    // The caller takes the form from form_ptr here.
    return form.release();
}

int ui_viewer_hotkey_cb(int, tui_widget_t *widget, void *data, int) {
    // data carries the button index that ui_bind_hotkeys stored for this key.
    ui_hotkey_choose<tui_pager_t>(widget, TUI_KIND_PAGER, data);
    return 1;
}
