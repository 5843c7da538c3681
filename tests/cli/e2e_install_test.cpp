// The install command end to end: checks, summary, download, extraction of
// the fake self-extracting archive and its installer, whose exit status the
// program ends with.
#include <cstring>
#include <filesystem>

#include "checks/checks.h"
#include "core/util.h"
#include "e2e_fixture.h"
#include "fixtures/testkit.h"

namespace {

using namespace e2e;
using testkit::FixtureRepo;

// Sizes go through util_format_size, so every expected row is built from the payloads' byte counts
// rather than from fixed texts.
std::string size_text(int64_t bytes) { return util_format_size(bytes, 0, ""); }

std::string lines_of(const std::string &path) { return testkit::read_file(path); }

// The disk table's rows, which depend on this host's mounts, as one line.
std::string rows_masked(const std::string &text) {
    // The header row is kept, and every following row that starts with a blank becomes one " ROWS"
    // line. The comparison then does not depend on this host's mount points or free space. The
    // match stops at the first line without a leading blank, which is the empty line after the
    // table.
    return std::regex_replace(text, std::regex("( Mount point {22}Required {7}Available\n)( [^\n]*\n)+"),
                              "$1 ROWS\n");
}

// Shared by the install tests: one repository for the whole suite, a fresh record directory for
// each test, and the expected texts, all derived from the repository's payloads.
class InstallTest : public E2eTest {
protected:
    // Built once per suite because every test reads it. Tests that need other repository options
    // build a local FixtureRepo of their own.
    static void SetUpTestSuite() { repo_ = new FixtureRepo(no_seeder()); }
    static void TearDownTestSuite() {
        delete repo_;
        repo_ = nullptr;
    }
    void SetUp() override {
        // FAKE_SFX_RECORD points the fake archive and installer at record_, where they leave
        // sfx-args, install-args and install-fds. Each test has a new TempDir, so one test's files
        // never satisfy another test's checks.
        env_ = {{"FAKE_SFX_RECORD", record_.path()}};
        arch_ = FixtureRepo::host_arch();
        // The expected path of the downloaded archive: the download directory, then Linux, the
        // host architecture and the versioned file name.
        archive_ = download_dir() + "/Linux/" + arch_ + "/calivane-4.7.0-" + arch_ + ".sfx";
    }
    static std::string check_line(const char *name, const std::string &status) {
        // Dots pad the name and the status to 78 columns together. For example, a 20-character
        // name with status "ok" gets 56 dots. When the two are longer than 78, no dots are added
        // instead of a negative count.
        int dots = 78 - static_cast<int>(strlen(name) + status.size());
        return name + std::string(dots > 0 ? dots : 0, '.') + status + "\n";
    }
    static std::string done_line(int n, const std::string &name, int64_t size) {
        char line[256];
        // The last state of a progress line: both sizes are the full payload, each cut to six
        // characters and right-aligned in six, at 100%.
        snprintf(line, sizeof line, "[%d/3] %s: %6.6s / %6.6s (100%%)\n", n, name.c_str(),
                 size_text(size).c_str(), size_text(size).c_str());
        return line;
    }
    int64_t payload(const std::string &name) {
        // The byte count of a payload in the fixture repository. Every expected size is derived
        // from these counts.
        return static_cast<int64_t>(repo_->file("payloads/" + name).size());
    }
    // What the install command prints up to the download.
    std::string checks_and_summary() {
        // 128 bytes hold a row: two blanks, 30 name columns, one blank, 10 size columns and the
        // newline make 44.
        char row[128];
        // The statuses must be what this host and the fixture repository produce, in SYSTEM_CHECKS
        // order.
        std::string out = "Downloading index files...\nChecking system requirements...\n" +
                          check_line(SYSTEM_CHECKS[0].name, "Linux") +
                          check_line(SYSTEM_CHECKS[1].name, arch_) +
                          check_line(SYSTEM_CHECKS[2].name, "Calivane Orvelle 4.7") +
                          check_line(SYSTEM_CHECKS[3].name, "ok") +
                          check_line(SYSTEM_CHECKS[4].name, "Host 1") +
                          "\nDownload directory:  " + download_dir() + "\n"
                          "Temporary directory: " + (home_ / "calivane/tmp") + "\n"
                          "Components for download:\n";
        // The component name is left-aligned and cut to 30 columns. The size is right-aligned in
        // 10.
        snprintf(row, sizeof row, "  %-30.30s %10.10s\n", ("Calivane Orvelle 4.7/" + arch_).c_str(),
                 size_text(payload("calivane-4.7.0-" + arch_ + ".sfx")).c_str());
        out += row;
        out += "Precreated template sets:\n";
        // The default template set counts as the sum of its two tar payloads.
        snprintf(row, sizeof row, "  %-30.30s %10.10s\n", "Web server",
                 size_text(payload("web-server.tar") + payload("web-modules.tar")).c_str());
        out += row;
        // Only " ROWS" stands for the table, because the real output goes through rows_masked
        // before the comparison.
        return out + "\nDisk space requirements:\n"
                     " Mount point                      Required       Available\n ROWS\n\n";
    }
    std::string download_lines() {
        // Three downloads numbered out of 3: the archive, then the two template payloads, each at
        // full size.
        return "Downloading distribution(s)...\n" +
               done_line(1, "Calivane Orvelle 4.7", payload("calivane-4.7.0-" + arch_ + ".sfx")) +
               done_line(2, "Web server", payload("web-server.tar")) +
               done_line(3, "Web modules", payload("web-modules.tar"));
    }
    std::vector<std::string> split(const std::string &text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        // getline drops a trailing newline, so a recorded file gives one element per line and no
        // empty last element.
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    // The extraction directories left in the temporary directory.
    size_t extracted_sets() const {
        size_t n = 0;
        std::error_code ec;
        // A missing tmp directory sets ec and counts 0 instead of throwing. rfind at position 0
        // tests the name's prefix.
        for (const auto &e : std::filesystem::directory_iterator(home_ / "calivane/tmp", ec))
            n += e.path().filename().string().rfind("extracted.sfx-", 0) == 0;
        return n;
    }

    // Created in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline FixtureRepo *repo_ = nullptr;
    testkit::TempDir record_;
    std::map<std::string, std::string> env_;
    std::string arch_, archive_;
};

TEST_F(InstallTest, ChecksSummaryDownloadExtractionAndTheInstallersStatus) {
    testkit::SquidProxy proxy("kruser", "kr-secret-pw");
    // The fake installer exits with 7, and the program must end with that same status.
    env_["FAKE_INSTALL_EXIT"] = "7";
    // The options value has two blanks inside it. The install-args check expects exactly two
    // separate arguments, with no empty one between them.
    auto r = run({"install", "--repo", repo_->url(), "--proxy", proxy.address(), "--proxy-login",
                  "kruser", "--proxy-passw", "kr-secret-pw", "--cvinstall-opts", "--lang=en  -v"},
                 env_);

    ASSERT_EQ(r.status, 7) << r.err << log();
    EXPECT_EQ(r.err, "");
    // screen() keeps each progress line as its last carriage return left it, so only the 100%
    // states are compared.
    EXPECT_EQ(rows_masked(screen(r.out)), checks_and_summary() + download_lines() +
                                              "Extracting sfx archive: (100%)\n"
                                              "Starting installation...\n"
                                              "The installer ran.\n");

    // The archive and the installer, with their argument vectors.
    const std::vector<std::string> sfx_args = split(lines_of(record_ / "sfx-args"));
    // The five arguments are: archive, -p, -d, the extraction directory and --extract. The
    // directory is taken from index 3 so its random suffix can be checked before the whole vector
    // is compared.
    ASSERT_EQ(sfx_args.size(), 5u);
    const std::string dir = sfx_args[3];
    // The extraction directory sits in the home's tmp directory, with six word characters after
    // the prefix.
    EXPECT_TRUE(std::regex_match(dir, std::regex(home_ / "calivane/tmp/extracted\\.sfx-\\w{6}")));
    EXPECT_EQ(sfx_args, (std::vector<std::string>{archive_, "-p", "-d", dir, "--extract"}));
    const std::string log_path = home_ / "calivane/logs/cvkitrunner.log";
    const std::string templates = "--sfxtemplates=" + download_dir() + "/Linux/" + arch_ + "/templates";
    // The installer gets the extraction directory twice, as its path and after --removedir. It
    // also gets the templates directory under the download directory, and the proxy with login and
    // password. The custom options come last, already split.
    EXPECT_EQ(split(lines_of(record_ / "install-args")),
              (std::vector<std::string>{dir + "/install", "--auto", "--log-path", log_path,
                                        "--kitrunner", "--kitrunner-sfx", "--removedir", dir,
                                        templates,
                                        "--proxy=kruser:kr-secret-pw@" + proxy.address(),
                                        "--lang=en", "-v"}));
    // Nothing of ours reaches the installer: no socket, file or pipe of the
    // download, and no terminal input.
    const std::vector<std::string> fds = split(lines_of(record_ / "install-fds"));
    // Exactly three descriptors: standard input from /dev/null and output and error as pipes. A
    // fourth line would be a descriptor inherited from the download.
    ASSERT_EQ(fds.size(), 3u) << lines_of(record_ / "install-fds");
    EXPECT_EQ(fds[0], "0 /dev/null");
    EXPECT_EQ(fds[1].substr(0, 7), "1 pipe:");
    EXPECT_EQ(fds[2].substr(0, 7), "2 pipe:");

    const std::string logged = log();
    // The logged command line masks the password as "***" and has a blank before its newline.
    EXPECT_NE(logged.find("[INFO] [general] executing " + dir + "/install --auto --log-path " +
                          log_path + " --kitrunner --kitrunner-sfx --removedir " + dir + " " +
                          templates + " --proxy=kruser:***@" + proxy.address() +
                          " --lang=en -v \n"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("[INFO] [general] install process exit (code 7)\n"), std::string::npos);
    // The password was handed to the installer but must appear in none of the output, the error
    // text or the log.
    for (const std::string &where : {r.out, r.err, logged})
        EXPECT_EQ(where.find("kr-secret-pw"), std::string::npos);
}

TEST_F(InstallTest, ProblemsOfTheHostStopItBeforeAnyDownload) {
    // With release_matches off, the fifth check fails before anything is downloaded.
    FixtureRepo repo(repo_options([](testkit::RepoOptions &o) {
        o.seeder = false;
        o.release_matches = false;
    }));
    auto r = run({"install", "--repo", repo.url()}, env_);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Calivane Kitrunner cannot proceed due to the above problems.\n"
                     "Please solve them and restart Calivane Kitrunner.\n\n");
    const std::string expected = check_line(SYSTEM_CHECKS[4].name, "failed") +
                                 "  Your computer is running\n  " +
                                 FixtureRepo::host_release_line() +
                                 "\n  which is not supported by Calivane. The supported OS\n"
                                 "  distributions are the following:\n";
    // The failed check must follow the "ok" line of the fourth check directly, with its
    // explanation after it.
    EXPECT_NE(screen(r.out).find(check_line(SYSTEM_CHECKS[3].name, "ok") + expected),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Downloading distribution"), std::string::npos);
    EXPECT_FALSE(testkit::exists(archive_));
}

TEST_F(InstallTest, DiskSpaceErrorAndWarning) {
    FixtureRepo repo(repo_options([](testkit::RepoOptions &o) {
        o.seeder = false;
        // 2^60 bytes exceed any disk, so the space check always fails.
        o.install_dir_size = int64_t(1) << 60;
    }));
    const std::string verdict = "! There is not enough free disk space for\nCalivane download "
                                "and/or installation.\nPlease free some disk on the server and "
                                "restart Calivane Kitrunner.\n\n";
    auto r = run({"install", "--repo", repo.url()}, env_);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Error" + verdict);
    EXPECT_EQ(r.out.find("Downloading distribution"), std::string::npos);

    // With -I the same verdict becomes a warning, and the run goes on to install and ends with 0.
    r = run({"install", "--repo", repo.url(), "-I"}, env_);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Warning" + verdict);
    EXPECT_NE(r.out.find("Starting installation...\nThe installer ran.\n"), std::string::npos);
}

TEST_F(InstallTest, FailuresOfTheArchiveAndTheInstaller) {
    struct failure_case {
        std::map<std::string, std::string> env;
        int status;
        std::string err;  // a regular expression
        bool set_removed;  // the extracted set goes with the run
    };
    // Each case makes the fake archive or installer fail in one way, and sets the status and a
    // whole-stderr pattern.
    const failure_case cases[] = {
        {{{"FAKE_SFX_EXIT", "3"}},
         1,
         "\\[general\\] error extracting file " + archive_ + " \\(exit code 3\\)\n", true},
        // No installer started, so none removes the set.
        {{{"FAKE_SFX_NO_INSTALLER", "1"}},
         1,
         "\\[general\\] error executing file " + home_.path() +
             "/calivane/tmp/extracted\\.sfx-\\w{6}/install \\(No such file or directory\\)\n",
         true},
        {{{"FAKE_INSTALL_KILL", "1"}},
         1,
         "Installation failed: \\[general\\] install process abnormal finished\n", false},
    };
    for (const auto &c : cases) {
        // A copy of the base environment for each case, so one case's variable never reaches the
        // next.
        std::map<std::string, std::string> env = env_;
        env.insert(c.env.begin(), c.env.end());
        // Counted before the run, so sets left by earlier cases do not matter.
        const size_t sets = extracted_sets();
        auto r = run({"install", "--repo", repo_->url()}, env);
        EXPECT_EQ(r.status, c.status) << c.env.begin()->first;
        EXPECT_TRUE(std::regex_match(r.err, std::regex(c.err))) << r.err;
        if (c.set_removed) {
            // Only checked where the case expects the run to remove its own set.
            EXPECT_EQ(extracted_sets(), sets) << c.env.begin()->first;
        }
    }
}

TEST_F(InstallTest, SigtermOrSigintDuringTheExtraction) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    // The archive keeps running, so the signal arrives during the extraction.
    env_["FAKE_SFX_SLEEP"] = "30";
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        // The previous signal's record is removed, so the wait below only sees this run's archive
        // start.
        testkit::remove_tree(record_ / "sfx-args");
        LiveRun run(home_.path(), {"install", "--repo", repo_->url()}, env_);
        // The archive started, its progress read and part of the set written.
        ASSERT_TRUE(run.wait_until([&] {
            return testkit::exists(record_ / "sfx-args") &&
                   run.out().find("Extracting sfx archive: ( 42%)") != std::string::npos;
        })) << run.out() << run.err();
        // During the extraction exactly one set exists.
        EXPECT_EQ(extracted_sets(), 1u);
        run.signal(sig);
        // Status 1 within five seconds. wait_for_exit would report 128 plus the signal number for
        // a death by signal, so the program must handle the signal and exit by itself.
        EXPECT_EQ(run.wait_for_exit(5s), 1);
        EXPECT_EQ(run.err(), "[general] extraction process was terminated by user\n");
        // The last extraction line stays at the 42% reached before the signal.
        EXPECT_EQ(screen(run.out()).substr(screen(run.out()).rfind("Extracting")),
                  "Extracting sfx archive: ( 42%)\n");
        EXPECT_FALSE(testkit::exists(record_ / "install-args"));
        // The partial set is gone once the run ends, and the installer was never started.
        EXPECT_EQ(extracted_sets(), 0u) << "the partial set is left";
    }
}

}  // namespace
