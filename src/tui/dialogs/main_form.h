// The main form: the terminal set up for the wizard, the title line on top
// and the key-help line at the bottom, over the standard screen; its
// re-layout after a resize and its release. And the console mouse
// connection that the transfer loops watch beside the keyboard.
#pragma once

#include "tui/form.h"

// The console mouse server's connection (7), or 0 when there is none; set
// by ui_screen_create.
extern int g_extra_input_fd;
constexpr int UI_MOUSE_CONNECTION_FD = 7;

// Why the main form could not be made.
enum ui_screen_fault_t : int {
    UI_SCREEN_MADE = 0,
    UI_SCREEN_INPUT_NOT_TERMINAL = 1,   // standard input is no terminal
    UI_SCREEN_OUTPUT_NOT_TERMINAL = 2,  // standard output is no terminal
    UI_SCREEN_TERMINAL_UNSET = 3,       // TERM is not set
    UI_SCREEN_TERMINAL_UNKNOWN = 4,     // TERM names no terminal known here
    UI_SCREEN_NO_CURSOR = 5,            // the terminal cannot address the cursor
    UI_SCREEN_FORM = 6,                 // the form or its labels could not be made
};

// Starts curses on the terminal of standard input and output unless it runs
// already, sets the colours, the Escape delay (100 ms) and button-1 clicks
// and double clicks, finds the mouse connection, and makes the main form
// over the standard screen (background pair 29): the title label (widget 0)
// at the top left, the key-help label (widget 1) at the bottom left. Drawn;
// none when the terminal cannot be used or the form made (the terminal is
// then given back, or was never taken), with the reason in fault.
tui_form_t *ui_screen_create(ui_screen_fault_t *fault = nullptr);
// After a resize: the key-help line to the new bottom row, the title to the
// top, both drawn.
void ui_screen_relayout(tui_form_t *main_form);
// Destroys the main form's widgets and the form and ends curses; none does
// nothing. The context's release of its main screen.
void ui_screen_release(tui_form_t *main_form);
