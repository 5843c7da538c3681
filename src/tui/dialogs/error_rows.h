// The rows of the error dialog: a text cut into rows that fit an 80-column
// terminal inside the dialog's border. Pure: no curses.
#pragma once

#include <string>
#include <vector>

// The longest row the error dialog cuts without a blank to break at.
constexpr int UI_ERROR_ROW_WIDTH = 78;

// Cuts text (none is empty) into rows. A newline among the next 78
// characters ends a row there (the newline itself is dropped, blanks before
// it stay). Otherwise a rest longer than 78 is broken after the last blank
// at index 78 or before, when that blank is not the first character, so
// the row keeps the blank; without one it is broken after 78 characters,
// moved back to the start of a character that the break would split in
// two or part from its marks (a letter with more marks than the row holds
// takes its row with all of them). An empty text gives one empty row.
// There is no limit on the rows.
std::vector<std::string> ui_error_rows(const char *text);
