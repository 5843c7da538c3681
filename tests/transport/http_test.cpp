// The HTTP transport against nginx and squid on 127.0.0.1.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "fixtures/servers.h"
#include "transport/http.h"
#include "transport_fixture.h"

namespace {

using namespace transport_test;
using testkit::NginxServer;

// The names in a directory, hidden ones included.
std::vector<std::string> entries(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::string n = e->d_name; n != "." && n != "..")
                names.push_back(n);
        closedir(d);
    }
    return names;
}

class HttpTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        root_ = tmp_ / "www";
        dest_ = tmp_ / "dest";
        payload_ = testkit::pseudo_random_bytes(3 << 20, 7);
        testkit::write_file(root_ + "/pkg/archive.bin", payload_);
        testkit::write_file(root_ + "/pkg/empty.bin", "");
        std::string htpasswd = NginxServer::write_htpasswd(tmp_.path(), "repo", "pw");
        NginxServer::Options options;
        options.extra = "    location /auth/ { auth_basic \"kr\"; auth_basic_user_file " +
                        htpasswd + "; }\n    location = /unavailable.bin { return 503; }\n" +
                        "    location = /moved/archive.bin { return 301 /pkg/archive.bin; }\n" +
                        "    location = /found/archive.bin { return 302 " + ELSEWHERE + "; }\n" +
                        "    location = /unmodified/archive.bin { return 304; }\n";
        server_ = std::make_unique<NginxServer>(root_, options);
    }

    // Where a redirect of the server points; it is never asked.
    static constexpr const char *ELSEWHERE = "http://bob:secret@mirror.invalid/archive.bin";
    std::string root_, dest_, payload_;
    std::unique_ptr<NginxServer> server_;
};

TEST_F(HttpTest, FetchesAFileWholeIntoTheDirectoryAndReportsProgress) {
    // A password in the URL never reaches the log.
    std::string url = server_->url("/pkg/archive.bin");
    url.insert(url.find("127.0.0.1"), "bob:secret@");
    PathBuffer buf(url);

    ASSERT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), record_progress, nullptr), OP_DONE);

    EXPECT_EQ(buf.str(), dest_ + "/archive.bin");
    EXPECT_TRUE(testkit::read_file(buf.str()) == payload_) << "the payload differs";
    EXPECT_EQ(entries(dest_), std::vector<std::string>{"archive.bin"});
    EXPECT_EQ(http_last_response_code(), 200);
    ASSERT_FALSE(progress_calls().empty());
    for (const auto &c : progress_calls())
        EXPECT_EQ(c.title, "(none)");
    EXPECT_EQ(progress_calls().back().done, static_cast<double>(payload_.size()));
    EXPECT_EQ(progress_calls().back().total, static_cast<double>(payload_.size()));
    std::string logged = log_.text();
    EXPECT_NE(logged.find("[transport] download http://bob:***@127.0.0.1"), std::string::npos);
    EXPECT_EQ(logged.find("secret"), std::string::npos);
}

TEST_F(HttpTest, AnEmptyBodyCreatesNoFile) {
    PathBuffer buf(server_->url("/pkg/empty.bin"));
    ASSERT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr), OP_DONE);
    EXPECT_EQ(buf.str(), dest_ + "/empty.bin");
    EXPECT_FALSE(testkit::exists(buf.str()));
}

TEST_F(HttpTest, FailuresKeepTheOldFileAndSayWhy) {
    struct Case {
        std::string path;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"/pkg/missing.bin", 404, "[transport] 404 not found"},
        {"/auth/archive.bin", 401,
         "[transport] repository authentication failed (401 unauthorized)"},
        {"/unavailable.bin", 503, "[transport] 503 service unavailable"},
        // No redirect is followed: its page is no file of ours.
        {"/moved/archive.bin", 301,
         "[transport] server response: 301 (redirect to " + server_->url("/pkg/archive.bin") +
             ", not followed)"},
        {"/found/archive.bin", 302,
         "[transport] server response: 302 (redirect to "
         "http://bob:***@mirror.invalid/archive.bin, not followed)"},
        {"/unmodified/archive.bin", 304, "[transport] server response: 304"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        std::string name = c.path.substr(c.path.rfind('/') + 1);
        testkit::write_file(dest_ + "/" + name, "good old copy");
        PathBuffer buf(server_->url(c.path));

        EXPECT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr), OP_ERROR);

        EXPECT_EQ(http_last_response_code(), c.status);
        EXPECT_EQ(last_message(), c.message);
        EXPECT_EQ(buf.str(), server_->url(c.path));
        // The error page went nowhere.
        EXPECT_EQ(testkit::read_file(dest_ + "/" + name), "good old copy");
        EXPECT_EQ(entries(dest_).size(), 1u);
        testkit::remove_tree(dest_);
    }
}

TEST_F(HttpTest, ARefusedConnectionHasNoStatus) {
    int port = testkit::free_port();
    PathBuffer buf("http://127.0.0.1:" + std::to_string(port) + "/index.xml");
    EXPECT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr), OP_ERROR);
    EXPECT_EQ(http_last_response_code(), 0);
    EXPECT_EQ(last_message(),
              "[transport] could not connect to repository or proxy (Connection refused)");
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
    testkit::write_file(tmp_ / "local.txt", "local");
    PathBuffer buf("file://" + tmp_ / "local.txt");
    EXPECT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr), OP_ERROR);
    EXPECT_EQ(last_message(), "[transport] general error (Unsupported protocol)");
    EXPECT_FALSE(testkit::exists(dest_ + "/local.txt"));
}

TEST_F(HttpTest, AnUntrustedCertificateIsRefused) {
    NginxServer::Options options;
    options.tls = true;
    NginxServer https(root_, options);
    PathBuffer buf(https.url("/pkg/archive.bin"));
    EXPECT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr), OP_ERROR);
    EXPECT_EQ(last_message(),
              "[transport] general error (SSL peer certificate or SSH remote key was not OK)");
    EXPECT_FALSE(testkit::exists(dest_ + "/archive.bin"));
    EXPECT_TRUE(https.requests().empty());
}

TEST_F(HttpTest, EnvironmentProxiesAreIgnored) {
    // A dead proxy in the environment: the setting (none) is what counts.
    std::string dead = "http://127.0.0.1:" + std::to_string(testkit::free_port());
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"})
        setenv(name, dead.c_str(), 1);
    PathBuffer buf(server_->url("/pkg/archive.bin"));
    op_result_t result = http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr);
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"})
        unsetenv(name);
    EXPECT_EQ(result, OP_DONE);
    EXPECT_TRUE(testkit::read_file(dest_ + "/archive.bin") == payload_) << "the payload differs";
}

TEST_F(HttpTest, ADirectoryThatCannotBeMadeFailsBeforeAnyTransfer) {
    testkit::write_file(tmp_ / "file", "x");
    PathBuffer buf(server_->url("/pkg/archive.bin"));
    std::string dest = tmp_ / "file/sub";
    EXPECT_EQ(http_download(buf.buf, dest.c_str(), ctx_.get(), nullptr, nullptr), OP_ERROR);
    EXPECT_EQ(last_message(), "[transport] error creating path " + dest + "/ (Not a directory)");
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(HttpTest, ACancelConfirmedInTheDialogStopsTheTransfer) {
    NginxServer slow(root_, {.limit_rate = "100k", .extra = "", .tls = false, .port = 0});
    testkit::write_file(dest_ + "/archive.bin", "good old copy");
    PathBuffer buf(slow.url("/pkg/archive.bin"));
    op_result_t result;
    {
        ConfirmedCancel cancel;
        result = http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, cancel.dialog());
    }
    EXPECT_EQ(ConfirmedCancel::question, "<C> Cancel download?  ");
    EXPECT_EQ(result, OP_CANCELLED);
    EXPECT_EQ(last_message(), "[transport] download was terminated by user");
    EXPECT_EQ(testkit::read_file(dest_ + "/archive.bin"), "good old copy");
    EXPECT_EQ(entries(dest_).size(), 1u);
}

TEST_F(HttpTest, AHungUpTerminalOrMouseIsNoLongerWatched) {
    // About two seconds of transfer.
    NginxServer slow(root_, {.limit_rate = "1536k", .extra = "", .tls = false, .port = 0});
    PathBuffer buf(slow.url("/pkg/archive.bin"));
    Measured m{};
    {
        HungUpInput gone;
        m = measured([&] {
            return http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, gone.dialog());
        });
    }
    EXPECT_EQ(m.result, OP_DONE) << last_message();
    EXPECT_TRUE(testkit::read_file(dest_ + "/archive.bin") == payload_) << "the payload differs";
    // The loop waited instead of spinning on the dead descriptors.
    EXPECT_GT(m.wall, 1.0);
    EXPECT_LT(m.cpu, m.wall / 8) << "CPU seconds in " << m.wall << " s";
}

// The front end reads its keys from a descriptor of its own; standard input
// is a pipe that never has data. The cancel question is answered Yes.
class OwnKeyboard : public DialogStandIn {
public:
    OwnKeyboard() : DialogStandIn(&OPS) {
        hidden = 0;
        EXPECT_EQ(pipe(keyboard_), 0);
        keyboard_fd_ = keyboard_[0];
    }
    ~OwnKeyboard() {
        for (int fd : keyboard_)
            close(fd);
    }
    OwnKeyboard(const OwnKeyboard &) = delete;
    OwnKeyboard &operator=(const OwnKeyboard &) = delete;
    void press_enter() { EXPECT_EQ(write(keyboard_[1], "\n", 1), 1); }
    static inline int hidden = 0;

private:
    static int confirm(tui_form_t *, const char *) {
        char key = 0;
        return read(keyboard_fd_, &key, 1) == 1 && key == '\n' ? 1 : 0;
    }
    static int no_mouse() { return 0; }
    static void hide() { ++hidden; }
    static int keyboard() { return keyboard_fd_; }
    static inline int keyboard_fd_ = -1;
    int keyboard_[2] = {-1, -1};
    static constexpr transfer_dialog_ops_t OPS = {.poll_cancel = confirm,
                                                  .extra_input_fd = no_mouse,
                                                  .hide_cursor = hide,
                                                  .keyboard_fd = keyboard};
};

TEST_F(HttpTest, TheDialogsKeyboardAndCursorAreTheFrontEndsOwn) {
    NginxServer slow(root_, {.limit_rate = "100k", .extra = "", .tls = false, .port = 0});
    OwnKeyboard front_end;
    // Without a dialog the front end is left alone.
    PathBuffer quiet(server_->url("/pkg/empty.bin"));
    ASSERT_EQ(http_download(quiet.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr), OP_DONE);
    EXPECT_EQ(OwnKeyboard::hidden, 0);

    PathBuffer buf(slow.url("/pkg/archive.bin"));
    front_end.press_enter();
    EXPECT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, front_end.dialog()),
              OP_CANCELLED);
    EXPECT_EQ(OwnKeyboard::hidden, 1);
    EXPECT_EQ(last_message(), "[transport] download was terminated by user");
}

TEST_F(HttpTest, ControlCharactersOfAUrlStayOutOfTheLog) {
    // An update list may carry any character in a URL.
    PathBuffer buf(server_->url("/pkg/a\x1b[2Jb\x07\nFAKE LINE \xc2\x9b"));

    http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr);

    std::string logged = log_.text();
    EXPECT_NE(logged.find("[transport] download " + server_->url("/pkg/a?[2Jb??FAKE LINE ?")),
              std::string::npos)
        << logged;
    EXPECT_EQ(logged.find_first_of("\x1b\x07"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("\nFAKE"), std::string::npos) << logged;
}

// The PID of a process that has ended and been reaped.
pid_t ended_pid() {
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(HttpTest, LeftoversOfEndedFetchesGoBeforeTheNextOne) {
    // A fetch killed midway leaves its temporary behind; one of a process
    // that still runs is that process's own.
    testkit::BackgroundProcess running({"/bin/sleep", "600"});
    const std::string gone = std::to_string(ended_pid());
    const std::string self = std::to_string(getpid());
    const std::string child = std::to_string(running.pid());
    struct leftover_case {
        std::string name;
        bool kept;
    };
    const leftover_case cases[] = {
        {".archive.bin." + gone + "-1.part", false},
        {".index.xml." + gone + "-12.part", false},
        {".list.7-1.xml." + gone + "-3.part", false},
        {".archive.bin." + self + "-1.part", true},
        {".archive.bin." + child + "-2.part", true},
        {".archive.bin.part", true},
        {"archive.bin." + gone + "-1.part", true},
        {".archive.bin." + gone + "-x.part", true},
        {".archive.bin." + gone + "-1.part.keep", true},
        {".archive.bin.fastresume.part", true},
    };
    for (const auto &c : cases)
        testkit::write_file(dest_ + "/" + c.name, "left over");
    PathBuffer buf(server_->url("/pkg/archive.bin"));

    ASSERT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr), OP_DONE);

    for (const auto &c : cases)
        EXPECT_EQ(testkit::exists(dest_ + "/" + c.name), c.kept) << c.name;
    EXPECT_TRUE(testkit::read_file(dest_ + "/archive.bin") == payload_);
}

TEST_F(HttpTest, ALinkAtTheTargetIsReplacedAndLendsItNoMode) {
    const std::string victim = tmp_ / "outside/victim";
    testkit::write_file(victim, "victim", 04751);
    testkit::write_file(dest_ + "/.keep", "");
    ASSERT_EQ(symlink(victim.c_str(), (dest_ + "/archive.bin").c_str()), 0);
    PathBuffer buf(server_->url("/pkg/archive.bin"));

    ASSERT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr), OP_DONE);

    struct stat st {};
    ASSERT_EQ(lstat((dest_ + "/archive.bin").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07000, 0u);
    EXPECT_NE(st.st_mode & 07777, 04751u);
    EXPECT_TRUE(testkit::read_file(dest_ + "/archive.bin") == payload_);
    EXPECT_EQ(testkit::read_file(victim), "victim");
    EXPECT_EQ(testkit::file_mode(victim), 04751);
}

TEST(HttpRules, TargetPathIsTheDirectoryAndTheUrlsLastPart) {
    struct Case {
        const char *url, *dir, *path;
    };
    const Case cases[] = {
        {"http://repo/a/b/index.xml", "/meta", "/meta/index.xml"},
        {"http://repo/list?v=1", "/meta", "/meta/list?v=1"},
        {"index.xml", "/meta", "/meta/index.xml"},
        {"http://repo/a/file.torrent", nullptr, "file.torrent"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(http_target_path(c.url, c.dir), c.path) << c.url;
}

TEST(HttpRules, StatusLines) {
    struct Case {
        int status;
        const char *location;
        const char *line;
    };
    const Case cases[] = {
        {200, "", ""},
        {299, "", ""},
        {301, "http://h/x", "[transport] server response: 301 (redirect to http://h/x, not followed)"},
        {304, "", "[transport] server response: 304"},
        {399, "", "[transport] server response: 399"},
        {400, "", "[transport] 400 bad request"},
        {403, "", "[transport] 403 forbidden"},
        {407, "", "[transport] proxy authentication failed (407 proxy authentication required)"},
        {416, "", ""},
        {500, "", "[transport] server response: 500"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(http_status_line(c.status, c.location), c.line) << c.status;
}

TEST(HttpRules, TheOutcomeOfATransfer) {
    struct Case {
        int status;
        CURLcode error;
        bool cancelled;
        op_result_t result;
    };
    const Case cases[] = {
        {200, CURLE_OK, false, OP_DONE},
        {0, CURLE_COULDNT_CONNECT, false, OP_ERROR},
        {404, CURLE_OK, false, OP_ERROR},
        {302, CURLE_OK, false, OP_ERROR},
        {200, CURLE_OK, true, OP_CANCELLED},
        // A cancel stands whatever else went wrong.
        {200, CURLE_RECV_ERROR, true, OP_CANCELLED},
        {503, CURLE_OK, true, OP_CANCELLED},
        // Nothing was left to fetch.
        {416, CURLE_OK, false, OP_DONE},
        {416, CURLE_RECV_ERROR, true, OP_DONE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(http_result(c.status, c.error, c.cancelled), c.result)
            << c.status << " " << c.error << " " << c.cancelled;
}

class HttpProxyTest : public HttpTest {};

TEST_F(HttpProxyTest, GoesThroughTheProxyWithItsCredential) {
    testkit::SquidProxy proxy("kruser", "krpass");
    NginxServer::Options tls;
    tls.tls = true;
    NginxServer https(root_, tls);
    struct Case {
        std::string url, password;
        op_result_t result;
        int status;
        std::string message;
    };
    const std::string refused =
        "[transport] proxy authentication failed (407 proxy authentication required)";
    const Case cases[] = {
        {server_->url("/pkg/archive.bin"), "krpass", OP_DONE, 200, ""},
        {server_->url("/pkg/archive.bin"), "wrong", OP_ERROR, 407, refused},
        // The tunnel of an HTTPS transfer is refused as well.
        {https.url("/pkg/archive.bin"), "wrong", OP_ERROR, 407, refused},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url + " " + c.password);
        testkit::remove_tree(dest_);
        // Without a port the proxy would be looked for on 1080.
        set_proxy("http://" + proxy.address(), "kruser", c.password);
        PathBuffer buf(c.url);

        EXPECT_EQ(http_download(buf.buf, dest_.c_str(), ctx_.get(), nullptr, nullptr), c.result);

        EXPECT_EQ(http_last_response_code(), c.status);
        if (c.result == OP_DONE)
            EXPECT_TRUE(testkit::read_file(dest_ + "/archive.bin") == payload_)
                << "the payload differs";
        else
            EXPECT_EQ(last_message(), c.message);
    }
    EXPECT_TRUE(https.requests().empty());
}

}  // namespace
