// Free and required disk space per mounted file system.
//
// Ownership: the mount table is a vector of mount_row_t made by
// disk_read_mounts and freed with vec_free(rows, disk_row_free) (or by
// mount_table_ptr). The table lines are owned texts (vec_item_free).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/context.h"
#include "core/vector.h"

struct version_t;

struct mount_row_t {
    char path[CTX_PATH_SIZE];  // the mount directory
    int64_t available;         // bytes; the superuser's reserve counts as free for root only
    int64_t required;          // bytes charged to this file system
};

// File system types left out of the table.
extern const char *const IGNORED_FS_TYPES[];
extern const int IGNORED_FS_TYPE_COUNT;

// Where the templates are installed.
extern const char *const DISK_TEMPLATES_ROOT;  // "/cv"

// Table lines are cut at this many columns of the terminal.
constexpr size_t DISK_LINE_CUT = 69;

int disk_read_mounts(ptr_vector_t *rows);
int disk_mount_contains(const char *mount_dir, const char *path);
int disk_row_cmp_desc(const void *a, const void *b);
void disk_row_free(void *row);
int disk_free_space(const char *path, int64_t *available);
int disk_requirements(const version_t *version, ptr_vector_t *lines, const context_t *ctx,
                      int *ok);
void disk_format_table(ptr_vector_t *lines, const ptr_vector_t *rows, int *ok);

// The real location of an absolute path: symbolic links resolved in the
// path, or in its nearest existing parent when the path does not exist yet.
// A relative path comes back unchanged (no mount directory holds it).
std::string disk_real_location(const char *path);
// The index of the first row that holds the path (after resolving it), or -1.
int disk_find_row(const ptr_vector_t *rows, const char *path);

struct mount_rows_free {
    void operator()(ptr_vector_t *rows) const { vec_free(rows, disk_row_free); }
};
using mount_table_ptr = std::unique_ptr<ptr_vector_t, mount_rows_free>;
