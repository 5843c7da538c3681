/*
 * Implements the helpers declared in fuzz_support.h on plain POSIX calls. When a helper itself
 * fails, fuzz_fail writes a line to a copy of standard error taken when the program starts, then
 * aborts. The input file is a memfd reached through its /proc/self/fd path and is truncated and
 * rewritten on each write. The scratch directory is made by mkdtemp and emptied by util_clean_dir.
 * fuzz_working_dir keeps a descriptor of the old directory so that its destructor can go back with
 * fchdir.
 */
#include "fuzz_support.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/util.h"

namespace {

// Standard error as it was before the fuzzer's -close_fd_mask shut it.
const int g_report_fd = dup(STDERR_FILENO);

// Loops because write may take fewer bytes than asked; a write that fails or takes nothing returns
// false instead of looping forever.
bool write_all(int fd, const uint8_t *data, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FILE *fuzz_null_stream() {
    // Opened once for the whole process and never closed; the "e" in the mode sets close-on-exec.
    static FILE *null = fopen("/dev/null", "we");
    if (null == nullptr)
        fuzz_fail("can't open /dev/null");
    return null;
}

void fuzz_quiet_log() { log_set_stream(fuzz_null_stream()); }

std::string fuzz_text(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    // strlen stops at the first zero byte, so the bytes "ab\0cd" give "ab"; an input without a
    // zero keeps all of its bytes.
    return text.substr(0, strlen(text.c_str()));
}

void fuzz_fail(const char *what) {
    dprintf(g_report_fd >= 0 ? g_report_fd : STDERR_FILENO, "fuzz: %s\n", what);
    abort();
}

fuzz_input_file::fuzz_input_file() : fd_(memfd_create("fuzz-input", MFD_CLOEXEC)) {
    if (fd_ < 0)
        fuzz_fail("memfd_create failed");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

fuzz_input_file::~fuzz_input_file() { close(fd_); }

void fuzz_input_file::write(const uint8_t *data, size_t size) {
    // Truncating drops the tail a longer earlier input left behind, and the seek puts the new
    // bytes at offset 0.
    if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0 || !write_all(fd_, data, size))
        fuzz_fail("can't write the input file");
}

fuzz_scratch_dir::fuzz_scratch_dir() {
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/kr-fuzz.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        fuzz_fail("can't make a scratch directory");
    path_ = pattern;
}

fuzz_scratch_dir::~fuzz_scratch_dir() {
    empty();
    rmdir(path_.c_str());
}

void fuzz_scratch_dir::empty() {
    if (util_clean_dir(path_.c_str()) != 0)
        fuzz_fail("can't empty the scratch directory");
}

fuzz_working_dir::fuzz_working_dir(const std::string &dir)
    : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // A failed open or chdir aborts, so the destructor's fchdir always has a valid descriptor to
    // return to.
    if (previous_ < 0 || chdir(dir.c_str()) != 0)
        fuzz_fail("can't enter the scratch directory");
}

fuzz_working_dir::~fuzz_working_dir() {
    if (fchdir(previous_) != 0)
        fuzz_fail("can't go back to the working directory");
    close(previous_);
}

void fuzz_write_file(const std::string &path, const uint8_t *data, size_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && write_all(fd, data, size);
    if (fd >= 0)
        close(fd);
    if (!written)
        fuzz_fail("can't write a file of the run");
}
