// Update lists, update files and the hardware list, fetched from nginx.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/context.h"
#include "fixtures/log_capture.h"
#include "fixtures/repo/fixture_repo.h"
#include "fixtures/servers.h"
#include "fixtures/testkit.h"
#include "index/catalogue.h"
#include "install/install.h"

namespace {

using testkit::NginxServer;
using testkit::TempDir;

// Lets std::unique_ptr release a context through ctx_free.
struct ContextDeleter {
    void operator()(context_t *ctx) const { ctx_free(ctx); }
};

// The root must be cvupdates. Each child, whatever its name, gives its first URL, trimmed of
// whitespace. A child without a URL gives nothing, and an empty URL gives "". The lowercase url
// does not match, so that list parses with no entries. A wrong root, an unterminated document or
// an empty file gives -1.
TEST(UpdateList, EntriesAndTheirFirstUrl) {
    struct list_case {
        const char *xml;
        int result;
        std::vector<std::string> urls;
    };
    const list_case cases[] = {
        {"<cvupdates>\n  <u>\n    <URL>\n      http://h/a.bin\n    </URL>\n  </u>\n"
         "  <other><URL>http://h/b.bin</URL><URL>http://h/never.bin</URL></other>\n"
         "  <u><name>no URL</name></u>\n  <u><URL/></u>\n</cvupdates>\n",
         0, {"http://h/a.bin", "http://h/b.bin", ""}},
        {"<updates><u><URL>http://h/a.bin</URL></u></updates>", -1, {}},
        {"<cvupdates><u><url>http://h/a.bin</url></u></cvupdates>", 0, {}},
        {"<cvupdates><u><URL>http://h/a.bin</URL>", -1, {}},
        {"", -1, {}},
    };
    TempDir tmp;
    testkit::LogCapture log;
    for (const auto &c : cases) {
        // The same path is rewritten for every case.
        testkit::write_file(tmp / "list.xml", c.xml);
        std::vector<std::string> urls;
        EXPECT_EQ(dl_parse_update_list((tmp / "list.xml").c_str(), &urls), c.result) << c.xml;
        EXPECT_EQ(urls, c.urls) << c.xml;
    }
}

// Downloads go under tmp_/dl and lists under tmp_/meta. The repository is the nginx server serving
// www_. Platform and arch form the dl/Linux/x86_64 part of the download paths.
class Fetches : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_.reset(new context_t);
        ASSERT_EQ(ctx_init(ctx_.get()), 0);
        ctx_set_field(ctx_->download_dir, (tmp_ / "dl").c_str());
        ctx_set_field(ctx_->meta_dir, (tmp_ / "meta").c_str());
        ctx_set_field(ctx_->repository, web_.url("").c_str());
        version_.platform = "Linux";
        version_.arch = "x86_64";
    }
    // Members are built in declaration order, so www_ must come before web_, which serves its
    // path. They are destroyed in reverse order, so the context is freed before the log capture
    // and the server go.
    TempDir tmp_, www_;
    NginxServer web_{www_.path()};
    testkit::LogCapture log_;
    std::unique_ptr<context_t, ContextDeleter> ctx_;
    version_t version_;
};

// The 404 is logged as a warning and the next entry is still fetched. The fetch still reports
// OP_ERROR. The list itself is kept in the meta directory under its own name.
TEST_F(Fetches, AFailedUpdateFileDoesNotStopTheOthers) {
    testkit::write_file(www_ / "files/second.bin", "second\n");
    testkit::write_file(www_ / "list.xml",
                        "<cvupdates><u><URL>" + web_.url("/files/missing.bin") +
                            "</URL></u><u><URL>" + web_.url("/files/second.bin") +
                            "</URL></u></cvupdates>");
    version_.updates = web_.url("/list.xml");

    EXPECT_EQ(dl_fetch_updates(&version_, ctx_.get()), OP_ERROR);

    EXPECT_NE(log_.text().find("[WARN] [general] update file " + web_.url("/files/missing.bin") +
                               " not fetched: 404 not found\n"),
              std::string::npos)
        << log_.text();
    EXPECT_EQ(testkit::read_file(tmp_ / "dl/Linux/x86_64/updates/second.bin"), "second\n");
    EXPECT_TRUE(testkit::exists(tmp_ / "meta/list.xml"));
    EXPECT_EQ(testkit::requests_once(web_, 3), (std::vector<std::string>{"GET /list.xml 200 -",
                                                         "GET /files/missing.bin 404 -",
                                                         "GET /files/second.bin 200 -"}));
}

// A wrong root and an unreadable document give the same warning. A URL of only whitespace counts
// as missing. Removing the list before each case makes the nullptr case a 404.
TEST_F(Fetches, AnUpdateListThatIsNoListFetchesNothingAndIsNamed) {
    const std::string list = web_.url("/list.xml");
    struct list_case {
        const char *body;  // none: no such list
        std::string warning;
    };
    const list_case cases[] = {
        {"<other><u><URL>http://x/a</URL></u></other>",
         "[general] update list " + list + " not read: no update list"},
        {"not xml <", "[general] update list " + list + " not read: no update list"},
        {"<cvupdates><u><URL> </URL></u></cvupdates>",
         "[general] update list " + list + " has an entry without a URL"},
        {nullptr, "[general] update list " + list + " not fetched: 404 not found"},
    };
    for (const auto &c : cases) {
        testkit::remove_tree(www_ / "list.xml");
        if (c.body != nullptr)
            testkit::write_file(www_ / "list.xml", c.body);
        version_.updates = list;
        EXPECT_EQ(dl_fetch_updates(&version_, ctx_.get()), OP_ERROR) << c.warning;
        EXPECT_EQ(log_last_message(), c.warning);
    }
    EXPECT_EQ(testkit::requests_once(web_, 4).size(), 4u);
}

// The proxy needs the credentials set on the context. Its two-second read timeout ends the stalled
// transfer partway through.
TEST_F(Fetches, AnUpdateFileThatAProxyCutsIsNamedAndLeavesNothing) {
    // squid gives up on a server that stops sending midway: the transfer is
    // cut after a part of the file.
    testkit::SquidProxy proxy("kruser", "krpass", "read_timeout 2 seconds\n");
    testkit::TrickleServer stalled;
    const std::string cut = stalled.url("/stall/patch.bin");
    testkit::write_file(www_ / "list.xml", "<cvupdates><u><URL>" + cut + "</URL></u></cvupdates>");
    version_.updates = web_.url("/list.xml");
    ctx_set_field(ctx_->proxy, proxy.address().c_str());
    ctx_set_field(ctx_->proxy_credential, "kruser:krpass");
    const std::string earlier = tmp_ / "dl/Linux/x86_64/updates/patch.bin";
    testkit::write_file(earlier, "earlier copy\n");

    EXPECT_EQ(dl_fetch_updates(&version_, ctx_.get()), OP_ERROR);

    EXPECT_EQ(log_last_message(), "[general] update file " + cut +
                                      " not fetched: general error (Transferred a partial file)");
    // The cut transfer leaves the earlier copy of the file as it was.
    EXPECT_EQ(testkit::read_file(earlier), "earlier copy\n");
    EXPECT_EQ(stalled.requests(), "/stall/patch.bin\n");
}

// A 4k tmpfs already holding 4096 bytes has no room for list.xml. The result and message are
// collected inside the namespace, and said is empty when none can be made.
TEST_F(Fetches, AnUpdateListThatCannotBeStoredIsNamed) {
    // The meta directory on a file system that is full, in a mount
    // namespace of the fetch's own.
    testkit::write_file(www_ / "list.xml", "<cvupdates/>");
    version_.updates = web_.url("/list.xml");
    const std::string meta = tmp_ / "meta";
    auto said = testkit::in_private_tmpfs(meta, "4k", [&] {
        testkit::write_file(meta + "/taken", std::string(4096, 'x'));
        const op_result_t result = dl_fetch_updates(&version_, ctx_.get());
        return std::to_string(result) + " " + log_last_message();
    });
    if (!said)
        GTEST_SKIP() << "no mount namespace can be made here";
    EXPECT_EQ(*said, std::to_string(OP_ERROR) + " [general] update list " + web_.url("/list.xml") +
                         " not fetched: cannot write to file " + meta +
                         "/list.xml (No space left on device)");
}

TEST_F(Fetches, HardwareListGluedToTheRepository) {
    std::string hcl;
    for (int i = 0; i < 30; ++i)
        hcl += "8086 10" + std::to_string(10 + i) + " nic\n";
    testkit::write_file(www_ / "hcl/list.txt", hcl);
    // The path is joined to the repository URL.
    version_.hcl_file = "/hcl/list.txt";

    ASSERT_EQ(dl_fetch_hcl_file(&version_, ctx_.get()), OP_DONE);
    EXPECT_EQ(version_.hcl, hcl);

    // An empty answer creates no file, so there is no list to read.
    testkit::write_file(www_ / "hcl/empty.txt", "");
    version_.hcl_file = "/hcl/empty.txt";
    // Cleared so the check below shows that nothing was read.
    version_.hcl.clear();
    EXPECT_EQ(dl_fetch_hcl_file(&version_, ctx_.get()), OP_ERROR);
    EXPECT_EQ(version_.hcl, "");
    EXPECT_FALSE(testkit::exists(tmp_ / "meta/empty.txt"));

    version_.hcl_file = "/hcl/missing.txt";
    EXPECT_EQ(dl_fetch_hcl_file(&version_, ctx_.get()), OP_ERROR);
    EXPECT_EQ(testkit::requests_once(web_, 3),
              (std::vector<std::string>{"GET /hcl/list.txt 200 -", "GET /hcl/empty.txt 200 -",
                                        "GET /hcl/missing.txt 404 -"}));
}

// The index is fetched from cvkitrunner/data/index.xml under the repository and stored as
// meta/index.xml. Its local path is written into the caller's buffer.
TEST_F(Fetches, TheIndexUnderItsFixedPath) {
    testkit::write_file(www_ / "cvkitrunner/data/index.xml", "<calivane/>");
    char path[CTX_PATH_SIZE];
    ASSERT_EQ(dl_fetch_index(nullptr, path, ctx_.get()), OP_DONE);
    EXPECT_EQ(std::string(path), tmp_ / "meta/index.xml");
    // A repository setting with a trailing "/" gives no "//".
    ctx_set_field(ctx_->repository, web_.url("/").c_str());
    // Only the request path matters here, so the result is not checked.
    dl_fetch_index(nullptr, path, ctx_.get());
    EXPECT_EQ(testkit::requests_once(web_, 2).back(), "GET /cvkitrunner/data/index.xml 200 -");
}

}  // namespace
