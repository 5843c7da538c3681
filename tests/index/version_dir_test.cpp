// The version directory and its README.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>

#include "core/log.h"
#include "fixtures/testkit.h"
#include "index/catalogue.h"
#include "index/version_dir.h"

using testkit::TempDir;

namespace {

// Builds a heap context from CONTEXT_DEFAULTS with only the download directory set. Callers hold
// it in a std::unique_ptr, whose delete matches this new.
context_t *make_ctx(const std::string &download_dir) {
    auto *ctx = new context_t(CONTEXT_DEFAULTS);
    ctx_set_field(ctx->download_dir, download_dir.c_str());
    return ctx;
}

// A version with just platform and arch set, the two fields the directory is built from; every
// other field keeps its default.
version_t version_of(const char *platform, const char *arch) {
    version_t v;
    v.platform = platform;
    v.arch = arch;
    return v;
}

// The directory is download_dir/platform/arch; without a version, the path shows the placeholders
// <platform> and <architecture> instead.
TEST(UtilVersionDir, JoinsPlatformAndArchitecture) {
    std::unique_ptr<context_t> ctx(make_ctx("/d"));
    version_t v = version_of("Linux", "x86_64");
    EXPECT_EQ(util_version_dir(ctx.get(), &v), "/d/Linux/x86_64");
    EXPECT_EQ(util_version_dir(ctx.get(), nullptr), "/d/<platform>/<architecture>");
}

TEST(UtilVersionDir, RefusesIdsThatAreNotOnePathComponent) {
    std::unique_ptr<context_t> ctx(make_ctx("/d"));
    // Each bad id is tried once as platform and once as arch. An empty id, a lone or double dot, a
    // slash or a control character each yields an empty path instead of a directory.
    const char *bad[] = {"", ".", "..", "a/b", "/", "x\ny", "tab\t", "del\x7f"};
    for (const char *id : bad) {
        version_t v;
        v.platform = id;
        v.arch = "i386";
        EXPECT_EQ(util_version_dir(ctx.get(), &v), "") << "platform " << id;
        v.platform = "Linux";
        v.arch = id;
        EXPECT_EQ(util_version_dir(ctx.get(), &v), "") << "arch " << id;
    }
    // Dots are refused only as the whole id: ..w2k3 and x86_64. still form single path components.
    version_t ok;
    ok.platform = "..w2k3";
    ok.arch = "x86_64.";
    EXPECT_EQ(util_version_dir(ctx.get(), &ok), "/d/..w2k3/x86_64.");
}

TEST(UtilVersionDir, CutsToTheFieldSize) {
    // 4090 characters plus /Linux/x86_64 (13 characters) would be 4103; the result is cut to 4095.
    std::unique_ptr<context_t> ctx(make_ctx(std::string(4090, 'd')));
    version_t v = version_of("Linux", "x86_64");
    EXPECT_EQ(util_version_dir(ctx.get(), &v).size(), 4095u);
}

TEST(UtilReadme, WritesTheTextOfTheVersionsPlatform) {
    TempDir tmp;
    std::unique_ptr<context_t> ctx(make_ctx(tmp.path()));
    version_t v = version_of("Linux", "i386");
    // util_write_readme creates no directories, so the version directory is made first; without it
    // the call fails, as the next test shows.
    ASSERT_EQ(util_mkdir_p((tmp / "Linux/i386").c_str()), 0);
    EXPECT_EQ(util_write_readme(&v, ctx.get()), OP_DONE);
    std::string text = testkit::read_file(tmp / "Linux/i386/README");
    // The exact 73-character first line, one command line from the body and the total line count
    // are checked, so a shortened or reordered text is caught.
    EXPECT_EQ(text.substr(0, 73), "The current directory contains the installation set of Quorvant Calivane\n");
    EXPECT_NE(text.find("\n    # ./calivane-4.7.0-<build_version>.brantiq-x86_64.sfx\n\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), README_TEXT_LINES);
    EXPECT_EQ(std::string(log_last_message()), "[general] write file " + (tmp / "Linux/i386/README"));

    // Setting foreign_platform switches to the other text. The platform changes too, so this
    // README lands in a directory of its own.
    v.foreign_platform = 1;
    v.platform = "w2k3";
    ASSERT_EQ(util_mkdir_p((tmp / "w2k3/i386").c_str()), 0);
    EXPECT_EQ(util_write_readme(&v, ctx.get()), OP_DONE);
    text = testkit::read_file(tmp / "w2k3/i386/README");
    EXPECT_NE(text.find("Orvelle 4.6 for Windows"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), README_FOREIGN_TEXT_LINES);
}

TEST(UtilReadme, MissingDirectoryIsAnError) {
    TempDir tmp;
    std::unique_ptr<context_t> ctx(make_ctx(tmp.path()));
    version_t v = version_of("Linux", "i386");
    EXPECT_EQ(util_write_readme(&v, ctx.get()), OP_ERROR);
    // The log line carries the system's error text for the failed open.
    EXPECT_EQ(std::string(log_last_message()), "[general] error opening file " +
                                                   (tmp / "Linux/i386/README") +
                                                   " (No such file or directory)");
}

TEST(UtilReadme, NeverWritesThroughALinkBelowTheDownloadDirectory) {
    TempDir tmp;
    const std::string victim = tmp / "outside/victim";
    struct link_case {
        std::string link, target;
    };
    // In each case one level below the download directory is a link: the README itself, the
    // version directory, or the platform directory.
    const link_case cases[] = {
        {"dl/Linux/i386/README", victim},
        {"dl/Linux/i386", tmp / "outside/version"},
        {"dl/Linux", tmp / "outside/platform"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        // Both trees are rebuilt each round so that no link from the previous case remains.
        testkit::remove_tree(tmp / "dl");
        testkit::remove_tree(tmp / "outside");
        testkit::write_file(victim, "victim");
        ASSERT_EQ(util_mkdir_p((tmp / "outside/version").c_str()), 0);
        ASSERT_EQ(util_mkdir_p((tmp / "outside/platform/i386").c_str()), 0);
        ASSERT_EQ(util_mkdir_p((tmp / "dl/Linux/i386").c_str()), 0);
        // Whatever util_mkdir_p left at the link's place is removed so the symlink can take it.
        testkit::remove_tree(tmp / c.link);
        ASSERT_EQ(symlink(c.target.c_str(), (tmp / c.link).c_str()), 0);
        std::unique_ptr<context_t> ctx(make_ctx(tmp / "dl"));
        version_t v = version_of("Linux", "i386");

        // Each case must fail, log the link's own path, leave the file's content unchanged and
        // write no README into either outside directory.
        EXPECT_EQ(util_write_readme(&v, ctx.get()), OP_ERROR);

        EXPECT_EQ(std::string(log_last_message()),
                  "[general] refusing to write through symbolic link " + (tmp / c.link));
        EXPECT_EQ(testkit::read_file(victim), "victim");
        EXPECT_FALSE(testkit::exists(tmp / "outside/version/README"));
        EXPECT_FALSE(testkit::exists(tmp / "outside/platform/i386/README"));
    }

    // The download directory itself may be a link that the user chose.
    testkit::remove_tree(tmp / "dl");
    // Only links below the download directory are refused: when dl itself is a link, the README is
    // written into its target.
    ASSERT_EQ(util_mkdir_p((tmp / "outside/chosen/Linux/i386").c_str()), 0);
    ASSERT_EQ(symlink((tmp / "outside/chosen").c_str(), (tmp / "dl").c_str()), 0);
    std::unique_ptr<context_t> ctx(make_ctx(tmp / "dl"));
    version_t v = version_of("Linux", "i386");
    EXPECT_EQ(util_write_readme(&v, ctx.get()), OP_DONE);
    EXPECT_TRUE(testkit::exists(tmp / "outside/chosen/Linux/i386/README"));
}

TEST(UtilReadme, AVersionWithoutADirectoryIsLoggedFiltered) {
    std::unique_ptr<context_t> ctx(make_ctx("/d"));
    // Ids with a control character give no directory, so the call fails. In the log, each control
    // character, and the two-byte sequence after Linux, appears as a single ?.
    version_t v = version_of("Linux\xc2\x9b", "x\ny");
    v.version = "4.7\x1b[2J";
    EXPECT_EQ(util_write_readme(&v, ctx.get()), OP_ERROR);
    EXPECT_EQ(std::string(log_last_message()), "[general] no directory for version 4.7?[2J of Linux?/x?y");
}

TEST(UtilReadme, FullDiskIsAnErrorNotSuccess) {
    TempDir tmp;
    ASSERT_EQ(util_mkdir_p((tmp / "Linux/i386").c_str()), 0);
    // In a child: a file size limit makes every write past 100 bytes fail as a
    // full disk would.
    pid_t pid = fork();
    if (pid == 0) {
        // The child ignores SIGXFSZ so that passing the limit makes the write fail with an error
        // instead of killing the process; both the soft and hard limits are 100 bytes.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {100, 100};
        setrlimit(RLIMIT_FSIZE, &lim);
        std::unique_ptr<context_t> ctx(make_ctx(tmp.path()));
        version_t v = version_of("Linux", "i386");
        int r = util_write_readme(&v, ctx.get());
        // The child checks the result and the log itself, since its gtest expectations would not
        // reach the parent, and reports the outcome through its exit status.
        bool logged = strstr(log_last_message(), "[general] error writing file") != nullptr;
        // _exit ends the child without running exit handlers or flushing the stdio buffers it
        // inherited from the parent.
        _exit(r == OP_ERROR && logged ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Passes only if the child exited normally with status 0; being killed by a signal or exiting
    // with 1 both fail.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
