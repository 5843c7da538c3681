// The program's one growable list: a vector of item pointers.
//
// Ownership: a vector never owns its items by itself. Whoever frees it says how
// the items go, by handing vec_free an item destructor (owned items) or none
// (borrowed pointers). Vectors of owned texts hold malloc'ed C strings freed
// with vec_item_free; vec_append_text makes such an item.
#pragma once

#include <memory>
#include <string_view>

struct ptr_vector_t {
    void **items;  // none while capacity is 0
    int count;     // items in use
    int capacity;  // 0, or a power of two; never shrinks
};

using vec_item_free_fn = void (*)(void *item);
using vec_compare_fn = int (*)(const void *a, const void *b);
using vec_predicate_fn = int (*)(const void *item, const void *key);

ptr_vector_t *vec_new();
ptr_vector_t *vec_new_sized(int n);
// Growth failures leave the vector as it was and give -1; they never abort.
int vec_reserve(ptr_vector_t *v, int n);
int vec_round_up_pow2(int n);
// A null item is ignored (0). -1 when the array can't grow: the item is not
// stored and stays the caller's.
int vec_append(ptr_vector_t *v, void *item);
int vec_resize(ptr_vector_t *v, int new_count);
void vec_sort(ptr_vector_t *v, vec_compare_fn cmp);
int vec_find(const ptr_vector_t *v, vec_predicate_fn pred, const void *key);
void vec_free(ptr_vector_t *v, vec_item_free_fn item_free);
void vec_item_free(void *item);
// A vector of owned texts, freed with them.
struct vec_texts_free {
    void operator()(ptr_vector_t *texts) const { vec_free(texts, vec_item_free); }
};
using vec_texts_ptr = std::unique_ptr<ptr_vector_t, vec_texts_free>;

// Appends a malloc'ed copy of the text; -1 when it can't be stored.
int vec_append_text(ptr_vector_t *v, std::string_view text);

// Typed access to an item.
template <class T>
inline T *vec_at(const ptr_vector_t *v, int i) {
    return static_cast<T *>(v->items[i]);
}
inline const char *vec_text(const ptr_vector_t *v, int i) {
    return static_cast<const char *>(v->items[i]);
}
inline int vec_count(const ptr_vector_t *v) { return v ? v->count : 0; }
