// The first line of a host's release file, as the distribution check reads it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "checks/checks.h"
#include "core/owners.h"
#include "index/catalogue.h"

int util_read_release_file(const char *path, os_distribution_t *rec) {
    // Non-blocking and regular files only: a FIFO or device named as a
    // release file must not hang or feed the check.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st {};
    // Release files are readable by everyone; one that is not (a password
    // file named by a crafted index) must not be shown.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IROTH) == 0) {
        close(fd);
        return 0;
    }
    file_ptr in(fdopen(fd, "r"));
    if (!in) {
        close(fd);
        return 0;
    }
    char line[4095];
    if (fgets(line, sizeof line, in.get()) == nullptr)
        return 0;
    size_t len = strlen(line);
    while (len > 0 && strchr(" \t\r\n", line[len - 1]) != nullptr)
        line[--len] = '\0';
    rec->release_file = path;
    rec->release_string = line;
    return 1;
}
