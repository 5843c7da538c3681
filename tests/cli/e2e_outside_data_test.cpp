// What comes from outside the program, end to end: names in the index, links
// planted in the download directory, temporaries of an earlier run that was
// killed. None of them steers the terminal, the log or the files.
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "e2e_fixture.h"

namespace {

using namespace e2e;
using testkit::FixtureRepo;

// Replaces the first occurrence of from, which must be there.
void replace_once(std::string *text, const std::string &from, const std::string &to) {
    const size_t at = text->find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text->replace(at, from.size(), to);
}

// The entries of a directory whose names end in ".part".
std::vector<std::string> part_files(const std::string &dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().ends_with(".part"))
            names.push_back(e.path().filename().string());
    return names;
}

using OutsideDataTest = E2eTest;

TEST_F(OutsideDataTest, NamesFromTheIndexReachNoTerminalOrLogWithTheirControls) {
    // C1 controls are legal XML and pass the schema; a newline in a name
    // could forge a line that looks like the program's own.
    FixtureRepo repo(repo_options([](testkit::RepoOptions &o) {
        o.seeder = false;
        o.install_dir_size = int64_t(1) << 60;  // the install command stops at its summary
    }));
    std::string index = repo.file("cvkitrunner/data/index.xml");
    replace_once(&index, "<name>Calivane Orvelle 4.7</name>",
                 "<name>Calivane&#x9b;2J Orvelle&#x9d;0;owned&#x9c;&#10;[9/9] forged</name>");
    replace_once(&index, "<name>Web server</name>",
                 "<name>Web&#x9b;31m server&#10;[9/9] forged</name>");
    replace_once(&index, "<platform id=\"w2k3\">", "<platform id=\"w2k3&#x9d;\">");
    repo.write("cvkitrunner/data/index.xml", index);
    const std::string version = "Calivane?2J Orvelle?0;owned??[9/9] forge";
    const std::string web = "Web?31m server?[9/9] forged";

    struct run_case {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // filtered texts expected in them
    };
    const run_case cases[] = {
        {{"download", "--repo", repo.url(), "-t", "web"}, 0, version, "matched '" + web + "' 'web'\n"},
        {{"download", "--repo", repo.url(), "-t", "nosuch"}, 255, "", "\n " + web + "\n"},
        {{"install", "--repo", repo.url()}, 255, "\n  " + web.substr(0, 30), ""},
        {{"list", "--repo", repo.url()}, 0, "w2k3?", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        auto r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err << log();
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        for (const std::string &where : {r.out, r.err}) {
            EXPECT_EQ(where.find_first_of("\x1b\x07"), std::string::npos) << where;
            for (const char *c1 : {"\xc2\x9b", "\xc2\x9c", "\xc2\x9d"})
                EXPECT_EQ(where.find(c1), std::string::npos) << where;
            EXPECT_FALSE(std::regex_search(where, std::regex("(^|[\r\n])\\[9/9\\]"))) << where;
        }
    }
    // The install command showed the version on its check line.
    const std::string text = log();
    for (const char *c1 : {"\xc2\x9b", "\xc2\x9c", "\xc2\x9d"})
        EXPECT_EQ(text.find(c1), std::string::npos) << text;
    EXPECT_FALSE(std::regex_search(text, std::regex("\n\\[9/9\\]"))) << text;
}

TEST_F(OutsideDataTest, NothingIsWrittenThroughALinkPlantedInTheDownloadDirectory) {
    FixtureRepo repo(no_seeder());
    const std::string arch = FixtureRepo::host_arch();
    const std::string dir = download_dir() + "/Linux/" + arch;
    const std::string archive = dir + "/calivane-4.7.0-" + arch + ".sfx";
    testkit::TempDir outside;
    const std::string victim = outside / "victim", victim_dir = outside / "dir";
    const std::string refused = "[general] refusing to write through symbolic link ";
    struct link_case {
        std::string link, target;
        int status;
        std::string err;
    };
    const link_case cases[] = {
        {archive, victim, 255, "\nDownload failed - " + refused + archive + "\n"},
        {dir + "/README", victim, 0, refused + dir + "/README\n"},
        {dir + "/templates", victim_dir, 255, "\nDownload failed - " + refused + dir + "/templates\n"},
        // Written whole and renamed into place: the link goes.
        {dir + "/updates/patch-1.bin", victim, 0, ""},
        // The resume data's temporary: without it the next start only checks
        // the payload again.
        {dir + "/.calivane-4.7.0-" + arch + ".sfx.fastresume.part", victim, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        testkit::remove_tree(download_dir());
        testkit::remove_tree(outside.path());
        testkit::write_file(victim, "victim", 0644);
        testkit::write_file(victim_dir + "/.keep", "");
        std::filesystem::create_directories(std::filesystem::path(c.link).parent_path());
        ASSERT_EQ(symlink(c.target.c_str(), c.link.c_str()), 0);

        auto r = run({"download", "--repo", repo.url()});

        EXPECT_EQ(r.status, c.status) << r.err << log();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(testkit::read_file(victim), "victim");
        EXPECT_EQ(testkit::file_mode(victim), 0644);
        EXPECT_EQ(testkit::read_file(victim_dir + "/.keep"), "");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(victim_dir),
                                std::filesystem::directory_iterator()),
                  1);
        if (c.status == 0) {
            EXPECT_EQ(testkit::read_file(dir + "/updates/patch-1.bin"), "first update\n");
        }
    }
}

TEST_F(OutsideDataTest, AFetchKilledMidwayLeavesNoTemporaryPastTheNextRun) {
    FixtureRepo repo(repo_options([](testkit::RepoOptions &o) {
        o.seeder = false;
        o.limit_rate = "32k";
    }));
    // An index that takes seconds to come.
    const std::string index = repo.file("cvkitrunner/data/index.xml");
    repo.write("cvkitrunner/data/index.xml",
               index + "<!-- " + std::string(256 * 1024, 'x') + " -->\n");
    const std::string meta = home_ / "calivane/meta";
    {
        LiveRun killed(home_.path(), {"list", "--repo", repo.url()});
        ASSERT_TRUE(killed.wait_until([&] { return !part_files(meta).empty(); })) << log();
        killed.signal(SIGKILL);
        EXPECT_EQ(killed.wait_for_exit(10s), 128 + SIGKILL);
    }
    ASSERT_EQ(part_files(meta).size(), 1u);
    // A temporary of a process that still runs is that process's own.
    const std::string live = ".index.xml." + std::to_string(getpid()) + "-1.part";
    testkit::write_file(meta + "/" + live, "in use");
    repo.write("cvkitrunner/data/index.xml", index);

    auto r = run({"list", "--repo", repo.url()});

    EXPECT_EQ(r.status, 0) << r.err << log();
    EXPECT_EQ(part_files(meta), std::vector<std::string>{live});
}

}  // namespace
