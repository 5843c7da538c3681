// The proxy's login and password reach squid as typed, from the options and
// from the configuration file, for the index, the torrent files and the web
// seeds; and they show nowhere.
#include "fixtures/repo/fixture_repo.h"
#include "fixtures/servers.h"
#include "fixtures/testkit.h"

namespace {

using testkit::FixtureRepo;

TEST(ProxyLoginRoad, APasswordOfEscapesAndSeparatorsIsSentAsTyped) {
    testkit::RepoOptions without_seeder;
    without_seeder.seeder = false;
    FixtureRepo repo(without_seeder);
    const std::string arch = FixtureRepo::host_arch();
    // An escape that decodes, one that does not, and the separators of a
    // login and password joined into one text.
    for (const std::string password : {"p%41ss", "p%zz", "a:b@c d"}) {
        SCOPED_TRACE(password);
        testkit::SquidProxy proxy("kruser", password);
        testkit::TempDir home;
        testkit::RunOptions opts;
        opts.timeout_seconds = 60;

        auto list = testkit::run_program(home.path(),
                                         {"list", "--repo", repo.url(), "--proxy", proxy.address(),
                                          "--proxy-login", "kruser", "--proxy-passw", password},
                                         opts);
        EXPECT_EQ(list.status, 0) << list.err;
        EXPECT_NE(list.out.find("4.7.0"), std::string::npos) << list.out;

        // The same from the configuration file, for a download from web seeds.
        testkit::write_file(home / "calivane/conf",
                            "REPOSITORY = " + repo.url() + "\nPROXY = " + proxy.address() +
                                "\nPROXY_LOGIN = kruser\nPROXY_PASSWD = " + password + "\n",
                            0600);
        auto download = testkit::run_program(home.path(), {"download"}, opts);
        const std::string log = testkit::read_file(home / "calivane/logs/cvkitrunner.log");
        EXPECT_EQ(download.status, 0) << download.err << log;
        const std::string dir = home / ("calivane/download/Linux/" + arch);
        EXPECT_TRUE(testkit::read_file(dir + "/templates/web-server.tar") ==
                    repo.file("payloads/web-server.tar"))
            << "the payload differs";

        for (const std::string &where : {list.out, list.err, download.out, download.err, log})
            EXPECT_EQ(where.find(password), std::string::npos) << where;
    }
}

}  // namespace
