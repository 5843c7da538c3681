#include <gtest/gtest.h>

#include <cstring>

#include "core/vector.h"

namespace {

int same_text(const void *item, const void *key) {
    return strcmp(static_cast<const char *>(item), static_cast<const char *>(key)) == 0;
}

int cmp_text(const void *a, const void *b) {
    return strcmp(*static_cast<const char *const *>(a), *static_cast<const char *const *>(b));
}

int g_freed = 0;
void count_free(void *) { ++g_freed; }

TEST(Vector, CapacityDoublesInPowersOfTwo) {
    ptr_vector_t *v = vec_new();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->capacity, 0);
    EXPECT_EQ(v->items, nullptr);
    static int dummy[5];
    const int expected[] = {1, 2, 4, 4, 8};
    for (int i = 0; i < 5; ++i) {
        vec_append(v, &dummy[i]);
        EXPECT_EQ(v->count, i + 1);
        EXPECT_EQ(v->capacity, expected[i]) << "after " << i + 1 << " appends";
    }
    EXPECT_EQ(vec_at<int>(v, 3), &dummy[3]);
    vec_free(v, nullptr);

    ptr_vector_t *sized = vec_new_sized(5);
    EXPECT_EQ(sized->capacity, 8);
    EXPECT_EQ(sized->count, 0);
    vec_free(sized, nullptr);
}

TEST(Vector, RoundUp) {
    const int cases[][2] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {8, 8}, {9, 16}, {1000, 1024}};
    for (const auto &c : cases)
        EXPECT_EQ(vec_round_up_pow2(c[0]), c[1]) << c[0];
}

TEST(Vector, NullItemIsNeverStored) {
    ptr_vector_t *v = vec_new();
    vec_append(v, nullptr);
    EXPECT_EQ(v->count, 0);
    EXPECT_EQ(v->capacity, 0);
    vec_free(v, nullptr);
}

TEST(Vector, FindGivesTheFirstMatch) {
    ptr_vector_t *v = vec_new();
    EXPECT_EQ(vec_find(v, same_text, "b"), -1);
    vec_append_text(v, "a");
    vec_append_text(v, "b");
    vec_append_text(v, "b");
    EXPECT_EQ(vec_find(v, same_text, "b"), 1);
    EXPECT_EQ(vec_find(v, same_text, "z"), -1);
    vec_free(v, vec_item_free);
}

TEST(Vector, SortPassesSlotPointers) {
    ptr_vector_t *v = vec_new();
    for (const char *t : {"pear", "apple", "fig"})
        vec_append_text(v, t);
    vec_sort(v, cmp_text);
    EXPECT_STREQ(vec_text(v, 0), "apple");
    EXPECT_STREQ(vec_text(v, 1), "fig");
    EXPECT_STREQ(vec_text(v, 2), "pear");
    vec_free(v, vec_item_free);
}

TEST(Vector, ShrinkDropsWithoutDestroyingAndRegrowsWithNulls) {
    static int items[4];
    ptr_vector_t *v = vec_new();
    for (int &i : items)
        vec_append(v, &i);
    vec_resize(v, 1);
    EXPECT_EQ(v->count, 1);
    vec_resize(v, 3);
    EXPECT_EQ(v->items[0], &items[0]);
    EXPECT_EQ(v->items[1], nullptr);
    EXPECT_EQ(v->items[2], nullptr);
    g_freed = 0;
    vec_free(v, count_free);
    EXPECT_EQ(g_freed, 3);  // called on every slot in use, null ones included

    vec_free(nullptr, count_free);  // no vector: nothing happens
}

}  // namespace
