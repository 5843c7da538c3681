// The widget toolkit on ncursesw: widget records and their operations
// tables, forms, markup and drawing, keys, bindings, mouse and resize.
//
// Ownership:
// - A widget record is a C++ struct of its kind that derives from
//   tui_widget_t. The kind's creation function makes it with
//   tui_widget_alloc<Kind>(&TUI_<KIND>_OPS) (new, with the header's defaults,
//   linked into the registry of live widgets) and registers it in a form.
//   It ends only through tui_widget_destroy: that unlinks it, runs the
//   kind's destroy slot (clears its bindings, unregisters it from its form,
//   releases early whatever must go in a set order) and then deletes the
//   record. The virtual destructor runs the kind's destructor, which frees
//   the kind's windows (window_ptr members; declare a window before its
//   subwindows, so that the subwindows go first), cell strings and other
//   members, and then frees what the header still holds (title rows,
//   binding table).
// - A widget owns its windows (window_ptr), its rendered texts (cell strings)
//   and its binding table; key_window and the form pointer are borrowed.
// - A form (tui_form_create / tui_form_destroy) owns its widget array, not
//   the widgets and not its window. Destroy the widgets first
//   (tui_form_destroy_widgets); a form destroyed with widgets left detaches
//   them, so that no widget points at a freed form. A form made with
//   tui_form_create_owned also owns its window (screens, viewers, dialogs).
//   Either kind ends, with all it holds, through tui_form_destroy_all or a
//   form_ptr: widgets, then form, then window.
// - Cell strings, texts and lists handed out are malloc'ed and the caller's
//   (tui/markup.h, tui/util.h).
// Everything runs on the program's one thread.
#pragma once

#include "tui/button_group.h"
#include "tui/checklist.h"
#include "tui/curses.h"
#include "tui/display.h"
#include "tui/draw.h"
#include "tui/field.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/label.h"
#include "tui/line_view.h"
#include "tui/markup.h"
#include "tui/msgbox.h"
#include "tui/pager.h"
#include "tui/text_edit.h"
#include "tui/textarea.h"
#include "tui/range.h"
#include "tui/scrollbox.h"
#include "tui/slider.h"
#include "tui/spinbox.h"
#include "tui/list_view.h"
#include "tui/list_widget.h"
#include "tui/radiolist.h"
#include "tui/util.h"
#include "tui/util_params.h"
#include "tui/widget.h"
