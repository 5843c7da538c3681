// The descriptors that the transfer loops watch for the front end's input.
#include <gtest/gtest.h>

#include <vector>

#include "transport/progress.h"

namespace {

// A cancel question that never cancels; the cases only need it to be present, since operations
// without one yield no descriptors.
int never(tui_form_t *, const char *) { return 0; }
int mouse_7() { return 7; }
// Returning 0 reads as no mouse: with it, the keyboard case expects just descriptor 5, not 5 and
// 0.
int no_mouse() { return 0; }
int keyboard_5() { return 5; }

// A non-null form pointer made from an integer; the cases use it only to differ from nullptr.
tui_form_t *const DIALOG = reinterpret_cast<tui_form_t *>(16);

TEST(TransferInput, TheKeyboardOfTheFrontEndAndItsMouse) {
    const transfer_dialog_ops_t plain = {.poll_cancel = never};
    const transfer_dialog_ops_t mouse = {.poll_cancel = never, .extra_input_fd = mouse_7};
    const transfer_dialog_ops_t keyboard = {
        .poll_cancel = never, .extra_input_fd = no_mouse, .keyboard_fd = keyboard_5};
    const transfer_dialog_ops_t both = {
        .poll_cancel = never, .extra_input_fd = mouse_7, .keyboard_fd = keyboard_5};
    const transfer_dialog_ops_t no_question = {.keyboard_fd = keyboard_5};
    struct Case {
        const char *what;
        const transfer_dialog_ops_t *ops;
        tui_form_t *dialog;
        std::vector<int> fds;
    };
    const Case cases[] = {
        {"no dialog", &both, nullptr, {}},
        {"no operations", nullptr, DIALOG, {}},
        {"no cancel question", &no_question, DIALOG, {}},
        {"standard input when no keyboard is named", &plain, DIALOG, {0}},
        {"standard input and the mouse", &mouse, DIALOG, {0, 7}},
        {"the named keyboard", &keyboard, DIALOG, {5}},
        {"the named keyboard and the mouse", &both, DIALOG, {5, 7}},
    };
    for (const Case &c : cases) {
        // The operations are a setting rather than an argument, so each case installs its own
        // before asking.
        transfer_set_dialog_ops(c.ops);
        // Two slots hold the most any case expects; only the first n returned are compared.
        int fds[2] = {-1, -1};
        int n = transfer_input_fds(c.dialog, fds);
        EXPECT_EQ(std::vector<int>(fds, fds + n), c.fds) << c.what;
    }
    // Leaves no operations set for the tests that follow.
    transfer_set_dialog_ops(nullptr);
}

}  // namespace
