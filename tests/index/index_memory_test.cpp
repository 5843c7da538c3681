// Memory running out at any one allocation of the reader: the load fails
// cleanly, frees what it built (the sanitizer build checks for leaks) and
// never leaves a null entry in a list. The program's own allocations go
// through operator new, which this test binary replaces with one that can
// fail once on request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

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

}  // namespace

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

TEST(IndexMemory, EveryFailedAllocationFailsTheLoadCleanly) {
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

}  // namespace
