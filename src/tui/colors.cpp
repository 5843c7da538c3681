// Colour pairs and the end of curses mode.
#include <algorithm>

#include "tui/form.h"

namespace {

// The index order defines the pair numbers: pair n x f + b + 1.
const short COLOR_TABLE[] = {COLOR_WHITE, COLOR_RED,     COLOR_GREEN, COLOR_YELLOW,
                             COLOR_BLUE,  COLOR_MAGENTA, COLOR_CYAN,  COLOR_BLACK};
constexpr int COLOR_TABLE_SIZE = sizeof COLOR_TABLE / sizeof COLOR_TABLE[0];

}  // namespace

void tui_init_colors() {
    if (!has_colors())
        return;
    start_color();
    // On a terminal that cannot change colours yellow keeps its own shade.
    init_color(COLOR_YELLOW, 900, 900, 0);
    int n = std::min(COLORS, COLOR_TABLE_SIZE);
    short pair = 1;
    for (int f = 0; f < n; ++f)
        for (int b = 0; b < n; ++b)
            init_pair(pair++, COLOR_TABLE[f], COLOR_TABLE[b]);
}

void tui_end() {
    echo();
    nocbreak();
    endwin();
}
