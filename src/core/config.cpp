#include "core/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/owners.h"
#include "core/util.h"

namespace {

enum class setting_kind { text, directory };

struct config_key_t {
    const char *key;
    size_t offset;  // of the field in context_t
    setting_kind kind;
};

// In the order in which config_save writes them.
constexpr config_key_t CONFIG_KEYS[] = {
    {.key = "REPOSITORY", .offset = offsetof(context_t, repository), .kind = setting_kind::text},
    {.key = "PROXY", .offset = offsetof(context_t, proxy), .kind = setting_kind::text},
    {.key = "PROXY_LOGIN", .offset = offsetof(context_t, proxy_login), .kind = setting_kind::text},
    {.key = "PROXY_PASSWD", .offset = offsetof(context_t, proxy_passwd), .kind = setting_kind::text},
    {.key = "DOWNLOAD_DIR", .offset = offsetof(context_t, download_dir),
     .kind = setting_kind::directory},
    {.key = "TEMPORARY_DIR", .offset = offsetof(context_t, temp_dir),
     .kind = setting_kind::directory},
};

char *field_of(context_t *ctx, const config_key_t &k) {
    return reinterpret_cast<char *>(ctx) + k.offset;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view UTF8_BOM = "\xef\xbb\xbf";
// A pipe or a device is neither read nor replaced.
constexpr const char *NOT_REGULAR = "not a regular file";
// Links followed to the file that a save writes, as the kernel allows.
constexpr int MAX_LINKS = 40;

void set_directory(char *field, const char *value) {
    if (util_mkdir_p(value) != 0) {
        fprintf(stderr, "failed to create path %s\n", value);
        return;
    }
    char resolved[PATH_MAX];
    if (realpath(value, resolved) == nullptr) {
        fprintf(stderr, "realpath(%s) failed\n", value);
        ctx_copy_field(field, CTX_PATH_SIZE, value);
        return;
    }
    ctx_copy_field(field, CTX_PATH_SIZE, resolved);
}

// Why the loader would not read the value back as written ("%s = %s"), or
// empty when it would.
std::string unkept_reason(const config_key_t &k, std::string_view value) {
    const std::string key = k.key;
    // A line break would let one value write further settings.
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return key + " holds a line break";
    if (value.empty())
        return {};
    if (is_blank(value.front()) || value.front() == '=')
        return key + " begins with a blank, a tab or \"=\", which the file does not keep";
    if (is_blank(value.back()))
        return key + " ends with a blank or a tab, which the file does not keep";
    const size_t room = CONFIG_LINE_SIZE - 1 - key.size() - std::string_view(" = ").size();
    if (value.size() > room)
        return key + " is longer than the " + std::to_string(room) +
               " characters that its line holds";
    return {};
}

// Whether the kernel's rule for links in shared directories lets the user
// follow the link (its lstat) at the path: in a sticky, world-writable
// directory only the user's own links and those of the directory's owner.
// Kept here, where the kernel may not keep it (fs.protected_symlinks).
bool may_follow(const std::string &at, const struct stat &link) {
    const size_t slash = at.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0)
        return true;  // then the link itself cannot be read either
    const bool shared = (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == st.st_uid;
}

// The file that a save replaces: the path, or the file that its links lead
// to, so that the links stay; *old its status (all zero when there is none
// yet). Empty, or why it may not be replaced: what its user may not write is
// kept.
std::string save_target(const char *path, std::string *target, struct stat *old) {
    std::string at = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (links == MAX_LINKS)
            return strerror(ELOOP);
        if (!may_follow(at, st))
            return "not following symbolic link " + util_sanitize_text(at) +
                   " in a sticky world-writable directory: its owner is neither the user nor the "
                   "directory's owner";
        char buf[PATH_MAX];
        ssize_t n = readlink(at.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof buf)
            return strerror(n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG);
        const std::string to(buf, static_cast<size_t>(n));
        const size_t slash = at.rfind('/');
        at = to[0] == '/' || slash == std::string::npos ? to : at.substr(0, slash + 1) + to;
    }
    *target = at;
    if (stat(at.c_str(), old) != 0) {
        *old = {};
        return errno == ENOENT ? std::string() : strerror(errno);
    }
    if (S_ISDIR(old->st_mode))
        return strerror(EISDIR);
    // Renamed over, a device or a pipe would be replaced by a plain file.
    if (!S_ISREG(old->st_mode))
        return NOT_REGULAR;
    // Opened without truncating: the check changes nothing.
    int fd = open(at.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return strerror(errno);
    close(fd);
    return {};
}

// Saved by root (with another user's HOME, or through a link to another
// user's file), the new file stays the old one's owner's. A user may not give
// a file away: then it keeps the group where the user may.
void keep_owner(int fd, const struct stat &old) {
    [[maybe_unused]] const bool kept = fchown(fd, old.st_uid, old.st_gid) == 0 ||
                                       fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

}  // namespace

char *config_parse_line(char *line, char *key) {
    if (line[0] == '#' || line[0] == ';' || strlen(line) <= 1)
        return nullptr;
    size_t len = strlen(line);
    while (len > 0 && strchr(" \t\r\n", line[len - 1]) != nullptr)
        line[--len] = '\0';
    if (len == 0)
        return nullptr;
    char *p = line;
    while (is_blank(*p))
        ++p;
    size_t key_len = strcspn(p, " \t=");
    char *value = p + key_len;
    if (*value != '\0')
        value += strspn(value, " \t=");
    ctx_copy_field(key, CONFIG_LINE_SIZE, std::string(p, key_len).c_str());
    return value;
}

int config_load(context_t *ctx) {
    // Opened without waiting, so that a pipe in the file's place is seen
    // for what it is before anything is read from it.
    int fd = open(ctx->conf_path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    std::string reason;
    if (fd < 0 || fstat(fd, &st) != 0)
        reason = strerror(errno);
    else if (S_ISDIR(st.st_mode))
        reason = strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        reason = NOT_REGULAR;
    file_ptr in(reason.empty() ? fdopen(fd, "r") : nullptr);
    if (!in && reason.empty())
        reason = strerror(errno);
    if (!in) {
        if (fd >= 0)
            close(fd);
        log_message(LOG_WARN, "[config] error opening file %s (%s)", ctx->conf_path,
                    reason.c_str());
        log_message(LOG_WARN, "[config] using default settings");
        return 1;
    }
    char *line = nullptr;  // getline's buffer, grown as needed
    size_t size = 0;
    char key[CONFIG_LINE_SIZE];
    bool first = true;
    for (ssize_t len; (len = getline(&line, &size, in.get())) >= 0; first = false) {
        // An editor may start the file with UTF-8's byte-order mark: it
        // belongs to no key.
        char *text = line;
        if (first && std::string_view(line, static_cast<size_t>(len)).starts_with(UTF8_BOM)) {
            text += UTF8_BOM.size();
            len -= static_cast<ssize_t>(UTF8_BOM.size());
        }
        // A line longer than the buffer holds (its line end aside) is
        // dropped whole, never read in pieces that would pass for lines of
        // their own.
        ssize_t chars = len;
        if (chars > 0 && text[chars - 1] == '\n')
            --chars;
        if (chars > 0 && text[chars - 1] == '\r')
            --chars;
        if (chars > CONFIG_LINE_SIZE - 1) {
            log_message(LOG_WARN, "[config] ignoring a line longer than %d characters in %s",
                        CONFIG_LINE_SIZE - 1, ctx->conf_path);
            continue;
        }
        const char *value = config_parse_line(text, key);
        if (value == nullptr)
            continue;
        for (const config_key_t &k : CONFIG_KEYS) {
            if (strcmp(key, k.key) != 0)
                continue;
            if (k.kind == setting_kind::directory)
                set_directory(field_of(ctx, k), value);
            else
                ctx_copy_field(field_of(ctx, k), CTX_PATH_SIZE, value);
        }
    }
    free(line);
    in.reset();
    config_build_proxy_credential(ctx);
    return 0;
}

int config_save(context_t *ctx) {
    std::string reason;
    for (const config_key_t &k : CONFIG_KEYS)
        if (reason.empty())
            reason = unkept_reason(k, field_of(ctx, k));
    std::string target;
    struct stat old {};
    if (reason.empty())
        reason = save_target(ctx->conf_path, &target, &old);

    // Replaced whole: a full disk leaves the previous file as it was.
    std::string tmp = target + ".XXXXXX";
    int fd = reason.empty() ? mkostemp(tmp.data(), O_CLOEXEC) : -1;  // mode 0600 from creation
    if (fd >= 0 && S_ISREG(old.st_mode))
        keep_owner(fd, old);
    file_ptr out(fd >= 0 ? fdopen(fd, "w") : nullptr);
    bool ok = bool(out);
    if (!ok && fd >= 0)
        close(fd);
    for (const config_key_t &k : CONFIG_KEYS) {
        const char *value = field_of(ctx, k);
        if (ok && *value != '\0')
            ok = fprintf(out.get(), "%s = %s\n", k.key, value) >= 0;
    }
    ok = ok && fflush(out.get()) == 0 && fsync(fileno(out.get())) == 0;
    int err = errno;
    if (out && fclose(out.release()) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        if (fd >= 0)
            unlink(tmp.c_str());
        if (reason.empty())
            reason = strerror(err);
        log_message(LOG_WARN, "[config] error saving configuration file %s (%s)", ctx->conf_path,
                    reason.c_str());
        return OP_ERROR;
    }
    log_message(LOG_INFO, "[config] saved configuration file %s", ctx->conf_path);
    return OP_DONE;
}

void config_build_proxy_credential(context_t *ctx) {
    ctx->proxy_enabled = ctx->proxy[0] != '\0' ? 1 : 0;
    std::string cred = ctx->proxy_login;
    if (ctx->proxy_passwd[0] != '\0')
        cred += std::string(":") + ctx->proxy_passwd;
    // A credential that does not fit would authenticate with a cut password.
    if (cred.size() > CTX_PATH_SIZE - 1) {
        log_message(LOG_WARN, "[config] proxy login and password are too long");
        cred.clear();
    }
    ctx_copy_field(ctx->proxy_credential, CTX_PATH_SIZE, cred.c_str());
}
