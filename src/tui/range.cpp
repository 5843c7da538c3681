// The ranged value of the slider and the spin box, and the keys they share.
#include "tui/range.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "tui/input.h"

tui_range_move_t tui_range_key_move(int key) {
    const struct {
        int key;
        tui_range_move_t move;
    } moves[] = {
        {KEY_UP, TUI_RANGE_UP},           {KEY_DOWN, TUI_RANGE_DOWN},
        {KEY_PPAGE, TUI_RANGE_PAGE_UP},   {KEY_NPAGE, TUI_RANGE_PAGE_DOWN},
        {KEY_HOME, TUI_RANGE_TO_LOW},     {KEY_END, TUI_RANGE_TO_HIGH},
    };
    for (const auto &entry : moves)
        if (entry.key == key)
            return entry.move;
    return TUI_RANGE_NO_MOVE;
}

int tui_range_alias_key(int key) {
    const struct {
        int typed;
        int key;
    } aliases[] = {{'+', KEY_UP}, {'-', KEY_DOWN}, {'d', KEY_DOWN}, {'D', KEY_NPAGE},
                   {'0', KEY_HOME}};
    for (const auto &entry : aliases)
        if (entry.typed == key)
            return entry.key;
    return 0;
}

void tui_range_bind_keys(int kind, tui_widget_t *widget) {
    const struct {
        int typed;
        int key;
    } substitutes[] = {{'u', KEY_UP},   {'U', KEY_PPAGE}, {2, KEY_PPAGE}, {6, KEY_NPAGE},
                       {'g', KEY_HOME}, {'^', KEY_HOME},  {'G', KEY_END}, {'$', KEY_END}};
    for (const auto &entry : substitutes)
        tui_bind_substitute(kind, widget, entry.typed, entry.key);
}

// A NaN compares false against both bounds, so without this check it would pass the two tests
// below and stay in the range.
template <class T>
int tui_range_clamp(tui_range_t<T> *range) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(range->value)) {
            range->value = range->low;
            return 1;
        }
    }
    if (range->value < range->low) {
        range->value = range->low;
        return 1;
    }
    if (range->value > range->high) {
        range->value = range->high;
        return 1;
    }
    return 0;
}

template <class T>
void tui_range_set_bounds(tui_range_t<T> *range, T low, T high) {
    // Both ends are chosen from the same comparison, so set_bounds(10, 2) stores low 2 and high
    // 10, and equal ends stay as given.
    range->low = high < low ? high : low;
    range->high = high < low ? low : high;
    // The clamp's result is dropped: a value moved by new bounds gives no bell.
    tui_range_clamp(range);
}

template <class T>
void tui_range_set_value(tui_range_t<T> *range, T value) {
    range->value = value;
    tui_range_clamp(range);
}

namespace {

// value + step when that moves the value up (or, for down, value - step
// when that moves it down) and stays a T.
template <class T>
bool step_to(T value, T step, bool up, T *out) {
    if constexpr (std::is_floating_point_v<T>) {
        // A NaN step, a step of the wrong sign or one lost to rounding (1e8f + 1 rounds back to
        // 1e8f) fails the strict comparison below, so no step is taken.
        T next = up ? value + step : value - step;
        if (up ? !(next > value) : !(next < value))
            return false;
        *out = next;
        return true;
    } else {
        // Widened to long long so that an int step cannot overflow; INT_MAX + 1 is computed
        // exactly and then refused by the range check.
        long long next = up ? static_cast<long long>(value) + step
                            : static_cast<long long>(value) - step;
        if (up ? next <= value : next >= value)
            return false;
        if (next < INT_MIN || next > INT_MAX)
            return false;
        *out = static_cast<T>(next);
        return true;
    }
}

}  // namespace

template <class T>
int tui_range_apply(tui_range_t<T> *range, tui_range_move_t move) {
    // The value before the move is kept only to report whether the move changed it.
    T before = range->value;
    T next = before;
    switch (move) {
    case TUI_RANGE_UP:
    case TUI_RANGE_DOWN:
        if (!step_to(before, range->increment, move == TUI_RANGE_UP, &next))
            return 0;
        break;
    case TUI_RANGE_PAGE_UP:
    case TUI_RANGE_PAGE_DOWN:
        if (!step_to(before, range->fast_increment, move == TUI_RANGE_PAGE_UP, &next))
            return 0;
        break;
    // Jumps to an end need no step check; when the value already sits there, the return below
    // gives 0.
    case TUI_RANGE_TO_LOW:
        next = range->low;
        break;
    case TUI_RANGE_TO_HIGH:
        next = range->high;
        break;
    case TUI_RANGE_NO_MOVE:
        return 0;
    }
    range->value = next;
    return !(next == before);
}

template <class T>
int tui_range_parse(const tui_range_t<T> *range, const char *text, T *out) {
    if (text == nullptr)
        return 0;
    char *end = nullptr;
    // errno is cleared so that an earlier ERANGE is not read; only the int branch looks at it.
    errno = 0;
    T number{};
    if constexpr (std::is_floating_point_v<T>) {
        double read = std::strtod(text, &end);
        number = static_cast<T>(read);
    } else {
        // long may be wider than int, so a value that fits a long but not an int is refused as
        // well as an overflowing read.
        long read = std::strtol(text, &end, 10);
        if (errno == ERANGE || read < INT_MIN || read > INT_MAX)
            return 0;
        number = static_cast<T>(read);
    }
    // The number must be followed by a blank: "42 " reads 42, while "42" (ends at the terminator),
    // "4x" and "" (nothing read) all give 0.
    if (end == text || *end != ' ')
        return 0;
    // Written as a negated pair of comparisons so that a NaN read from "nan " also gives 0.
    if (!(number >= range->low && number <= range->high))
        return 0;
    *out = number;
    return 1;
}

template int tui_range_clamp(tui_range_t<int> *);
template int tui_range_clamp(tui_range_t<float> *);
template void tui_range_set_bounds(tui_range_t<int> *, int, int);
template void tui_range_set_bounds(tui_range_t<float> *, float, float);
template void tui_range_set_value(tui_range_t<int> *, int);
template void tui_range_set_value(tui_range_t<float> *, float);
template int tui_range_apply(tui_range_t<int> *, tui_range_move_t);
template int tui_range_apply(tui_range_t<float> *, tui_range_move_t);
template int tui_range_parse(const tui_range_t<int> *, const char *, int *);
template int tui_range_parse(const tui_range_t<float> *, const char *, float *);

int tui_range_remove_char(char *text, int index) {
    if (text == nullptr || index < 0)
        return 0;
    size_t length = std::strlen(text);
    // An index equal to the length is allowed; text[index] is then the terminator, which is not a
    // blank.
    if (static_cast<size_t>(index) > length || text[index] == ' ')
        return 0;
    // Moves length - index bytes, from index + 1 through the terminator: "abc" at index 1 becomes
    // "ac".
    if (static_cast<size_t>(index) < length)
        std::memmove(text + index, text + index + 1, length - static_cast<size_t>(index));
    return 1;
}

int tui_range_edit_text(char *text, int index, int key) {
    if (text == nullptr || index < 0)
        return 0;
    if (key >= 0 && key <= 256) {
        // A character key only overwrites a character inside the text and never extends it.
        if (static_cast<size_t>(index) >= std::strlen(text))
            return 0;
        text[index] = static_cast<char>(key & 0xff);
        return 1;
    }
    if (key == KEY_BACKSPACE)
        return tui_range_remove_char(text, index - 1);
    if (key == KEY_DC)
        return tui_range_remove_char(text, index);
    return 0;
}
