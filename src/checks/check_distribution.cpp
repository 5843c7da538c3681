// Check 5: the host's operating-system release against the distributions
// that the version supports.
#include <regex.h>

#include <string>

#include "checks/check_text.h"
#include "checks/checks.h"
#include "core/util.h"
#include "index/catalogue.h"

namespace {

// A compiled POSIX pattern, freed with its owner.
class release_pattern {
public:
    explicit release_pattern(const std::string &pattern)
        : ok_(regcomp(&re_, pattern.c_str(), REG_ICASE | REG_NEWLINE | REG_NOSUB) == 0) {}
    ~release_pattern() {
        if (ok_)
            regfree(&re_);
    }
    release_pattern(const release_pattern &) = delete;
    release_pattern &operator=(const release_pattern &) = delete;
    // A pattern that can't be compiled matches nothing.
    bool matches(const std::string &line) const {
        return ok_ && regexec(&re_, line.c_str(), 0, nullptr, 0) == 0;
    }

private:
    regex_t re_{};
    bool ok_;
};

// The first line of a release file that the index names, when it may be read.
bool read_release(const std::string &path, os_distribution_t *host) {
    return check_release_path_allowed(path) && util_read_release_file(path.c_str(), host) == 1;
}

// The version's distributions as the index names them: in the wizard they
// show as written.
void append_os_list(ptr_vector_t *messages, const version_t *version) {
    vec_texts_ptr listed(vec_new());
    if (!listed)
        return;
    index_format_os_list(listed.get(), version);
    for (int i = 0; i < vec_count(listed.get()); ++i)
        vec_append_text(messages, check_outside_text(vec_text(listed.get(), i)));
}

}  // namespace

int check_os_distribution(version_t *version, context_t *, ptr_vector_t *messages, char *status,
                          size_t status_size) {
    if (version == nullptr || version->os_distributions == nullptr) {
        vec_append_text(messages, version == nullptr ? "Distribution not found"
                                                     : "not found distr information");
        check_status_text(status, status_size, 0);
        return CHECKS_FAILED;
    }
    // A host that already runs the product takes it whatever its distribution.
    os_distribution_t host;
    if (util_read_release_file(check_product_release_file().c_str(), &host) == 1) {
        check_status_text(status, status_size, 1);
        return CHECKS_OK;
    }
    host = os_distribution_t{};
    for (int i = 0; i < vec_count(version->os_distributions); ++i) {
        const auto *entry = vec_at<os_distribution_t>(version->os_distributions, i);
        // The first readable release file of the list is the host's; entries
        // for other files are passed over from then on.
        if (host.release_file.empty()) {
            if (!read_release(entry->release_file, &host))
                continue;
        } else if (entry->release_file != host.release_file) {
            continue;
        }
        if (release_pattern(entry->release_string).matches(host.release_string)) {
            check_write_status(status, status_size,
                               check_value_text(entry->group_name + " " + entry->release),
                               CHECK_STATUS_CUT);
            return CHECKS_OK;
        }
    }
    vec_append_text(messages, "Your computer is running");
    vec_append_text(messages, check_release_line_text(host.release_file.empty()
                                                          ? "Unknown distribution"
                                                          : host.release_string));
    vec_append_text(messages, "which is not supported by Calivane. The supported OS");
    vec_append_text(messages, "distributions are the following:");
    append_os_list(messages, version);
    check_status_text(status, status_size, 0);
    return CHECKS_PROBLEMS;
}
