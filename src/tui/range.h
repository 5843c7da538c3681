// A value between two ends that moves by steps: the slider's float and the
// spin box's int. Set from code, it clamps silently (a progress update past
// its total is no error); a key that pushes it past an end is different: the
// kind clamps after the key and rings the bell when the clamp moved it.
#pragma once

struct tui_widget_t;

template <class T>
struct tui_range_t {
    T low{};
    T high{};  // low <= high once the bounds were set
    T increment{};       // Up and Down
    T fast_increment{};  // previous and next page
    T value{};
};

// What a navigation key does to the value.
enum tui_range_move_t : int {
    TUI_RANGE_NO_MOVE = 0,
    TUI_RANGE_UP,         // + increment
    TUI_RANGE_DOWN,       // - increment
    TUI_RANGE_PAGE_UP,    // + fast_increment
    TUI_RANGE_PAGE_DOWN,  // - fast_increment
    TUI_RANGE_TO_LOW,
    TUI_RANGE_TO_HIGH,
};

// KEY_UP, KEY_DOWN, KEY_PPAGE, KEY_NPAGE, KEY_HOME, KEY_END; any other key
// moves nothing.
tui_range_move_t tui_range_key_move(int key);
// The navigation key that a typed character stands for while nothing is
// edited ('+' Up, '-' and 'd' Down, 'D' next page, '0' Home), else 0.
int tui_range_alias_key(int key);
// Binds the letters of both kinds on the widget as substitutions: u Up,
// U and Ctrl-B previous page, Ctrl-F next page, g and ^ Home, G and $ End.
void tui_range_bind_keys(int kind, tui_widget_t *widget);

// Moves a value outside the bounds to the nearer end (a float that is no
// number goes to low); 1 when it moved.
template <class T>
int tui_range_clamp(tui_range_t<T> *range);
// Stores the bounds, swapped when high < low, and clamps silently.
template <class T>
void tui_range_set_bounds(tui_range_t<T> *range, T low, T high);
template <class T>
void tui_range_set_value(tui_range_t<T> *range, T value);
// Applies a move without clamping. A step is taken only when it moves the
// value in the step's direction: a negative or zero step, one lost to float
// precision or one past the ends of an int is not taken. 1 when the value
// changed.
template <class T>
int tui_range_apply(tui_range_t<T> *range, tui_range_move_t move);
// Reads an edited text as a number followed by a blank ("%lg%c" for a
// float, "%d%c" for an int, without the overflow of those); 1 and the number
// in *out when it reads so and lies within the bounds, else 0.
template <class T>
int tui_range_parse(const tui_range_t<T> *range, const char *text, T *out);

// Removes the character at index by moving the rest left: 0 for a negative
// index, an index beyond the end of the text or a blank there, else 1 (also
// at the end of the text, where nothing moves).
int tui_range_remove_char(char *text, int index);
// Applies an edit key at index of a text (the character under the edit
// cursor): a key code of 0 to 256 replaces it with its byte, Backspace
// removes the character before it, Delete the one at it
// (tui_range_remove_char). 1 when the text changed; any other key, or a
// removal that removes nothing, gives 0.
int tui_range_edit_text(char *text, int index, int key);
