// What a version needs on each file system that will hold it.
#include "checks/disk.h"
#include "index/catalogue.h"

namespace {

// A need whose path no row holds is dropped.
void charge(ptr_vector_t *rows, const char *path, int64_t bytes) {
    // The path is resolved first, so a symbolic link is charged to the file system it really leads
    // to.
    int i = disk_find_row(rows, path);
    if (i >= 0)
        vec_at<mount_row_t>(rows, i)->required += bytes;
}

}  // namespace

int disk_requirements(const version_t *version, ptr_vector_t *lines, const context_t *ctx,
                      int *ok) {
    // Each call reads a fresh table, whose required sizes all start at 0.
    mount_table_ptr rows(vec_new());
    if (!rows || disk_read_mounts(rows.get()) != 0)
        return -1;
    // If the download and temporary directories are on the same file system, their sizes add up on
    // that one row.
    charge(rows.get(), ctx->download_dir, index_version_download_size(version));
    charge(rows.get(), ctx->temp_dir, index_version_unpacked_size(version));
    for (int i = 0; i < vec_count(version->templates); ++i) {
        const auto *t = vec_at<template_t>(version->templates, i);
        // Only selected templates count, and all of them go to the mount that holds
        // DISK_TEMPLATES_ROOT.
        if (t->selected)
            charge(rows.get(), DISK_TEMPLATES_ROOT, t->disk_usage.distribution_size);
    }
    for (int i = 0; i < vec_count(version->disk_usage.install_dirs); ++i) {
        const auto *dir = vec_at<install_dir_t>(version->disk_usage.install_dirs, i);
        charge(rows.get(), dir->path.c_str(), dir->size);
    }
    // The formatter may only set ok to 0 when a row is short of space; it never sets it to 1, so
    // the caller has to set it first.
    disk_format_table(lines, rows.get(), ok);
    // The result is 0 even when some needs were dropped because no row held their path.
    return 0;
}
