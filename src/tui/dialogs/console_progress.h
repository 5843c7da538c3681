// The console progress line of the unattended mode: one line of standard
// output rewritten in place, a prefix naming the job, a colon, blanks and a
// progress text, as wide as the terminal on standard input (at most 90
// columns, 20 without a terminal).
//
// Ownership: one line at a time, process-wide. The prefix is the caller's and
// must stay valid and unchanged from ui_console_line_begin to
// ui_console_line_end; every begin is paired with one end.
#pragma once

#include <csignal>
#include <string>
#include <string_view>

constexpr int UI_CONSOLE_MAX_WIDTH = 90;
constexpr int UI_CONSOLE_DEFAULT_WIDTH = 20;

extern volatile sig_atomic_t g_console_remeasure;  // 1: the next update measures the width
extern int g_console_width;                        // the width in use
extern const char *g_console_prefix;               // the open line's prefix; none while closed

// The column count of the terminal on standard input, at most 90; 20 when
// standard input is no terminal.
int ui_console_width();
// SIGWINCH handler while a line is open: asks for a new measure.
void ui_console_on_sigwinch(int sig);
// Opens a line; writes nothing.
void ui_console_line_begin(const char *prefix);
// Rewrites the open line with text; nothing without an open line or text.
void ui_console_line_update(const char *text);
// Ends the line with a newline and gives SIGWINCH back to its former handler.
void ui_console_line_end();

// What an update writes after its carriage return: the prefix, ":", blanks
// and the text, width columns wide (measured in columns). on_terminal: the
// width was measured from a terminal, so the prefix's end, then the text's,
// is cut where both would not fit; otherwise both are kept whole.
std::string ui_console_line_text(std::string_view prefix, std::string_view text, int width,
                                 bool on_terminal);
