// Check 2: the host's architecture.
#include "checks/check_text.h"
#include "checks/checks.h"
#include "core/util.h"

int check_arch(version_t *, context_t *ctx, ptr_vector_t *messages, char *status,
               size_t status_size) {
    char arch[CTX_HOST_SIZE] = "";
    // When the architecture can't be read, the status shows the failed word and the check stops
    // the installation.
    if (util_get_arch(arch) != 0) {
        vec_append_text(messages, "Error get system arch");
        check_status_text(status, status_size, 0);
        return CHECKS_FAILED;
    }
    // Check 3 compares each version's architecture with this context field, so this check has to
    // run before it.
    ctx_set_field(ctx->host_arch, arch);
    check_write_status(status, status_size, check_value_text(ctx->host_arch));
    return CHECKS_OK;
}
