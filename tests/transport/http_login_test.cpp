// The repository login: the origin rule as a table, and real transfers to
// two nginx servers that both ask for the same login.
#include "fixtures/servers.h"
#include "transport/http.h"
#include "transport_fixture.h"

namespace {

using namespace transport_test;
using testkit::NginxServer;

TEST(HttpOriginTest, SameSchemeHostAndPortOnly) {
    struct origin_case_t {
        const char *a;
        const char *b;
        int same;
    };
    const origin_case_t cases[] = {
        {"http://repo.example/cv", "http://repo.example/cvkitrunner/data/index.xml", 1},
        {"http://repo.example/cv", "http://REPO.example:80/other", 1},
        {"https://repo.example/cv", "https://repo.example:443/x", 1},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/a.torrent", 1},
        {"repo.example/cv", "http://repo.example/x", 1},
        {"http://repo.example/cv", "https://repo.example/cv", 0},
        {"http://repo.example/cv", "http://repo.example:8080/cv", 0},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8081/", 0},
        {"http://repo.example/cv", "http://updates.example/list.xml", 0},
        // The host is compared whole, never as a suffix or a user part.
        {"http://repo.example/cv", "http://evilrepo.example/cv", 0},
        {"http://repo.example/cv", "http://repo.example@evil.example/cv", 0},
        {"http://repo.example/cv", "", 0},
        {"", "", 0},
    };
    for (const origin_case_t &c : cases)
        EXPECT_EQ(http_same_origin(c.a, c.b), c.same) << c.a << " | " << c.b;
}

class HttpLoginTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        std::string htpasswd = NginxServer::write_htpasswd(tmp_.path(), "reader", "s3cret pass");
        NginxServer::Options options;
        options.extra = "    auth_basic \"kr\";\n    auth_basic_user_file " + htpasswd + ";\n";
        testkit::write_file(tmp_ / "repo/index.xml", "repository");
        testkit::write_file(tmp_ / "other/index.xml", "elsewhere");
        repo_ = std::make_unique<NginxServer>(tmp_ / "repo", options);
        other_ = std::make_unique<NginxServer>(tmp_ / "other", options);
        ctx_set_field(ctx_->repository, repo_->url("").c_str());
    }
    void TearDown() override { http_set_repository_login("", ""); }

    op_result_t fetch(const NginxServer &server) {
        PathBuffer url(server.url("/index.xml"));
        return http_download(url.buf, (tmp_ / "dest").c_str(), ctx_.get(), nullptr, nullptr);
    }

    std::unique_ptr<NginxServer> repo_, other_;
};

TEST_F(HttpLoginTest, GoesToTheRepositoryAloneAndIsForgottenWhenEmptied) {
    ASSERT_EQ(fetch(*repo_), OP_ERROR);
    EXPECT_EQ(http_last_response_code(), 401);

    http_set_repository_login("reader", "s3cret pass");
    ASSERT_EQ(fetch(*repo_), OP_DONE) << last_message();
    EXPECT_EQ(testkit::read_file(tmp_ / "dest/index.xml"), "repository");

    // Another host never sees it, though it asks for the very same login.
    EXPECT_EQ(fetch(*other_), OP_ERROR);
    EXPECT_EQ(http_last_response_code(), 401);
    EXPECT_EQ(log_.text().find("s3cret"), std::string::npos) << log_.text();

    http_set_repository_login("", "");
    EXPECT_EQ(fetch(*repo_), OP_ERROR);
    EXPECT_EQ(http_last_response_code(), 401);
}

TEST_F(HttpLoginTest, AWrongLoginIsRefusedAsBefore) {
    http_set_repository_login("reader", "wrong");
    EXPECT_EQ(fetch(*repo_), OP_ERROR);
    EXPECT_EQ(last_message(), "[transport] repository authentication failed (401 unauthorized)");
}

}  // namespace
