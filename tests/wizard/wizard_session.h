// The program's wizard in a real terminal (tmux), with a home of its own
// whose configuration names the repository, and the screen read back.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <functional>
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
inline const char *const COMPONENTS = "┤ Select Calivane Orvelle Components ├";
inline const char *const TEMPLATES = "┤ Select templates ├";
inline const char *const SUMMARY = "┤ Summary ├";
inline const char *const INSTALLATION = "┤ Installation ├";
// The welcome screen's second action.
inline const char *const DOWNLOAD_ONLY =
    "Download only (e.g. for the installation on another computer)";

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
    // command: what runs the program; none, the program itself.
    explicit WizardSession(const std::string &conf, int columns = 80, int rows = 25,
                           const std::vector<std::string> &env = {},
                           const std::vector<std::string> &command = {}) {
        // Columns of the captured screen are counted in UTF-8 characters.
        setlocale(LC_CTYPE, "C.UTF-8");
        testkit::write_file(home_ / "calivane/conf", conf, 0600);
        std::vector<std::string> argv = {"/usr/bin/env", "HOME=" + home_.path()};
        argv.insert(argv.end(), env.begin(), env.end());
        if (command.empty())
            argv.push_back(testkit::program_path());
        else
            argv.insert(argv.end(), command.begin(), command.end());
        tmux_ = std::make_unique<testkit::TmuxSession>(argv, columns, rows);
    }

    testkit::TmuxSession &tmux() { return *tmux_; }
    std::string screen() { return tmux_->capture(); }
    bool wait_for(const std::string &text) { return tmux_->wait_for(text, patience_ms_); }
    bool wait_gone(const std::string &text) {
        return testkit::poll_until([&] { return screen().find(text) == std::string::npos; },
                                   std::chrono::milliseconds(patience_ms_));
    }
    // Until the screen passes the test.
    bool wait_until(const std::function<bool(const std::string &)> &test) {
        return testkit::poll_until([&] { return test(screen()); },
                                   std::chrono::milliseconds(patience_ms_));
    }
    // How long each wait lasts: longer for a program that runs slowly (under
    // valgrind).
    void set_patience(int ms) { patience_ms_ = ms; }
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

    // Welcome, "Download only", Enter: the versions screen.
    bool reach_versions() {
        if (!wait_for(WELCOME) || !click(DOWNLOAD_ONLY) ||
            !wait_for(std::string("(*)  ") + DOWNLOAD_ONLY))
            return false;
        keys({"Enter"});
        return wait_for(VERSIONS);
    }
    // On the versions screen: the list's current row becomes the first that
    // holds the text.
    bool go_to_row(const std::string &row) {
        text("g");
        std::string shown = screen();
        int below_first = place_on_screen(shown, row).y - place_on_screen(shown, "Version").y - 1;
        if (below_first < 0)
            return false;
        for (int i = 0; i < below_first; ++i)
            keys({"Down"});
        return true;
    }

    const std::string &home() const { return home_.path(); }
    std::string conf_path() const { return home_ / "calivane/conf"; }
    std::string conf() const { return testkit::read_file(conf_path()); }
    std::string log() const { return testkit::read_file(home_ / "calivane/logs/cvkitrunner.log"); }

private:
    testkit::TempDir home_;
    std::unique_ptr<testkit::TmuxSession> tmux_;
    int patience_ms_ = 10000;
};

inline std::string repository_conf(const std::string &url, const std::string &more = "") {
    return "REPOSITORY = " + url + "\n" + more;
}

// The repository with the notes as the release notes of the host's newest
// version.
inline void add_release_notes_text(testkit::FixtureRepo &repo, const std::string &notes) {
    const std::string index_path = "cvkitrunner/data/index.xml";
    std::string index = repo.file(index_path);
    size_t at = index.find("<release-notes/>");
    ASSERT_NE(at, std::string::npos);
    index.replace(at, 16, "<release-notes>/notes/4.7.0.txt</release-notes>");
    repo.write(index_path, index);
    repo.write("notes/4.7.0.txt", notes);
}

// The repository with release notes for the host's newest version.
inline void add_release_notes(testkit::FixtureRepo &repo) {
    add_release_notes_text(repo, "</B>What is new in 4.7<!B>\nFaster downloads.\n");
}

// Whether the screen has its rows and the main form's key-help line on the
// last of them: the program has laid itself out for that size.
inline bool help_line_at_bottom(const std::string &screen, size_t rows) {
    std::vector<std::string> lines = screen_lines(screen);
    return lines.size() == rows && lines.back().rfind("ESC quit/cancel", 0) == 0;
}

// How many lines of the text hold the piece.
inline size_t lines_with(const std::string &text, const std::string &piece) {
    size_t n = 0;
    for (const std::string &line : screen_lines(text))
        n += line.find(piece) != std::string::npos;
    return n;
}

// How often the log names a download of the URL.
inline size_t downloads_of(const std::string &log, const std::string &url) {
    return lines_with(log, "[transport] download " + url);
}

// The host's newest version as the versions screen names it.
inline std::string host_version() { return "4.7.0 Linux/" + testkit::FixtureRepo::host_arch(); }

}  // namespace wizard_test
