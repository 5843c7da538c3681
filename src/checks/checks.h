// Host checks: the five system checks that decide whether this host can take
// the product, shared by both front ends through SYSTEM_CHECKS.
//
// Ownership: a check writes its status text into the caller's buffer (cut to
// the buffer's size, never past it) and appends owned texts (vec_append_text)
// to the message vector, which the caller frees with vec_item_free. The third
// check refills the context's selected_versions with borrowed pointers into
// versions: the old vector is freed, its versions are not. The PCI device
// lists (checks/hardware.h) and the mount rows (checks/disk.h) have their own
// free functions.
#pragma once

#include <cstddef>
#include <string>

#include "core/context.h"
#include "core/vector.h"

struct version_t;
struct os_distribution_t;

enum checks_result_t {
    CHECKS_NOT_RUN = 0,   // only as the overall result, before the checks ran
    CHECKS_OK = 1,
    CHECKS_PROBLEMS = 2,  // the user may accept them in the wizard
    CHECKS_FAILED = 3,    // the installation can't go on
};

// Version under test (or none), context, message vector, status buffer and
// its size; gives a checks_result_t.
using check_fn_t = int (*)(version_t *version, context_t *ctx, ptr_vector_t *messages,
                           char *status, size_t status_size);

struct check_t {
    const char *name;
    check_fn_t fn;
};

constexpr int SYSTEM_CHECK_COUNT = 5;
extern const check_t SYSTEM_CHECKS[SYSTEM_CHECK_COUNT];

// Status texts of checks 3 and 5 are cut at this many bytes, markup included.
constexpr size_t CHECK_STATUS_CUT = 56;

int check_platform(version_t *version, context_t *ctx, ptr_vector_t *messages, char *status,
                   size_t status_size);
int check_arch(version_t *version, context_t *ctx, ptr_vector_t *messages, char *status,
               size_t status_size);
int check_version_available(version_t *version, context_t *ctx, ptr_vector_t *messages,
                            char *status, size_t status_size);
int check_hardware(version_t *version, context_t *ctx, ptr_vector_t *messages, char *status,
                   size_t status_size);
int check_os_distribution(version_t *version, context_t *ctx, ptr_vector_t *messages,
                          char *status, size_t status_size);
// Passes when the mount table can be read.
int check_disk_space(version_t *version, context_t *ctx, ptr_vector_t *messages, char *status,
                     size_t status_size);

// The verdict word of the current mode: passed (1) or failed (0).
void check_status_text(char *status, size_t status_size, int passed);

// Where the checks read the host's facts. The defaults are the real host;
// tests point them at fixtures.
struct check_host_paths_t {
    std::string lspci;                      // empty: the first of the usual places
    std::string mount_table = "/etc/mtab";
    std::string release_root = "/etc/";     // release files are read only below it
};
extern check_host_paths_t g_check_host_paths;

// The product's own release file, under the release root.
std::string check_product_release_file();
// 1 when the index may name this path as a release file: absolute, below the
// release root, without "..".
int check_release_path_allowed(const std::string &path);
// 1 with the first line of the file (trailing blanks cut) and its path in
// rec; 0, rec untouched, when it is no regular file that everyone may read,
// or is empty.
int util_read_release_file(const char *path, os_distribution_t *rec);
