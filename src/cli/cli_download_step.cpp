// The download step of the install and download commands, with the READMEs.
#include <cstdio>

#include "cli/cli.h"
#include "core/log.h"
#include "core/util.h"
#include "index/catalogue.h"
#include "index/version_dir.h"
#include "install/install.h"

// Downloads every selected version in one call. A README that cannot be written is reported on
// standard error but does not fail the step. The README loop covers only the first
// dl_fetched_version_count selected versions.
int cli_download(context_t *ctx) {
    fputs("Downloading distribution(s)...\n", stdout);
    cli_flush_stdout();
    if (dl_download_versions(nullptr, ctx) != OP_DONE) {
        fprintf(stderr, "\nDownload failed - %s\n", log_last_message());
        return -1;
    }
    for (int i = 0; i < dl_fetched_version_count(ctx); ++i)
        if (util_write_readme(vec_at<version_t>(ctx->selected_versions, i), ctx) != OP_DONE)
            fprintf(stderr, "%s\n", log_last_message());
    return 0;
}
