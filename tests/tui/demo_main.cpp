// A small program on the toolkit for the real-terminal test. Without
// arguments: three focusable boxes, a path with a multi-byte character, and
// a status line at the bottom that tells the focus, the last key, the last
// click and the terminal's size; Tab and back-tab move the focus, a click
// focuses the box under it, a resize lays the screen out again, q quits.
// With the argument "kinds": one widget of each kind (tui/demo_kinds.h).
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/context.h"
#include "fixtures/tui/sample_widget.h"
#include "tui/demo_kinds.h"

using testkit::sample_widget_create;
using testkit::sample_widget_set_label;
using testkit::sample_widget_t;

namespace {

const char *const NAMES[] = {"One", "Two", "Three"};

struct demo_t {
    tui_form_t *form = nullptr;
    sample_widget_t *boxes[3] = {};
    sample_widget_t *path = nullptr;
    sample_widget_t *status = nullptr;
    std::string last_key = "none";
    std::string last_click = "none";
};

const char *name_of(const demo_t &demo, const tui_widget_t *widget) {
    for (int i = 0; i < 3; ++i)
        if (widget == demo.boxes[i])
            return NAMES[i];
    return "none";
}

void show_status(demo_t &demo) {
    std::string text = std::string("</B>focus: ") + name_of(demo, tui_form_get_focus(demo.form)) +
                       " | key: " + tui_markup_escape(demo.last_key) +
                       " | click: " + demo.last_click + " | size: " + std::to_string(COLS) +
                       "x" + std::to_string(LINES) + "<!B>";
    sample_widget_set_label(demo.status, text.c_str());
    demo.status->ops->draw(demo.status, 0);
}

// Boxes centred in a row, the path above them, the status at the bottom.
void lay_out(demo_t &demo) {
    int left = COLS / 2 - 27;
    for (int i = 0; i < 3; ++i)
        demo.boxes[i]->ops->move(demo.boxes[i], left + 19 * i, TUI_POS_CENTER, 0, 0);
    demo.path->ops->move(demo.path, TUI_POS_CENTER, LINES / 2 - 4, 0, 0);
    demo.status->ops->move(demo.status, TUI_POS_LEFT, TUI_POS_BOTTOM, 0, 0);
    tui_form_refresh(demo.form);
}

void demo_boxes() {
    demo_t demo;
    demo.form = tui_form_create(stdscr);
    for (int i = 0; i < 3; ++i) {
        std::string label = std::string("<C>") + NAMES[i];
        demo.boxes[i] = sample_widget_create(demo.form, 0, 0, 15, 1, "<C><#RT> Box <#LT>",
                                             label.c_str(), 1, 1);
    }
    demo.path = sample_widget_create(demo.form, 0, 0, 40, 1, nullptr,
                                     "<C>Kits in /srv/kits/\xc3\xa9lodie", 0, 0);
    demo.status = sample_widget_create(demo.form, 0, 0, 0, 1, nullptr, "", 0, 0);
    lay_out(demo);
    tui_form_focus_first(demo.form);
    show_status(demo);

    for (;;) {
        tui_widget_t *focused = tui_form_get_focus(demo.form);
        int key = tui_read_key(focused);
        if (key == 'q')
            break;
        if (key == 9)
            tui_change_focus(tui_form_focus_next(demo.form), focused);
        else if (key == KEY_BTAB)
            tui_change_focus(tui_form_focus_prev(demo.form), focused);
        else if (key == TUI_KEY_CLICK)
            demo.last_click = name_of(demo, tui_form_get_focus(demo.form));
        else if (key == KEY_RESIZE)
            lay_out(demo);
        if (key != KEY_RESIZE && key != KEY_MOUSE)
            demo.last_key = demo_key_name(key);
        show_status(demo);
    }

    tui_form_destroy_widgets(demo.form);
    tui_form_destroy(demo.form);
}

}  // namespace

int main(int argc, char **argv) {
    setlocale(LC_ALL, "");
    ctx_set_sigwinch();
    initscr();
    tui_init_colors();
    set_escdelay(100);
    mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED, nullptr);
    wbkgd(stdscr, COLOR_PAIR(57));
    if (argc > 1 && std::strcmp(argv[1], "kinds") == 0)
        demo_kinds();
    else
        demo_boxes();
    tui_end();
    return 0;
}
