// The schema compiled into the program, checked by an independent validator:
// xmllint must judge every document as the program does.
#include <gtest/gtest.h>

#include <string>

#include "core/log.h"
#include "fixtures/log_capture.h"
#include "fixtures/testkit.h"
#include "index/index_reader.h"
#include "index_fixtures.h"

using testkit::index_fixture;
using testkit::LogCapture;
using testkit::TempDir;

namespace {

// Exit statuses the tests expect from xmllint: 0 when the document passes the schema, 1 when it
// cannot be parsed at all, and 3 when it parses but breaks the schema.
constexpr int XMLLINT_VALID = 0;
constexpr int XMLLINT_NOT_WELL_FORMED = 1;
constexpr int XMLLINT_INVALID = 3;

// Before each test, the schema embedded in the program is written to index.xsd in a fresh
// temporary directory. xmllint then checks documents against the same bytes the program validates
// with.
class IndexSchema : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer-and-length constructor copies exactly INDEX_SCHEMA_SIZE bytes, so the
        // embedded data need not end in a NUL.
        testkit::write_file(schema_, std::string(INDEX_SCHEMA, INDEX_SCHEMA_SIZE));
    }
    // With --noout xmllint prints no document, so only its exit status is compared; the caller
    // gets the status that testkit::run reports.
    int xmllint(const std::string &document) const {
        return testkit::run({"/usr/bin/xmllint", "--noout", "--schema", schema_, document}).status;
    }

    // tmp_ must stay declared before schema_: members are built in declaration order, and schema_
    // is a path inside tmp_.
    TempDir tmp_;
    const std::string schema_ = tmp_ / "index.xsd";
};

// Each fixture file is paired with the status xmllint must give for it. The file name is streamed
// into a failure, so the mismatching fixture is named.
TEST_F(IndexSchema, FixturesAreJudgedAsXmllintJudgesThem) {
    const struct {
        const char *file;
        int xmllint;
    } cases[] = {
        {"empty.xml", XMLLINT_VALID},
        {"one-version.xml", XMLLINT_VALID},
        {"full.xml", XMLLINT_VALID},
        {"unsafe-ids.xml", XMLLINT_VALID},
        {"xmlversion-blank.xml", XMLLINT_VALID},  // refused by its version alone
        {"no-xmlversion.xml", XMLLINT_INVALID},
        {"other-xmlversion.xml", XMLLINT_INVALID},
        {"other-root.xml", XMLLINT_INVALID},
        {"not-well-formed.xml", XMLLINT_NOT_WELL_FORMED},
        {"entity-loop.xml", XMLLINT_NOT_WELL_FORMED},
    };
    for (const auto &c : cases)
        EXPECT_EQ(xmllint(index_fixture(c.file)), c.xmllint) << c.file;
}

// Each case changes one thing in the smallest index with a version; both
// validators must agree whether the format allows it, and the program must
// then load it or refuse it with the schema line.
TEST_F(IndexSchema, FormatRulesAgreeWithXmllint) {
    // Every case edits this text, the smallest index that holds one version, so each case differs
    // from a valid document by a single change.
    const std::string base = testkit::read_file(index_fixture("one-version.xml"));
    // dir255 is a slash plus 254 letters, 255 characters in all. The case that appends one more d
    // makes 256, the first length the format refuses.
    const std::string dir255 = "/" + std::string(254, 'd');
    // from is the text to replace (empty for none), to is its replacement (empty to delete it),
    // and valid says whether xmllint and the program must accept the result.
    const struct {
        const char *what;
        std::string from, to;
        bool valid;
    } cases[] = {
        {"unchanged", "", "", true},
        {"blanks around the version", "<version>4.7.0", "<version>  4.7.0 ", true},
        {"blank version", "<version>4.7.0</version>", "<version> \n </version>", false},
        {"elements out of order",
         "<version>4.7.0</version>\n        <name>Calivane Orvelle 4.7</name>",
         "<name>Calivane Orvelle 4.7</name>\n        <version>4.7.0</version>", false},
        {"empty name", "<name>Calivane Orvelle 4.7</name>", "<name/>", false},
        {"no archive-file", "<archive-file>calivane-4.7.0-i386.sfx</archive-file>", "", false},
        {"blank torrent-file",
         "<torrent-file>torrents/calivane-4.7.0-i386.sfx.torrent</torrent-file>",
         "<torrent-file>  </torrent-file>", false},
        {"release date that is no date", "2026-03-05", "2026-13-05", false},
        {"hcl in place of hcl-file", "<hcl-file>hcl/4.7.0.txt</hcl-file>",
         "<hcl><vend_dev>8086:10d3</vend_dev></hcl>", true},
        {"empty hcl", "<hcl-file>hcl/4.7.0.txt</hcl-file>", "<hcl/>", true},
        {"empty vend_dev", "<hcl-file>hcl/4.7.0.txt</hcl-file>", "<hcl><vend_dev/></hcl>", false},
        {"both hcl and hcl-file", "<hcl-file>", "<hcl/><hcl-file>", false},
        {"neither hcl nor hcl-file", "<hcl-file>hcl/4.7.0.txt</hcl-file>", "", false},
        {"updates and antiviruses", "</hcl-file>",
         "</hcl-file><updates>u</updates><antiviruses>a</antiviruses>", true},
        {"antiviruses before updates", "</hcl-file>",
         "</hcl-file><antiviruses>a</antiviruses><updates>u</updates>", false},
        {"empty updates", "</hcl-file>", "</hcl-file><updates/>", false},
        {"size above 4 GiB", "<archive size=\"1\"/>", "<archive size=\"9223372036854775807\"/>",
         true},
        {"size beyond 64 bits", "<archive size=\"1\"/>", "<archive size=\"9223372036854775808\"/>",
         false},
        {"negative size", "<archive size=\"1\"/>", "<archive size=\"-1\"/>", true},
        {"size that is no number", "<archive size=\"1\"/>", "<archive size=\"1x\"/>", false},
        {"no installation directory", "<dir path=\"/opt\" size=\"3\"/>", "", false},
        {"directory path of 255", "path=\"/opt\"", "path=\"" + dir255 + "\"", true},
        {"directory path of 256", "path=\"/opt\"", "path=\"" + dir255 + "d\"", false},
        {"no os-group", "<os-group...</os-group>", "", false},
        {"os-distribution without release", "<os-distribution release=\"12\">", "<os-distribution>",
         false},
        {"empty release-string", "<release-string>^12</release-string>", "<release-string/>",
         false},
        {"no templates", "<templates/>", "", false},
        {"unknown element before templates", "<templates/>", "<extra/><templates/>", false},
        {"any elements after templates", "<templates/>",
         "<templates/><extra/><more a=\"1\">x</more>", true},
        {"nested templates", "<templates/>",
         "<templates><template default-install=\"1\" hidden=\"true\" codepage=\"1\" sp=\"2\" "
         "base=\"b\">"
         "<name>t</name><description>d</description><torrent-file>t.torrent</torrent-file>"
         "<archive-file>t.tar</archive-file><disk-usage><archive size=\"1\"/><distribution "
         "size=\"2\"/>"
         "</disk-usage><registry-path>r</registry-path><templates><template><name>n</name>"
         "<description>d</description></template></templates></template></templates>",
         true},
        {"template without description", "<templates/>",
         "<templates><template><name>t</name></template></templates>", false},
        {"template with empty description", "<templates/>",
         "<templates><template><name>t</name><description/></template></templates>", false},
        {"template disk usage with installation", "<templates/>",
         "<templates><template><name>t</name><description>d</description><disk-usage><archive "
         "size=\"1\"/>"
         "<distribution size=\"2\"/><installation><dir path=\"/\" "
         "size=\"1\"/></installation></disk-usage>"
         "</template></templates>",
         false},
        {"default-install that is no boolean", "<templates/>",
         "<templates><template "
         "default-install=\"yes\"><name>t</name><description>d</description></template>"
         "</templates>",
         false},
        {"codepage that is no int", "<templates/>",
         "<templates><template "
         "codepage=\"x\"><name>t</name><description>d</description></template></templates>",
         false},
        {"arch without id", "<arch id=\"i386\">", "<arch>", false},
        {"platform without id", "<platform id=\"Linux\">", "<platform>", false},
        {"unknown attribute on the root", "xmlversion=\"4.0.0\"",
         "xmlversion=\"4.0.0\" extra=\"1\"", false},
        {"an architecture without versions", "<arch id=\"i386\">",
         "<arch id=\"i386\"></arch><arch id=\"x\">", true},
    };
    for (const auto &c : cases) {
        // Names the case in every failure reported inside this iteration.
        SCOPED_TRACE(c.what);
        // "a...b" stands for the text from a up to the first b after it.
        std::string doc = base;
        if (!c.from.empty()) {
            // gap is npos when from has no ellipsis; head is then the whole of from and is matched
            // literally.
            const size_t gap = c.from.find("...");
            const std::string head = c.from.substr(0, gap);
            const size_t at = doc.find(head);
            // An ASSERT ends the whole test, not just this case, so a fixture that no longer
            // contains the text also stops every later case.
            ASSERT_NE(at, std::string::npos);
            size_t end = at + c.from.size();
            // For "<os-group...</os-group>" the head "<os-group" is found first and the tail
            // "</os-group>" is searched from there, so the span covers the whole first os-group
            // element.
            if (gap != std::string::npos) {
                const std::string tail = c.from.substr(gap + 3);
                end = doc.find(tail, at);
                ASSERT_NE(end, std::string::npos);
                end += tail.size();
            }
            // Cases with an empty to, such as "no templates", delete the span outright.
            doc.replace(at, end - at, c.to);
        }
        // Every case overwrites the same index.xml, so nothing from an earlier case is left in the
        // file.
        const std::string path = tmp_ / "index.xml";
        testkit::write_file(path, doc);
        // An invalid case must give 3, never 1: every edit keeps the document well-formed, so only
        // the schema can refuse it.
        EXPECT_EQ(xmllint(path), c.valid ? XMLLINT_VALID : XMLLINT_INVALID);

        // log collects the program's log lines so that a failed load can show them beside the
        // result.
        LogCapture log;
        ptr_vector_t *list = vec_new();
        // Parsing fills list with the versions it loads; the program's verdict is read from the
        // return value and from its last log line.
        const int result = index_parse_file(path.c_str(), list, log_stream());
        if (c.valid) {
            EXPECT_EQ(result, 0) << log.text();
            EXPECT_STREQ(log_last_message(), "[xml] parse successfully");
        } else {
            // A refusal is any positive result. Its last log line must name the schema check and
            // the file's full path, which tells it apart from any other failure.
            EXPECT_GT(result, 0);
            EXPECT_EQ(std::string(log_last_message()),
                      "[xml] error validating XML file " + path + " against schema");
        }
        // The list and each version in it are freed after every case, whether or not parsing
        // filled it.
        vec_free(list, index_version_free);
    }
}

}  // namespace
