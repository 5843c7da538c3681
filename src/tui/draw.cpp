// Boxes, segments, shadows and the writers of characters and cells.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text_char.h"
#include "tui/draw.h"
#include "tui/form.h"

namespace {

// What one character of a run puts on the screen: a line-drawing cell as it
// is, or a wide character with its attributes, colour pair and width.
struct glyph_t {
    chtype line = 0;  // set for a line-drawing cell
    cchar_t wide{};
    int width = 1;
};

glyph_t wide_glyph(wchar_t c, chtype attrs) {
    glyph_t glyph;
    wchar_t text[2] = {c, 0};
    setcchar(&glyph.wide, text, attrs & A_ATTRIBUTES & ~A_COLOR,
             static_cast<short>(PAIR_NUMBER(attrs)), nullptr);
    return glyph;
}

// Decodes the character that starts at cell i (its bytes are the low 8 bits
// of cells i, i + 1, ...; the first cell gives the attributes) and returns
// the number of cells it took. A zero cell is a blank in its attributes, a
// line-drawing cell is itself; any other character is what util_char_at
// makes of it, the first cell of the run opening its text.
template <class CellAt>
int decode(CellAt cell, int i, int n, glyph_t *glyph) {
    chtype first = cell(i);
    chtype attrs = first & ~A_CHARTEXT;
    unsigned byte = first & A_CHARTEXT;
    if (byte == 0) {
        *glyph = wide_glyph(L' ', attrs & ~A_ALTCHARSET);
        return 1;
    }
    if (first & A_ALTCHARSET) {
        *glyph = glyph_t{.line = first};
        return 1;
    }
    char bytes[MB_LEN_MAX];
    int count = 0;
    int most = byte < 0x80 ? 1 : std::min<int>(static_cast<int>(MB_CUR_MAX), MB_LEN_MAX);
    for (int k = i; k < n && count < most; ++k) {
        chtype next = cell(k);
        if ((next & A_ALTCHARSET) || (next & A_CHARTEXT) == 0)
            break;
        bytes[count++] = static_cast<char>(next & A_CHARTEXT);
    }
    const util_char_t c =
        util_char_at(std::string_view(bytes, static_cast<size_t>(count)), 0, i == 0);
    *glyph = wide_glyph(c.shown ? c.code : L'?', attrs);
    glyph->width = c.columns;
    return static_cast<int>(c.size);
}

// Walks the n cells from cell(0) character by character as the writers
// count them along a row: visit(first cell, cells taken, columns) for each
// until it returns false.
template <class CellAt, class Visit>
void walk_run(CellAt cell, int n, Visit visit) {
    glyph_t glyph;
    for (int i = 0; i < n;) {
        int used = decode(cell, i, n, &glyph);
        if (!visit(i, used, glyph.width))
            return;
        i += used;
    }
}

auto cell_reader(const chtype *cells) {
    return [cells](int i) { return cells[i]; };
}

void put_glyph(WINDOW *window, const glyph_t &glyph) {
    if (glyph.line != 0)
        waddch(window, glyph.line);
    else
        wadd_wch(window, &glyph.wide);
}

// Writes n cells from cell(i), character by character, along a row (in
// sequence after one move, counting columns) or down a column (one position
// per character), within span positions of the start and inside the window.
// Positions before the window's start are skipped; nothing goes past its
// edge. A zero-width character joins the one written before it, and is
// dropped when that one lay before the window's start.
template <class CellAt>
void write_run(WINDOW *window, int x, int y, int direction, int n, long long span,
               CellAt cell) {
    if (window == nullptr || n <= 0 || span <= 0)
        return;
    bool along_row = direction == TUI_POS_HORIZONTAL;
    long long origin = along_row ? x : y;
    long long edge = std::min<long long>(along_row ? getmaxx(window) : getmaxy(window),
                                         origin + span);
    if (along_row ? (y < 0 || y >= getmaxy(window)) : (x < 0 || x >= getmaxx(window)))
        return;
    long long position = origin;
    bool written = false;
    glyph_t glyph;
    for (int i = 0; i < n && position < edge;) {
        i += decode(cell, i, n, &glyph);
        if (glyph.width == 0) {
            if (written && along_row)
                put_glyph(window, glyph);
            continue;
        }
        long long at = position;
        position += along_row ? glyph.width : 1;
        if (at < 0)
            continue;
        if (along_row) {
            if (position > edge)
                break;
            if (!written && wmove(window, y, static_cast<int>(at)) == ERR)
                return;
        } else {
            if (x + glyph.width > getmaxx(window) || wmove(window, static_cast<int>(at), x) == ERR)
                continue;
        }
        put_glyph(window, glyph);
        written = true;
    }
}

}  // namespace

void tui_draw_window_box(WINDOW *window, chtype attr) {
    tui_draw_box(window, ACS_ULCORNER, ACS_URCORNER, ACS_LLCORNER, ACS_LRCORNER, ACS_HLINE,
                 ACS_VLINE, attr);
}

void tui_draw_box(WINDOW *window, chtype ul, chtype ur, chtype ll, chtype lr, chtype horizontal,
                  chtype vertical, chtype attr) {
    if (window == nullptr)
        return;
    int rows = getmaxy(window);
    int columns = getmaxx(window);
    bool drawn = false;
    if (horizontal != 0) {
        mvwhline(window, 0, 0, horizontal | attr, columns);
        mvwhline(window, rows - 1, 0, horizontal | attr, columns);
        drawn = true;
    }
    if (vertical != 0) {
        mvwvline(window, 0, 0, vertical | attr, rows);
        mvwvline(window, 0, columns - 1, vertical | attr, rows);
        drawn = true;
    }
    const struct {
        chtype c;
        int y, x;
    } corners[] = {
        {ul, 0, 0}, {ur, 0, columns - 1}, {ll, rows - 1, 0}, {lr, rows - 1, columns - 1}};
    for (const auto &corner : corners) {
        if (corner.c == 0)
            continue;
        // The lower-right corner of a window cannot be written with waddch
        // without scrolling; mvwaddch there writes it and reports ERR.
        mvwaddch(window, corner.y, corner.x, corner.c | attr);
        drawn = true;
    }
    if (drawn)
        tui_refresh(window);
}

void tui_widget_draw_box(WINDOW *window, tui_widget_t *widget) {
    if (widget == nullptr)
        return;
    tui_draw_box(window, widget->corner_ul, widget->corner_ur, widget->corner_ll,
                 widget->corner_lr, widget->line_horiz, widget->line_vert, widget->box_attr);
}

void tui_draw_segment(WINDOW *window, int x1, int y1, int x2, int y2, chtype c) {
    if (window == nullptr)
        return;
    if (y1 == y2) {
        if (x2 > x1)
            mvwhline(window, y1, x1, c, x2 - x1);
        return;
    }
    if (x1 == x2) {
        if (y2 > y1)
            mvwvline(window, y1, x1, c, y2 - y1);
        return;
    }
    // Slanted: both coordinates step towards the end point, the shorter axis
    // following the slope; it stops before either reaches the end point's.
    int dx = std::abs(x2 - x1);
    int dy = std::abs(y2 - y1);
    int steps = std::max(dx, dy);
    for (int k = 0; k < steps; ++k) {
        int x = x1 + (x2 > x1 ? 1 : -1) * (k * dx + steps / 2) / steps;
        int y = y1 + (y2 > y1 ? 1 : -1) * (k * dy + steps / 2) / steps;
        if (x == x2 || y == y2)
            break;
        mvwaddch(window, y, x, c);
    }
}

void tui_refresh_shadow(WINDOW *window) { tui_window_refresh(window); }

void tui_put_blanks(WINDOW *window, int x, int y, int direction, int start, int end) {
    if (window == nullptr || start >= end)
        return;
    // Never more blanks than the window has positions, whatever the range.
    int size = direction == TUI_POS_HORIZONTAL ? getmaxx(window) : getmaxy(window);
    int count = static_cast<int>(std::min<long long>(static_cast<long long>(end) - start, size));
    std::string blanks(static_cast<size_t>(std::max(count, 0)), ' ');
    tui_put_chars(window, x, y, blanks.c_str(), direction, 0, count);
}

void tui_put_chars(WINDOW *window, int x, int y, const char *text, int direction, int start,
                   int end) {
    tui_put_chars_attr(window, x, y, text, 0, direction, start, end);
}

void tui_put_chars_attr(WINDOW *window, int x, int y, const char *text, chtype attr,
                        int direction, int start, int end) {
    if (window == nullptr || text == nullptr || start < 0 || end <= start)
        return;
    // At most the last column (or row) index, whatever the start position;
    // never past the end of the text.
    int limit = direction == TUI_POS_HORIZONTAL ? getmaxx(window) - 1 : getmaxy(window) - 1;
    size_t available = strnlen(text, static_cast<size_t>(end));
    if (available <= static_cast<size_t>(start))
        return;
    int n = static_cast<int>(available - static_cast<size_t>(start));
    write_run(window, x, y, direction, n, limit, [&](int i) {
        return static_cast<chtype>(static_cast<unsigned char>(text[start + i])) | attr;
    });
}

int tui_cells_columns(const chtype *cells, int n) {
    if (cells == nullptr)
        return 0;
    long long columns = 0;
    walk_run(cell_reader(cells), n, [&](int, int, int width) {
        columns += width;
        return true;
    });
    return static_cast<int>(std::min<long long>(columns, INT_MAX));
}

int tui_cells_fit(const chtype *cells, int n, int columns) {
    if (cells == nullptr)
        return 0;
    long long used = 0;
    int fit = 0;
    walk_run(cell_reader(cells), n, [&](int i, int taken, int width) {
        if (used + width > columns)
            return false;
        used += width;
        fit = i + taken;
        return true;
    });
    return fit;
}

int tui_cells_skip(const chtype *cells, int n, int columns, int *blank) {
    int start = cells != nullptr ? std::max(n, 0) : 0;
    long long position = 0;
    int lead = 0;
    if (cells != nullptr)
        walk_run(cell_reader(cells), n, [&](int i, int, int width) {
            // Zero-width characters go with the one they follow.
            if (position >= columns && width > 0) {
                start = i;
                lead = static_cast<int>(position - columns);
                return false;
            }
            position += width;
            return true;
        });
    if (blank != nullptr)
        *blank = lead;
    return start;
}

void tui_put_cells(WINDOW *window, int x, int y, const chtype *cells, int direction, int start,
                   int end) {
    tui_put_cells_attr(window, x, y, cells, 0, direction, start, end);
}

void tui_put_cells_attr(WINDOW *window, int x, int y, const chtype *cells, chtype attr,
                        int direction, int start, int end) {
    if (window == nullptr || cells == nullptr || start < 0 || end <= start)
        return;
    long long room = direction == TUI_POS_HORIZONTAL ? getmaxx(window) - static_cast<long long>(x)
                                                     : getmaxy(window) - static_cast<long long>(y);
    write_run(window, x, y, direction, end - start, room,
              [&](int i) { return cells[start + i] | attr; });
}
