// Check 3: the versions of the index for this host's platform and
// architecture.
#include <strings.h>

#include <cstring>

#include "checks/check_text.h"
#include "checks/checks.h"
#include "index/catalogue.h"

int check_version_available(version_t *, context_t *ctx, ptr_vector_t *messages, char *status,
                            size_t status_size) {
    // A fresh vector replaces the old one, which is freed without its items because they are
    // borrowed from versions; if the allocation fails, the old vector is emptied in place.
    if (ptr_vector_t *fresh = vec_new(); fresh != nullptr) {
        vec_free(ctx->selected_versions, nullptr);
        ctx->selected_versions = fresh;
    } else {
        vec_resize(ctx->selected_versions, 0);
    }
    for (int i = 0; i < vec_count(ctx->versions); ++i) {
        version_t *v = vec_at<version_t>(ctx->versions, i);
        // Platforms compare without regard to case; a version for another platform is flagged and
        // gets the full template set.
        if (strcasecmp(v->platform.c_str(), ctx->host_platform) != 0) {
            v->foreign_platform = 1;
            index_apply_template_set(v, TEMPLATE_SET_FULL);
        } else if (strcasecmp(v->arch.c_str(), ctx->host_arch) == 0 &&
                   (ctx->version_filter == nullptr || v->version == ctx->version_filter)) {
            vec_append(ctx->selected_versions, v);
        }
    }
    if (vec_count(ctx->selected_versions) == 0) {
        check_status_text(status, status_size, 0);
        vec_append_text(messages, "Not found Calivane for your system");
        return CHECKS_FAILED;
    }
    // The first matching version becomes the default choice, and its name is the status, cut at
    // CHECK_STATUS_CUT bytes.
    version_t *first = vec_at<version_t>(ctx->selected_versions, 0);
    first->components_set = COMPONENTS_DEFAULT;
    index_apply_template_set(first, TEMPLATE_SET_DEFAULT);
    check_write_status(status, status_size, check_value_text(first->name), CHECK_STATUS_CUT);
    return CHECKS_OK;
}
