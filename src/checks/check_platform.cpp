// Check 1: the host's platform.
#include "checks/check_text.h"
#include "checks/checks.h"
#include "core/util.h"

int check_platform(version_t *, context_t *ctx, ptr_vector_t *, char *status,
                   size_t status_size) {
    // This check has no failure path: the name goes into the context, where check 3 compares each
    // version's platform with it.
    char name[CTX_HOST_SIZE];
    util_get_os_name(name);
    ctx_set_field(ctx->host_platform, name);
    check_write_status(status, status_size, check_value_text(ctx->host_platform));
    return CHECKS_OK;
}
