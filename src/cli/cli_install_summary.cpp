// The install command's summary: what is fetched and the disk-space table.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "checks/disk.h"
#include "cli/cli.h"
#include "core/log.h"
#include "index/catalogue.h"

// Only the first selected version is summarised, so at least one must be selected. A failure to
// format its components is reported as lack of memory. Returns 0 when the space suffices or the
// shortage is to be ignored, otherwise -1.
int cli_install_summary(context_t *ctx, int ignore_diskspace_errors) {
    printf("\nDownload directory:  %s\n", ctx->download_dir);
    printf("Temporary directory: %s\n", ctx->temp_dir);
    const version_t *v = vec_at<version_t>(ctx->selected_versions, 0);
    vec_texts_ptr components(vec_new());
    if (!components || index_format_download_components(components.get(), v) != 0) {
        fprintf(stderr, "%s\n", strerror(ENOMEM));
        return -1;
    }
    for (int i = 0; i < vec_count(components.get()); ++i)
        printf("%s\n", vec_text(components.get(), i));

    fputs("\nDisk space requirements:\n", stdout);
    vec_texts_ptr lines(vec_new());
    int ok = 1;
    if (!lines || disk_requirements(v, lines.get(), ctx, &ok) != 0) {
        // Standard output is flushed before writing to standard error, so the lines already
        // printed come out ahead of the message.
        cli_flush_stdout();
        // Unmeasured space is no verdict that it suffices.
        fprintf(stderr, "Unable to determine the disk space - %s\n", log_last_message());
        return -1;
    }
    for (int i = 0; i < vec_count(lines.get()); ++i)
        printf(" %s\n", vec_text(lines.get(), i));
    fputs("\n", stdout);
    cli_flush_stdout();
    if (ok)
        return 0;
    fprintf(stderr,
            "%s! There is not enough free disk space for\nCalivane download and/or "
            "installation.\nPlease free some disk on the server and restart Calivane "
            "Kitrunner.\n\n",
            ignore_diskspace_errors ? "Warning" : "Error");
    return ignore_diskspace_errors ? 0 : -1;
}
