// The viewer window of the summary and installation screens: a window of
// 24 x 80 in the middle of the terminal with one pager of its full size,
// made here and run by the wizard's viewer loop.
#pragma once

#include "core/vector.h"
#include "tui/form.h"

constexpr int UI_VIEWER_ROWS = 24;
constexpr int UI_VIEWER_COLUMNS = 80;

// A new form over its own bordered window holding one pager (widget 0),
// not yet run: the title and lines (markup), the buttons (markup labels)
// with default_button current, each character of hotkeys' string i
// choosing button i. The vectors stay the caller's and may go right after
// the call. None when the window or the pager cannot be made (a terminal
// smaller than the window among them). The caller ends it with
// tui_form_destroy_all.
tui_form_t *ui_viewer_create(const char *title, const ptr_vector_t *buttons, int default_button,
                             const ptr_vector_t *hotkeys, const ptr_vector_t *lines);
// The binding of the viewer's hotkeys (data: the button's index): that
// button becomes current and the pager ends as by Enter. Takes every key: 1.
int ui_viewer_hotkey_cb(int kind, tui_widget_t *widget, void *data, int key);
