// Directories: creating with parents, emptying without a shell; path
// components; symbolic links on the way to a file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/util.h"

namespace {

// 0 when the directory exists or was made; else the errno.
int make_one(const std::string &path) {
    if (mkdir(path.c_str(), 0755) == 0)
        return 0;
    int err = errno;
    if (err != EEXIST)
        return err;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// The directory itself, never what a link in its place leads to (anyone who
// may write its parent can put one there).
int open_dir_nofollow(const char *dir) {
    return open(dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes everything inside the open directory; never follows a symbolic
// link (links are removed as entries). Gives 0 or the first errno.
int empty_dir_fd(int dirfd) {
    DIR *dir = fdopendir(dirfd);
    if (dir == nullptr) {
        int err = errno;
        close(dirfd);
        return err;
    }
    int result = 0;
    for (;;) {
        // A listing that breaks off would leave entries behind.
        errno = 0;
        struct dirent *e = readdir(dir);
        if (e == nullptr) {
            result = errno;
            break;
        }
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st {};
        if (fstatat(dirfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            result = errno;
            break;
        }
        if (S_ISDIR(st.st_mode)) {
            int sub = openat(dirfd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                result = errno;
                break;
            }
            if ((result = empty_dir_fd(sub)) != 0)
                break;
            if (unlinkat(dirfd, e->d_name, AT_REMOVEDIR) != 0) {
                result = errno;
                break;
            }
        } else if (unlinkat(dirfd, e->d_name, 0) != 0) {
            result = errno;
            break;
        }
    }
    closedir(dir);
    return result;
}

}  // namespace

int util_mkdir_p(const char *path) {
    std::string whole(path);
    int err = 0;
    for (size_t pos = whole.find('/', 1); err == 0 && pos != std::string::npos;
         pos = whole.find('/', pos + 1))
        err = make_one(whole.substr(0, pos));
    if (err == 0)
        err = make_one(whole);
    if (err != 0) {
        log_message(LOG_WARN, "[general] error creating path %s (%s)", path, strerror(err));
        errno = err;  // callers that report the failure in their own words
        return -1;
    }
    return 0;
}

int util_clean_dir(const char *dir) {
    int fd = open_dir_nofollow(dir);
    if (fd < 0 && errno == ENOENT)
        return 0;  // a missing directory counts as empty
    int err = fd < 0 ? errno : empty_dir_fd(fd);
    if (err != 0) {
        log_message(LOG_WARN, "[general] error cleaning directory %s (%s)", dir, strerror(err));
        return -1;
    }
    return 0;
}

int util_remove_dir(const char *dir) {
    int err = 0;
    int fd = open_dir_nofollow(dir);
    if (fd >= 0) {
        // Swapped for a link once emptied: the link goes.
        if ((err = empty_dir_fd(fd)) == 0 && rmdir(dir) != 0 &&
            !(errno == ENOTDIR && unlink(dir) == 0))
            err = errno;
    } else if (errno == ENOTDIR) {
        // A link or a file in the directory's place is removed as itself.
        if (unlink(dir) != 0 && errno != ENOENT)
            err = errno;
    } else if (errno != ENOENT) {
        err = errno;
    }
    if (err != 0) {
        log_message(LOG_WARN, "[general] error removing directory %s (%s)", dir, strerror(err));
        return -1;
    }
    return 0;
}

int util_safe_path_component(std::string_view id) {
    if (id.empty() || id == "." || id == "..")
        return 0;
    for (unsigned char c : id)
        if (c == '/' || c < 0x20 || c == 0x7f)
            return 0;
    return 1;
}

std::string util_link_below(std::string_view base, std::string_view path) {
    // A path that does not begin with base at a component's border is
    // walked whole.
    const bool below = path.substr(0, base.size()) == base &&
                       (path.size() == base.size() || path[base.size()] == '/' ||
                        (!base.empty() && base.back() == '/'));
    for (size_t pos = below ? base.size() : 0; pos < path.size();) {
        size_t end = path.find('/', pos);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".")
            continue;
        const std::string walked(path.substr(0, end));
        struct stat st {};
        if (lstat(walked.c_str(), &st) != 0)
            return {};
        if (S_ISLNK(st.st_mode))
            return walked;
    }
    return {};
}

int util_refuse_link_below(std::string_view base, std::string_view path) {
    const std::string link = util_link_below(base, path);
    if (link.empty())
        return 0;
    log_message(LOG_WARN, "[general] refusing to write through symbolic link %s",
                util_sanitize_text(link).c_str());
    return -1;
}
