// The host's own facts for list and download, and their version filters.
#include <strings.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "checks/checks.h"
#include "cli/cli.h"
#include "index/catalogue.h"

// Runs the platform, architecture and version checks with no version. Their messages go to a
// scratch list released on return and their status is dropped, so only what they leave in ctx
// remains.
void cli_detect_host(context_t *ctx) {
    vec_texts_ptr scratch(vec_new());
    char status[256];
    for (check_fn_t check : {check_platform, check_arch, check_version_available})
        check(nullptr, ctx, scratch.get(), status, sizeof status);
}

int cli_str_equal(const void *a, const void *b) {
    return strcmp(static_cast<const char *>(a), static_cast<const char *>(b)) == 0 ? 1 : 0;
}

// Each filter that was given must match, while an empty dist_ver or a null list means no filter.
// These comparisons are exact and case-sensitive, unlike the host match in cli_download_choice.
int cli_version_matches(const version_t *version, const cli_options_t *opts) {
    if (opts->dist_ver[0] != '\0' && version->version != opts->dist_ver)
        return 0;
    if (opts->archs != nullptr && vec_find(opts->archs, cli_str_equal, version->arch.c_str()) < 0)
        return 0;
    if (opts->platforms != nullptr &&
        vec_find(opts->platforms, cli_str_equal, version->platform.c_str()) < 0)
        return 0;
    return 1;
}

ptr_vector_t *cli_download_choice(const context_t *ctx, const cli_options_t *opts) {
    ptr_vector_t *chosen = vec_new();
    if (chosen == nullptr)
        return nullptr;
    // With an arch or platform filter, every matching version may be taken, one per platform and
    // architecture pair unless a version number was given. Without a filter, only the host's
    // platform and architecture qualify, compared without case. The loop then stops at the first
    // match, so at most one version is chosen.
    const bool filtered = opts->archs != nullptr || opts->platforms != nullptr;
    // Highest version first: the first of each platform and architecture is
    // the one to take, unless a version number was asked for.
    std::set<std::pair<std::string, std::string>> taken;
    for (int i = 0; i < vec_count(ctx->versions); ++i) {
        version_t *v = vec_at<version_t>(ctx->versions, i);
        bool wanted;
        if (filtered) {
            wanted = cli_version_matches(v, opts) &&
                     (opts->dist_ver[0] != '\0' || taken.insert({v->platform, v->arch}).second);
        } else {
            wanted = strcasecmp(v->arch.c_str(), ctx->host_arch) == 0 &&
                     strcasecmp(v->platform.c_str(), ctx->host_platform) == 0 &&
                     (opts->dist_ver[0] == '\0' || v->version == opts->dist_ver);
        }
        // The versions are borrowed from ctx, so on a failed append the vector is freed without
        // freeing its entries.
        if (wanted && vec_append(chosen, v) != 0) {
            vec_free(chosen, nullptr);
            return nullptr;
        }
        if (wanted && !filtered)
            break;
    }
    return chosen;
}
