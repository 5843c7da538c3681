// The program's wizard in a real terminal (tmux), with a home of its own
// whose configuration names the repository, and the screen read back.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/poll.h"
#include "fixtures/repo/fixture_repo.h"
#include "fixtures/testkit.h"
#include "fixtures/tui/tmux_session.h"

namespace wizard_test {

using namespace std::chrono_literals;

using testkit::screen_lines;
using testkit::place_on_screen;

// The screens' titles as they stand in the top border.
inline const char *const WELCOME = "┤ Welcome to Calivane Orvelle Kitrunner ├";
inline const char *const SETTINGS = "┤ Configure settings ├";
inline const char *const CHECKS = "┤ Checking system requirements ├";
inline const char *const VERSIONS = "┤ Select Calivane Orvelle version ├";
inline const char *const SUMMARY = "┤ Summary ├";
inline const char *const INSTALLATION = "┤ Installation ├";

// The fixture repository without the tracker and the seeder: the wizard
// fetches only its index here.
inline testkit::RepoOptions index_only() {
    testkit::RepoOptions options;
    options.seeder = false;
    return options;
}

class WizardSession {
public:
    // conf: the lines of the configuration file written before the start.
    // env: more NAME=value settings of the program's environment.
    explicit WizardSession(const std::string &conf, int columns = 80, int rows = 25,
                           const std::vector<std::string> &env = {}) {
        // Columns of the captured screen are counted in UTF-8 characters.
        setlocale(LC_CTYPE, "C.UTF-8");
        testkit::write_file(home_ / "calivane/conf", conf, 0600);
        std::vector<std::string> argv = {"/usr/bin/env", "HOME=" + home_.path()};
        argv.insert(argv.end(), env.begin(), env.end());
        argv.push_back(testkit::program_path());
        tmux_ = std::make_unique<testkit::TmuxSession>(argv, columns, rows);
    }

    testkit::TmuxSession &tmux() { return *tmux_; }
    std::string screen() { return tmux_->capture(); }
    bool wait_for(const std::string &text) { return tmux_->wait_for(text); }
    bool wait_gone(const std::string &text) {
        return testkit::poll_until(
            [&] { return screen().find(text) == std::string::npos; }, 10s);
    }
    void keys(const std::vector<std::string> &names) { tmux_->send_keys(names); }
    void text(const std::string &text) { tmux_->send_text(text); }
    // Clicks the middle of the text once it shows.
    bool click(const std::string &text) {
        if (!wait_for(text))
            return false;
        testkit::ScreenPlace p = place_on_screen(screen(), text);
        if (p.x < 0)
            return false;
        tmux_->click(p.x + static_cast<int>(text.size()) / 2, p.y);
        return true;
    }
    // Escape, then the answer once the question shows (curses tells Escape
    // from a key sequence only after a pause).
    bool quit(const std::string &answer) {
        keys({"Escape"});
        if (!wait_for("Exit now?"))
            return false;
        text(answer);
        return true;
    }

    const std::string &home() const { return home_.path(); }
    std::string conf_path() const { return home_ / "calivane/conf"; }
    std::string conf() const { return testkit::read_file(conf_path()); }
    std::string log() const { return testkit::read_file(home_ / "calivane/logs/cvkitrunner.log"); }

private:
    testkit::TempDir home_;
    std::unique_ptr<testkit::TmuxSession> tmux_;
};

inline std::string repository_conf(const std::string &url, const std::string &more = "") {
    return "REPOSITORY = " + url + "\n" + more;
}

}  // namespace wizard_test
