// The installer's argument vector and log line, and the child processes of
// the installation.
#include <cerrno>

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
    std::string log_line(const inst_command_t &cmd) {
        std::string s = "[general] executing";
        for (const auto &w : cmd.shown)
            s += " " + w;
        return s;
    }
    ptr_vector_t *opts_ = nullptr;
};

TEST_F(Installer, ArgumentsAndLogLine) {
    const std::string dl = tmp_ / "dl";
    const std::string log = tmp_ / "kitrunner.log";
    const std::string base = "/t/extracted.sfx-abc/install|--auto|--log-path|" + log +
                             "|--kitrunner|--kitrunner-sfx|--removedir|/t/extracted.sfx-abc|"
                             "--sfxtemplates=" + dl + "/Linux/x86_64/templates";
    const std::string shown = "[general] executing /t/extracted.sfx-abc/install --auto --log-path " +
                              log + " --kitrunner --kitrunner-sfx --removedir /t/extracted.sfx-abc "
                              "--sfxtemplates=" + dl + "/Linux/x86_64/templates ";
    struct command_case {
        const char *proxy, *credential;
        std::string argv, log;
    };
    const command_case cases[] = {
        {"", "", base + "|--lang=en|-v", shown + "--lang=en -v  "},
        {"proxy.local:3128", "", base + "|--proxy=proxy.local:3128|--lang=en|-v",
         shown + "--proxy=proxy.local:3128 --lang=en -v "},
        {"proxy.local:3128", "bob:s3:cret", base + "|--proxy=bob:s3:cret@proxy.local:3128|--lang=en|-v",
         shown + "--proxy=bob:***@proxy.local:3128 --lang=en -v "},
        {"proxy.local", "bob", base + "|--proxy=bob@proxy.local|--lang=en|-v",
         shown + "--proxy=bob@proxy.local --lang=en -v "},
    };
    for (const auto &c : cases) {
        set_proxy(c.proxy, c.credential);
        inst_command_t cmd = inst_installer_command(ctx_.get(), opts_, 1);
        EXPECT_EQ(joined(cmd.argv), c.argv);
        EXPECT_EQ(log_line(cmd), c.log);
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
                         out[1], 1, &pid, &fork_failed),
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

TEST(Spawn, AnExecFailureComesBackToTheParent) {
    pid_t pid = -1;
    int fork_failed = -1;
    errno = 0;
    EXPECT_EQ(inst_spawn({"/nonexistent/install"}, -1, 0, &pid, &fork_failed), -1);
    EXPECT_EQ(fork_failed, 0);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
