// What the transport tests share: a context without files, the log routed to
// a temporary file, and a recorder for the progress callback.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "fixtures/log_capture.h"
#include "fixtures/testkit.h"
#include "transport/progress.h"

namespace transport_test {

struct ProgressCall {
    std::string title;  // "(none)" for no title
    double total, done, rate;
};

// The progress function is a plain function pointer: it records here.
inline std::vector<ProgressCall> &progress_calls() {
    static std::vector<ProgressCall> calls;
    return calls;
}

inline void record_progress(const char *title, double total, double done, double rate) {
    progress_calls().push_back({title != nullptr ? title : "(none)", total, done, rate});
}

struct ContextDeleter {
    void operator()(context_t *ctx) const { ctx_free(ctx); }
};

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        progress_calls().clear();
        ctx_.reset(new context_t);
        ASSERT_EQ(ctx_init(ctx_.get()), 0);
    }

    void set_proxy(const std::string &proxy, const std::string &login = "",
                   const std::string &password = "") {
        ctx_set_field(ctx_->proxy, proxy.c_str());
        ctx_set_field(ctx_->proxy_login, login.c_str());
        ctx_set_field(ctx_->proxy_passwd, password.c_str());
        std::string cred = login.empty() ? "" : login + ":" + password;
        ctx_set_field(ctx_->proxy_credential, cred.c_str());
    }

    std::string last_message() const { return log_last_message(); }

    testkit::TempDir tmp_;
    testkit::LogCapture log_;
    std::unique_ptr<context_t, ContextDeleter> ctx_;
};

// A fetch's argument: the caller's 4,096-byte buffer.
struct PathBuffer {
    explicit PathBuffer(const std::string &text) { ctx_set_field(buf, text.c_str()); }
    char buf[CTX_PATH_SIZE];
    std::string str() const { return buf; }
};

// Stands in for the progress dialog that the toolkit provides: standard
// input is a pipe that the test writes keys into, and the operations answer
// the cancel question.
class DialogStandIn {
public:
    explicit DialogStandIn(const transfer_dialog_ops_t *ops) {
        saved_stdin_ = dup(0);
        EXPECT_EQ(pipe(keys_), 0);
        dup2(keys_[0], 0);
        transfer_set_dialog_ops(ops);
    }
    ~DialogStandIn() {
        transfer_set_dialog_ops(nullptr);
        dup2(saved_stdin_, 0);
        for (int fd : {saved_stdin_, keys_[0], keys_[1]})
            if (fd >= 0)
                close(fd);
    }
    DialogStandIn(const DialogStandIn &) = delete;
    DialogStandIn &operator=(const DialogStandIn &) = delete;

    // Only handed through to the operations.
    tui_form_t *dialog() { return reinterpret_cast<tui_form_t *>(this); }

protected:
    int saved_stdin_ = -1;
    int keys_[2] = {-1, -1};  // the pipe behind standard input
};

// A key waits on standard input and the cancel question is answered Yes at
// once.
class ConfirmedCancel : public DialogStandIn {
public:
    ConfirmedCancel() : DialogStandIn(&OPS) { EXPECT_EQ(write(keys_[1], "\n", 1), 1); }
    static inline std::string question;

private:
    static int confirm(tui_form_t *, const char *q) {
        question = q;
        return 1;
    }
    static int no_mouse() { return 0; }
    static constexpr transfer_dialog_ops_t OPS = {.poll_cancel = confirm,
                                                  .extra_input_fd = no_mouse};
};

// The terminal and the mouse connection are gone: standard input is a pipe
// whose writer is closed, the mouse descriptor is not open. The cancel
// question is never answered Yes.
class HungUpInput : public DialogStandIn {
public:
    HungUpInput() : DialogStandIn(&OPS) {
        close(keys_[1]);
        keys_[1] = -1;
        EXPECT_EQ(fcntl(CLOSED_FD, F_GETFD), -1) << "descriptor " << CLOSED_FD << " is open";
    }

private:
    static constexpr int CLOSED_FD = 999;
    static int never(tui_form_t *, const char *) { return 0; }
    static int closed_mouse() { return CLOSED_FD; }
    static constexpr transfer_dialog_ops_t OPS = {.poll_cancel = never,
                                                  .extra_input_fd = closed_mouse};
};

// A transfer run by a test, with its wall-clock time and the CPU time of
// the calling thread, in seconds: the transfer loops run on that thread, the
// libraries' own threads do not count.
struct Measured {
    op_result_t result;
    double wall, cpu;
};

template <class Transfer>
Measured measured(Transfer transfer) {
    auto cpu_now = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    };
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_now();
    Measured m{.result = transfer(), .wall = 0, .cpu = 0};
    m.cpu = cpu_now() - cpu_start;
    m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m;
}

}  // namespace transport_test
