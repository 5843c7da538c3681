// Where the host's facts are read, and which release files may be read.
#include "checks/checks.h"

check_host_paths_t g_check_host_paths;

std::string check_product_release_file() {
    return g_check_host_paths.release_root + "calivane-release";
}

int check_release_path_allowed(const std::string &path) {
    // The index names the file; run as root, reading an arbitrary one would
    // show its first line to whoever wrote the index.
    const std::string &root = g_check_host_paths.release_root;
    if (path.empty() || path[0] != '/' || root.empty())
        return 0;
    if (path.compare(0, root.size(), root) != 0 || path.size() == root.size())
        return 0;
    return path.find("..") == std::string::npos ? 1 : 0;
}
