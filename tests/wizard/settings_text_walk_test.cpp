// Settings that are not ASCII typed into the settings screen in tmux: the
// configuration file holds them byte for byte, the proxy lets the index
// through on the accented password, and the download lands in the accented
// directory.
#include <filesystem>

#include "fixtures/servers.h"
#include "wizard_session.h"

namespace {

using namespace wizard_test;

TEST(SettingsTextWalkTest, AnAccentedDirectoryAndPasswordAreUsedByteForByte) {
    const std::string password = "w\xc3\xb6rd\xe2\x82\xac";  // wörd€
    testkit::FixtureRepo repo(index_only());
    testkit::SquidProxy squid("kit", password);
    WizardSession w(repository_conf(repo.url()));
    const std::string downloads = w.home() + "/t\xc3\xa9l\xc3\xa9" "chargements/jos\xc3\xa9";
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.text("c");
    ASSERT_TRUE(w.wait_for(SETTINGS)) << w.screen();

    w.keys({"Down"});
    w.text(squid.address());
    w.keys({"Down"});
    w.text("kit");
    w.keys({"Down"});
    w.text(password);
    // One mark a character, however many bytes it takes.
    ASSERT_TRUE(w.wait_for("Proxy password:         *****....")) << w.screen();
    w.keys({"Down", "C-u"});
    w.text(downloads);
    // The field shows the end of the path, accents and all.
    ASSERT_TRUE(w.wait_for("l\xc3\xa9" "chargements/jos\xc3\xa9.")) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    EXPECT_EQ(w.conf(), "REPOSITORY = " + repo.url() + "\n" +
                            "PROXY = " + squid.address() + "\n" +
                            "PROXY_LOGIN = kit\n"
                            "PROXY_PASSWD = " + password + "\n" +
                            "DOWNLOAD_DIR = " + downloads + "\n" +
                            "TEMPORARY_DIR = " + w.home() + "/calivane/tmp\n");
    EXPECT_TRUE(std::filesystem::is_directory(downloads));

    // The index comes through the proxy on that password: no login is asked.
    ASSERT_TRUE(w.reach_versions()) << w.screen() << w.log();
    EXPECT_EQ(w.log().find("407"), std::string::npos) << w.log();
    ASSERT_TRUE(w.wait_for("[o] " + host_version())) << w.screen();
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for(SUMMARY)) << w.screen();
    ASSERT_TRUE(w.wait_for("[ Download ]")) << w.screen();
    w.text("d");
    ASSERT_TRUE(w.wait_for("have been successfully downloaded to the")) << w.screen() << w.log();
    w.keys({"Enter"});
    EXPECT_EQ(w.tmux().wait_exit(60000), 0) << w.screen();

    const std::string dir = downloads + "/Linux/" + testkit::FixtureRepo::host_arch();
    EXPECT_NE(testkit::read_file(dir + "/README").find("Orvelle 4.7 for Linux"),
              std::string::npos);
    size_t files = 0;
    std::error_code ec;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir, ec))
        files += entry.is_regular_file();
    EXPECT_GT(files, 1u);
    EXPECT_EQ(w.log().find(password), std::string::npos);
}

}  // namespace
