// The wizard's summary and installation screens in a real terminal, on the
// loopback repository: the download, a resize, the installation with the
// fixture's archive, and the installer's exit status as the program's.
// Every outcome is the one of the unattended install command for the same
// choice: files on disk, the installer's arguments and status, the log
// lines; only the installer's input differs (the terminal, not /dev/null),
// the wizard's installer runs without --auto, and the wizard writes no
// README on this road.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/poll.h"
#include "fixtures/repo/fixture_repo.h"
#include "fixtures/testkit.h"
#include "fixtures/tui/tmux_session.h"

namespace {

using namespace std::chrono_literals;

const char *const SUMMARY = "┤ Summary ├";
const char *const INSTALLATION = "┤ Installation ├";

// Every file under the directory (relative path) with a digest of its
// content; the fast-resume files hold times and paths of their own run, so
// only their names count.
std::map<std::string, std::string> files_under(const std::string &dir) {
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = std::filesystem::relative(entry.path(), dir).string();
        const std::string content = testkit::read_file(entry.path().string());
        files[name] = name.ends_with(".fastresume")
                          ? "resume data"
                          : std::to_string(content.size()) + " bytes, digest " +
                                std::to_string(std::hash<std::string>{}(content));
    }
    return files;
}

// The text with the home and the extraction directory's random part named
// alike, and the option that only the unattended road passes left out.
std::string normalized(const std::string &text, const std::string &home) {
    std::string out = std::regex_replace(text, std::regex(home), "HOME");
    out = std::regex_replace(out, std::regex("extracted\\.sfx-[A-Za-z0-9]{6}"), "extracted.sfx-X");
    out = std::regex_replace(out, std::regex("--auto\n"), "");
    return std::regex_replace(out, std::regex(" --auto "), "  ");
}

// The log's lines that hold one of the words, without their time and level.
std::string log_lines(const std::string &home, const std::vector<std::string> &words) {
    std::istringstream log(testkit::read_file(home + "/calivane/logs/cvkitrunner.log"));
    std::string kept;
    for (std::string line; std::getline(log, line);)
        for (const std::string &word : words)
            if (line.find(word) != std::string::npos) {
                kept += line.substr(line.find("] [", line.find(']')) + 2) + "\n";
                break;
            }
    return kept;
}

class InstallRoadTest : public ::testing::Test {
protected:
    void SetUp() override { setlocale(LC_ALL, "C.UTF-8"); }
    std::string wait_for(testkit::TmuxSession &tmux, const std::string &text) {
        EXPECT_TRUE(tmux.wait_for(text, 60000)) << text << "\n" << tmux.capture();
        return tmux.capture();
    }
};

TEST_F(InstallRoadTest, TheWizardInstallsAsTheUnattendedRoadDoes) {
    testkit::RepoOptions options;
    options.seeder = false;
    testkit::FixtureRepo repo(options);
    const std::string arch = testkit::FixtureRepo::host_arch();

    testkit::TempDir cli_home, cli_record;
    testkit::RunOptions run;
    run.env = {{"FAKE_SFX_RECORD", cli_record.path()}, {"FAKE_INSTALL_EXIT", "7"}};
    const testkit::RunResult cli =
        testkit::run_program(cli_home.path(), {"install", "--repo", repo.url()}, run);
    ASSERT_EQ(cli.status, 7) << cli.out << cli.err;

    testkit::TempDir home, record;
    testkit::TmuxSession tmux({"/usr/bin/env", "HOME=" + home.path(),
                               "FAKE_SFX_RECORD=" + record.path(), "FAKE_INSTALL_EXIT=7",
                               KR_INSTALL_ROAD_DEMO, repo.url()});
    std::string screen = wait_for(tmux, SUMMARY);
    EXPECT_NE(screen.find("Calivane is ready to be downloaded and installed."), std::string::npos)
        << screen;
    EXPECT_EQ(testkit::place_on_screen(screen, SUMMARY).y, 0);
    // A resize builds the summary again in the middle of the new size.
    tmux.resize(100, 30);
    EXPECT_TRUE(testkit::poll_until(
        [&] {
            testkit::ScreenPlace at = testkit::place_on_screen(tmux.capture(), SUMMARY);
            return at.y == 3 && at.x == 10 + 40 - 6;
        },
        20s))
        << tmux.capture();
    tmux.send_text("d");
    screen = wait_for(tmux, INSTALLATION);
    EXPECT_NE(screen.find("Calivane Orvelle 4.7 for Linux " + arch +
                          " has been downloaded successfully."),
              std::string::npos)
        << screen;
    tmux.send_text("i");
    EXPECT_EQ(tmux.wait_exit(60000), 7) << tmux.capture();

    std::map<std::string, std::string> cli_files = files_under(cli_home / "calivane/download");
    EXPECT_EQ(cli_files.erase("Linux/" + arch + "/README"), 1u);
    EXPECT_EQ(files_under(home / "calivane/download"), cli_files);
    const std::string args = testkit::read_file(record / "install-args");
    EXPECT_EQ(args.find("--auto"), std::string::npos) << args;
    EXPECT_EQ(normalized(args, home.path()),
              normalized(testkit::read_file(cli_record / "install-args"), cli_home.path()));
    const std::vector<std::string> words = {"[general] executing", "[general] extracting",
                                            "[general] install process exit"};
    EXPECT_EQ(normalized(log_lines(home.path(), words), home.path()),
              normalized(log_lines(cli_home.path(), words), cli_home.path()));
    EXPECT_EQ(log_lines(home.path(), {"[general] write file"}), "");
    EXPECT_NE(log_lines(home.path(), words).find("install process exit (code 7)"),
              std::string::npos);
    // The wizard's installer reads the terminal; the unattended one nothing.
    const std::string fds = testkit::read_file(record / "install-fds");
    EXPECT_EQ(fds.rfind("0 /dev/pts/", 0), 0u) << fds;
    EXPECT_EQ(testkit::read_file(cli_record / "install-fds").rfind("0 /dev/null\n", 0), 0u);
}

TEST_F(InstallRoadTest, AnInstallerThatDiesIsReportedAndTheWizardGoesOn) {
    testkit::RepoOptions options;
    options.seeder = false;
    testkit::FixtureRepo repo(options);
    testkit::TempDir home;
    testkit::TmuxSession tmux({"/usr/bin/env", "HOME=" + home.path(), "FAKE_INSTALL_KILL=1",
                               KR_INSTALL_ROAD_DEMO, repo.url()});
    wait_for(tmux, SUMMARY);
    tmux.send_text("d");
    wait_for(tmux, INSTALLATION);
    tmux.send_text("i");
    wait_for(tmux, "install process abnormal finished");
    tmux.send_keys({"Enter"});
    // The screen is drawn whole again, over what the installer wrote.
    EXPECT_TRUE(testkit::poll_until(
        [&] {
            const std::string screen = tmux.capture();
            return screen.find("abnormal") == std::string::npos &&
                   screen.find("The installer ran.") == std::string::npos &&
                   screen.find("installation is ready to be started.") != std::string::npos;
        },
        20s))
        << tmux.capture();
    // Back leads to the summary; its exit question ends the program.
    tmux.send_text("b");
    wait_for(tmux, SUMMARY);
    tmux.send_keys({"Escape"});
    wait_for(tmux, "Exit now?");
    tmux.send_text("y");
    EXPECT_EQ(tmux.wait_exit(20000), 0) << tmux.capture();
}

TEST_F(InstallRoadTest, AnAbortedExtractionLeavesNothingAndTheNextOneInstalls) {
    testkit::RepoOptions options;
    options.seeder = false;
    testkit::FixtureRepo repo(options);
    testkit::TempDir home, record;
    // The archive stalls, part of its set written, while the file is there.
    const std::string hold = record / "hold";
    testkit::write_file(hold, "");
    const std::string temp = home / "calivane/tmp";
    auto sets = [&] {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto &entry : std::filesystem::directory_iterator(temp, ec))
            if (entry.path().filename().string().rfind("extracted.sfx-", 0) == 0)
                found.push_back(entry.path().string());
        return found;
    };
    testkit::TmuxSession tmux({"/usr/bin/env", "HOME=" + home.path(),
                               "FAKE_SFX_RECORD=" + record.path(), "FAKE_SFX_HOLD=" + hold,
                               KR_INSTALL_ROAD_DEMO, repo.url()});
    wait_for(tmux, SUMMARY);
    tmux.send_text("d");
    wait_for(tmux, INSTALLATION);
    tmux.send_text("i");
    wait_for(tmux, "42%");
    ASSERT_EQ(sets().size(), 1u);
    EXPECT_TRUE(testkit::exists(sets()[0] + "/part"));
    // Abort, then Yes.
    tmux.send_keys({"Enter"});
    wait_for(tmux, "Cancel extraction?");
    tmux.send_keys({"Left"});
    tmux.send_keys({"Enter"});
    EXPECT_TRUE(testkit::poll_until(
        [&] {
            const std::string screen = tmux.capture();
            return screen.find("Extracting") == std::string::npos &&
                   screen.find("installation is ready to be started.") != std::string::npos;
        },
        20s))
        << tmux.capture();
    EXPECT_TRUE(testkit::poll_until([&] { return sets().empty(); }, 20s)) << sets().size();
    EXPECT_NE(log_lines(home.path(), {"terminated by user"}), "");

    // Install again, the archive no longer held: the installer runs on the
    // new set, made in the temporary directory itself.
    testkit::remove_tree(hold);
    tmux.send_text("i");
    EXPECT_EQ(tmux.wait_exit(60000), 0) << tmux.capture();
    const std::string args = testkit::read_file(record / "install-args");
    EXPECT_TRUE(std::regex_search(
        args, std::regex("\n--removedir\n" + temp + "/extracted\\.sfx-[A-Za-z0-9]{6}\n")))
        << args;
}

}  // namespace
