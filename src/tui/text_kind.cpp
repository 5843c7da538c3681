// The steps that the text field and the text area share.
#include "tui/text_kind.h"

#include <climits>
#include <string_view>
#include <vector>

#include "tui/draw.h"
#include "tui/input.h"

// Only a normal exit makes text the result; after any other, the result stays as
// tui_text_handle_key left it, which is none.
int tui_text_finish(tui_widget_t *widget, tui_exit_reason_t *exit_copy, char *text, int key) {
    tui_set_exit_reason(widget, exit_copy, key);
    if (*exit_copy != TUI_EXIT_NORMAL)
        return 0;
    widget->result_value.string = text;
    return 1;
}

void tui_text_go_on(tui_widget_t *widget, tui_exit_reason_t *exit_copy, int key) {
    tui_key_end(widget, key);
    // Key 0 sets the exit reason back to undecided, so nothing the post hook set can end the
    // widget.
    tui_set_exit_reason(widget, exit_copy, 0);
}

char *tui_text_run(tui_widget_t *widget, tui_exit_reason_t *exit_copy, char *text,
                   const int *keys, tui_text_list_end_t list_end) {
    widget->ops->draw(widget, widget->boxed);
    if (keys != nullptr) {
        for (; *keys != 0; ++keys) {
            widget->ops->handle_key(widget, *keys);
            // The first key that decides the exit stops the list; the keys after it are never
            // handed on.
            if (*exit_copy != TUI_EXIT_UNDECIDED)
                return widget->result_value.string;
        }
        if (list_end == TUI_TEXT_LIST_KEEPS_NORMAL)
            return *exit_copy == TUI_EXIT_NORMAL ? text : nullptr;
        tui_set_exit_reason(widget, exit_copy, 0);
        return nullptr;
    }
    for (;;) {
        int key = tui_run_read_key(widget, exit_copy);
        if (key == TUI_RUN_ENDS_UNDECIDED)
            return nullptr;
        if (key == KEY_MOUSE || key == TUI_KEY_CLICK)
            continue;
        widget->ops->handle_key(widget, key);
        if (*exit_copy != TUI_EXIT_UNDECIDED)
            return widget->result_value.string;
    }
}

void tui_text_put_char(WINDOW *window, int row, int column, const char *text, int offset,
                       chtype attr) {
    // A letter with all its accents, written as one run so that they join
    // it.
    std::string_view shown = tui_text_char_shown(text, offset);
    std::vector<chtype> cells;
    cells.reserve(shown.size() + 1);
    // Going through unsigned char keeps a byte above 127 as a value from 128 to 255, rather than a
    // negative number that would set attribute bits of the chtype.
    for (char byte : shown)
        cells.push_back(static_cast<unsigned char>(byte));
    // The zero closes the run of cells; the count passed below leaves it out.
    cells.push_back(0);
    tui_put_cells_attr(window, column, row, cells.data(), attr, TUI_POS_HORIZONTAL, 0,
                       static_cast<int>(shown.size()));
}
