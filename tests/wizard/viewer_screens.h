// The summary and installation screens on a pseudo-terminal: a context
// prepared as the earlier screens leave it (versions read from an index,
// a version and its template set chosen), the viewer run loop, and the
// wizard's dialog operations installed.
#pragma once

#include <string>
#include <vector>

#include "index/catalogue.h"
#include "index/index_reader.h"
#include "transport/torrent.h"
#include "wizard/wizard_seams.h"
#include "wizard_pty.h"

namespace wizard_test {

class ViewerScreenTest : public WizardPtyTest {
protected:
    void SetUp() override {
        WizardPtyTest::SetUp();
        // No fixed port: the tests run beside other BitTorrent clients.
        g_torrent_listen_interfaces = "127.0.0.1:0";
        // Start-up makes the temporary directory.
        testkit::write_file(home_ / "tmp/.keep", "");
        wizard_install_seams();
    }
    void TearDown() override {
        wizard_remove_seams();
        WizardPtyTest::TearDown();
    }

    // The versions of the index file, as the welcome screen loads them.
    void load_index(const std::string &path) {
        ptr_vector_t *versions = index_load(path.c_str(), nullptr);
        ASSERT_NE(versions, nullptr) << log_.text();
        vec_resize(ctx_->selected_versions, 0);
        vec_free(ctx_->versions, index_version_free);
        ctx_->versions = versions;
    }
    version_t *version(const std::string &platform, const std::string &arch,
                       const std::string &number) {
        for (int i = 0; i < vec_count(ctx_->versions); ++i) {
            version_t *v = vec_at<version_t>(ctx_->versions, i);
            if (v->platform == platform && v->arch == arch && v->version == number)
                return v;
        }
        ADD_FAILURE() << platform << "/" << arch << " " << number;
        return nullptr;
    }
    // The install road: the checks chose the version, the components
    // screen its set.
    void choose_install(version_t *v, template_set_t template_set) {
        ctx_->download_only = 0;
        ctx_->template_set = template_set;
        index_apply_template_set(v, template_set);
        vec_resize(ctx_->selected_versions, 0);
        vec_append(ctx_->selected_versions, v);
    }
    // The download-only road: the versions screen chose them and their sets.
    void choose_download(const std::vector<std::pair<version_t *, int>> &chosen) {
        ctx_->download_only = 1;
        vec_resize(ctx_->selected_versions, 0);
        for (const auto &[v, set] : chosen) {
            v->components_set = set;
            index_apply_template_set(v, set == COMPONENTS_FULL ? TEMPLATE_SET_FULL
                                                               : TEMPLATE_SET_DEFAULT);
            vec_append(ctx_->selected_versions, v);
        }
    }

    // Runs a viewer screen's form with the viewer loop and closes it.
    int run_viewer(tui_form_t *form, screen_handler_fn_t handler) {
        push();
        int result = scr_run_viewer(form, ctx_.get(), main_, handler);
        scr_screen_close(form);
        return result;
    }
    int run_viewer_resized(tui_form_t *form, screen_handler_fn_t handler, int rows,
                           int columns) {
        push();
        int result = screen_.resize_while_blocked(
            rows, columns, [&] { return scr_run_viewer(form, ctx_.get(), main_, handler); });
        scr_screen_close(form);
        return result;
    }
    std::string version_dir(const char *platform, const std::string &arch) const {
        return std::string(ctx_->download_dir) + "/" + platform + "/" + arch;
    }
};

}  // namespace wizard_test
