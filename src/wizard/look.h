// The look and keys that every wizard screen shares, written once: the
// screen window, the title in its border, the explanation text, the button
// row with its hotkeys, the text fields of the settings and the
// authentication dialog, the handler's first step, the error report and the
// trimming of typed values. Ownership as in wizard/wizard.h: the widgets
// made here belong to the form they are made on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "core/vector.h"
#include "tui/button_group.h"
#include "tui/field.h"
#include "tui/label.h"

// A vector of owned texts (screen lines), freed with its texts.
using scr_lines_ptr = vec_texts_ptr;
// A vector of borrowed texts (literals), freed without them.
struct scr_literals_free {
    void operator()(ptr_vector_t *texts) const { vec_free(texts, nullptr); }
};
using scr_literals_ptr = std::unique_ptr<ptr_vector_t, scr_literals_free>;

// Colour pairs of the screens.
constexpr int SCR_PAIR_SCREEN = 57;     // windows and most widgets
constexpr int SCR_PAIR_HIGHLIGHT = 2;   // the current button or item, reversed
constexpr int SCR_PAIR_LIST = 5;        // lists
constexpr int SCR_PAIR_BAR = 29;        // progress bars
// Values typed in fields: at most this many bytes.
constexpr int SCR_VALUE_MAX = CTX_PATH_SIZE - 1;

inline chtype scr_highlight() { return A_REVERSE | COLOR_PAIR(SCR_PAIR_HIGHLIGHT); }

// A window of height x width whose centre is the terminal's (row LINES/2 -
// height/2, column COLS/2 - width/2), in pair 57 with a line border, drawn;
// none when the terminal cannot hold it.
WINDOW *scr_window_create(int height, int width);

// Where the screen's window stands (screen coordinates) and its size.
struct scr_place_t {
    int x;
    int y;
    int width;
    int height;
};
scr_place_t scr_place(const tui_form_t *form);

// The widget's background colour pair.
void scr_set_background(tui_widget_t *widget, int pair);

// The title markup: centred between two tees in pair 9, so that it sits in
// the top border.
std::string scr_title_markup(std::string_view title);
// The title label on the window's top row, centred.
tui_label_t *scr_title_create(tui_form_t *form, std::string_view title);
// A label of the lines (markup) two columns right of the window's left edge,
// on the screen row y; none for no lines.
tui_label_t *scr_text_create(tui_form_t *form, const ptr_vector_t *lines, int y);

// A blank window one row down and one column right of the centred one of
// height x width, drawn and gone at once: its cells stay dark under a dialog
// drawn next, as its shadow.
void scr_shadow_draw(int height, int width);

// The screen's one button group: one row, boxed, no shadow, as wide as the
// window, at its left edge in its last three rows, the current button
// reversed in pair 2, with current as the current button.
tui_button_group_t *scr_buttons_create(tui_form_t *form, const char *const *labels, int count,
                                       int current);

// Hotkeys: count strings, one per button in button order, each the
// characters that choose its button. Every character is bound on the group
// to callback with the button's index as the binding's data (a character
// that two strings hold chooses the first); the strings are not kept.
void scr_bind_hotkeys(tui_button_group_t *group, const char *const *hotkeys, int count,
                      tui_binding_fn_t callback);
// The shared hotkey action: the button becomes current and the group ends as
// with Enter. Always 1: the key is consumed.
int scr_hotkey_press(tui_widget_t *group, int button);
// The binding callback that does it for the button its data carries; each
// screen's own hotkey callback may be this one.
int scr_hotkey_cb(int kind, tui_widget_t *widget, void *data, int key);

// A text field of the settings and the authentication dialog: the label,
// then width columns of entry filled with "." and the text (cut at
// SCR_VALUE_MAX), any character, or each shown as "*" when hidden; up and
// down move the form's focus as back-tab and Tab do.
tui_field_t *scr_field_create(tui_form_t *form, int x, int y, const char *label, int width,
                              int hidden, const char *text);
// A copy of the field's text, or empty.
std::string scr_field_text(tui_field_t *field);

// The first step of every handler: the key goes to the widget's key
// operation, and the result tells how the widget ended.
struct scr_key_outcome_t {
    int escaped;  // the widget ended with Escape
    int button;   // the button group ended normally: its current button; else -1
};
scr_key_outcome_t scr_pass_key(tui_widget_t *widget, int key);
// The handler of text fields over an apply button (0) and a cancel button
// (1), as the settings and the authentication dialog are: Enter in a field
// and the apply button give apply's result; Escape and the cancel button
// give SCR_BACK; anything else SCR_STAY.
using scr_apply_fn = screen_result_t (*)(tui_form_t *form, context_t *ctx);
screen_result_t scr_fields_handle_key(tui_widget_t *widget, int key, context_t *ctx,
                                      scr_apply_fn apply);
// 1 when the widget is of the kind.
int scr_is_kind(const tui_widget_t *widget, int kind);

// The error dialog of the text over form, the screen's, then form drawn
// again. A resize that closes the dialog leaves both to the rebuilt screen
// (wizard/modal.h).
void scr_error_dialog(tui_form_t *form, const char *text);
// The same over the main form, with the last log message.
void scr_show_error(tui_form_t *form, context_t *ctx);

// Whose refusal of a transfer asks for a login.
enum class scr_login_t {
    proxy,                // the proxy's (407)
    proxy_or_repository,  // the proxy's, or the repository's (401)
};
// The step after a transfer failed: when it was refused as who says, the
// authentication dialog over form. true after Apply: try again.
bool scr_login_again(tui_form_t *form, context_t *ctx, scr_login_t who);

// Removes blanks, tabs, carriage returns, line feeds and "/" from the end,
// in place.
void scr_trim_value(char *text);
// The text without them.
std::string scr_trimmed(std::string_view text);
// The longest start of the text that takes at most columns columns on the
// terminal, whole characters only.
std::string scr_fit_text(std::string_view text, int columns);

// Rows of plain text (names from the index among them) as the markup that
// lists take, showing each row as written: no "<" opens a tag, no control
// reaches the row.
class scr_plain_rows {
public:
    scr_plain_rows(const char *const *rows, int count);
    const char *const *items() const { return pointers_.data(); }

private:
    std::vector<std::string> rows_;
    std::vector<const char *> pointers_;
};
