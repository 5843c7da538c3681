// The program's wizard in a real terminal (tmux), with a home of its own
// whose configuration names the repository, and the screen read back.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cwchar>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/poll.h"
#include "fixtures/testkit.h"
#include "fixtures/tui/tmux_session.h"

namespace wizard_test {

using namespace std::chrono_literals;

struct Place {
    int x = -1;
    int y = -1;
};

inline std::vector<std::string> lines_of(const std::string &screen) {
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Where the text stands on the screen, columns counted in characters.
inline Place place_of(const std::string &screen, const std::string &text) {
    setlocale(LC_CTYPE, "C.UTF-8");
    std::vector<std::string> lines = lines_of(screen);
    for (size_t y = 0; y < lines.size(); ++y) {
        size_t at = lines[y].find(text);
        if (at == std::string::npos)
            continue;
        std::string prefix = lines[y].substr(0, at);
        return {static_cast<int>(std::mbstowcs(nullptr, prefix.c_str(), 0)), static_cast<int>(y)};
    }
    return {};
}

class WizardSession {
public:
    // conf: the lines of the configuration file written before the start.
    explicit WizardSession(const std::string &conf, int columns = 80, int rows = 25) {
        testkit::write_file(home_ / "calivane/conf", conf, 0600);
        tmux_ = std::make_unique<testkit::TmuxSession>(
            std::vector<std::string>{"/usr/bin/env", "HOME=" + home_.path(),
                                     testkit::program_path()},
            columns, rows);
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
    // Clicks the middle of the text where it stands now.
    bool click(const std::string &text) {
        Place p = place_of(screen(), text);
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
