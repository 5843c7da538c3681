// The installer's argument vector and log line, and the child processes of
// the installation.
#include <sys/wait.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "install_fixture.h"

namespace {

using namespace install_test;

class Installer : public InstallTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        ctx_set_field(ctx_->extract_dir, "/t/extracted.sfx-abc");
        opts_ = vec_new();
        vec_append_text(opts_, "--lang=en");
        vec_append_text(opts_, "-v");
    }
    void TearDown() override {
        vec_free(opts_, vec_item_free);
        InstallTest::TearDown();
    }
    void set_proxy(const char *proxy, const char *credential) {
        ctx_set_field(ctx_->proxy, proxy);
        ctx_set_field(ctx_->proxy_credential, credential);
    }
    std::string joined(const std::vector<std::string> &words) {
        std::string s;
        for (const auto &w : words)
            s += (s.empty() ? "" : "|") + w;
        return s;
    }
    // Runs the installer as the unattended mode does (or, with a form, as
    // the wizard does), in a child of the test since it ends the process;
    // the child's exit status.
    int run_installer(tui_form_t *form = nullptr) {
        fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            inst_run_installer(form, ctx_.get(), form != nullptr ? nullptr : opts_);
            _exit(99);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ptr_vector_t *opts_ = nullptr;
};

TEST_F(Installer, ArgumentsAndLogLine) {
    const std::string dir = tmp_ / "extracted.sfx-abc";
    const std::string dl = tmp_ / "dl";
    const std::string log = tmp_ / "kitrunner.log";
    // The installer records its arguments, one a line.
    testkit::write_file(dir + "/install",
                        "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + (tmp_ / "args") +
                            "'\nexit 7\n",
                        0755);
    ctx_set_field(ctx_->extract_dir, dir.c_str());
    const std::string args = dir + "/install\n--auto\n--log-path\n" + log +
                             "\n--kitrunner\n--kitrunner-sfx\n--removedir\n" + dir +
                             "\n--sfxtemplates=" + dl + "/Linux/x86_64/templates\n";
    const std::string shown = "[general] executing " + dir + "/install --auto --log-path " + log +
                              " --kitrunner --kitrunner-sfx --removedir " + dir +
                              " --sfxtemplates=" + dl + "/Linux/x86_64/templates ";
    struct command_case {
        const char *proxy, *credential;
        std::string args, log;
    };
    const command_case cases[] = {
        {"", "", args + "--lang=en\n-v\n", shown + "--lang=en -v  "},
        {"proxy.local:3128", "", args + "--proxy=proxy.local:3128\n--lang=en\n-v\n",
         shown + "--proxy=proxy.local:3128 --lang=en -v "},
        {"proxy.local:3128", "bob:s3:cret",
         args + "--proxy=bob:s3:cret@proxy.local:3128\n--lang=en\n-v\n",
         shown + "--proxy=bob:***@proxy.local:3128 --lang=en -v "},
        {"proxy.local", "bob", args + "--proxy=bob@proxy.local\n--lang=en\n-v\n",
         shown + "--proxy=bob@proxy.local --lang=en -v "},
    };
    for (const auto &c : cases) {
        set_proxy(c.proxy, c.credential);
        testkit::remove_tree(tmp_ / "args");
        testkit::remove_tree(log);
        EXPECT_EQ(run_installer(), 7) << c.proxy;
        EXPECT_EQ(testkit::read_file(tmp_ / "args"), c.args);
        EXPECT_EQ(last_logged("[general] executing"), c.log);
        EXPECT_EQ(log_.text().find("s3:cret"), std::string::npos);
        // The log is opened again once the installer is done.
        EXPECT_NE(testkit::read_file(log).find("[INFO] [general] install process exit (code 7)\n"),
                  std::string::npos);
    }
}

TEST_F(Installer, TheWizardRunsItInteractivelyWithoutOptions) {
    set_proxy("p:1", "u:pw");
    inst_command_t cmd = inst_installer_command(ctx_.get(), opts_, 0);
    EXPECT_EQ(joined(cmd.argv), "/t/extracted.sfx-abc/install|--log-path|" + (tmp_ / "kitrunner.log") +
                                    "|--kitrunner|--kitrunner-sfx|--removedir|/t/extracted.sfx-abc|"
                                    "--sfxtemplates=" + (tmp_ / "dl") + "/Linux/x86_64/templates|"
                                    "--proxy=u:pw@p:1");
    EXPECT_EQ(cmd.shown[1], "");
    EXPECT_EQ(cmd.shown[9], "--proxy=u:***@p:1");
    EXPECT_EQ(cmd.shown[10], "");
}

TEST_F(Installer, ASetWhoseInstallerCannotStartIsRemoved) {
    // The installer would remove the set ("--removedir"); one that never
    // started cannot.
    const std::string dir = tmp_ / "extracted.sfx-abc";
    struct start_case {
        const char *installer;  // none: the set has no installer
        const char *reason;
    };
    const start_case cases[] = {
        {nullptr, "No such file or directory"},
        {"#!/bin/sh\nexit 0\n", "Permission denied"},  // not executable
    };
    for (const auto &c : cases) {
        testkit::write_file(dir + "/data/part.bin", "unpacked");
        if (c.installer != nullptr)
            testkit::write_file(dir + "/install", c.installer, 0644);
        ctx_set_field(ctx_->extract_dir, dir.c_str());
        testing::internal::CaptureStderr();
        EXPECT_EQ(run_installer(), 1) << c.reason;
        const std::string said = "[general] error executing file " + dir + "/install (" +
                                 c.reason + ")";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), said + "\n");
        EXPECT_EQ(last_logged("[general] error executing file"), said);
        EXPECT_FALSE(testkit::exists(dir)) << c.reason;
        EXPECT_TRUE(testkit::exists(tmp_ / "tmp/.keep"));
    }
}

// The wizard's keys come from this pipe.
int g_keyboard_fd = -1;

TEST_F(Installer, TheWizardsInstallerReadsTheKeyboardAndTheUnattendedOneNothing) {
    const std::string dir = tmp_ / "extracted.sfx-abc";
    // The installer records what its standard input is, and its status.
    testkit::write_file(dir + "/install",
                        "#!/bin/sh\nreadlink /proc/self/fd/0 > '" + (tmp_ / "input") +
                            "'\nexit 3\n",
                        0755);
    ctx_set_field(ctx_->extract_dir, dir.c_str());
    int keyboard[2];
    ASSERT_EQ(pipe(keyboard), 0);
    g_keyboard_fd = keyboard[0];
    const transfer_dialog_ops_t ops = {
        .poll_cancel = [](tui_form_t *, const char *) { return 0; },
        .extra_input_fd = nullptr,
        .hide_cursor = nullptr,
        .keyboard_fd = [] { return g_keyboard_fd; },
    };
    const std::string pipe_name = std::filesystem::read_symlink(
        "/proc/self/fd/" + std::to_string(keyboard[0]));
    struct input_case {
        tui_form_t *form;
        const transfer_dialog_ops_t *ops;
        std::string input;
    };
    const input_case cases[] = {
        {nullptr, &ops, "/dev/null\n"},
        {DialogRecorder::form(), &ops, pipe_name + "\n"},
    };
    for (const input_case &c : cases) {
        transfer_set_dialog_ops(c.ops);
        EXPECT_EQ(run_installer(c.form), 3);
        transfer_set_dialog_ops(nullptr);
        EXPECT_EQ(testkit::read_file(tmp_ / "input"), c.input);
    }
    close(keyboard[0]);
    close(keyboard[1]);
}

TEST(Spawn, TheChildGetsNothingOfOurs) {
    // A descriptor of ours without close-on-exec, as a library may leave one.
    int leaked = open("/dev/null", O_RDONLY);
    ASSERT_GT(leaked, 2);
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    pid_t pid = -1;
    int fork_failed = -1;
    ASSERT_EQ(inst_spawn({"/usr/bin/python3", "-c",
                          "import os\n"
                          "names = sorted(os.listdir('/proc/self/fd'), key=int)\n"
                          "for n in names:\n"
                          "    try: print(n, os.readlink('/proc/self/fd/' + n))\n"
                          "    except OSError: pass\n"
                          "print('session', os.getsid(0) == os.getpid())\n"},
                         out[1], INST_NEW_SESSION, &pid, &fork_failed),
              0);
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    close(leaked);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "0 /dev/null\n");
    EXPECT_EQ(text.find("\n3 "), std::string::npos) << text;
    EXPECT_NE(text.find("session True\n"), std::string::npos) << text;
}

// What the child does where the kernel has no close_range: the descriptors
// asked for go, to the very last one, and the others stay.
TEST(Spawn, DescriptorsClosedOneByOne) {
    const int fds[] = {40, 41, 42, 43, 1000};
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDONLY);
        for (int fd : fds)
            dup2(null_fd, fd);
        inst_close_each(41, 42);
        inst_close_each(43, UINT_MAX);
        int open_ones = 0;  // bit i: fds[i] is still open
        for (size_t i = 0; i < std::size(fds); ++i)
            if (fcntl(fds[i], F_GETFD) >= 0)
                open_ones |= 1 << i;
        _exit(open_ones);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "only descriptor 40 stays open";
}

TEST(Spawn, AnExecFailureComesBackToTheParent) {
    pid_t pid = -1;
    int fork_failed = -1;
    errno = 0;
    EXPECT_EQ(inst_spawn({"/nonexistent/install"}, INST_OUTPUT_INHERITED, INST_SAME_SESSION,
                         &pid, &fork_failed),
              -1);
    EXPECT_EQ(fork_failed, 0);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
