// Catalogue records: constructors, destructors, order, sizes and marks.
#include "index/catalogue.h"

#include <cstring>
#include <limits>
#include <new>

// Platform ids that index_version_is_windows counts as Windows.
const char *const WINDOWS_PLATFORMS[] = {"w2k3"};
const int WINDOWS_PLATFORMS_COUNT = sizeof WINDOWS_PLATFORMS / sizeof WINDOWS_PLATFORMS[0];

namespace {

// Records made by the reader hold their vectors from the start; the core's
// tests also make bare records on the stack, whose vectors stay none.
bool make_vectors(std::initializer_list<ptr_vector_t **> lists) {
    // On failure every listed vector is freed and set to null, including any not yet made, so the
    // caller can delete the record.
    for (ptr_vector_t **list : lists) {
        *list = vec_new();
        if (*list == nullptr) {
            for (ptr_vector_t **made : lists) {
                vec_free(*made, nullptr);
                *made = nullptr;
            }
            return false;
        }
    }
    return true;
}

}  // namespace

// Saturates instead of wrapping: the sign of b tells the direction, so INT64_MAX + 1 gives
// INT64_MAX and INT64_MIN + -1 gives INT64_MIN.
int64_t index_add_sizes(int64_t a, int64_t b) {
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

version_t *index_version_new() {
    // Whatever program makes a version can hold it in a context, which then
    // frees it with this.
    ctx_set_versions_free(index_version_free);
    auto *v = new (std::nothrow) version_t;
    if (v == nullptr)
        return nullptr;
    if (!make_vectors({&v->disk_usage.install_dirs, &v->os_distributions, &v->templates})) {
        delete v;
        return nullptr;
    }
    return v;
}

template_t *index_template_new() {
    auto *t = new (std::nothrow) template_t;
    if (t == nullptr)
        return nullptr;
    if (!make_vectors({&t->disk_usage.install_dirs, &t->templates})) {
        delete t;
        return nullptr;
    }
    return t;
}

void index_install_dir_free(void *dir) { delete static_cast<install_dir_t *>(dir); }

void index_os_distribution_free(void *dist) { delete static_cast<os_distribution_t *>(dist); }

// Nested templates are freed recursively through the same function as the item destructor.
void index_template_free(void *tmpl) {
    auto *t = static_cast<template_t *>(tmpl);
    if (t == nullptr)
        return;
    vec_free(t->disk_usage.install_dirs, index_install_dir_free);
    vec_free(t->templates, index_template_free);
    delete t;
}

void index_version_free(void *version) {
    auto *v = static_cast<version_t *>(version);
    if (v == nullptr)
        return;
    vec_free(v->disk_usage.install_dirs, index_install_dir_free);
    vec_free(v->os_distributions, index_os_distribution_free);
    vec_free(v->templates, index_template_free);
    delete v;
}

// qsort hands pointers to the item slots, hence the double dereference; swapping the operands
// sorts by descending byte order, where "9.0" comes before "10.0".
int index_version_cmp_desc(const void *a, const void *b) {
    const auto *va = *static_cast<const version_t *const *>(a);
    const auto *vb = *static_cast<const version_t *const *>(b);
    return std::strcmp(vb->version.c_str(), va->version.c_str());
}

void index_sort_versions(ptr_vector_t *versions) {
    if (versions != nullptr)
        vec_sort(versions, index_version_cmp_desc);
}

// Download counts archive_size and unpacked or installed count distribution_size; any other kind
// gives 0 here but still sums the nested templates.
int64_t index_template_size(const template_t *tmpl, int kind) {
    int64_t size = 0;
    if (kind == SIZE_DOWNLOAD)
        size = tmpl->disk_usage.archive_size;
    else if (kind == SIZE_UNPACKED || kind == SIZE_INSTALLED)
        size = tmpl->disk_usage.distribution_size;
    // Nested templates always come with their parent, selected or not.
    for (int i = 0; i < vec_count(tmpl->templates); ++i)
        size = index_add_sizes(size,
                               index_template_size(vec_at<template_t>(tmpl->templates, i), kind));
    return size;
}

namespace {

// The selected top-level templates, each with all its nested ones.
int64_t selected_size(const version_t *version, int kind) {
    int64_t size = 0;
    for (int i = 0; i < vec_count(version->templates); ++i) {
        const auto *t = vec_at<template_t>(version->templates, i);
        if (t->selected != 0)
            size = index_add_sizes(size, index_template_size(t, kind));
    }
    return size;
}

}  // namespace

// The version's own size for the kind, installed being the sum of its install directories, plus
// every selected top-level template with its nested ones.
int64_t index_version_size(const version_t *version, int kind) {
    int64_t size = 0;
    if (kind == SIZE_DOWNLOAD) {
        size = version->disk_usage.archive_size;
    } else if (kind == SIZE_UNPACKED) {
        size = version->disk_usage.distribution_size;
    } else if (kind == SIZE_INSTALLED) {
        const ptr_vector_t *dirs = version->disk_usage.install_dirs;
        for (int i = 0; i < vec_count(dirs); ++i)
            size = index_add_sizes(size, vec_at<install_dir_t>(dirs, i)->size);
    }
    return index_add_sizes(size, selected_size(version, kind));
}

int64_t index_version_download_size(const version_t *version) {
    return index_version_size(version, SIZE_DOWNLOAD);
}

int64_t index_version_unpacked_size(const version_t *version) {
    return index_version_size(version, SIZE_UNPACKED);
}

int64_t index_version_install_size(const version_t *version) {
    return index_version_size(version, SIZE_INSTALLED);
}

// Uses the installed kind, which for templates counts distribution_size.
int64_t index_selected_templates_size(const version_t *version) {
    return selected_size(version, SIZE_INSTALLED);
}

int64_t index_total_download_size(const ptr_vector_t *versions) {
    int64_t size = 0;
    for (int i = 0; i < vec_count(versions); ++i) {
        const auto *v = vec_at<version_t>(versions, i);
        // Versions whose components set is none add nothing to the total.
        if (v->components_set != COMPONENTS_NONE)
            size = index_add_sizes(size, index_version_download_size(v));
    }
    return size;
}

void index_apply_template_set(version_t *version, template_set_t set) {
    // Other set values leave the selection as it is; default and custom both reset each top-level
    // template to its default_install, full selects all.
    if (set != TEMPLATE_SET_DEFAULT && set != TEMPLATE_SET_FULL && set != TEMPLATE_SET_CUSTOM)
        return;
    for (int i = 0; i < vec_count(version->templates); ++i) {
        auto *t = vec_at<template_t>(version->templates, i);
        t->selected = set == TEMPLATE_SET_FULL ? 1 : t->default_install;
    }
}

void cli_apply_components_set(version_t *version, components_set_t set) {
    version->components_set = set;
    // Custom keeps the current selection; nested templates are never touched, since sizes count
    // them with their parent.
    if (set == COMPONENTS_CUSTOM)
        return;
    for (int i = 0; i < vec_count(version->templates); ++i) {
        auto *t = vec_at<template_t>(version->templates, i);
        t->selected = set == COMPONENTS_FULL ? 1 : set == COMPONENTS_NONE ? 0 : t->default_install;
    }
}

int index_version_is_windows(const version_t *version) {
    // The version counts as Windows when its platform matches one of the listed ids.
    for (const char *id : WINDOWS_PLATFORMS)
        if (version->platform == id)
            return 1;
    return 0;
}
