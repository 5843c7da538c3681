// Host facts: architecture and platform name.
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/process.h"
#include "core/util.h"

namespace {

// The kernel's machine name, with every i?86 reported as i386.
std::string kernel_machine() {
    struct utsname u {};
    if (uname(&u) != 0)
        return {};
    std::string m = u.machine;
    if (m.size() == 4 && m[0] == 'i' && m[2] == '8' && m[3] == '6')
        return "i386";
    return m;
}

// What "uname -i" printed: the last line, without its final line feed only.
std::string last_line(std::string out) {
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    size_t nl = out.rfind('\n');
    if (nl != std::string::npos)
        out.erase(0, nl + 1);
    return out.substr(0, CTX_HOST_SIZE - 1);
}

}  // namespace

const char *g_uname_path = "/bin/uname";

int util_get_arch(char *buf) {
    std::string arch;
    struct stat st {};
    if (stat(g_uname_path, &st) != 0) {
        log_message(LOG_WARN, "[general] error getting information about file %s (%s)", g_uname_path,
                    strerror(errno));
    } else {
        const char *const argv[] = {g_uname_path, "-i", nullptr};
        std::string out;
        int status = -1;
        if (proc_capture(argv, &out, &status) == 0 && status == 0)
            arch = last_line(out);
    }
    // Many systems print "unknown" for the hardware platform.
    if (arch.empty() || arch == "unknown")
        arch = kernel_machine();
    if (arch.empty())
        return -1;
    ctx_copy_field(buf, CTX_HOST_SIZE, arch.c_str());
    return 0;
}

int util_get_os_name(char *buf) {
    strcpy(buf, "Linux");
    return 0;
}
