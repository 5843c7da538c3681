// The version directory and the README left in it after a download.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "index/version_dir.h"

#include "core/log.h"
#include "core/owners.h"
#include "index/catalogue.h"

// Both macros join their README lines by literal concatenation at compile time, so each line stays
// one constant string.
#define KR_MAKER_WEB "https://www.quorvant.example"
#define KR_MAKER_DOCS "https://docs.quorvant.example/calivane"

// Lines are stored without newlines; util_write_readme writes a newline after each one, so an
// empty string becomes a blank line.
const char *const README_TEXT[] = {
    "The current directory contains the installation set of Quorvant Calivane",
    "Orvelle 4.7 for Linux, a server virtualization solution by Quorvant",
    "(" KR_MAKER_WEB ").",
    "",
    "To install Calivane Orvelle 4.7 on a Linux server:",
    "- Copy all the contents of this directory together with all its files and",
    "  subdirectories to the system where you are planning to install Calivane",
    "  Orvelle 4.7 and execute one of the following commands:",
    "   To install the 32-bit version of Calivane Orvelle 4.7:",
    "    # ./calivane-4.7.0-<build_version>.brantiq-i386.sfx",
    "   To install the 64-bit version of Calivane Orvelle 4.7 on x64-86",
    "   processors:",
    "    # ./calivane-4.7.0-<build_version>.brantiq-x86_64.sfx",
    "",
    "Detailed information on how to install the Calivane Orvelle 4.7 software on",
    ("your server can be found at " KR_MAKER_DOCS),
    "in the Quorvant Calivane Orvelle Installation Guide. Using Calivane",
    "Orvelle 4.7 is covered in the other documents located at the same address.",
};
// The count is derived from the array, so adding or removing a line keeps it right without further
// edits.
const int README_TEXT_LINES = sizeof README_TEXT / sizeof README_TEXT[0];

// Text written instead of README_TEXT when the version's foreign_platform flag is set.
const char *const README_FOREIGN_TEXT[] = {
    "The current directory contains the installation set of Quorvant Calivane",
    "Orvelle 4.6 for Windows, a server virtualization solution by Quorvant",
    "(" KR_MAKER_WEB ").",
    "",
    "To install Calivane Orvelle 4.6 on a Windows server:",
    "- Copy all the contents of this directory together with all its files and",
    "  subdirectories to the system where you are planning to install Calivane",
    "  Orvelle 4.6 and run the calivane4.6_<arch>.exe file.",
    "",
    "All the Calivane Orvelle documentation, including the Quorvant Calivane",
    "Orvelle Installation Guide with detailed information on how to install the",
    "Calivane Orvelle 4.6 software on your server, can be found at",
    KR_MAKER_DOCS ".",
};
const int README_FOREIGN_TEXT_LINES = sizeof README_FOREIGN_TEXT / sizeof README_FOREIGN_TEXT[0];

// Builds download_dir + "/" + platform + "/" + arch, so "/d" with "linux" and "x86_64" gives
// "/d/linux/x86_64". A null version gives a placeholder form for display, and an unsafe id gives
// an empty string, which callers treat as no directory.
std::string util_version_dir(const context_t *ctx, const version_t *version) {
    std::string dir = ctx->download_dir;
    if (version == nullptr) {
        dir += "/<platform>/<architecture>";
    } else {
        // Ids come from the index: one of them must never climb out of the
        // download directory or name a path of its own.
        if (!util_safe_path_component(version->platform) ||
            !util_safe_path_component(version->arch))
            return {};
        dir += "/" + version->platform + "/" + version->arch;
    }
    // At most CTX_PATH_SIZE - 1 characters are kept, so a copy into a CTX_PATH_SIZE buffer still
    // has room for its NUL; a longer path is cut silently.
    if (dir.size() > CTX_PATH_SIZE - 1)
        dir.resize(CTX_PATH_SIZE - 1);
    return dir;
}

// The version directory must already exist, because O_CREAT creates only the file. Returns
// OP_ERROR when there is no directory, a link is found, or the open or any write fails, and
// OP_DONE otherwise.
int util_write_readme(const version_t *version, const context_t *ctx) {
    std::string path = util_version_dir(ctx, version);
    // An empty path only comes from a non-null version with an unsafe id, so the log below may
    // read the version's fields.
    if (path.empty()) {
        log_message(LOG_WARN, "[general] no directory for version %s of %s/%s",
                    util_sanitize_text(version->version).c_str(),
                    util_sanitize_text(version->platform).c_str(),
                    util_sanitize_text(version->arch).c_str());
        return OP_ERROR;
    }
    // Appending the name can pass the limit again, so the path is cut once more.
    path += "/README";
    if (path.size() > CTX_PATH_SIZE - 1)
        path.resize(CTX_PATH_SIZE - 1);
    // The path holds ids from the index.
    const std::string shown = util_sanitize_text(path);

    // Every component between the download directory and the README is checked for links before
    // anything is opened.
    if (util_refuse_link_below(ctx->download_dir, path) != 0)
        return OP_ERROR;
    // Nor through a link put in its place after that look.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    // When fdopen fails the descriptor is still open and has no owner, so the branch below closes
    // it by hand.
    file_ptr out(fd >= 0 ? fdopen(fd, "w") : nullptr);
    if (!out) {
        // errno is saved before close, which may change it.
        const int err = errno;
        if (fd >= 0)
            close(fd);
        log_message(LOG_WARN, "[general] error opening file %s (%s)", shown.c_str(), strerror(err));
        return OP_ERROR;
    }
    const bool foreign = version->foreign_platform != 0;
    const char *const *lines = foreign ? README_FOREIGN_TEXT : README_TEXT;
    const int count = foreign ? README_FOREIGN_TEXT_LINES : README_TEXT_LINES;
    bool ok = true;
    // The loop stops at the first failed write; fputs signals failure with a negative result and
    // fputc with EOF.
    for (int i = 0; i < count && ok; ++i)
        ok = fputs(lines[i], out.get()) >= 0 && fputc('\n', out.get()) != EOF;
    // A full disk shows at the flush or the close, not always at the write.
    ok = ok && fflush(out.get()) == 0;
    // The errno of the first failure is kept, so a later fclose error only replaces the reason
    // when the writes and the flush succeeded.
    int err = errno;
    // release() hands the stream to fclose, so the owner does not close it a second time; fclose
    // also runs after a failed write, which frees the descriptor.
    if (fclose(out.release()) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        log_message(LOG_WARN, "[general] error writing file %s (%s)", shown.c_str(), strerror(err));
        return OP_ERROR;
    }
    log_message(LOG_INFO, "[general] write file %s", shown.c_str());
    return OP_DONE;
}
