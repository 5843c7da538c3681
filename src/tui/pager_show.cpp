// The viewers: a full-size modal pager over lines in memory or a text file.
#include "tui/form.h"
#include "tui/input.h"
#include "tui/pager.h"
#include "tui/util.h"

int tui_show_lines(tui_form_t *form, const char *title, const char *const *lines, int count,
                   const char *const *buttons, int button_count, int interpret) {
    const chtype highlight = A_REVERSE | COLOR_PAIR(2);
    tui_pager_t *pager = tui_pager_create(form, TUI_POS_CENTER, TUI_POS_CENTER, 0, 0, buttons,
                                          button_count, highlight, 1, 0);
    if (pager == nullptr)
        return -1;
    // Title, highlight, line information and box are set before the lines inside tui_pager_set, so
    // the lines fit the rows the title leaves; line information and the box are both on.
    tui_pager_set(pager, title, lines, count, highlight, interpret, 1, 1);
    pager->ops->set_background(pager, COLOR_PAIR(57));
    int result = -1;
    {
        // The pager is the modal widget only while it runs, and the cursor shows only for that
        // time.
        tui_modal_scope modal(pager);
        curs_set(1);
        result = tui_pager_run(pager, nullptr);
        curs_set(0);
    }
    // Only a run whose recorded exit reason is normal gives its result; any other, as after a
    // resize, gives -1.
    int chosen = pager->exit_copy == TUI_EXIT_NORMAL ? result : -1;
    tui_widget_destroy(pager);
    return chosen;
}

int tui_show_file(tui_form_t *form, const char *title, const char *path,
                  const char *const *buttons, int button_count) {
    char **lines = nullptr;
    int count = tui_read_file_lines(path, &lines);
    int result = -1;
    // A negative count is a file that could not be read; the file's lines are always shown as
    // markup, and lines is freed on both paths.
    if (count >= 0)
        result = tui_show_lines(form, title, lines, count, buttons, button_count, 1);
    tui_string_list_free(lines);
    return result;
}
