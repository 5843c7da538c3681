/*
 * Tests the index reader on fixture XML files. index_load returns a list of versions or null,
 * while index_parse_file appends to the caller's list and returns a status. The cases cover an
 * empty catalogue, a single version read field by field, a full index that is sorted and read with
 * its nested templates, distributions and sizes, refused documents with their log lines, where
 * libxml2's messages are written, versions skipped for unsafe ids, and a context that frees loaded
 * versions. LogCapture holds the log text, and log_last_message gives the last line written.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/log.h"
#include "fixtures/log_capture.h"
#include "index/index_reader.h"
#include "index/xml_owners.h"
#include "index_fixtures.h"

using testkit::index_fixture;
using testkit::LogCapture;
using testkit::versions_ptr;

namespace {

// Searches the list linearly on all three ids. With no match it records a test failure and returns
// null, which each caller's ASSERT_NE then stops on.
const version_t *find(const ptr_vector_t *list, const std::string &platform,
                      const std::string &arch, const std::string &version) {
    for (int i = 0; i < vec_count(list); ++i) {
        const auto *v = vec_at<version_t>(list, i);
        if (v->platform == platform && v->arch == arch && v->version == version)
            return v;
    }
    ADD_FAILURE() << "no version " << version << " of " << platform << "/" << arch;
    return nullptr;
}

// Template names in list order, so a whole level can be compared at once.
std::vector<std::string> names(const ptr_vector_t *templates) {
    std::vector<std::string> out;
    for (int i = 0; i < vec_count(templates); ++i)
        out.push_back(vec_at<template_t>(templates, i)->name);
    return out;
}

TEST(IndexReader, DocumentWithoutPlatformsIsAnEmptyCatalogue) {
    LogCapture log;
    const std::string path = index_fixture("empty.xml");
    // A document without platforms loads to an empty, non-null list; null is kept for refused
    // documents.
    versions_ptr list(index_load(path.c_str(), log_stream()));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(vec_count(list.get()), 0);
    // The start line carries the INFO level and the path as given.
    EXPECT_NE(log.text().find("[INFO] [xml] start parsing " + path + "\n"), std::string::npos);
    EXPECT_STREQ(log_last_message(), "[xml] parse successfully");
}

TEST(IndexReader, SmallestVersionComesWhole) {
    LogCapture log;
    versions_ptr list(index_load(index_fixture("one-version.xml").c_str(), log_stream()));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(vec_count(list.get()), 1);
    const version_t *v = vec_at<version_t>(list.get(), 0);
    EXPECT_EQ(v->platform, "Linux");
    EXPECT_EQ(v->arch, "i386");
    EXPECT_EQ(v->version, "4.7.0");
    EXPECT_EQ(v->name, "Calivane Orvelle 4.7");
    // Elements the fixture leaves out come back as empty strings.
    EXPECT_EQ(v->description, "");
    EXPECT_EQ(v->release_date, "2026-03-05");
    EXPECT_EQ(v->release_notes, "");
    EXPECT_EQ(v->torrent_file, "torrents/calivane-4.7.0-i386.sfx.torrent");
    EXPECT_EQ(v->archive_file, "calivane-4.7.0-i386.sfx");
    EXPECT_EQ(v->hcl, "");
    EXPECT_EQ(v->hcl_file, "hcl/4.7.0.txt");
    EXPECT_EQ(v->updates, "");
    EXPECT_EQ(v->disk_usage.archive_size, 1);
    EXPECT_EQ(v->disk_usage.distribution_size, 2);
    ASSERT_EQ(vec_count(v->disk_usage.install_dirs), 1);
    EXPECT_EQ(vec_at<install_dir_t>(v->disk_usage.install_dirs, 0)->path, "/opt");
    EXPECT_EQ(vec_at<install_dir_t>(v->disk_usage.install_dirs, 0)->size, 3);
    ASSERT_EQ(vec_count(v->os_distributions), 1);
    EXPECT_EQ(vec_count(v->templates), 0);
    EXPECT_EQ(v->components_set, COMPONENTS_NONE);
    EXPECT_EQ(v->foreign_platform, 0);
}

TEST(IndexReader, FullIndexIsReadIntoSortedVersions) {
    LogCapture log;
    versions_ptr list(index_load(index_fixture("full.xml").c_str(), log_stream()));
    ASSERT_NE(list, nullptr) << log.text();
    EXPECT_STREQ(log_last_message(), "[xml] parse successfully");

    // Byte order, highest first; the blanks around a version are kept.
    std::vector<std::string> order;
    for (int i = 0; i < vec_count(list.get()); ++i)
        order.push_back(vec_at<version_t>(list.get(), i)->version);
    // "4.7.0" comes before "4.6.0" since '7' > '6', and "4.6.0" before "4.10.0" since '6' > '1' at
    // the third byte. " 4.6.1 " comes last because a blank sorts below every digit.
    EXPECT_EQ(order, (std::vector<std::string>{"4.7.0", "4.6.0", "4.10.0", " 4.6.1 "}));

    // Collapsed paths are trimmed; texts keep every blank; entities are replaced.
    const version_t *old = find(list.get(), "Linux", "i386", "4.6.0");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->name, "Calivane Orvelle 4.6 & tools");
    EXPECT_EQ(old->description, "  Older release,\n  two lines  ");
    EXPECT_EQ(old->release_notes, "notes/4.6.0.txt");
    EXPECT_EQ(old->torrent_file, "torrents/calivane-4.6.0-i386.sfx.torrent");
    EXPECT_EQ(old->archive_file, "calivane-4.6.0-i386.sfx");
    EXPECT_EQ(old->hcl_file, "hcl/4.6.0.txt");
    EXPECT_EQ(old->hcl, "");
    EXPECT_EQ(old->updates, "");
    std::vector<std::pair<std::string, int64_t>> dirs;
    for (int i = 0; i < vec_count(old->disk_usage.install_dirs); ++i) {
        const auto *d = vec_at<install_dir_t>(old->disk_usage.install_dirs, i);
        dirs.emplace_back(d->path, d->size);
    }
    // A negative size counts as nothing.
    EXPECT_EQ(dirs, (std::vector<std::pair<std::string, int64_t>>{
                        {"/opt/calivane", 300}, {"/var/calivane", 0}, {"/usr", 40}}));
    // The distributions keep document order and each text as written; the second release string
    // keeps its surrounding blanks.
    ASSERT_EQ(vec_count(old->os_distributions), 3);
    const struct {
        const char *group, *release, *file, *string;
    } dists[] = {{"Debian", "11", "/etc/debian_version", "^11\\."},
                 {"Debian", "12", "/etc/debian_version", " ^12\\. "},
                 {"Fedora", "40", "/etc/fedora-release", "Fedora release 40"}};
    for (int i = 0; i < 3; ++i) {
        const auto *d = vec_at<os_distribution_t>(old->os_distributions, i);
        EXPECT_EQ(d->group_name, dists[i].group);
        EXPECT_EQ(d->release, dists[i].release);
        EXPECT_EQ(d->release_file, dists[i].file);
        EXPECT_EQ(d->release_string, dists[i].string);
    }

    // A comment first leaves the description out; an empty hcl gives neither
    // list; what follows the templates element is never read.
    const version_t *next = find(list.get(), "Linux", "i386", "4.10.0");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->description, "");
    EXPECT_EQ(next->release_notes, "");
    EXPECT_EQ(next->hcl, "");
    EXPECT_EQ(next->hcl_file, "");
    EXPECT_EQ(names(next->templates), std::vector<std::string>{"Only one"});

    const version_t *cur = find(list.get(), "Linux", "x86_64", "4.7.0");
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->hcl, "8086:10d3\n1af4:1041 virtio\n");
    EXPECT_EQ(cur->hcl_file, "");
    EXPECT_EQ(cur->updates, "http://repo.example/updates/4.7.0/list.txt");
    // 5368709120 is 5 × 2^30 and 4294967297 is 2^32 + 1, so sizes above 32 bits are read whole;
    // the distribution size is the largest int64_t.
    EXPECT_EQ(cur->disk_usage.archive_size, 5368709120);
    EXPECT_EQ(cur->disk_usage.distribution_size, 9223372036854775807);
    EXPECT_EQ(vec_at<install_dir_t>(cur->disk_usage.install_dirs, 0)->size, 4294967297);
    EXPECT_EQ(names(cur->templates),
              (std::vector<std::string>{"Web server", "Mail server", "Database", "Backup"}));
    const struct {
        int default_install;
        const char *torrent, *archive, *description;
        int64_t archive_size, unpacked;
    } tmpls[] = {
        {1, "torrents/web.torrent", "web.tar", "Web", 100, 1000},
        {0, "torrents/mail.torrent", "mail.tar", "Mail", 200, 2000},  // "1" is not "true"
        {0, "", "", "", 0, 0},                                        // CDATA first
        {0, "", "", "Backup", 0, 0},
    };
    for (int i = 0; i < 4; ++i) {
        const auto *t = vec_at<template_t>(cur->templates, i);
        SCOPED_TRACE(t->name);
        EXPECT_EQ(t->default_install, tmpls[i].default_install);
        // A template starts selected exactly when it is installed by default.
        EXPECT_EQ(t->selected, tmpls[i].default_install);
        EXPECT_EQ(t->torrent_file, tmpls[i].torrent);
        EXPECT_EQ(t->archive_file, tmpls[i].archive);
        EXPECT_EQ(t->description, tmpls[i].description);
        EXPECT_EQ(t->disk_usage.archive_size, tmpls[i].archive_size);
        EXPECT_EQ(t->disk_usage.distribution_size, tmpls[i].unpacked);
        EXPECT_EQ(vec_count(t->disk_usage.install_dirs), 0);
    }
    const auto *web = vec_at<template_t>(cur->templates, 0);
    ASSERT_EQ(names(web->templates), std::vector<std::string>{"Web modules"});
    const auto *modules = vec_at<template_t>(web->templates, 0);
    // Selection is kept per template: Web modules is unselected though its parent is selected, and
    // its own child is selected.
    EXPECT_EQ(modules->selected, 0);
    ASSERT_EQ(names(modules->templates), std::vector<std::string>{"Web module docs"});
    EXPECT_EQ(vec_at<template_t>(modules->templates, 0)->selected, 1);
    // 5368709120 is the version's archive and 100 is Web server's; Mail server's 200 is not in the
    // sum, because it is not selected.
    EXPECT_EQ(index_version_download_size(cur), 5368709120 + 100 + 10 + 1);

    // The same architecture id under another platform is another version.
    const version_t *win = find(list.get(), "w2k3", "x86_64", " 4.6.1 ");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->archive_file, "win/calivane4.6_x86_64.exe");
    // The w2k3 platform counts as Windows.
    EXPECT_EQ(index_version_is_windows(win), 1);
}

// Every refused document fails both entry points: index_load returns null, and index_parse_file
// leaves the caller's list empty. Each logs the case's line last.
TEST(IndexReader, RefusedDocumentsGiveNoneAndTheirLogLine) {
    const struct {
        const char *file;
        const char *line;  // %s: the path
        int result;        // of index_parse_file; -1: the validator's, above 0
    } cases[] = {
        {"missing.xml", "[xml] error validating XML file %s", 1},
        {"not-well-formed.xml", "[xml] error validating XML file %s", 1},
        {"entity-loop.xml", "[xml] error validating XML file %s", 1},
        {"no-xmlversion.xml", "[xml] error validating XML file %s", 1},
        {"other-xmlversion.xml",
         "[xml] can't parse XML files version '4.1.0', please, update your kitrunner client", 1},
        {"xmlversion-blank.xml",
         "[xml] can't parse XML files version '4.0.0 ', please, update your kitrunner client", 1},
        {"other-root.xml", "[xml] error validating XML file %s against schema", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        const std::string path = index_fixture(c.file);
        // Large enough to hold a message with the fixture path.
        char line[4200];
        // Lines without %s come out unchanged.
        snprintf(line, sizeof line, c.line, path.c_str());

        // The xmlversion text is quoted as read, so '4.0.0 ' keeps its trailing blank in the
        // message.
        EXPECT_EQ(index_load(path.c_str(), log_stream()), nullptr);
        EXPECT_STREQ(log_last_message(), line);

        ptr_vector_t *list = vec_new();
        const int result = index_parse_file(path.c_str(), list, log_stream());
        // A schema failure returns the validator's own code, known here only to be above 0.
        if (c.result == -1)
            EXPECT_GT(result, 0);
        else
            EXPECT_EQ(result, c.result);
        // Nothing read before the refusal stays in the list.
        EXPECT_EQ(vec_count(list), 0);
        vec_free(list, index_version_free);
    }
}

// When index_load is given another stream, libxml2's schema and parser messages go there and not
// into the log.
TEST(IndexReader, LibraryMessagesGoToTheErrorStreamOnlyWhileReading) {
    LogCapture log;
    FILE *err = tmpfile();
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(index_load(index_fixture("other-root.xml").c_str(), err), nullptr);
    EXPECT_EQ(index_load(index_fixture("not-well-formed.xml").c_str(), err), nullptr);
    // Flushed first, so that ftell counts every byte written.
    fflush(err);
    const long written = ftell(err);
    std::string text(static_cast<size_t>(written), '\0');
    rewind(err);
    // The whole file is read back from its start.
    ASSERT_EQ(fread(text.data(), 1, text.size(), err), text.size());
    EXPECT_NE(text.find("Element 'catalogue': No matching global declaration"), std::string::npos)
        << text;
    EXPECT_NE(text.find("parser error"), std::string::npos) << text;
    EXPECT_EQ(log.text().find("No matching global declaration"), std::string::npos);

    // Afterwards the library no longer writes into the stream, which its
    // owner may close.
    EXPECT_EQ(xmlGenericErrorContext, nullptr);
    EXPECT_NE(xmlGenericError, &xml_error_to_stream);
    fclose(err);
}

// With the log stream as the target, the library's message is written before the reader's own
// schema line, so the cause reads before the result.
TEST(IndexReader, LibraryMessagesLandInTheLogBeforeTheSchemaLine) {
    LogCapture log;
    const std::string path = index_fixture("other-root.xml");
    EXPECT_EQ(index_load(path.c_str(), log_stream()), nullptr);
    const std::string text = log.text();
    const size_t library = text.find("No matching global declaration");
    ASSERT_NE(library, std::string::npos) << text;
    EXPECT_LT(library, text.find("[xml] error validating XML file " + path + " against schema"));
}

// Of the fixture's versions only "kept" survives. Every other one is logged with a WARN line and
// left out, while the load as a whole still succeeds.
TEST(IndexReader, VersionsWithoutASafeDirectoryOrFileNameAreSkipped) {
    LogCapture log;
    versions_ptr list(index_load(index_fixture("unsafe-ids.xml").c_str(), log_stream()));
    ASSERT_NE(list, nullptr) << log.text();
    ASSERT_EQ(vec_count(list.get()), 1);
    EXPECT_EQ(vec_at<version_t>(list.get(), 0)->version, "kept");
    // An archive path with a subdirectory is still accepted.
    EXPECT_EQ(vec_at<version_t>(list.get(), 0)->archive_file, "sub/kept.sfx");
    EXPECT_STREQ(log_last_message(), "[xml] parse successfully");

    const std::string text = log.text();
    std::set<std::string> skipped;
    for (size_t at = text.find("[xml] skipping version '"); at != std::string::npos;
         at = text.find("[xml] skipping version '", at + 1)) {
        // 24 is the length of the prefix "[xml] skipping version '", so start points at the id,
        // which ends at the next quote.
        const size_t start = at + 24;
        skipped.insert(text.substr(start, text.find('\'', start) - start));
    }
    // A set is used, so the order and any repeats of the log lines don't matter. In the full line
    // below, the architecture's control characters are written as '?'.
    EXPECT_EQ(skipped,
              (std::set<std::string>{"p-dotdot", "a-empty", "a-dot", "a-slash", "a-newline",
                                     "f-dir", "f-dotdot", "f-sub-dotdot", "f-dot"}));
    // A control character in an id, C0 or C1, can't break the log line.
    EXPECT_NE(
        text.find("[WARN] [xml] skipping version 'a-newline' of platform 'Linux', architecture "
                  "'x??y', archive 'a.sfx': not a safe directory or file name\n"),
        std::string::npos)
        << text;
}

TEST(IndexReader, ContextFreesTheLoadedVersions) {
    LogCapture log;
    auto *ctx = new context_t;
    ASSERT_EQ(ctx_init(ctx), 0);
    // ctx_init makes its own versions list; it is freed without items before the loaded list
    // replaces it, so nothing leaks.
    vec_free(ctx->versions, nullptr);
    ctx->versions = index_load(index_fixture("full.xml").c_str(), log_stream());
    ASSERT_NE(ctx->versions, nullptr);
    // The first version now sits in both lists. ctx_free has to free it exactly once, and the
    // sanitizer build reports it being freed twice or never.
    vec_append(ctx->selected_versions, vec_at<version_t>(ctx->versions, 0));
    ctx_free(ctx);  // the sanitizer build reports anything left behind
}

}  // namespace
