/*
 * Exercises the configuration module through its public calls. config_parse_line splits one line
 * into a key and a value. config_load reads the file at a context's conf_path into that context's
 * fields, returning 1 when it falls back to the defaults. config_save writes the fields back as
 * "KEY = value" lines and gives OP_DONE or OP_ERROR. Most tests start from a context copied from
 * CONTEXT_DEFAULTS and a file in a per-test temporary directory, then check the fields and the
 * captured log. Saving must either read back unchanged through the loader or be refused with the
 * old file intact, even when writes fail part way.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/log.h"
#include "fixtures/log_capture.h"
#include "fixtures/testkit.h"

using testkit::TempDir;

namespace {

// One input line and the key and value the parser should give back; when key is null,
// config_parse_line must return null.
struct parse_case {
    const char *line;
    const char *key;    // none: the line is skipped
    const char *value;
};

// The cases show these rules. Blanks before the key are skipped. Blanks, tabs and any run of "="
// between key and value are skipped. Blanks, tabs, CR and LF at the end are cut. Blanks inside the
// value are kept. A key alone yields an empty value.
TEST(ConfigParseLine, SplitsKeyAndValue) {
    const parse_case cases[] = {
        {"REPOSITORY = http://r/x\n", "REPOSITORY", "http://r/x"},
        {"REPOSITORY=http://r/x", "REPOSITORY", "http://r/x"},
        {"REPOSITORY \t=  = http://r/x  \r\n", "REPOSITORY", "http://r/x"},
        {"  PROXY host:3128", "PROXY", "host:3128"},
        {"DOWNLOAD_DIR /a dir/with blanks", "DOWNLOAD_DIR", "/a dir/with blanks"},
        {"PROXY\n", "PROXY", ""},
        {"   # note", "#", "note"},  // only the very first byte makes a comment
        {"# comment", nullptr, nullptr},
        {";comment", nullptr, nullptr},
        {"\n", nullptr, nullptr},
        {"x", nullptr, nullptr},
        {" \t \r\n", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        char line[CONFIG_LINE_SIZE];
        char key[CONFIG_LINE_SIZE] = "";
        // config_parse_line takes a mutable buffer, so each literal is copied into one of the
        // loader's size first.
        strcpy(line, c.line);
        const char *value = config_parse_line(line, key);
        if (c.key == nullptr) {
            EXPECT_EQ(value, nullptr) << c.line;
            continue;
        }
        ASSERT_NE(value, nullptr) << c.line;
        EXPECT_STREQ(key, c.key) << c.line;
        EXPECT_STREQ(value, c.value) << c.line;
    }
}

// Each test gets a fresh default context whose conf_path is "conf" in its own temporary directory.
// log_ is declared first, so the capture is set up before the directory and context and is torn
// down after them.
class ConfigFile : public testing::Test {
protected:
    void SetUp() override {
        ctx_.reset(new context_t(CONTEXT_DEFAULTS));
        ctx_set_field(ctx_->conf_path, (tmp_ / "conf").c_str());
    }
    // The context is not reset between calls. A second load within one test applies on top of
    // whatever the first left, and keys absent from the new text keep their earlier values.
    void load(const std::string &text) {
        testkit::write_file(tmp_ / "conf", text);
        ASSERT_EQ(config_load(ctx_.get()), 0);
    }
    testkit::LogCapture log_;
    TempDir tmp_;
    std::unique_ptr<context_t> ctx_;
};

// A missing file returns 1, not 0. The only trace is the "using default settings" message, and the
// fields keep their defaults.
TEST_F(ConfigFile, MissingFileKeepsDefaults) {
    EXPECT_EQ(config_load(ctx_.get()), 1);
    EXPECT_STREQ(log_last_message(), "[config] using default settings");
    EXPECT_STREQ(ctx_->repository, CONTEXT_DEFAULTS.repository);
    EXPECT_EQ(ctx_->proxy_enabled, 0);
}

// proxy_credential is the login, followed by ":" and the password only when a password is set.
// With an empty login and password "s3cret" it is ":s3cret".
TEST_F(ConfigFile, CredentialFromLoginAndPassword) {
    load("PROXY = proxy.local:3128\nPROXY_LOGIN = alice\n");
    EXPECT_STREQ(ctx_->proxy_credential, "alice");
    // A non-empty PROXY turns proxy_enabled on.
    EXPECT_EQ(ctx_->proxy_enabled, 1);

    load("PROXY_LOGIN=\nPROXY_PASSWD = s3cret\n");
    EXPECT_STREQ(ctx_->proxy_credential, ":s3cret");
    ctx_set_field(ctx_->proxy_login, "bob");
    // The credential is rebuilt from the current fields alone, with no file read; "bob" plus the
    // loaded "s3cret" gives "bob:s3cret".
    config_build_proxy_credential(ctx_.get());
    EXPECT_STREQ(ctx_->proxy_credential, "bob:s3cret");
}

// "repository" in lower case is not the REPOSITORY key, so the last upper-case line wins. A bare
// "PROXY" line empties the proxy and turns proxy_enabled back off. The unknown key does not fail
// the load.
TEST_F(ConfigFile, KeysAreExactAndTheLastWins) {
    load("REPOSITORY http://one\nrepository http://lower\nREPOSITORY http://two\n"
         "PROXY host\nPROXY\nUNKNOWN x\n");
    EXPECT_STREQ(ctx_->repository, "http://two");
    EXPECT_STREQ(ctx_->proxy, "");
    EXPECT_EQ(ctx_->proxy_enabled, 0);
}

TEST_F(ConfigFile, AByteOrderMarkStartingTheFileHidesNoKey) {
    // An editor may write one; anywhere else it is part of its line.
    load("\xef\xbb\xbfREPOSITORY = http://marked\n\xef\xbb\xbfPROXY = host\n");
    // The mark is skipped only at the file's first byte. On the second line it stays part of the
    // key, so that line sets nothing and the proxy stays empty.
    EXPECT_STREQ(ctx_->repository, "http://marked");
    EXPECT_STREQ(ctx_->proxy, "");
    // A file holding only the mark and a line end loads as empty, so the repository from the
    // previous load remains.
    load("\xef\xbb\xbf\n");
    EXPECT_STREQ(ctx_->repository, "http://marked");
}

// The relative DOWNLOAD_DIR is resolved against the working directory at load time, and the link
// in TEMPORARY_DIR is resolved away, with the missing t/u made. Returning to "/" before the checks
// shows the stored paths no longer depend on the working directory. The comparison uses realpath
// because tmp_ itself may lie behind links.
TEST_F(ConfigFile, DirectoriesAreCreatedAndResolved) {
    ASSERT_EQ(chdir(tmp_.path().c_str()), 0);
    ASSERT_EQ(symlink(tmp_.path().c_str(), (tmp_ / "via-link").c_str()), 0);
    load("DOWNLOAD_DIR = rel/dl\nTEMPORARY_DIR = " + (tmp_ / "via-link/t/u") + "\n");
    ASSERT_EQ(chdir("/"), 0);
    char real[PATH_MAX];
    ASSERT_NE(realpath(tmp_.path().c_str(), real), nullptr);
    EXPECT_EQ(std::string(ctx_->download_dir), std::string(real) + "/rel/dl");
    EXPECT_EQ(std::string(ctx_->temp_dir), std::string(real) + "/t/u");
}

// A regular file where a directory is needed makes creation fail. The message goes to standard
// error rather than the log, download_dir keeps its default, and the load still returns 0.
TEST_F(ConfigFile, DirectoryThatCannotBeMadeIsSkipped) {
    testkit::write_file(tmp_ / "blocker", "x");
    testing::internal::CaptureStderr();
    load("DOWNLOAD_DIR = " + (tmp_ / "blocker/dl") + "\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "failed to create path " + (tmp_ / "blocker/dl") + "\n");
    EXPECT_STREQ(ctx_->download_dir, CONTEXT_DEFAULTS.download_dir);
}

TEST_F(ConfigFile, OverlongLineIsDiscardedWhole) {
    // Read in buffer-sized pieces, the tail would become a line of its own.
    std::string head = "PROXY_LOGIN = ";
    // head is exactly CONFIG_LINE_SIZE - 1 characters with no line end. The REPOSITORY text
    // therefore continues the same line past the buffer, and it must be dropped along with the
    // head instead of being read as a line of its own.
    head += std::string(CONFIG_LINE_SIZE - 1 - head.size(), 'a');
    load("PROXY = first\n" + head + "REPOSITORY http://smuggled\nPROXY_LOGIN kept\n");
    EXPECT_STREQ(ctx_->repository, CONTEXT_DEFAULTS.repository);
    EXPECT_STREQ(ctx_->proxy, "first");
    EXPECT_STREQ(ctx_->proxy_login, "kept");
}

// Only key plus value counts toward the limit. At 4,095 the line is kept and at 4,096 it is
// dropped, whether it ends in LF or CRLF or is the last line with no end.
TEST_F(ConfigFile, LongestLineTheBufferHolds) {
    // The buffer holds 4,095 characters and the zero byte; the line end does
    // not count.
    const struct {
        size_t length;
        const char *end;
        bool kept;
    } cases[] = {
        {4094, "\n", true},  {4095, "\n", true},  {4096, "\n", false},
        {4095, "\r\n", true}, {4096, "\r\n", false},
        {4095, "", true},    {4096, "", false},  // the last line, without a line end
    };
    const std::string key = "REPOSITORY ";
    for (const auto &c : cases) {
        std::string value = "http://r/" + std::string(c.length - key.size() - 9, 'v');
        // The context lives across cases, so a value kept by an earlier case would otherwise hide
        // a line dropped in this one.
        ctx_set_field(ctx_->repository, CONTEXT_DEFAULTS.repository);
        ctx_set_field(ctx_->proxy, "");
        std::string after = *c.end != '\0' ? "PROXY after\n" : "";
        // Only the log text written after this offset belongs to this case's load.
        size_t logged = log_.text().size();
        load("PROXY before\n" + key + value + c.end + after);
        SCOPED_TRACE(std::to_string(c.length) + (*c.end == '\r' ? " CRLF" : ""));
        EXPECT_EQ(ctx_->repository == value, c.kept);
        if (!c.kept) {
            EXPECT_STREQ(ctx_->repository, CONTEXT_DEFAULTS.repository);
        }
        // A line after a dropped line is still read. With no line end there is no later line, so
        // the earlier PROXY must remain.
        EXPECT_STREQ(ctx_->proxy, *c.end != '\0' ? "after" : "before");
        EXPECT_EQ(log_.text().find("longer than 4095 characters", logged) != std::string::npos,
                  !c.kept);
    }
}

TEST_F(ConfigFile, ANulByteCutsItsLineOnly) {
    // The NUL ends the login for C strings. Reading continues at the next line end, so "evil" is
    // lost but PROXY is still read. sizeof text - 1 keeps the inner NUL and drops only the
    // literal's terminator.
    const char text[] = "PROXY_LOGIN\tbob\0evil\nPROXY=p:1\n";
    load(std::string(text, sizeof text - 1));
    EXPECT_STREQ(ctx_->proxy_login, "bob");
    EXPECT_STREQ(ctx_->proxy, "p:1");
}

// In every case config_load returns 1 and logs the opening error before falling back to defaults.
// A directory reports the system's text, while a pipe, even one reached through a link, reports
// the loader's own "not a regular file".
TEST_F(ConfigFile, WhatIsNoRegularFileIsUnreadable) {
    // A pipe would keep the loader waiting for a writer that never comes.
    struct unreadable_case {
        const char *name;
        std::function<int(const std::string &)> make;
        const char *reason;
    };
    const unreadable_case cases[] = {
        {"a directory", [](const std::string &p) { return mkdir(p.c_str(), 0755); },
         "Is a directory"},
        {"a pipe", [](const std::string &p) { return mkfifo(p.c_str(), 0600); },
         "not a regular file"},
        {"a link to a pipe",
         [&](const std::string &p) {
             // Each call returns 0 or -1, so the bitwise or is 0 only when both succeed. The
             // relative "pipe" in the link resolves inside tmp_.
             return mkfifo((tmp_ / "pipe").c_str(), 0600) | symlink("pipe", p.c_str());
         },
         "not a regular file"},
    };
    for (const unreadable_case &c : cases) {
        SCOPED_TRACE(c.name);
        // A directory, a pipe and a link all take the same name, so the previous case's object
        // must be removed first.
        testkit::remove_tree(tmp_ / "conf");
        ASSERT_EQ(c.make(tmp_ / "conf"), 0);
        EXPECT_EQ(config_load(ctx_.get()), 1);
        EXPECT_NE(log_.text().find("[config] error opening file " + (tmp_ / "conf") + " (" +
                                   c.reason + ")\n"),
                  std::string::npos)
            << log_.text();
        EXPECT_STREQ(log_last_message(), "[config] using default settings");
    }
}

// Fields are written in a fixed order, one line each. The empty temp_dir produces no TEMPORARY_DIR
// line, and "pa ss" keeps its inner blank.
TEST_F(ConfigFile, SavedFileReadsBackAndIsPrivate) {
    ctx_set_field(ctx_->repository, "http://repo.local/base");
    ctx_set_field(ctx_->proxy, "proxy.local:3128");
    ctx_set_field(ctx_->proxy_login, "alice");
    ctx_set_field(ctx_->proxy_passwd, "pa ss");
    ctx_set_field(ctx_->download_dir, tmp_.path().c_str());
    ctx_set_field(ctx_->temp_dir, "");
    // The old file is 0644, which shows the saved file gets 0600 and does not inherit the previous
    // mode.
    testkit::write_file(tmp_ / "conf", "old\n", 0644);
    ASSERT_EQ(config_save(ctx_.get()), OP_DONE);

    EXPECT_EQ(testkit::read_file(tmp_ / "conf"),
              "REPOSITORY = http://repo.local/base\nPROXY = proxy.local:3128\n"
              "PROXY_LOGIN = alice\nPROXY_PASSWD = pa ss\nDOWNLOAD_DIR = " + tmp_.path() + "\n");
    struct stat st {};
    ASSERT_EQ(stat((tmp_ / "conf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::unique_ptr<context_t> back(new context_t(CONTEXT_DEFAULTS));
    ctx_set_field(back->conf_path, ctx_->conf_path);
    ASSERT_EQ(config_load(back.get()), 0);
    for (auto field : {&context_t::repository, &context_t::proxy, &context_t::proxy_login,
                       &context_t::proxy_passwd, &context_t::download_dir})
        EXPECT_STREQ(back.get()->*field, ctx_.get()->*field);
    // The reloaded context builds the same credential from the saved login and password.
    EXPECT_STREQ(back->proxy_credential, "alice:pa ss");
}

// A line break would let one value write a second line that overrides another key on load. The
// save is refused before the file is touched.
TEST_F(ConfigFile, LineBreakInAValueIsRefused) {
    testkit::write_file(tmp_ / "conf", "REPOSITORY = http://kept\n");
    ctx_set_field(ctx_->proxy, "host\nREPOSITORY = http://evil");
    EXPECT_EQ(config_save(ctx_.get()), OP_ERROR);
    EXPECT_NE(std::string(log_last_message()).find("PROXY holds a line break"), std::string::npos);
    EXPECT_EQ(testkit::read_file(tmp_ / "conf"), "REPOSITORY = http://kept\n");
}

TEST_F(ConfigFile, WhatIsSavedReadsBackTheSameOrIsRefused) {
    // The loader cuts blanks and tabs at the line's end, skips blanks, tabs
    // and "=" after the key, and drops a line past its buffer.
    using field_t = char (context_t::*)[CTX_PATH_SIZE];
    const std::string url = "http://r/";
    struct save_case {
        field_t field;
        std::string value;
        const char *refusal;  // none: the value reads back
    };
    // When a value both begins and ends with blanks, as in the "  " case, the check on the
    // beginning is the one reported. "a=b" and "#x" read back unchanged because "=" is only
    // skipped at the value's start and "#" only makes a comment as a line's first byte. The limit
    // is 4,095 minus the 13 characters of "REPOSITORY = ", which is 4,082.
    const save_case cases[] = {
        {&context_t::proxy_passwd, "=x",
         "PROXY_PASSWD begins with a blank, a tab or \"=\", which the file does not keep"},
        {&context_t::proxy_login, " x",
         "PROXY_LOGIN begins with a blank, a tab or \"=\", which the file does not keep"},
        {&context_t::proxy, "\tx",
         "PROXY begins with a blank, a tab or \"=\", which the file does not keep"},
        {&context_t::proxy_passwd, "x ",
         "PROXY_PASSWD ends with a blank or a tab, which the file does not keep"},
        {&context_t::proxy_passwd, "x\t",
         "PROXY_PASSWD ends with a blank or a tab, which the file does not keep"},
        {&context_t::proxy_passwd, "  ",
         "PROXY_PASSWD begins with a blank, a tab or \"=\", which the file does not keep"},
        {&context_t::proxy_passwd, "a=b", nullptr},
        {&context_t::proxy_passwd, "#x", nullptr},
        {&context_t::proxy_login, "jo e", nullptr},
        // "REPOSITORY = " and the URL fill the loader's 4,095 characters.
        {&context_t::repository, url + std::string(4082 - url.size(), 'u'), nullptr},
        {&context_t::repository, url + std::string(4083 - url.size(), 'u'),
         "REPOSITORY is longer than the 4082 characters that its line holds"},
    };
    const std::string before = "REPOSITORY = http://kept\n";
    for (const save_case &c : cases) {
        // Values run to 4,083 characters, so the trace shows only the first 12 and the length.
        SCOPED_TRACE("\"" + c.value.substr(0, 12) + "\" of " + std::to_string(c.value.size()));
        // Each case starts from a fresh context with both directories emptied, so only the field
        // under test differs from the defaults.
        ctx_.reset(new context_t(CONTEXT_DEFAULTS));
        ctx_set_field(ctx_->conf_path, (tmp_ / "conf").c_str());
        ctx_set_field(ctx_->download_dir, "");
        ctx_set_field(ctx_->temp_dir, "");
        ctx_set_field(ctx_.get()->*c.field, c.value.c_str());
        testkit::write_file(tmp_ / "conf", before);
        if (c.refusal != nullptr) {
            EXPECT_EQ(config_save(ctx_.get()), OP_ERROR);
            EXPECT_EQ(std::string(log_last_message()),
                      "[config] error saving configuration file " + (tmp_ / "conf") + " (" +
                          c.refusal + ")");
            EXPECT_EQ(testkit::read_file(tmp_ / "conf"), before);
            continue;
        }
        ASSERT_EQ(config_save(ctx_.get()), OP_DONE);
        std::unique_ptr<context_t> back(new context_t(CONTEXT_DEFAULTS));
        ctx_set_field(back->conf_path, ctx_->conf_path);
        ASSERT_EQ(config_load(back.get()), 0);
        EXPECT_EQ(std::string(back.get()->*c.field), c.value);
    }
}

TEST_F(ConfigFile, FailedSaveKeepsThePreviousFile) {
    testkit::write_file(tmp_ / "conf", "REPOSITORY = http://kept\n");
    ctx_set_field(ctx_->repository, std::string(3000, 'r').c_str());
    pid_t pid = fork();
    if (pid == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child. The limit is applied only in the child, so the test process is unaffected.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {100, 100};  // every write past 100 bytes fails, as on a full disk
        setrlimit(RLIMIT_FSIZE, &lim);
        int r = config_save(ctx_.get());
        // _exit skips the atexit handlers and stdio flushes that belong to the test process. The
        // child succeeds only when the save returned OP_ERROR.
        _exit(r == OP_ERROR ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(testkit::read_file(tmp_ / "conf"), "REPOSITORY = http://kept\n");
    // No temporary file is left behind.
    int entries = 0;
    for (auto &e : std::filesystem::directory_iterator(tmp_.path()))
        entries += e.path().filename().string().rfind("conf", 0) == 0;
    EXPECT_EQ(entries, 1);
}

// The entries of a directory, by name.
std::set<std::string> entries_of(const std::string &dir) {
    std::set<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// config_save in a child process, with every write past limit bytes failing
// as on a full disk (no limit: -1); whether it gave OP_DONE.
bool saved_in_child(context_t *ctx, rlim_t limit) {
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim {limit, limit};
        if (limit != RLIM_INFINITY)
            setrlimit(RLIMIT_FSIZE, &lim);
        _exit(config_save(ctx) == OP_DONE ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// For each link shape, a save limited to 100 bytes must fail and leave the target as it was, or
// still absent. Then an unlimited save writes through the link. The name stays a link, the target
// gets the new text and mode 0600, and neither directory gains an entry.
TEST_F(ConfigFile, ALinkIsSavedThroughAndStaysALink) {
    // A managed file in another directory, reached by a link or a chain.
    ASSERT_EQ(mkdir((tmp_ / "managed").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tmp_ / "home").c_str(), 0755), 0);
    const std::string target = tmp_ / "managed/conf";
    const std::string conf = tmp_ / "home/conf";
    struct link_case {
        const char *name;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
        bool target_there;
    };
    const link_case cases[] = {
        {"absolute", {{conf, target}}, true},
        {"relative", {{conf, "../managed/conf"}}, true},
        {"a chain", {{conf, "conf2"}, {tmp_ / "home/conf2", target}}, true},
        {"to a file not yet made", {{conf, target}}, false},
    };
    ctx_set_field(ctx_->conf_path, conf.c_str());
    ctx_set_field(ctx_->download_dir, "");
    ctx_set_field(ctx_->temp_dir, "");
    for (const link_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both directories hold only files and links, so unlink clears everything the previous
        // case made.
        for (const std::string &dir : {tmp_ / "home", tmp_ / "managed"})
            for (const std::string &name : entries_of(dir))
                ASSERT_EQ(unlink((dir + "/" + name).c_str()), 0);
        for (const auto &[link, to] : c.links)
            ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0);
        if (c.target_there)
            testkit::write_file(target, "REPOSITORY = http://old\n", 0644);
        // This snapshot includes the links themselves, so only an entry added by the save would
        // make the later comparison fail.
        const std::set<std::string> home_before = entries_of(tmp_ / "home");

        // A full disk keeps the target whole; then the save goes through.
        ctx_set_field(ctx_->repository, ("http://r/" + std::string(3000, 'r')).c_str());
        EXPECT_FALSE(saved_in_child(ctx_.get(), 100));
        // When the link is dangling, the failed save must not create the target either.
        EXPECT_EQ(testkit::exists(target) ? testkit::read_file(target) : "none",
                  c.target_there ? "REPOSITORY = http://old\n" : "none");
        ctx_set_field(ctx_->repository, "http://new");
        ASSERT_TRUE(saved_in_child(ctx_.get(), RLIM_INFINITY)) << log_.text();

        struct stat st {};
        ASSERT_EQ(lstat(conf.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
        EXPECT_EQ(testkit::read_file(target), "REPOSITORY = http://new\n");
        EXPECT_EQ(testkit::file_mode(target), 0600);
        EXPECT_EQ(entries_of(tmp_ / "home"), home_before) << "a temporary file is left";
        EXPECT_EQ(entries_of(tmp_ / "managed"), std::set<std::string>{"conf"});
    }
}

// A child running as uid 65534 owns the directory and a 0400 file. The save must report Permission
// denied and leave the content, the mode and the directory listing as they were.
TEST_F(ConfigFile, AFileItsOwnerMadeReadOnlyIsKept) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to save as another user";
    // The user owns the directory, so only the file's mode stands in the way.
    const std::string dir = tmp_ / "home";
    const std::string conf = dir + "/conf";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    testkit::write_file(conf, "REPOSITORY = http://kept\n", 0400);
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(conf.c_str(), 65534, 65534), 0);
    // This lets uid 65534 pass through the temporary directory to reach its own directory inside.
    ASSERT_EQ(chmod(tmp_.path().c_str(), 0755), 0);
    ctx_set_field(ctx_->conf_path, conf.c_str());
    ctx_set_field(ctx_->repository, "http://new");
    const testkit::child_said_t child = testkit::run_in_child(65534, [&](std::string *said) {
        const int r = config_save(ctx_.get());
        *said = log_last_message();
        return r == OP_ERROR ? 0 : 1;
    });
    EXPECT_EQ(child.status, 0);
    const std::string &said = child.said;
    EXPECT_EQ(said, "[config] error saving configuration file " + conf + " (Permission denied)");
    EXPECT_EQ(testkit::read_file(conf), "REPOSITORY = http://kept\n");
    EXPECT_EQ(testkit::file_mode(conf), 0400);
    EXPECT_EQ(entries_of(dir), std::set<std::string>{"conf"});
}

// Missing parent directories are not made on save, and the system's error text ends the logged
// message.
TEST_F(ConfigFile, UnwritableDirectoryIsAnError) {
    ctx_set_field(ctx_->conf_path, (tmp_ / "no/such/dir/conf").c_str());
    EXPECT_EQ(config_save(ctx_.get()), OP_ERROR);
    EXPECT_EQ(std::string(log_last_message()),
              "[config] error saving configuration file " + (tmp_ / "no/such/dir/conf") +
                  " (No such file or directory)");
}

}  // namespace
