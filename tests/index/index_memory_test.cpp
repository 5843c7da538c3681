// Memory running out while the index is read into records: the load fails
// with the memory message, frees what it built (the sanitizer build checks
// for leaks) and never leaves a null entry in a list or a record with a lost
// text. The program's own allocations go through operator new, which this
// test binary replaces with one that can fail once on request. libxml2's go
// through the functions given to xmlMemSetup, failed likewise but only once
// the document is validated: memory running out inside the library's own
// parse or schema compilation fails that step with the library's message
// (and libxml2 2.9.14 can crash freeing a schema whose compilation ran out).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlschemas.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/log.h"
#include "fixtures/log_capture.h"
#include "index/index_reader.h"
#include "index_fixtures.h"

namespace {

long g_allocations = 0;  // counted while armed
long g_fail_at = 0;      // the allocation that fails; 0: none
bool g_armed = false;

void *allocate(size_t size) {
    if (g_armed && ++g_allocations == g_fail_at)
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

// libxml2's allocations from the end of validation on, where the walk reads
// the tree.
long g_xml_allocations = 0;
long g_xml_fail_at = 0;  // 0: none
bool g_xml_fail_all = false;
bool g_xml_armed = false;
bool g_validated = false;

bool xml_allocation_fails() {
    if (!g_xml_armed || !g_validated)
        return false;
    ++g_xml_allocations;
    return g_xml_fail_all || g_xml_allocations == g_xml_fail_at;
}
void xml_free(void *p) { std::free(p); }
void *xml_malloc(size_t size) { return xml_allocation_fails() ? nullptr : std::malloc(size); }
void *xml_realloc(void *p, size_t size) {
    return xml_allocation_fails() ? nullptr : std::realloc(p, size);
}
char *xml_strdup(const char *text) { return xml_allocation_fails() ? nullptr : strdup(text); }

}  // namespace

// The reader's call of the library's validator, passed on; from its return
// on, the document is being walked.
extern "C" int xmlSchemaValidateDoc(xmlSchemaValidCtxtPtr ctxt, xmlDocPtr doc) {
    using validate_fn = int (*)(xmlSchemaValidCtxtPtr, xmlDocPtr);
    static const auto library =
        reinterpret_cast<validate_fn>(dlsym(RTLD_NEXT, "xmlSchemaValidateDoc"));
    const int result = library(ctxt, doc);
    g_validated = true;
    return result;
}

// The replacements below pair malloc with free, which GCC can't see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void *operator new(size_t size) {
    if (void *p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void *operator new[](size_t size) { return operator new(size); }
void *operator new(size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void *operator new[](size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }
void operator delete[](void *p, size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

namespace {

// No list below a version holds a null entry.
void expect_no_null_entries(const ptr_vector_t *templates) {
    for (int i = 0; i < vec_count(templates); ++i) {
        const auto *t = vec_at<template_t>(templates, i);
        ASSERT_NE(t, nullptr);
        expect_no_null_entries(t->templates);
    }
}

void expect_whole_records(const ptr_vector_t *versions) {
    for (int i = 0; i < vec_count(versions); ++i) {
        const auto *v = vec_at<version_t>(versions, i);
        ASSERT_NE(v, nullptr);
        for (const ptr_vector_t *list : {v->disk_usage.install_dirs, v->os_distributions})
            for (int j = 0; j < vec_count(list); ++j)
                ASSERT_NE(list->items[j], nullptr);
        expect_no_null_entries(v->templates);
    }
}

TEST(IndexMemory, AnyOwnAllocationFailingFailsTheLoadCleanly) {
    testkit::LogCapture log;
    const std::string path = testkit::index_fixture("full.xml");

    g_allocations = 0;
    g_fail_at = 0;
    g_armed = true;
    testkit::versions_ptr whole(index_load(path.c_str(), log_stream()));
    g_armed = false;
    ASSERT_NE(whole, nullptr);
    const long needed = g_allocations;
    ASSERT_GT(needed, 10);  // the hook sees the load's allocations

    for (long n = 1; n <= needed; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        ptr_vector_t *list = vec_new();
        g_allocations = 0;
        g_fail_at = n;
        g_armed = true;
        const int result = index_parse_file(path.c_str(), list, log_stream());
        g_armed = false;
        EXPECT_EQ(result, 1);
        EXPECT_STREQ(log_last_message(), "[xml] parse fail due to memory shortage");
        expect_whole_records(list);
        vec_free(list, index_version_free);

        g_allocations = 0;
        g_armed = true;
        ptr_vector_t *none = index_load(path.c_str(), log_stream());
        g_armed = false;
        EXPECT_EQ(none, nullptr);
        vec_free(none, index_version_free);
    }
}

// Every text, size and mark of a version, nested lists included: two loads
// that read the same give the same dump.
void dump_templates(const ptr_vector_t *templates, const std::string &indent, std::string &out) {
    for (int i = 0; i < vec_count(templates); ++i) {
        const auto *t = vec_at<template_t>(templates, i);
        out += indent + "template '" + t->name + "' '" + t->description + "' '" +
               t->torrent_file + "' '" + t->archive_file + "' " +
               std::to_string(t->disk_usage.archive_size) + " " +
               std::to_string(t->disk_usage.distribution_size) + " " +
               std::to_string(t->default_install) + "\n";
        dump_templates(t->templates, indent + "  ", out);
    }
}

std::string dump(const version_t *v) {
    std::string out;
    for (const std::string *text :
         {&v->platform, &v->arch, &v->version, &v->name, &v->description, &v->release_date,
          &v->release_notes, &v->torrent_file, &v->archive_file, &v->hcl, &v->hcl_file,
          &v->updates})
        out += "'" + *text + "' ";
    out += std::to_string(v->disk_usage.archive_size) + " " +
           std::to_string(v->disk_usage.distribution_size) + "\n";
    for (int j = 0; j < vec_count(v->disk_usage.install_dirs); ++j) {
        const auto *dir = vec_at<install_dir_t>(v->disk_usage.install_dirs, j);
        out += "  dir '" + dir->path + "' " + std::to_string(dir->size) + "\n";
    }
    for (int j = 0; j < vec_count(v->os_distributions); ++j) {
        const auto *d = vec_at<os_distribution_t>(v->os_distributions, j);
        out += "  os '" + d->group_name + "' '" + d->release + "' '" + d->release_file + "' '" +
               d->release_string + "'\n";
    }
    dump_templates(v->templates, "  ", out);
    return out;
}

// The versions that index_parse_file appends, in document order.
std::vector<std::string> parse(const std::string &path, int *result) {
    ptr_vector_t *list = vec_new();
    g_xml_allocations = 0;
    g_validated = false;
    g_xml_armed = true;
    *result = index_parse_file(path.c_str(), list, log_stream());
    g_xml_armed = false;
    expect_whole_records(list);
    std::vector<std::string> out;
    for (int i = 0; i < vec_count(list); ++i)
        out.push_back(dump(vec_at<version_t>(list, i)));
    vec_free(list, index_version_free);
    return out;
}

TEST(IndexMemory, LibraryMemoryRunningOutInTheWalkFailsTheLoad) {
    testkit::LogCapture log;
    xmlFreeFunc free_fn;
    xmlMallocFunc malloc_fn;
    xmlReallocFunc realloc_fn;
    xmlStrdupFunc strdup_fn;
    ASSERT_EQ(xmlMemGet(&free_fn, &malloc_fn, &realloc_fn, &strdup_fn), 0);
    ASSERT_EQ(xmlMemSetup(xml_free, xml_malloc, xml_realloc, xml_strdup), 0);
    const std::string path = testkit::index_fixture("full.xml");
    int result = -1;
    const std::vector<std::string> whole = parse(path, &result);
    ASSERT_EQ(result, 0);
    ASSERT_TRUE(g_validated);  // the hooks see where the walk begins
    const long needed = g_xml_allocations;

    for (long n = 1; n <= needed; ++n) {
        SCOPED_TRACE("library allocation " + std::to_string(n) + " of the walk");
        g_xml_fail_at = n;
        const std::vector<std::string> kept = parse(path, &result);
        g_xml_fail_at = 0;
        EXPECT_EQ(result, 1);
        EXPECT_STREQ(log_last_message(), "[xml] parse fail due to memory shortage");
        // The versions appended before the failure stay, each read whole.
        ASSERT_LT(kept.size(), whole.size());
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i], whole[i]);
    }

    // With no memory to be had from the library for the whole walk, the load
    // reads all of it or fails as above: never a record with a lost text.
    g_xml_fail_all = true;
    const std::vector<std::string> starved = parse(path, &result);
    g_xml_fail_all = false;
    if (result == 0)
        EXPECT_EQ(starved, whole);
    else
        EXPECT_STREQ(log_last_message(), "[xml] parse fail due to memory shortage");
    xmlMemSetup(free_fn, malloc_fn, realloc_fn, strdup_fn);
}

}  // namespace
