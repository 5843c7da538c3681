// One widget of each kind on one form, for the real-terminal test. Tab and
// back-tab move the focus (Tab first ends the widgets it ends, with their
// result), every other key goes to the focused widget, a click focuses the
// widget under it (and on a button or an item chooses it); Enter on the
// pager runs it. The last row tells the focus, the last key and the last
// result. F10 ends the demo.
#include "tui/demo_kinds.h"

#include <string>
#include <vector>

#include "tui/tui.h"

namespace {

// Reverse video in colour pair 2, the highlight given to every button group and list below.
const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);

// One entry of the demo's table. name is what the status line shows, and result, when set, formats
// the widget's result_value for it; the label and the pager have none. A nonzero tab_ends makes
// the loop pass Tab to the widget before the focus moves, so that its result is recorded.
struct demo_widget_t {
    const char *name;
    tui_widget_t *widget;
    // The key a click on it stands for: the wizard's way of choosing what
    // the click made current. 0: the click only moves the focus.
    int click_key;
    int tab_ends;  // Tab ends it with its result
    std::string (*result)(tui_widget_t *widget);
};

// number, text and real each read a different member of result_value; add picks one for each kind.
std::string number(tui_widget_t *widget) { return std::to_string(widget->result_value.number); }

// A null string shows as "(none)" instead of being handed to std::string.
std::string text(tui_widget_t *widget) {
    const char *value = widget->result_value.string;
    return value != nullptr ? value : "(none)";
}

// The cast drops the fraction: 5.7 shows as 5.
std::string real(tui_widget_t *widget) {
    return std::to_string(static_cast<int>(widget->result_value.real));
}

// State that the loop shares with its helpers. The form owns the widgets; widgets is the lookup
// table in creation order; pager is kept apart because Enter runs it and a click reads its current
// button; status is the bottom label that show_status rewrites.
struct demo_t {
    tui_form_t *form = nullptr;
    std::vector<demo_widget_t> widgets;
    tui_pager_t *pager = nullptr;
    tui_label_t *status = nullptr;
    std::string last_key = "none";
    std::string last_result = "none";
};

// Linear search of the table. A focus outside it, such as the status label or no focus at all,
// gives "none".
const char *name_of(const demo_t &demo, const tui_widget_t *widget) {
    for (const demo_widget_t &entry : demo.widgets)
        if (entry.widget == widget)
            return entry.name;
    return "none";
}

// Same search, giving nullptr, which take_key and the loop use to ignore widgets outside the
// table.
const demo_widget_t *entry_of(const demo_t &demo, const tui_widget_t *widget) {
    for (const demo_widget_t &entry : demo.widgets)
        if (entry.widget == widget)
            return &entry;
    return nullptr;
}

// Rewritten after every key. The focus is asked of the form each time, so a click or Tab that
// moved it shows at once.
void show_status(demo_t &demo) {
    std::string line = "focus: " + std::string(name_of(demo, tui_form_get_focus(demo.form))) +
                       " | key: " + demo.last_key + " | result: " + demo.last_result;
    std::string markup = "</B>" + tui_markup_escape(line) + "<!B>";
    const char *const rows[] = {markup.c_str()};
    tui_label_set_lines(demo.status, rows, 1);
}

// A widget that failed to be created is left out, so the table never holds a null pointer.
void add(demo_t &demo, const char *name, tui_widget_t *widget, int click_key, int tab_ends,
         std::string (*result)(tui_widget_t *)) {
    if (widget != nullptr)
        demo.widgets.push_back({name, widget, click_key, tab_ends, result});
}

// The left column is at x 1 and the right at x 52. The log gets 12 lines added at the bottom, then
// jumps to the top so that its first line shows. The status label is built from COLS blanks, so it
// starts as wide as the screen.
void build(demo_t &demo) {
    tui_form_t *form = demo.form;
    const char *const heading[] = {"<C></B>Widget kinds<!B>", "Tab moves the focus, F10 ends"};
    add(demo, "label", tui_label_create(form, 1, 0, heading, 2, 1, 0), 0, 0, nullptr);

    const char *const buttons[] = {"[ One ]", "[ Two ]", "[ Three ]"};
    add(demo, "buttons",
        tui_button_group_create(form, 1, 4, 3, 40, "<C>Buttons", 1, 3, buttons, 3, HIGHLIGHT, 1,
                                0),
        ' ', 0, number);
    add(demo, "field",
        tui_field_create(form, 1, 9, nullptr, "Name: ", 0, '.', TUI_DISPLAY_MIXED, 20, 0, 40, 1,
                         0),
        0, 1, text);
    add(demo, "slider",
        tui_slider_create(form, 1, 12, nullptr, "Level ", '#', 20, 3, 0, 10, 1, 5, 0, 1, 0), 0,
        1, real);
    add(demo, "spinbox",
        tui_spinbox_create(form, 1, 15, nullptr, "Count ", A_BOLD, 4, 7, 0, 99, 1, 10, 1, 0), 0,
        1, number);
    add(demo, "textarea",
        tui_textarea_create(form, 1, 18, "<C>Notes", nullptr, 0, ' ', TUI_DISPLAY_MIXED, 30, 3,
                            10, 0, 1, 0),
        0, 1, text);

    const char *const kits[] = {"Standard kit", "Full kit", "Custom kit"};
    add(demo, "radiolist",
        tui_radiolist_create(form, 52, 0, TUI_POS_RIGHT, 5, 30, "<C>Kits", kits, 3, '*', 0,
                             HIGHLIGHT, 1, 0),
        ' ', 1, number);
    const char *const parts[] = {"Server", "Console", "Drivers"};
    const char *const marks[] = {"[ ]", "[X]"};
    add(demo, "checklist",
        tui_checklist_create(form, 52, 6, TUI_POS_RIGHT, 5, 30, "<C>Parts", parts, 3, marks, 2,
                             HIGHLIGHT, 1, 0),
        ' ', 1, number);

    tui_scrollbox_t *log = tui_scrollbox_create(form, 52, 13, 3, 40, "<C>Log", 50, 0, 0);
    for (int i = 1; i <= 12; ++i) {
        std::string line = "log line " + std::to_string(i);
        tui_scrollbox_add_line(log, line.c_str(), TUI_POS_BOTTOM);
    }
    tui_scrollbox_jump_to(log, TUI_POS_TOP);
    add(demo, "scrollbox", log, 0, 1, number);

    const char *const question[] = {"<C>Keep the changes?"};
    const char *const answers[] = {"[ Yes ]", "[ No ]"};
    add(demo, "msgbox",
        tui_msgbox_create(form, 52, 19, "<C>Message", question, 1, answers, 2, HIGHLIGHT, 1, 1,
                          0),
        KEY_ENTER, 0, number);

    const char *const choices[] = {"[ OK ]", "[ Back ]"};
    demo.pager = tui_pager_create(form, 1, 24, 9, 48, choices, 2, HIGHLIGHT, 1, 0);
    if (demo.pager != nullptr) {
        std::vector<std::string> lines;
        for (int i = 1; i <= 30; ++i)
            lines.push_back("pager line " + std::to_string(i));
        std::vector<const char *> texts;
        for (const std::string &line : lines)
            texts.push_back(line.c_str());
        tui_pager_set(demo.pager, "<C>Pager", texts.data(), static_cast<int>(texts.size()),
                      HIGHLIGHT, 1, 1, 1);
        // Shown on the form beside the others, so that the focus reaches it;
        // it runs on Enter.
        demo.pager->focusable = 1;
        add(demo, "pager", demo.pager, 0, 0, nullptr);
    }

    std::string blank(static_cast<size_t>(COLS), ' ');
    const char *const status[] = {blank.c_str()};
    demo.status = tui_label_create(form, 0, TUI_POS_BOTTOM, status, 1, 0, 0);
}

// Enter on the pager: it runs modal until a button or Escape ends it.
void run_pager(demo_t &demo) {
    // The modal scope lasts for the whole run, and the value the run returns becomes the shown
    // result.
    tui_modal_scope modal(demo.pager);
    int chosen = tui_pager_run(demo.pager, nullptr);
    demo.last_result = "pager=" + std::to_string(chosen);
    tui_form_refresh(demo.form);
}

// The order matters. A click on the pager only reports its current button. A click elsewhere
// becomes click_key, or is dropped when that is 0. The pager takes only Enter. Any other widget
// gets the key, and a nonzero handle_key return records "name=value"; a click on the message box,
// for example, becomes KEY_ENTER.
void take_key(demo_t &demo, tui_widget_t *focused, int key) {
    const demo_widget_t *entry = entry_of(demo, focused);
    if (entry == nullptr)
        return;
    if (key == TUI_KEY_CLICK && focused == demo.pager) {
        demo.last_result = "pager=" + std::to_string(demo.pager->current_button);
        return;
    }
    if (key == TUI_KEY_CLICK) {
        if (entry->click_key == 0)
            return;
        key = entry->click_key;
    }
    if (focused == demo.pager) {
        if (key == KEY_ENTER)
            run_pager(demo);
        return;
    }
    if (focused->ops->handle_key(focused, key) != 0 && entry->result != nullptr)
        demo.last_result = std::string(entry->name) + "=" + entry->result(focused);
}

}  // namespace

// Clicks and wide characters are named first. keyname returns null for a code it does not know,
// and then the number is shown.
std::string demo_key_name(int key) {
    if (key == TUI_KEY_CLICK)
        return "click";
    if (tui_key_is_wide_char(key))
        return "wide";
    const char *name = keyname(key);
    return name != nullptr ? name : std::to_string(key);
}

// The focused widget reads each key, and F10 or -1, the read of a closed input, ends the loop. The
// widgets are destroyed before their form.
void demo_kinds() {
    demo_t demo;
    demo.form = tui_form_create(stdscr);
    build(demo);
    tui_form_refresh(demo.form);
    tui_form_focus_first(demo.form);
    show_status(demo);
    for (;;) {
        tui_widget_t *focused = tui_form_get_focus(demo.form);
        int key = tui_read_key(focused);
        if (key == KEY_F(10) || key == -1)
            break;
        tui_widget_t *now = tui_form_get_focus(demo.form);  // a click may have moved it
        // entry belongs to focused, the widget that read the key, so Tab ends that widget even
        // when other keys go to now.
        const demo_widget_t *entry = entry_of(demo, focused);
        // Key 9 is Tab. A tab_ends widget gets it first so that it finishes with its result, and
        // then the focus moves to the next widget.
        if (key == 9 && entry != nullptr && entry->tab_ends)
            take_key(demo, focused, key);
        if (key == 9)
            tui_change_focus(tui_form_focus_next(demo.form), focused);
        else if (key == KEY_BTAB)
            tui_change_focus(tui_form_focus_prev(demo.form), focused);
        else if (key == KEY_RESIZE)
            tui_form_refresh(demo.form);
        else if (key != KEY_MOUSE)
            take_key(demo, now, key);
        // Mouse and resize events leave the shown last key unchanged.
        if (key != KEY_RESIZE && key != KEY_MOUSE)
            demo.last_key = demo_key_name(key);
        show_status(demo);
    }
    tui_form_destroy_widgets(demo.form);
    tui_form_destroy(demo.form);
}
