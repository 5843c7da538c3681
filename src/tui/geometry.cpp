// Positions, sizes and justification.
#include <algorithm>

#include "tui/draw.h"

namespace {

// One axis: the code's place, or an absolute coordinate moved just enough
// for the box to fit.
int place(int code, int begin, int parent_size, int box_size, int near, int far) {
    // Room is the slack, never negative: parent 80 and box 20 give 60, so centre is begin + 30; a
    // box wider than its parent gives 0.
    int room = std::max(0, parent_size - box_size);
    if (code == near)
        return begin;
    if (code == far)
        return begin + room;
    if (code == TUI_POS_CENTER)
        return begin + room / 2;
    // Any other code is an absolute coordinate kept within begin to begin + room.
    return std::clamp(code, begin, begin + room);
}

}  // namespace

void tui_align_position(WINDOW *parent, int *x, int *y, int box_width, int box_height) {
    // Without a parent begin and size stay -1, so room is 0 and every code resolves to -1.
    int begin_x = -1, begin_y = -1, columns = -1, rows = -1;
    if (parent != nullptr) {
        begin_x = getbegx(parent);
        begin_y = getbegy(parent);
        columns = getmaxx(parent);
        rows = getmaxy(parent);
    }
    *x = place(*x, begin_x, columns, box_width, TUI_POS_LEFT, TUI_POS_RIGHT);
    *y = place(*y, begin_y, rows, box_height, TUI_POS_TOP, TUI_POS_BOTTOM);
}

// Text that fills or overflows the width starts at 0; width 10, length 4, centred gives 3.
int tui_justify_offset(int width, int length, int justification) {
    if (length >= width)
        return 0;
    switch (justification) {
    case TUI_POS_LEFT:
        return 0;
    case TUI_POS_RIGHT:
        return width - length;
    case TUI_POS_CENTER:
        return (width - length) / 2;
    default:
        return justification;  // the column itself
    }
}

// A positive size that fits gets extra added (20 of 80 with extra 2 gives 22), one that does not
// fit gives the parent's, and a negative one is taken from the parent (-5 of 80 gives 75) unless
// it would go below 0.
int tui_resolve_size(int parent_size, int requested, int extra) {
    if (requested == TUI_POS_FULL || requested == 0)
        return parent_size;
    if (requested > 0)
        return requested < parent_size ? requested + extra : parent_size;
    int size = parent_size + requested;
    return size >= 0 ? size : parent_size;
}
