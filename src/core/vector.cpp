/*
 * A growable array of item pointers: vec_reserve is the only place that allocates storage,
 * rounding the needed count up to a power of two, and vec_append and vec_resize go through it.
 * Null items are never appended, so a null slot only comes from vec_resize. vec_free frees the
 * storage and, given an item destructor, each item first; vec_append_text pairs with vec_item_free
 * for malloc'ed texts.
 */
#include "core/vector.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

ptr_vector_t *vec_new() { return vec_new_sized(0); }

ptr_vector_t *vec_new_sized(int n) {
    auto *v = static_cast<ptr_vector_t *>(std::calloc(1, sizeof(ptr_vector_t)));
    if (v == nullptr)
        return nullptr;
    if (n > 0 && vec_reserve(v, n) != 0) {
        std::free(v);
        return nullptr;
    }
    return v;
}

int vec_round_up_pow2(int n) {
    int p = 1;
    // Doubling stops at 2^30 so p never overflows; 5 gives 8.
    while (p < n && p <= std::numeric_limits<int>::max() / 2)
        p *= 2;
    return p;
}

int vec_reserve(ptr_vector_t *v, int n) {
    // Written as capacity - n so the test can't overflow count + n.
    if (n <= 0 || v->count <= v->capacity - n)
        return 0;
    // Keeps count + n at or below half of INT_MAX, where rounding up still reaches it.
    if (v->count > std::numeric_limits<int>::max() / 2 - n)
        return -1;
    int cap = vec_round_up_pow2(v->count + n);
    void *grown = std::realloc(v->items, sizeof(void *) * static_cast<size_t>(cap));
    if (grown == nullptr)
        return -1;
    v->items = static_cast<void **>(grown);
    v->capacity = cap;
    return 0;
}

int vec_append(ptr_vector_t *v, void *item) {
    if (item == nullptr)
        return 0;
    if (vec_reserve(v, 1) != 0)
        return -1;
    v->items[v->count++] = item;
    return 0;
}

int vec_resize(ptr_vector_t *v, int new_count) {
    if (new_count < 0)
        return -1;
    if (new_count > v->count) {
        if (vec_reserve(v, new_count - v->count) != 0)
            return -1;
        for (int i = v->count; i < new_count; ++i)
            v->items[i] = nullptr;
    } else {
        for (int i = new_count; i < v->count; ++i)
            v->items[i] = nullptr;
    }
    v->count = new_count;
    return 0;
}

void vec_sort(ptr_vector_t *v, vec_compare_fn cmp) {
    if (v->count > 1)
        std::qsort(v->items, static_cast<size_t>(v->count), sizeof(void *), cmp);
}

// Index of the first item for which pred gives nonzero, or -1.
int vec_find(const ptr_vector_t *v, vec_predicate_fn pred, const void *key) {
    for (int i = 0; i < v->count; ++i)
        if (pred(v->items[i], key) != 0)
            return i;
    return -1;
}

void vec_free(ptr_vector_t *v, vec_item_free_fn item_free) {
    if (v == nullptr)
        return;
    if (item_free != nullptr)
        for (int i = 0; i < v->count; ++i)
            item_free(v->items[i]);
    std::free(v->items);
    std::free(v);
}

void vec_item_free(void *item) { std::free(item); }

int vec_append_text(ptr_vector_t *v, std::string_view text) {
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        return -1;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    if (vec_append(v, copy) != 0) {
        std::free(copy);
        return -1;
    }
    return 0;
}
