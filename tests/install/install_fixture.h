// What the download, extraction and installer tests share: a context whose
// first selected version has its archive in a temporary download directory,
// and a recorder standing in for the wizard's progress dialog.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "fixtures/log_capture.h"
#include "fixtures/testkit.h"
#include "index/catalogue.h"
#include "install/install.h"
#include "transport/progress.h"

namespace install_test {

struct ContextDeleter {
    void operator()(context_t *ctx) const { ctx_free(ctx); }
};

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_.reset(new context_t);
        ASSERT_EQ(ctx_init(ctx_.get()), 0);
        ctx_set_field(ctx_->download_dir, (tmp_ / "dl").c_str());
        ctx_set_field(ctx_->temp_dir, (tmp_ / "tmp").c_str());
        ctx_set_field(ctx_->log_path, (tmp_ / "kitrunner.log").c_str());
        testkit::write_file(tmp_ / "tmp/.keep", "");
        version_ = index_version_new();
        version_->platform = "Linux";
        version_->arch = "x86_64";
        version_->archive_file = "sub/calivane.sfx";
        vec_append(ctx_->versions, version_);
        vec_append(ctx_->selected_versions, version_);
        // The console line's width is measured on standard input.
        saved_stdin_ = dup(0);
        int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        close(null_fd);
    }
    void TearDown() override {
        dup2(saved_stdin_, 0);
        close(saved_stdin_);
        g_terminate_requested = 0;
    }

    std::string archive_path() const { return tmp_ / "dl/Linux/x86_64/calivane.sfx"; }
    void write_archive(const std::string &script) {
        testkit::write_file(archive_path(), script, 0644);
    }
    // The last log line that holds the words, from them to its end; empty
    // without one.
    std::string last_logged(const std::string &words) const {
        const std::string text = log_.text();
        size_t at = text.rfind(words);
        return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
    }

    testkit::TempDir tmp_;
    testkit::LogCapture log_;
    std::unique_ptr<context_t, ContextDeleter> ctx_;
    version_t *version_ = nullptr;
    int saved_stdin_ = -1;
};

// Records every call of the dialog operations as one text.
class DialogRecorder {
public:
    // The keys come from keyboard_fd (0: standard input), the mouse reports
    // from mouse_fd (0: none).
    explicit DialogRecorder(int confirm_cancel = 0, int keyboard_fd = 0, int mouse_fd = 0) {
        confirm_ = confirm_cancel;
        keyboard_fd_ = keyboard_fd;
        mouse_fd_ = mouse_fd;
        calls().clear();
        on_file_bar = nullptr;
        inst_set_dialog_ops(&OPS);
        transfer_set_dialog_ops(&CANCEL_OPS);
    }
    ~DialogRecorder() {
        on_file_bar = nullptr;
        inst_set_dialog_ops(nullptr);
        transfer_set_dialog_ops(nullptr);
    }
    DialogRecorder(const DialogRecorder &) = delete;
    DialogRecorder &operator=(const DialogRecorder &) = delete;

    static std::vector<std::string> &calls() {
        static std::vector<std::string> c;
        return c;
    }
    static tui_form_t *form() { return reinterpret_cast<tui_form_t *>(&calls()); }
    // Runs inside the watch, at each update of the file bar.
    static inline std::function<void()> on_file_bar;

private:
    static inline int confirm_ = 0;
    static inline int keyboard_fd_ = 0;
    static inline int mouse_fd_ = 0;
    static tui_form_t *dialog() { return reinterpret_cast<tui_form_t *>(&confirm_); }
    static std::string bar(const float b[2]) {
        return std::to_string(static_cast<int>(b[0])) + "," + std::to_string(static_cast<int>(b[1]));
    }
    static std::string lines(const ptr_vector_t *v) {
        std::string s;
        for (int i = 0; i < vec_count(v); ++i)
            s += std::string(i ? "|" : "") + vec_text(v, i);
        return s;
    }
    static constexpr install_dialog_ops_t OPS = {
        .create_full =
            [](const ptr_vector_t *m, const char *t) {
                calls().push_back("create_full " + lines(m) + " " + t);
                return dialog();
            },
        .create_simple =
            [](const char *t) {
                calls().push_back(std::string("create_simple ") + t);
                return dialog();
            },
        .set_messages = [](tui_form_t *, const ptr_vector_t *m) {
            calls().push_back("messages " + lines(m));
        },
        .set_title = [](tui_form_t *, const char *t) { calls().push_back(std::string("title ") + t); },
        .set_file_text =
            [](tui_form_t *, const char *t) { calls().push_back(std::string("file_text ") + t); },
        .set_total_text =
            [](tui_form_t *, const char *t) { calls().push_back(std::string("total_text ") + t); },
        .set_file_bar =
            [](tui_form_t *, const float b[2]) {
                calls().push_back("file_bar " + bar(b));
                if (on_file_bar)
                    on_file_bar();
            },
        .set_total_bar =
            [](tui_form_t *, const float b[2]) { calls().push_back("total_bar " + bar(b)); },
        .redraw = [](tui_form_t *) { calls().push_back("redraw"); },
        .destroy = [](tui_form_t *d, tui_form_t *f) {
            calls().push_back(d == dialog() && f == form() ? "destroy" : "destroy (wrong forms)");
        },
        .error_dialog = [](tui_form_t *, const char *m) {
            calls().push_back(std::string("error ") + m);
        },
    };
    static constexpr transfer_dialog_ops_t CANCEL_OPS = {
        .poll_cancel =
            [](tui_form_t *, const char *q) {
                calls().push_back(std::string("poll_cancel ") + q);
                return confirm_;
            },
        .extra_input_fd = []() { return mouse_fd_; },
        .keyboard_fd = []() { return keyboard_fd_; },
    };
};

}  // namespace install_test
