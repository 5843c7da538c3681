/*
 * Checks the fixed-width text lines that the catalogue formatters give for template lists, version
 * lists, download components and OS distributions: how long fields are cut, how sizes are shown
 * and that columns line up. The list formatters return a null-ended array of lines, which
 * take_lines copies and frees. The download-component and OS formatters instead append lines to a
 * vector the caller owns. The UTF-8 tests switch the character locale for their run, so widths and
 * whole characters are counted in UTF-8, and the locale is put back afterwards.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue_builder.h"
#include "core/util.h"
#include "fixtures/sample_text.h"
#include "index/catalogue.h"

using testkit::make_template;
using testkit::make_version;

namespace {

// The lines of a list text, checking the null entry after the last one.
std::vector<std::string> take_lines(char **lines, int count) {
    std::vector<std::string> out;
    // A null array gives no lines and skips the end check below.
    if (lines == nullptr)
        return out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(lines[i]);
    // The array holds count lines and then a null entry, so a missing end or an extra line shows
    // up here.
    EXPECT_EQ(lines[count], nullptr);
    // Ownership of the array passes to this function; the strings were copied above, so the array
    // is freed before returning.
    util_free_lines(lines);
    return out;
}

// Each line is 41 columns: the name, cut or padded to 30, then the size right-aligned. Web server
// shows 1024 + 512 = 1536 bytes as 2KB, and 1610612736 bytes, which is 1.5 times 2^30, shows as
// 1.5GB.
TEST(CatalogueTexts, TemplateListLines) {
    ptr_vector_t *list = vec_new();
    // Name, then the download size with the nested templates, unselected too.
    vec_append(list, make_template("Web server", 1024, 9, 0, {make_template("mod", 512, 9, 0)}));
    vec_append(list, make_template("", 0, 0));
    vec_append(list, make_template("A template name that is much longer", 1610612736, 0));
    // 2^40 bytes moves to no larger unit; it stays in GB with one decimal, as 1024.0GB.
    vec_append(list, make_template("t", int64_t{1} << 40, 0));
    EXPECT_EQ(take_lines(index_format_template_list(list), 4),
              (std::vector<std::string>{
                  "Web server                            2KB",
                  "                                      0KB",
                  "A template name that is much l      1.5GB",
                  "t                                1024.0GB",
              }));
    vec_free(list, index_template_free);

    ptr_vector_t *none = vec_new();
    // An empty list gives no lines at all.
    EXPECT_EQ(take_lines(index_format_template_list(none), 0), std::vector<std::string>{});
    vec_free(none, nullptr);
}

// A version line is 57 columns. Version, platform and architecture share the first 30, with
// platform and architecture cut to 10 each ("averyverylongplatform" gives "averyveryl"), then the
// set's word right-aligned, then the download size.
TEST(CatalogueTexts, VersionListLines) {
    struct Case {
        const char *version, *platform, *arch;
        int set;
        const char *line;
    };
    // Download size 1,048,576 plus a selected 524,288 template: 1.5MB shows as 2MB.
    const Case cases[] = {
        {"4.7.0", "Linux", "x86_64", COMPONENTS_NONE,
         "4.7.0 Linux/x86_64                   None             0KB"},
        {"4.7.0", "Linux", "i386", COMPONENTS_DEFAULT,
         "4.7.0 Linux/i386                  Default             2MB"},
        {"4.6.0", "w2k3", "x86_64", COMPONENTS_FULL,
         "4.6.0 w2k3/x86_64                    Full             2MB"},
        {"4.7.0", "averyverylongplatform", "architecture", COMPONENTS_CUSTOM,
         "4.7.0 averyveryl/architectu        Custom             2MB"},
        {"4.7.0-beta-with-a-long-name", "Linux", "x86_64", COMPONENTS_FULL,
         "4.7.0-beta-with-a-long-name Li       Full             2MB"},
        // A value that is no set has no word, and its size counts.
        {"4.7.0", "Linux", "x86_64", 9,
         "4.7.0 Linux/x86_64                                    2MB"},
    };
    ptr_vector_t *list = vec_new();
    std::vector<std::string> expected;
    // Every case has the same sizes, 1048576 + 524288 = 1572864 bytes (1.5MB), shown as 2MB; only
    // COMPONENTS_NONE shows 0KB.
    for (const Case &c : cases) {
        version_ptr v = make_version(c.version, 1048576, 0, {}, {make_template("t", 524288, 0, 1)});
        v->platform = c.platform;
        v->arch = c.arch;
        v->components_set = c.set;
        // The list takes the version from its owner here and frees it through index_version_free
        // at the end.
        vec_append(list, v.release());
        expected.emplace_back(c.line);
    }
    // There is one line per version, so the list's length is the line count.
    EXPECT_EQ(take_lines(index_format_version_list(list), vec_count(list)), expected);
    vec_free(list, index_version_free);
}

// The program runs in the locale of its environment; these tests in a UTF-8
// one.
class Utf8Texts : public ::testing::Test {
protected:
    void SetUp() override {
        // The name is copied into a string because the next setlocale call may overwrite the text
        // the returned pointer refers to.
        saved_ = setlocale(LC_CTYPE, nullptr);
        // Without a C.UTF-8 locale the test stops here, rather than measuring columns in another
        // encoding.
        ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    }
    void TearDown() override { setlocale(LC_CTYPE, saved_.c_str()); }
    // Whole characters only: no byte sequence cut in two.
    static bool whole_characters(const std::string &text) {
        // With a null target, mbstowcs only counts characters; it returns (size_t)-1 on a byte
        // sequence that is invalid in the current locale, which SetUp made UTF-8.
        return mbstowcs(nullptr, text.c_str(), 0) != static_cast<size_t>(-1);
    }
    std::string saved_;
};

// A wide character that does not fit whole is left out, and a blank takes
// its place.
const std::vector<std::string> NAMES = testkit::sample_names();

// The same sample names go into a template list, a version list and the templates of one version's
// download components. Every line of each list must have the same width in columns and hold whole
// characters only. The first sample name is "Web server", as the expected first lines show.
TEST_F(Utf8Texts, ListLinesLineUpInColumnsWhateverTheNames) {
    ptr_vector_t *templates = vec_new();
    ptr_vector_t *versions = vec_new();
    version_ptr components = make_version("4.7.0", 2048);
    components->name = "Calivane Orvelle 4.7";
    components->arch = "x86_64";
    for (const std::string &name : NAMES) {
        vec_append(templates, make_template(name, 1024, 0));
        vec_append(components->templates, make_template(name, 1024, 0, 1));
        version_ptr v = make_version(name);
        v->platform = "Linux";
        v->arch = "x86_64";
        vec_append(versions, v.release());
    }
    vec_append(components->templates, make_template("Web server", 1024, 0, 1));
    ptr_vector_t *rows = vec_new();
    // 0 is success; the rows are appended to the vector the test owns.
    ASSERT_EQ(index_format_download_components(rows, components.get()), 0);
    std::vector<std::string> component_rows;
    // rfind from position 0 is a prefix test, so only rows that begin with two blanks are kept.
    for (int i = 0; i < vec_count(rows); ++i)
        if (std::string(vec_text(rows, i)).rfind("  ", 0) == 0)
            component_rows.emplace_back(vec_text(rows, i));
    vec_free(rows, vec_item_free);

    struct list_case {
        const char *list;
        std::vector<std::string> lines;
        int columns;        // of every line
        std::string ascii;  // the first line, byte for byte
    };
    const int count = static_cast<int>(NAMES.size());
    // Expected widths are 41 columns for templates, 57 for versions and 43 for component rows.
    const list_case cases[] = {
        {"templates", take_lines(index_format_template_list(templates), count), 41,
         "Web server                            1KB"},
        {"versions", take_lines(index_format_version_list(versions), count), 57,
         "Web server Linux/x86_64              None             0KB"},
        {"components", component_rows, 43, "  Calivane Orvelle 4.7/x86_64           2KB"},
    };
    for (const list_case &c : cases) {
        SCOPED_TRACE(c.list);
        ASSERT_FALSE(c.lines.empty());
        EXPECT_EQ(c.lines.front(), c.ascii);
        for (const std::string &line : c.lines) {
            EXPECT_EQ(util_text_columns(line), c.columns) << line;
            EXPECT_TRUE(whole_characters(line)) << line;
        }
    }
    // The component rows are the version's own row, one row per sample name and the "Web server"
    // row appended last: NAMES.size() + 2.
    EXPECT_EQ(component_rows.size(), NAMES.size() + 2);
    vec_free(templates, index_template_free);
    vec_free(versions, index_version_free);
}

// The group field is 60 columns: 59 'g' plus é fill it, so € is left out. The release is cut to 10
// columns, giving "ré-lease-n", with é counted as one column.
TEST_F(Utf8Texts, DistributionLinesAreCutInColumns) {
    version_ptr v = make_version("4.7.0");
    vec_append(v->os_distributions, new os_distribution_t{std::string(59, 'g') + "é€",
                                                          "ré-lease-name", "/etc/x", "x"});
    ptr_vector_t *lines = vec_new();
    EXPECT_EQ(index_format_os_list(lines, v.get()), 0);
    ASSERT_EQ(vec_count(lines), 1);
    EXPECT_EQ(vec_text(lines, 0), "    " + std::string(59, 'g') + "é ré-lease-n");
    vec_free(lines, vec_item_free);
}

// OS lines are appended after the "before" line already in the vector. The 70-'g' group is cut to
// 60 columns and its release to 10. "Debian 12" gets no padding, and the Fedora entry, whose
// release string is empty, gives a line of one blank.
TEST(CatalogueTexts, DistributionListLines) {
    version_ptr v = make_version("4.7.0");
    const os_distribution_t dists[] = {
        {"Debian", "12", "/etc/debian_version", "^12"},
        {"Fedora", "40", "/etc/fedora-release", ""},
        {std::string(70, 'g'), "release-name-x", "/etc/x", "x"},
    };
    for (const os_distribution_t &d : dists)
        vec_append(v->os_distributions, new os_distribution_t(d));
    ptr_vector_t *lines = vec_new();
    vec_append_text(lines, "before");
    EXPECT_EQ(index_format_os_list(lines, v.get()), 0);
    std::vector<std::string> got;
    for (int i = 0; i < vec_count(lines); ++i)
        got.emplace_back(vec_text(lines, i));
    EXPECT_EQ(got, (std::vector<std::string>{"before", "    Debian 12", " ",
                                             "    " + std::string(60, 'g') + " release-na"}));
    vec_free(lines, vec_item_free);
}

}  // namespace
