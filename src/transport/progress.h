// What a transfer hands back to its caller while it runs: the progress
// callback, and the seam through which the wizard's progress dialog asks the
// user whether to cancel.
//
// Ownership: the transports borrow the dialog form and the operations table;
// both stay the caller's.
#pragma once

struct tui_form_t;

// Called with the bytes of the current file (all as double): total, done and
// the rate in bytes per second. HTTP passes no title (nullptr); BitTorrent
// passes the title of the torrent's state.
using progress_fn_t = void (*)(const char *title, double total, double done, double rate);

// The question both transports ask before they give up a transfer.
extern const char *const TRANSFER_CANCEL_QUESTION;

// What the transfer loops need from the front end while a dialog form is
// given. The unattended mode hands no form and needs none of it. Only
// poll_cancel is required; a slot left out falls back as it says.
struct transfer_dialog_ops_t {
    // Reads one key for the dialog (called only when input is waiting);
    // 1 at the moment the user confirms the cancel question, else 0.
    int (*poll_cancel)(tui_form_t *dialog, const char *question) = nullptr;
    // The mouse connection watched beside the keyboard, or 0 for none.
    int (*extra_input_fd)() = nullptr;
    // Hides the terminal's cursor while an HTTP transfer shows its dialog.
    void (*hide_cursor)() = nullptr;
    // The descriptor that the dialog's keys are read from; none: 0.
    int (*keyboard_fd)() = nullptr;
    // Acts on a Ctrl-Z noted since the last call: the terminal given back,
    // the program stopped until it is continued, the screen drawn again.
    void (*follow_stop)() = nullptr;
};

// Installs the front end's operations (nullptr: none). The transports use
// them only for calls that are given a dialog form.
void transfer_set_dialog_ops(const transfer_dialog_ops_t *ops);
const transfer_dialog_ops_t *transfer_dialog_ops();

// The descriptors a transfer with this dialog watches for input: the
// keyboard and the mouse connection; none without a dialog or without ops.
// Gives their count (at most 2).
int transfer_input_fds(tui_form_t *dialog, int fds[2]);
// Whether a transfer ends now as cancelled: a termination signal has come
// (in either front end), or the dialog's cancel question was answered Yes
// (asked only when has_input says a key waits). Logs the cancel's line.
bool transfer_cancel_requested(tui_form_t *dialog, bool has_input);

// After every wait of a transfer loop, in the front end that installed
// the operations (whether or not the transfer has a dialog): a stop that
// came meanwhile is acted on at once.
void transfer_follow_stop();

// Takes out of fds the descriptors that hung up or are not open: a wait
// would return at once for them, for ever. Gives the new count.
int transfer_drop_closed_inputs(int fds[2], int count);
