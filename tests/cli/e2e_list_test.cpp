// The list command against a repository on 127.0.0.1, and the failures of
// the index load that every command shares.
#include <clocale>

#include "core/util.h"
#include "e2e_fixture.h"

namespace {

using namespace e2e;
using testkit::FixtureRepo;

// Sizes are formatted with util_format_size, as the program's table prints them.
std::string size_text(int64_t bytes) { return util_format_size(bytes, 0, ""); }

class ListTest : public E2eTest {
protected:
    // The tables are those of a 64-bit host's repository: the list shows
    // every version, whatever host runs it.
    static void SetUpTestSuite() {
        // The architecture is pinned before the repository is built. Teardown deletes them in
        // reverse order.
        arch_ = new testkit::PinnedArch("x86_64");
        repo_ = new FixtureRepo(no_seeder());
    }
    static void TearDownTestSuite() {
        delete repo_;
        repo_ = nullptr;
        delete arch_;
        arch_ = nullptr;
    }
    static int64_t payload(const std::string &name) {
        return static_cast<int64_t>(repo_->file("payloads/" + name).size());
    }
    static std::string sfx(const std::string &version, const std::string &arch) {
        return "calivane-" + version + "-" + arch + ".sfx";
    }
    static inline testkit::PinnedArch *arch_ = nullptr;
    static inline FixtureRepo *repo_ = nullptr;
};

TEST_F(ListTest, TheTableForEachSet) {
    const std::string arch = FixtureRepo::host_arch();
    const int64_t sfx470 = payload(sfx("4.7.0", arch)), sfx460 = payload(sfx("4.6.0", arch));
    const int64_t web = payload("web-server.tar") + payload("web-modules.tar");
    // The full template set adds the mail and database payloads to the two web ones.
    const int64_t all = web + payload("mail-server.tar") + payload("database.tar");
    const int64_t win = payload("calivane4.6_x86_64.exe");
    // Left-aligned widths of 9, 10, 14 and 15 columns match the header cells: "Version" plus two
    // blanks is 9, "Platform" plus two is 10, "Architecture" plus two is 14, "Download size" plus
    // two is 15.
    auto row = [](const std::string &v, const std::string &p, const std::string &a, int64_t size) {
        char line[128];
        snprintf(line, sizeof line, "%-9s%-10s%-14s%-15s\n", v.c_str(), p.c_str(), a.c_str(),
                 size_text(size).c_str());
        return std::string(line);
    };
    const std::string header = "Version  Platform  Architecture  Download size  \n";
    struct list_case {
        std::vector<std::string> args;
        std::string out;
    };
    const list_case cases[] = {
        {{},
         "Templates set: (Default set)\n" + header + row("4.7.0", "Linux", arch, sfx470 + web) +
             row("4.7.0", "Linux", "i386", payload(sfx("4.7.0", "i386"))) +
             row("4.6.1", "w2k3", "x86_64", win) + row("4.6.0", "Linux", arch, sfx460) + "\n"},
        {{"--templates", "FULL", "--platforms", "w2k3;Linux", "--archs", arch},
         "Templates set: (Full set)\n" + header + row("4.7.0", "Linux", arch, sfx470 + all) +
             row("4.6.1", "w2k3", "x86_64", win + payload("windows-tools.zip")) +
             row("4.6.0", "Linux", arch, sfx460) + "\n"},
        {{"-t", "none", "-Z", "4.7.0", "-S", "Linux"},
         "Templates set: (None set)\n" + header + row("4.7.0", "Linux", arch, sfx470) +
             row("4.7.0", "Linux", "i386", payload(sfx("4.7.0", "i386"))) + "\n"},
        // Filters compare exactly: no version passes.
        {{"--platforms", "linux"}, "Templates set: (Default set)\n\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"list", "--repo", repo_->url()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Downloading index files...\n" + c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(ListTest, ATableThatCannotBeWrittenFailsTheCommand) {
    // Every write to /dev/full fails with no space left, so the table cannot be written. The
    // command must report this and end with 255.
    auto r = run({"list", "--repo", repo_->url()}, {}, ">/dev/full");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Error writing standard output - No space left on device\n");
}

TEST_F(ListTest, ARepositoryWithATrailingSlashIsAskedWithoutADoubleOne) {
    // The run must add exactly one request, for the index path with a single slash after the
    // repository.
    const size_t before = repo_->web().requests().size();
    auto r = run({"list", "--repo", repo_->url() + "/"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> requests = testkit::requests_once(repo_->web(), before + 1);
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back(), "GET /cvkitrunner/data/index.xml 200 -");
}

TEST_F(ListTest, ATemplateListIsRefusedBeforeAnythingIsFetched) {
    const size_t requests = repo_->web().requests().size();
    // A set name and a semicolon list are both refused in list mode. The request count checked
    // after the loop shows that nothing was fetched.
    for (const char *templates : {"Web server", "default;full"}) {
        auto r = run({"list", "--repo", repo_->url(), "--templates", templates});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Invalid argument: Parameter --templates must be one of 'default', "
                         "'full' or 'none' in list mode.\n");
    }
    EXPECT_EQ(repo_->web().requests().size(), requests);
}

// Each cell and where it starts on the terminal: cells stand apart by two
// blanks at least and hold no two blanks together.
std::vector<std::pair<int, std::string>> cells_of(const std::string &line) {
    // Each cell runs to the next double blank. Its start is the display width of everything before
    // it, so wide and combining characters count as the terminal shows them. For example, "Version
    // Platform" gives (0, "Version") and (9, "Platform"). Trailing blanks end the loop, because
    // find_first_not_of then returns npos.
    std::vector<std::pair<int, std::string>> cells;
    for (size_t at = 0; at < line.size();) {
        const size_t end = line.find("  ", at);
        cells.emplace_back(util_text_columns(line.substr(0, at)), line.substr(at, end - at));
        at = end == std::string::npos ? line.size() : line.find_first_not_of(' ', end);
    }
    return cells;
}

TEST(ListColumns, CellsStandUnderTheirHeadersWhateverTheTextsOfTheIndex) {
    testkit::PinnedArch arch("x86_64");  // the index has a version for i386 of its own
    FixtureRepo repo(no_seeder());
    std::string index = repo.file("cvkitrunner/data/index.xml");
    // Accented, wide and combining texts in every column but the size; a
    // mark that opens a cell has no letter to join and shows as "?".
    for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
             {"<version>4.6.1</version>", "<version>4.6.1-漢字版</version>"},
             {"<version>4.6.0</version>", "<version>4.6.0-cafe\u0301</version>"},
             {"<arch id=\"i386\">", "<arch id=\"\u0301i386-été\">"},
             {"<platform id=\"w2k3\">", "<platform id=\"w2k3-漢字\">"}}) {
        const size_t at = index.find(from);
        // A replaced text that is missing fails here, so the run never quietly lists plain ASCII
        // only.
        ASSERT_NE(at, std::string::npos) << from;
        index.replace(at, from.size(), to);
    }
    repo.write("cvkitrunner/data/index.xml", index);
    testkit::TempDir home;
    testkit::RunOptions opts;
    opts.timeout_seconds = 60;
    opts.locale = "C.UTF-8";  // as on the terminal of a user who reads these texts
    auto r = testkit::run_program(home.path(), {"list", "--repo", repo.url()}, opts);
    ASSERT_EQ(r.status, 0) << r.err;

    // util_text_columns below measures in this process's LC_CTYPE, so it is switched to the locale
    // the run used. The old name is copied because the next setlocale call may overwrite the
    // returned string.
    const std::string saved = setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    std::vector<std::string> lines;
    // Lines from the header up to the first empty line: the header and four rows.
    for (size_t at = r.out.find("Version"), end; at < r.out.size(); at = end + 1) {
        end = r.out.find('\n', at);
        if (end == at)
            break;
        lines.push_back(r.out.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 5u) << r.out;
    const auto header = cells_of(lines[0]);
    ASSERT_EQ(header.size(), 4u);
    // The arch text begins with a combining mark, which shows as "?" in the output.
    for (const char *text : {"4.6.1-漢字版", "4.6.0-cafe\u0301", "?i386-été", "w2k3-漢字"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        const auto cells = cells_of(line);
        ASSERT_EQ(cells.size(), header.size());
        for (size_t c = 0; c < cells.size(); ++c)
            EXPECT_EQ(cells[c].first, header[c].first) << cells[c].second;
        // Every line also has the header's total display width, including the padding after the
        // last cell.
        EXPECT_EQ(util_text_columns(line), util_text_columns(lines[0]));
    }
    setlocale(LC_CTYPE, saved.c_str());
}

TEST(IndexLoad, FailuresOfTheIndex) {
    FixtureRepo repo(no_seeder());
    testkit::TempDir home;
    const std::string local = home / "calivane/meta/index.xml";
    struct index_case {
        std::function<void()> prepare;
        std::string err;
    };
    // The index is gone, cut short so it fails validation (reported against the local copy), or of
    // an unsupported version.
    const index_case cases[] = {
        {[&] { repo.remove("cvkitrunner/data/index.xml"); },
         "Unable download index file - [transport] 404 not found\n"},
        {[&] { repo.write("cvkitrunner/data/index.xml", "<calivane xmlversion=\"4.0.0\">"); },
         "Can't initialize distributions list - [xml] error validating XML file " + local + "\n"},
        {[&] { repo.write("cvkitrunner/data/index.xml", "<calivane xmlversion=\"3.0\"/>"); },
         "Can't initialize distributions list - [xml] can't parse XML files version '3.0', "
         "please, update your kitrunner client\n"},
    };
    for (const auto &c : cases) {
        // Each case changes the same repository in turn, overwriting the previous case's index.
        c.prepare();
        // All three commands must fail the same way while loading the index.
        for (const char *command : {"list", "download", "install"}) {
            testkit::RunOptions opts;
            opts.timeout_seconds = 60;
            auto r = testkit::run_program(home.path(), {command, "--repo", repo.url()}, opts);
            EXPECT_EQ(r.status, 255) << command;
            EXPECT_EQ(r.out, "Downloading index files...\n") << command;
            EXPECT_EQ(r.err, c.err) << command;
        }
    }
}

TEST(IndexLoad, ARedirectIsNoIndex) {
    FixtureRepo repo(no_seeder());
    // The front server answers the index with a 301 to the repository and proxies every other
    // path.
    testkit::NginxServer front(repo.root(), in_front_of(repo, "    location = /cvkitrunner/data/index.xml { return 301 " +
                                                              repo.url() + "$request_uri; }\n"));
    testkit::TempDir home;
    // The earlier copy shows whether the redirect's page overwrote the local index.
    testkit::write_file(home / "calivane/meta/index.xml", "earlier copy");
    testkit::RunOptions opts;
    opts.timeout_seconds = 60;
    auto r = testkit::run_program(home.path(), {"list", "--repo", front.url("")}, opts);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Unable download index file - [transport] server response: 301 (redirect to " +
                         repo.url() + "/cvkitrunner/data/index.xml, not followed)\n");
    // Not followed, and its page is not taken for the index.
    EXPECT_TRUE(repo.web().requests().empty());
    EXPECT_EQ(testkit::read_file(home / "calivane/meta/index.xml"), "earlier copy");
}

TEST(IndexLoad, ThroughTheProxyWithItsLogin) {
    FixtureRepo repo(no_seeder());
    testkit::SquidProxy proxy("kruser", "kr-secret-pw");
    testkit::TempDir home;
    testkit::RunOptions opts;
    opts.timeout_seconds = 60;
    auto r = testkit::run_program(home.path(),
                                  {"list", "--repo", repo.url(), "--proxy", proxy.address(),
                                   "--proxy-login", "kruser", "--proxy-passw", "wrong-pw"},
                                  opts);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Unable download index file - [transport] proxy authentication failed "
                     "(407 proxy authentication required)\n");
    // The proxy refused the request, so the repository received none.
    EXPECT_TRUE(repo.web().requests().empty());

    // The short options -L and -W give the right login, and the filter leaves only the w2k3
    // version.
    r = testkit::run_program(home.path(),
                             {"list", "--repo", repo.url(), "--proxy", proxy.address(), "-L",
                              "kruser", "-W", "kr-secret-pw", "--platforms", "w2k3"},
                             opts);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n4.6.1    w2k3"), std::string::npos) << r.out;
    // Exactly one request reaches the repository through the proxy: the index.
    EXPECT_EQ(testkit::requests_once(repo.web(), 1),
              std::vector<std::string>{"GET /cvkitrunner/data/index.xml 200 -"});
    const std::string log = testkit::read_file(home / "calivane/logs/cvkitrunner.log");
    // Neither password, wrong or right, appears in the output, the error text or the log.
    for (const std::string &where : {r.out, r.err, log}) {
        EXPECT_EQ(where.find("kr-secret-pw"), std::string::npos);
        EXPECT_EQ(where.find("wrong-pw"), std::string::npos);
    }
}

}  // namespace
