// The settings screen and the authentication dialog in tmux: the file that
// Ok writes, the proxy's 407 through squid and the repository's 401 through
// nginx, a click on a button and a resize on each of them.
#include "fixtures/servers.h"
#include "wizard_session.h"

namespace {

using namespace wizard_test;

const char *const PROXY_AUTH = "Proxy Authentication Required";

TEST(SettingsWalkTest, OkStoresTheSettingsInAFileForItsOwnerOnly) {
    WizardSession w(repository_conf("http://repo.example/cv"));
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    // A click on the button opens the settings.
    ASSERT_TRUE(w.click("[ Configure settings ]"));
    ASSERT_TRUE(w.wait_for(SETTINGS)) << w.screen();
    EXPECT_TRUE(w.wait_for("Repository URL:         http://repo.example/cv")) << w.screen();
    EXPECT_TRUE(w.wait_for(w.home() + "/calivane/conf file.")) << w.screen();

    w.keys({"C-u"});
    w.text("http://127.0.0.1:8080/cv/");
    w.keys({"Down"});
    w.text("127.0.0.1:3128");
    w.keys({"Down"});
    w.text("kit");
    w.keys({"Down"});
    w.text("p w/");
    ASSERT_TRUE(w.wait_for("Proxy password:         ****....")) << w.screen();
    w.keys({"Down", "C-u"});
    w.text(w.home() + "/new/downloads/");
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    EXPECT_EQ(w.conf(), "REPOSITORY = http://127.0.0.1:8080/cv\n"
                        "PROXY = 127.0.0.1:3128\n"
                        "PROXY_LOGIN = kit\n"
                        "PROXY_PASSWD = p w/\n"
                        "DOWNLOAD_DIR = " + w.home() + "/new/downloads\n"
                        "TEMPORARY_DIR = " + w.home() + "/calivane/tmp\n");
    EXPECT_EQ(testkit::file_mode(w.conf_path()), 0600);
    EXPECT_TRUE(testkit::exists(w.home() + "/new/downloads"));
    EXPECT_NE(w.log().find("[config] saved configuration file " + w.conf_path()),
              std::string::npos);

    // Back in the settings, typed text that a resize meets stays in its
    // field on the screen rebuilt, and Escape leaves without writing it.
    w.text("c");
    ASSERT_TRUE(w.wait_for(SETTINGS)) << w.screen();
    w.keys({"C-u"});
    w.text("http://typed.example");
    ASSERT_TRUE(w.wait_for("http://typed.example")) << w.screen();
    w.tmux().resize(100, 30);
    ASSERT_TRUE(w.wait_until([](const std::string &s) {
        return place_on_screen(s, "Repository URL:         http://typed.example.").x == 50 - 34 + 2;
    })) << w.screen();
    w.keys({"Escape"});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    EXPECT_NE(w.conf().find("REPOSITORY = http://127.0.0.1:8080/cv\n"), std::string::npos);
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

TEST(AuthWalkTest, TheProxysRefusalAsksForItsLoginUntilItFits) {
    testkit::FixtureRepo repo(index_only());
    testkit::SquidProxy squid("kit", "right pass");
    WizardSession w(repository_conf(repo.url(), "PROXY = " + squid.address() + "\n"));
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.text("n");
    ASSERT_TRUE(w.wait_for(PROXY_AUTH)) << w.screen();
    EXPECT_TRUE(w.wait_for(squid.address() + ".")) << w.screen();

    // A wrong password: the proxy refuses again, and the dialog comes back
    // with what was typed.
    w.text("kit");
    w.keys({"Down"});
    w.text("wrong");
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for("User Name: kit....")) << w.screen();
    ASSERT_TRUE(w.wait_for("Password:  *****....")) << w.screen();
    // Cancel: the refusal is shown and the welcome screen stays.
    w.keys({"Escape"});
    ASSERT_TRUE(w.wait_for("Error!")) << w.screen();
    EXPECT_TRUE(w.wait_for("[transport] proxy authentication failed (407 proxy")) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_gone("Error!")) << w.screen();

    // Again, with a resize while the dialog is open: it closes, the refusal
    // shows, and the welcome screen comes back at the new size.
    w.text("n");
    ASSERT_TRUE(w.wait_for(PROXY_AUTH)) << w.screen();
    w.tmux().resize(100, 30);
    ASSERT_TRUE(w.wait_for("Error!")) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(testkit::poll_until(
        [&] { return place_on_screen(w.screen(), "Calivane Kitrunner will help").x == 50 - 38 + 2; },
        10s))
        << w.screen();

    // The right password: the index comes through the proxy.
    w.text("n");
    ASSERT_TRUE(w.wait_for(PROXY_AUTH)) << w.screen();
    w.keys({"Down", "C-u"});
    w.text("right pass");
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(CHECKS)) << w.screen();
    // The checks have run once the buttons show.
    ASSERT_TRUE(w.wait_for("[ Back ]")) << w.screen();
    // The login is in force for this run; the file gets it when the
    // settings are saved.
    EXPECT_EQ(w.conf().find("PROXY_LOGIN"), std::string::npos) << w.conf();
    w.text("b");
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.text("c");
    ASSERT_TRUE(w.wait_for("Proxy login:            kit")) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    EXPECT_NE(w.conf().find("PROXY_LOGIN = kit\nPROXY_PASSWD = right pass\n"), std::string::npos)
        << w.conf();
    EXPECT_EQ(testkit::file_mode(w.conf_path()), 0600);
    EXPECT_EQ(w.log().find("right pass"), std::string::npos);
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

TEST(AuthWalkTest, TheRepositorysRefusalTakesALoginForThisRunOnly) {
    testkit::FixtureRepo repo(index_only());
    testkit::TempDir dir;
    std::string htpasswd = testkit::NginxServer::write_htpasswd(dir.path(), "reader", "s3cret");
    testkit::NginxServer::Options options;
    options.extra = "    auth_basic \"kr\";\n    auth_basic_user_file " + htpasswd + ";\n";
    testkit::NginxServer guarded(repo.root(), options);
    WizardSession w(repository_conf(guarded.url("")));
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.text("n");
    ASSERT_TRUE(w.wait_for("Authorization Required")) << w.screen();
    EXPECT_TRUE(w.wait_for("Enter username and password for repository")) << w.screen();
    EXPECT_TRUE(w.wait_for(guarded.url("") + ".")) << w.screen();
    w.text("reader");
    w.keys({"Down"});
    w.text("s3cret");
    ASSERT_TRUE(w.wait_for("Password:  ******....")) << w.screen();
    // A click on Apply.
    ASSERT_TRUE(w.click("[< Apply >]"));
    ASSERT_TRUE(w.wait_for(CHECKS)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Back ]")) << w.screen();
    EXPECT_EQ(w.conf(), repository_conf(guarded.url("")));
    EXPECT_EQ(w.log().find("s3cret"), std::string::npos);
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

}  // namespace
