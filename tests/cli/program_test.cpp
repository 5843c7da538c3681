// The built program, run with a temporary home.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <regex>

#include "fixtures/testkit.h"

using testkit::run_program;
using testkit::TempDir;

namespace {

std::string usage() { return testkit::read_file(testkit::fixtures_dir() + "/cli/usage.txt"); }

TEST(Program, HelpAndUsageErrors) {
    TempDir home;
    struct status_case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const status_case cases[] = {
        {{"--help"}, 0, usage()},
        {{"-h", "--whatever"}, 0, usage()},
        {{"help"}, 0, usage()},
        {{"HeLp", "stray"}, 0, usage()},
        {{"--HELP"}, 255, "Unknown command --HELP\n" + usage()},
        {{"frobnicate", "--repo", "x"}, 255, "Unknown command frobnicate\n" + usage()},
        {{"help", "-Y", "-h"}, 255, usage() + usage()},
        {{"show-config", "--archs", ";"}, 1, "Invalid argument for option --archs\n"},
    };
    for (const auto &c : cases) {
        auto r = run_program(home.path(), c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
        EXPECT_EQ(r.out, "") << c.args[0];
    }
}

TEST(Program, OutputThatCannotBeWrittenFailsTheCommand) {
    TempDir home;
    struct output_case {
        const char *redirections;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const output_case cases[] = {
        {">/dev/full", {"show-config"}, 255,
         "Error writing standard output - No space left on device\n"},
        {"2>/dev/full", {"help"}, 255, ""},
        {"2>/dev/full", {"--help"}, 255, ""},
        // What each writes elsewhere is not what it was asked for.
        {">/dev/full", {"help"}, 0, usage()},
        {"2>/dev/full", {"show-config"}, 0, ""},
    };
    for (const auto &c : cases) {
        testkit::RunOptions opts;
        opts.redirections = c.redirections;
        auto r = run_program(home.path(), c.args, opts);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.redirections;
        EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.redirections;
    }
}

TEST(Program, AClosedStandardStreamTakesNoFileOfTheProgram) {
    // Closed, a standard descriptor would be the first free one when the log
    // is opened: what goes to the console would go into the log.
    TempDir home;
    struct closed_case {
        const char *redirections;
        std::vector<std::string> args;
        int status;
        const char *console_text;
    };
    const closed_case cases[] = {
        {">&-", {"show-config"}, 0, "Repository: "},
        {"2>&-", {"frobnicate"}, 255, "Unknown command frobnicate"},
        {"<&- >&- 2>&-", {"show-config"}, 0, "Repository: "},
    };
    for (const auto &c : cases) {
        testkit::remove_tree(home / "calivane/logs");
        testkit::RunOptions opts;
        opts.redirections = c.redirections;
        auto r = run_program(home.path(), c.args, opts);
        EXPECT_EQ(r.status, c.status) << c.redirections;
        const std::string log = testkit::read_file(home / "calivane/logs/cvkitrunner.log");
        EXPECT_EQ(log.find(c.console_text), std::string::npos) << c.redirections << "\n" << log;
        EXPECT_NE(log.find("[WARN] [config] using default settings\n"), std::string::npos)
            << c.redirections << "\n" << log;
    }
}

TEST(Program, ShowConfigFromDefaultsFileAndOptions) {
    TempDir home;
    auto r = run_program(home.path(), {"show-config"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Repository: http://repository.invalid\nProxy host: \nProxy login: \n"
                     "Download directory: " + home / "calivane/download" + "\n"
                     "Temporary directory: " + home / "calivane/tmp" + "\n");

    testkit::write_file(home / "calivane/conf",
                        "REPOSITORY = http://mirror.local/cv\nPROXY = http://bob:pw1@proxy.local:3128\n"
                        "PROXY_LOGIN = bob\nPROXY_PASSWD = topsecret\nDOWNLOAD_DIR = " + home / "dl" + "\n");
    r = run_program(home.path(), {"SHOW-CONFIG", "--temp-dir", home / "t", "--proxy-passw", "other"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Repository: http://mirror.local/cv\nProxy host: http://bob:***@proxy.local:3128\n"
                     "Proxy login: bob\nDownload directory: " + home / "dl" + "\n"
                     "Temporary directory: " + home / "t" + "\n");
    for (const char *secret : {"topsecret", "other", "pw1"}) {
        EXPECT_EQ(r.out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(testkit::read_file(home / "calivane/logs/cvkitrunner.log").find(secret),
                  std::string::npos) << secret;
    }
    // The unattended mode never writes the configuration file.
    EXPECT_NE(testkit::read_file(home / "calivane/conf").find("topsecret"), std::string::npos);
}

TEST(Program, APipeInPlaceOfTheConfigurationIsRefused) {
    TempDir home;
    ASSERT_EQ(mkdir((home / "calivane").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((home / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("../pipe", (home / "calivane/conf").c_str()), 0);
    // A reader of the pipe would wait for a writer for ever: the kill at
    // the limit says so.
    testkit::RunOptions opts;
    opts.timeout_seconds = 10;
    auto r = run_program(home.path(), {"show-config"}, opts);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Repository: http://repository.invalid\n", 0), 0u) << r.out;
    EXPECT_NE(testkit::read_file(home / "calivane/logs/cvkitrunner.log")
                  .find("[config] error opening file " + home / "calivane/conf" +
                        " (not a regular file)\n"),
              std::string::npos);
}

TEST(Program, FirstRunMakesTheDirectoriesAndALog) {
    TempDir home;
    auto r = run_program(home.path(), {"help"});
    ASSERT_EQ(r.status, 0);
    for (const char *dir : {"calivane/logs", "calivane/download", "calivane/tmp", "calivane/meta"})
        EXPECT_TRUE(testkit::exists(home / dir)) << dir;
    std::string log = testkit::read_file(home / "calivane/logs/cvkitrunner.log");
    std::regex lines(R"(\[\d{2} [A-Z][a-z]+ \d{4} \d{2}:\d{2}:\d{2}\] \[WARN\] \[config\] error opening file .*/calivane/conf \(No such file or directory\)
\[\d{2} [A-Z][a-z]+ \d{4} \d{2}:\d{2}:\d{2}\] \[WARN\] \[config\] using default settings
)");
    EXPECT_TRUE(std::regex_match(log, lines)) << log;
}

TEST(Program, AnEmptyHomeIsThePasswordDatabasesHomeAndNothingGoesAtTheRoot) {
    const passwd *pw = getpwuid(getuid());
    const std::string home = pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
    if (home.empty() || home == "/")
        GTEST_SKIP() << "the password database gives this user no home but the root";
    if (testkit::exists("/calivane"))
        GTEST_SKIP() << "/calivane is there already: what a run makes there cannot be told";
    // The real home, covered for the run by a file system of its own.
    const std::optional<std::string> out = testkit::in_private_tmpfs(
        home, "4m", [] { return run_program("", {"show-config"}).out; });
    if (!out)
        GTEST_SKIP() << "no mount namespace can be made here";
    const bool at_root = testkit::exists("/calivane");
    if (at_root)
        testkit::remove_tree("/calivane");  // what the run made, at the root
    EXPECT_FALSE(at_root);
    EXPECT_NE(out->find("Download directory: " + home + "/calivane/download\n"), std::string::npos)
        << *out;
}

TEST(Program, UnopenableLogEndsWithStatusOne) {
    TempDir home;
    // A directory where the log file should be.
    ASSERT_EQ(mkdir((home / "calivane").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((home / "calivane/logs").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((home / "calivane/logs/cvkitrunner.log").c_str(), 0755), 0);
    auto r = run_program(home.path(), {"show-config"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error opening log file " + home / "calivane/logs/cvkitrunner.log" +
                         ": \n\tIs a directory\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace
