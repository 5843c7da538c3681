// What the transport tests share: a context without files, the log routed to
// a temporary file, and a recorder for the progress callback.
#pragma once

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

}  // namespace transport_test
