// What every widget kind shares: the operations table builder and the first
// and last steps of handle_key. A kind's file holds only what makes it that
// kind; these are the parts each kind would otherwise write again.
#pragma once

#include "tui/widget.h"

// Fills the seven box-character slots with the shared setters, so a kind's
// table names only its own slots (designated, in the declared order):
//   const tui_widget_ops_t TUI_LABEL_OPS = tui_kind_ops({.kind = ..., ...});
constexpr tui_widget_ops_t tui_kind_ops(tui_widget_ops_t ops) {
    ops.set_corner_ul = tui_widget_set_corner_ul;
    ops.set_corner_ur = tui_widget_set_corner_ur;
    ops.set_corner_ll = tui_widget_set_corner_ll;
    ops.set_corner_lr = tui_widget_set_corner_lr;
    ops.set_line_vert = tui_widget_set_line_vert;
    ops.set_line_horiz = tui_widget_set_line_horiz;
    ops.set_box_attr = tui_widget_set_box_attr;
    return ops;
}

// boxed and border_width (1 when boxed, else 0) of any kind; returns the
// border width, 0 for none.
int tui_kind_set_box(tui_widget_t *widget, int boxed);

// How the first steps of handle_key left a key.
enum tui_key_step_t : int {
    TUI_KEY_OWN = 0,        // the kind handles the key itself
    TUI_KEY_SWALLOWED = 1,  // the pre hook returned 0
    TUI_KEY_BOUND = 2,      // a binding consumed it (binding_exit imposed when set)
};

// Steps 1 to 3 of every kind: the exit reason becomes UNDECIDED (in the
// kind's copy and the header), the pre hook runs, then the key bindings.
tui_key_step_t tui_key_begin(tui_widget_t *widget, tui_exit_reason_t *exit_copy, int key);
// The post hook, for a key that did not end the widget.
void tui_key_end(tui_widget_t *widget, int key);

// A run's view of a key read from the terminal: 0 drops it (the run reads
// the next one), otherwise it may change the key first.
using tui_run_filter_fn_t = int (*)(int *key);
// The filter of a modal run (the message box, the pager): a click that
// chose nothing is dropped, one that chose something is Enter.
int tui_modal_run_filter(int *key);

// How every run that reads the terminal takes what the key reader gives:
// one rule for every kind, named at each call by the value it returns. An
// interrupted read (a signal other than a resize, a stop and a continue
// among them) is a key with no meaning, and the reader waits again; a read
// that failed (the terminal's input has gone, a delay passed) and a resize
// end the run undecided, as a key list that runs out ends it: the exit
// reason (the kind's copy, or the header's without one) becomes UNDECIDED
// and TUI_RUN_ENDS_UNDECIDED comes back. Whoever ran the run learns of the
// resize through a tui_resize_watch (tui/input.h). Otherwise the key read.
constexpr int TUI_RUN_ENDS_UNDECIDED = -1;
int tui_run_read_key(tui_widget_t *widget, tui_exit_reason_t *exit_copy,
                     int *function_key = nullptr);

// The loop of a kind's run: hands keys to the handle_key slot until
// *exit_copy is no longer UNDECIDED. The keys come from the zero-terminated
// list when one is given; when it runs out first the exit reason becomes
// UNDECIDED. Without a list they are read from the widget under
// tui_run_read_key's rule, each through filter when one is given. Returns
// what the last handle_key returned, 0 when the list ran out or the run
// ended undecided. A kind whose run takes keys its handle_key slot does not
// (the pager, whose slot takes none), or that ends its run on keys of its
// own, passes its handler as handle.
using tui_run_handler_fn_t = int (*)(tui_widget_t *widget, int key);
int tui_kind_run_keys(tui_widget_t *widget, tui_exit_reason_t *exit_copy, const int *keys,
                      tui_run_filter_fn_t filter, tui_run_handler_fn_t handle = nullptr);

// The record of a widget when it is live and of the kind, else none.
template <class Kind>
Kind *tui_kind_cast(tui_widget_t *widget, int kind) {
    return tui_widget_exists(widget) && widget->ops->kind == kind ? static_cast<Kind *>(widget)
                                                                   : nullptr;
}
