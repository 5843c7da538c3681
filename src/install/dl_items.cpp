// The items of a download run and where each one lands.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/util.h"
#include "index/catalogue.h"
#include "index/version_dir.h"
#include "install/install.h"

namespace {

// A malloc'd copy including its NUL, released by dl_item_free with free; null when memory runs
// out.
char *copy_text(const std::string &text) {
    char *copy = static_cast<char *>(malloc(text.size() + 1));
    if (copy != nullptr)
        memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Appends an item; false when memory ran out. An entry with nothing to fetch
// gives no item and is no failure.
bool append_item(ptr_vector_t *items, const index_entry_t *entry, const version_t *version,
                 const context_t *ctx, const char *subdir) {
    if (entry->torrent_file.empty())
        return true;
    // dl_item_new also gives null when the version directory is empty, and that too becomes false
    // here.
    download_item_t *item = dl_item_new(entry, version, ctx, subdir);
    if (item == nullptr)
        return false;
    // The vector did not take the item, so it is freed here.
    if (vec_append(items, item) != 0) {
        dl_item_free(item);
        return false;
    }
    return true;
}

}  // namespace

// Trailing slashes are stripped from the base only when path begins with "/". For example,
// "repo//" with "/a" gives "repo/a", while "repo/" with "a" is joined as it stands.
std::string dl_repository_glue(std::string_view path, const context_t *ctx) {
    std::string_view base = ctx->repository;
    if (path.starts_with('/'))
        while (base.ends_with('/'))
            base.remove_suffix(1);
    return std::string(base) + std::string(path);
}

std::string dl_repository_url(const char *path, const context_t *ctx) {
    return dl_repository_glue("/" + std::string(path), ctx);
}

// Returns the text after the last slash, or the whole string when there is no slash. For example,
// "a/b/c.sfx" gives "c.sfx", and a trailing slash gives an empty name. "." and ".." also give an
// empty name.
std::string dl_file_name(const char *url) {
    const char *slash = strrchr(url, '/');
    std::string name = slash != nullptr ? slash + 1 : url;
    if (name == "." || name == "..")
        return {};
    return name;
}

// Returns null for an empty torrent_file, a failed allocation or an unsafe version directory.
// calloc zeroes the fields, so dl_item_free may run on an item that is only partly filled.
download_item_t *dl_item_new(const index_entry_t *entry, const version_t *version,
                             const context_t *ctx, const char *subdir) {
    if (entry->torrent_file.empty())
        return nullptr;
    auto *item = static_cast<download_item_t *>(calloc(1, sizeof(download_item_t)));
    if (item == nullptr)
        return nullptr;
    std::string dir = util_version_dir(ctx, version);
    if (dir.empty()) {
        free(item);
        return nullptr;
    }
    // An empty subdir still adds a slash, so the item lands in "dir/", which is the version
    // directory itself.
    if (subdir != nullptr)
        dir += std::string("/") + subdir;
    ctx_set_field(item->dest_dir, dir.c_str());
    // The archive size is what the download driver adds into the run's total and done byte counts.
    item->size = entry->disk_usage.archive_size;
    item->name = copy_text(entry->name);
    item->url = copy_text(dl_repository_url(entry->torrent_file.c_str(), ctx));
    if (item->name == nullptr || item->url == nullptr) {
        dl_item_free(item);
        return nullptr;
    }
    return item;
}

// Takes void* so it can serve as the vec_free callback; null is ignored.
void dl_item_free(void *item) {
    auto *it = static_cast<download_item_t *>(item);
    if (it == nullptr)
        return;
    free(it->url);
    free(it->name);
    free(it);
}

// Adds the template, then its nested templates depth first. Nested ones are added whatever their
// own selected flag. On -1, items already appended stay in the vector for the caller to free.
int dl_add_template_items(ptr_vector_t *items, const template_t *tmpl, const version_t *version,
                          const context_t *ctx) {
    // Windows versions keep their templates beside the archive.
    const char *subdir = index_version_is_windows(version) ? "" : "templates";
    if (!append_item(items, tmpl, version, ctx, subdir))
        return -1;
    for (int i = 0; i < vec_count(tmpl->templates); ++i)
        if (dl_add_template_items(items, vec_at<template_t>(tmpl->templates, i), version, ctx) !=
            0)
            return -1;
    return 0;
}

int dl_fetched_version_count(const context_t *ctx) {
    // An installation fetches the version that it installs; a download all
    // the chosen ones.
    const int selected = vec_count(ctx->selected_versions);
    // With three versions selected, a download fetches all three and an installation only the
    // first; none selected gives 0.
    return ctx->download_only ? selected : (selected > 0 ? 1 : 0);
}

// Adds each fetched version's own item, then the items of its selected templates, in order. Any
// failure frees the partial list and returns null.
ptr_vector_t *dl_build_items(const context_t *ctx) {
    ptr_vector_t *items = vec_new();
    if (items == nullptr)
        return nullptr;
    const int versions = dl_fetched_version_count(ctx);
    bool ok = true;
    for (int i = 0; ok && i < versions; ++i) {
        const version_t *v = vec_at<version_t>(ctx->selected_versions, i);
        ok = append_item(items, v, v, ctx, nullptr);
        for (int t = 0; ok && t < vec_count(v->templates); ++t) {
            const template_t *tmpl = vec_at<template_t>(v->templates, t);
            if (tmpl->selected)
                ok = dl_add_template_items(items, tmpl, v, ctx) == 0;
        }
    }
    if (!ok) {
        vec_free(items, dl_item_free);
        return nullptr;
    }
    return items;
}
