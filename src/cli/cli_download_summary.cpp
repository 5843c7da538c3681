// The download command's summary: the versions with their sets and sizes,
// and the total against the free space.
#include <cstdio>
#include <string>
#include <string_view>

#include "checks/disk.h"
#include "cli/cli.h"
#include "core/util.h"
#include "index/catalogue.h"

namespace {

std::string shown(std::string_view text, int columns) {
    const std::string filtered = util_sanitize_text(text);
    return filtered.substr(0, util_text_fit(filtered, columns));
}

}  // namespace

int cli_download_summary(context_t *ctx, int ignore_diskspace_errors) {
    fputs("Components for download:\n", stdout);
    int64_t total = 0;
    for (int i = 0; i < vec_count(ctx->selected_versions); ++i) {
        const version_t *v = vec_at<version_t>(ctx->selected_versions, i);
        // Names and ids come from the index: no control of theirs reaches the
        // terminal, and they are cut and padded in the columns it shows.
        const std::string label = shown(v->name, 40) + "/" + shown(v->arch, 8);
        const int64_t size = index_version_download_size(v);
        printf("   %s %15.15s %10.10s\n", util_text_pad(label, 40).c_str(),
               index_components_set_label(v->components_set),
               util_format_size(size, 0, "").c_str());
        for (int t = 0; t < vec_count(v->templates); ++t) {
            const template_t *tmpl = vec_at<template_t>(v->templates, t);
            if (tmpl->selected)
                printf("     %s\n", util_sanitize_text(tmpl->name).c_str());
        }
        total = index_add_sizes(total, size);
    }
    int64_t available = 0;
    if (disk_free_space(ctx->download_dir, &available) != 0)
        available = 0;
    printf("\nThe total download size:   %s\n", util_format_size(total, 0, "").c_str());
    printf("The available free space:  %s\n\n", util_format_size(available, 0, "").c_str());
    cli_flush_stdout();
    if (total <= available)
        return 0;
    fprintf(stderr, "\n%s! There is not enough free disk space forCalivane download.\n",
            ignore_diskspace_errors ? "Warning" : "Error");
    return ignore_diskspace_errors ? 0 : -1;
}
