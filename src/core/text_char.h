// What a character of a text is, how many terminal columns it takes and
// where a text may be cut: decided here once for every writer and measure
// (the toolkit's cells, labels, lists and fields, the console's tables) and
// every cut by bytes.
//
// A character is one unit of the current locale's encoding (a valid
// multibyte sequence, or any other byte on its own: in the C locale every
// byte above 127). It takes the columns wcwidth gives it, two for a wide
// one, and shows as itself, except:
// - a control (C0, DEL, C1), a byte that starts no character and one that
//   wcwidth cannot measure show as "?" in one column;
// - a zero-width character (a combining mark) that follows another takes
//   no column and joins it; one with no character before it in its text
//   shows as "?" in one column too.
// The last rule is what a field always did: a mark with nothing to sit on
// cannot be shown as itself, so it shows as every other such character
// does; the user sees that the text holds it, and a field's cursor can
// stand on it and delete it. A text measures as it is written: a label, a
// list row and a field show the same text in the same columns.
//
// Cuts by bytes (a buffer's size, an error dialog's row) never end inside a
// UTF-8 sequence, whatever the locale (the texts are stored, logged and
// read back as UTF-8), nor between a character and the marks that follow
// it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The character at byte i of text, as the terminal shows it. leading: no
// character stands before it in its text (the start of a text or a run).
struct util_char_t {
    size_t size = 0;     // bytes it takes, at least 1
    wchar_t code = -1;   // the character; -1 for a byte that starts none
    int columns = 1;     // 0: joins the character before it
    bool shown = false;  // false: shows as "?"
};
util_char_t util_char_at(std::string_view text, size_t i, bool leading);

// The valid UTF-8 sequence at byte i of text, in any locale: its size and
// code point; size 1 and code -1 for a byte that starts none (no overlong
// forms, surrogates or code points above U+10FFFF).
struct util_utf8_t {
    size_t size = 1;
    long code = -1;
};
util_utf8_t util_utf8_at(std::string_view text, size_t i);

// The longest start of text of at most limit bytes that ends between two
// characters (see above).
std::string util_text_cut(std::string_view text, size_t limit);

// Terminal columns of the text.
int util_text_columns(std::string_view text);
// The bytes of the longest start of text that takes at most columns
// columns, never ending inside a character nor between one and the
// combining characters that follow it.
size_t util_text_fit(std::string_view text, int columns);
// text cut to columns and padded with blanks to exactly that many: printf's
// "%-N.Ns" counted in columns instead of bytes. A mark that opens the text
// is written as the "?" it shows as, so the result takes its columns
// wherever it is put, after other text too.
std::string util_text_pad(std::string_view text, int columns);
