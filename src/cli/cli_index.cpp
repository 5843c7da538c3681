// The repository index of an unattended run.
#include <cstdio>

#include "cli/cli.h"
#include "core/log.h"
#include "index/catalogue.h"
#include "index/index_reader.h"
#include "install/install.h"

// The old version list is freed only after the new one has loaded. On either failure ctx->versions
// is left as it was, and the message gives the last logged reason.
int cli_load_index(context_t *ctx) {
    fputs("Downloading index files...\n", stdout);
    cli_flush_stdout();
    char path[CTX_PATH_SIZE];
    if (dl_fetch_index(nullptr, path, ctx) != OP_DONE) {
        fprintf(stderr, "Unable download index file - %s\n", log_last_message());
        return -1;
    }
    ptr_vector_t *versions = index_load(path, ctx->log_stream);
    if (versions == nullptr) {
        fprintf(stderr, "Can't initialize distributions list - %s\n", log_last_message());
        return -1;
    }
    vec_free(ctx->versions, index_version_free);
    ctx->versions = versions;
    return 0;
}
