// What the transport tests share: a context without files, the log routed to
// a temporary file, and a recorder for the progress callback.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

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

// Stands in for the progress dialog that the toolkit provides: a key waits
// on standard input and the cancel question is answered Yes at once.
class ConfirmedCancel {
public:
    ConfirmedCancel() {
        saved_stdin_ = dup(0);
        EXPECT_EQ(pipe(keys_), 0);
        EXPECT_EQ(write(keys_[1], "\n", 1), 1);
        dup2(keys_[0], 0);
        transfer_set_dialog_ops(&OPS);
    }
    ~ConfirmedCancel() {
        transfer_set_dialog_ops(nullptr);
        dup2(saved_stdin_, 0);
        for (int fd : {saved_stdin_, keys_[0], keys_[1]})
            close(fd);
    }
    ConfirmedCancel(const ConfirmedCancel &) = delete;
    ConfirmedCancel &operator=(const ConfirmedCancel &) = delete;

    // Only handed through to the operations.
    tui_form_t *dialog() { return reinterpret_cast<tui_form_t *>(this); }
    static inline std::string question;

private:
    static int confirm(tui_form_t *, const char *q) {
        question = q;
        return 1;
    }
    static int no_mouse() { return 0; }
    static constexpr transfer_dialog_ops_t OPS = {.poll_cancel = confirm,
                                                  .extra_input_fd = no_mouse};
    int saved_stdin_ = -1;
    int keys_[2] = {-1, -1};
};

}  // namespace transport_test
