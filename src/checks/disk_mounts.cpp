// The mount table with the free space of each real file system.
#include <mntent.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "checks/checks.h"
#include "checks/disk.h"
#include "core/log.h"
#include "core/owners.h"

// A tmpfs is measured like a disk: it holds what is written to it, within
// its size (on many systems /tmp is one).
const char *const IGNORED_FS_TYPES[] = {
    "proc",      "sysfs",      "devpts",    "binfmt_misc", "rpc_pipefs", "usbfs",
    "autofs",    "iso9660",    "debugfs",   "securityfs",
    // Pseudo file systems of current kernels.
    "cgroup",    "cgroup2",    "devtmpfs",  "mqueue",      "hugetlbfs",  "pstore",
    "bpf",       "tracefs",    "configfs",  "fusectl",     "efivarfs",   "nsfs",
    "ramfs",
};
// The count follows from the array's size (23 names), so it stays right when names are added.
const int IGNORED_FS_TYPE_COUNT = sizeof IGNORED_FS_TYPES / sizeof IGNORED_FS_TYPES[0];

const char *const DISK_TEMPLATES_ROOT = "/cv";

namespace {

// endmntent closes the stream that setmntent opened, on every return from disk_read_mounts.
struct mntent_closer {
    void operator()(FILE *f) const { endmntent(f); }
};
using mount_file_ptr = std::unique_ptr<FILE, mntent_closer>;

// Types are matched exactly and whole, so "cgroup" does not also exclude "cgroup2"; that one has
// its own entry.
bool fs_type_ignored(const char *type) {
    for (const char *ignored : IGNORED_FS_TYPES)
        if (strcmp(type, ignored) == 0)
            return true;
    return false;
}

// The bytes that this program's user may write there: the blocks kept for
// the superuser are free for root only.
int64_t writable_bytes(const struct statvfs &st) {
    // For example, f_bavail 1000 with f_frsize 4096 gives 4096000 bytes to a user other than root.
    const uint64_t blocks = geteuid() == 0 ? st.f_bfree : st.f_bavail;
    return static_cast<int64_t>(blocks * static_cast<uint64_t>(st.f_frsize));
}

// An adapter for vec_find, which passes the row first and the path second.
int row_holds_path(const void *row, const void *path) {
    return disk_mount_contains(static_cast<const mount_row_t *>(row)->path,
                               static_cast<const char *>(path));
}

}  // namespace

int disk_read_mounts(ptr_vector_t *rows) {
    const char *table = g_check_host_paths.mount_table.c_str();
    // The table path comes from g_check_host_paths, so tests can read a fixture instead of the
    // host's table.
    mount_file_ptr in(setmntent(table, "r"));
    if (!in) {
        log_message(LOG_WARN, "[general] error opening file %s (%s)", table, strerror(errno));
        return -1;
    }
    struct mntent entry {};
    char buf[3 * CTX_PATH_SIZE];
    while (getmntent_r(in.get(), &entry, buf, sizeof buf) != nullptr) {
        if (fs_type_ignored(entry.mnt_type))
            continue;
        struct statvfs st {};
        // A mount that statvfs can't query is left out without a message.
        if (statvfs(entry.mnt_dir, &st) != 0)
            continue;
        auto *row = new (std::nothrow) mount_row_t{};
        // Rows appended before a failure stay in the vector; the caller frees them with
        // disk_row_free.
        if (row == nullptr)
            return -1;
        ctx_copy_field(row->path, sizeof row->path, entry.mnt_dir);
        row->available = writable_bytes(st);
        row->required = 0;
        // A row the vector did not take is not owned by it yet, so it is deleted here.
        if (vec_append(rows, row) != 0) {
            delete row;
            return -1;
        }
    }
    in.reset();
    // In descending order a mount sorts before any mount that is a prefix of it ("/home" before
    // "/"), so the first row that holds a path is the deepest mount.
    vec_sort(rows, disk_row_cmp_desc);
    return 0;
}

int disk_mount_contains(const char *mount_dir, const char *path) {
    size_t len = strlen(mount_dir);
    if (strncmp(mount_dir, path, len) != 0)
        return 0;
    // The match must end at a path boundary: "/home" holds "/home" and "/home/a" but not "/homes",
    // while "/" holds every absolute path.
    return (len <= 1 || path[len] == '\0' || path[len] == '/') ? 1 : 0;
}

int disk_row_cmp_desc(const void *a, const void *b) {
    // The vector sorts pointers to rows, hence the double step; comparing b with a makes the order
    // descending.
    const auto *ra = *static_cast<const mount_row_t *const *>(a);
    const auto *rb = *static_cast<const mount_row_t *const *>(b);
    return strcmp(rb->path, ra->path);
}

void disk_row_free(void *row) { delete static_cast<mount_row_t *>(row); }

std::string disk_real_location(const char *path) {
    // Resolved, a relative path would name a place under whatever directory
    // the program was started from.
    if (path[0] != '/')
        return path;
    // The loop moves trailing components from head to tail until realpath resolves head: with
    // "/data" linked to "/mnt/d", "/data/new/f" gives "/mnt/d/new/f".
    std::string head = path;
    std::string tail;
    for (;;) {
        if (malloc_ptr<char> real(realpath(head.c_str(), nullptr)); real) {
            std::string out = real.get();
            // When the nearest existing parent is the root, the root is dropped so that the tail
            // does not start with "//".
            if (out == "/" && !tail.empty())
                out.clear();
            return out + tail;
        }
        size_t slash = head.find_last_of('/');
        // If not even "/" resolves, the path comes back as given.
        if (slash == std::string::npos || head == "/")
            return path;
        tail = head.substr(slash) + tail;
        // A slash at index 0 means the parent is the root itself.
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

int disk_find_row(const ptr_vector_t *rows, const char *path) {
    const std::string real = disk_real_location(path);
    // Because of the descending sort, the row found is the deepest mount that holds the resolved
    // path.
    return vec_find(rows, row_holds_path, real.c_str());
}

int disk_free_space(const char *path, int64_t *available) {
    // The whole table is read again on each call; on -1 (no table, or no row holds the path),
    // *available is left as it was.
    mount_table_ptr rows(vec_new());
    if (!rows || disk_read_mounts(rows.get()) != 0)
        return -1;
    int i = disk_find_row(rows.get(), path);
    if (i < 0)
        return -1;
    *available = vec_at<mount_row_t>(rows.get(), i)->available;
    return 0;
}
