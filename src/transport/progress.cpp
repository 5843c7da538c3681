/*
 * Keeps the front end's dialog operations in one file-wide pointer and calls each slot only after
 * null checks, so a transfer runs the same with or without a dialog or operations. A transfer loop
 * takes its input descriptors once, then after every wait calls transfer_follow_stop, prunes
 * hung-up descriptors and asks transfer_cancel_requested.
 */
#include "transport/progress.h"

#include <poll.h>

#include "core/context.h"
#include "core/log.h"

const char *const TRANSFER_CANCEL_QUESTION = "<C> Cancel download?  ";

namespace {

const transfer_dialog_ops_t *g_dialog_ops = nullptr;

}  // namespace

void transfer_set_dialog_ops(const transfer_dialog_ops_t *ops) { g_dialog_ops = ops; }

const transfer_dialog_ops_t *transfer_dialog_ops() { return g_dialog_ops; }

int transfer_input_fds(tui_form_t *dialog, int fds[2]) {
    if (dialog == nullptr || g_dialog_ops == nullptr || g_dialog_ops->poll_cancel == nullptr)
        return 0;
    int n = 0;
    // Without a keyboard_fd slot the keyboard is descriptor 0.
    fds[n++] = g_dialog_ops->keyboard_fd != nullptr ? g_dialog_ops->keyboard_fd() : 0;
    int extra = g_dialog_ops->extra_input_fd != nullptr ? g_dialog_ops->extra_input_fd() : 0;
    // Zero means no mouse connection, so it is left out of the count.
    if (extra > 0)
        fds[n++] = extra;
    return n;
}

bool transfer_cancel_requested(tui_form_t *dialog, bool has_input) {
    // A termination signal cancels even without a dialog; poll_cancel reads a key, so it is asked
    // only when input waits.
    const bool cancel =
        ctx_terminate_requested() ||
        (has_input && dialog != nullptr && g_dialog_ops != nullptr &&
         g_dialog_ops->poll_cancel != nullptr &&
         g_dialog_ops->poll_cancel(dialog, TRANSFER_CANCEL_QUESTION) == 1);
    if (cancel)
        log_message(LOG_INFO, "[transport] download was terminated by user");
    return cancel;
}

void transfer_follow_stop() {
    if (g_dialog_ops != nullptr && g_dialog_ops->follow_stop != nullptr)
        g_dialog_ops->follow_stop();
}

int transfer_drop_closed_inputs(int fds[2], int count) {
    pollfd p[2];
    const int n = count < 2 ? count : 2;
    for (int i = 0; i < n; ++i)
        p[i] = {.fd = fds[i], .events = POLLIN, .revents = 0};
    // A zero timeout never blocks; when nothing is ready or poll fails, all descriptors are kept.
    if (n <= 0 || poll(p, static_cast<nfds_t>(n), 0) <= 0)
        return n < 0 ? 0 : n;
    int kept = 0;
    // Compacts in place: with {keyboard, mouse} and the mouse hung up, fds becomes {keyboard} and
    // 1 is returned.
    for (int i = 0; i < n; ++i)
        if ((p[i].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0)
            fds[kept++] = fds[i];
    return kept;
}
