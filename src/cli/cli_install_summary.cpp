// The install command's summary: what is fetched and the disk-space table.
#include <cstdio>
#include <memory>

#include "checks/disk.h"
#include "cli/cli.h"
#include "core/log.h"
#include "core/util.h"
#include "index/catalogue.h"

namespace {

struct texts_free {
    void operator()(ptr_vector_t *texts) const { vec_free(texts, vec_item_free); }
};

void print_row(const char *label, int64_t size) {
    printf("  %-30.30s %10.10s\n", label, util_format_size(size, 0, "").c_str());
}

}  // namespace

int cli_install_summary(context_t *ctx, int ignore_diskspace_errors) {
    printf("\nDownload directory:  %s\n", ctx->download_dir);
    printf("Temporary directory: %s\n", ctx->temp_dir);
    const version_t *v = vec_at<version_t>(ctx->selected_versions, 0);
    fputs("Components for download:\n", stdout);
    char label[64];
    snprintf(label, sizeof label, "%.20s/%.8s", v->name.c_str(), v->arch.c_str());
    print_row(label, v->disk_usage.archive_size);
    bool first = true;
    for (int i = 0; i < vec_count(v->templates); ++i) {
        const template_t *t = vec_at<template_t>(v->templates, i);
        if (!t->selected)
            continue;
        if (first)
            fputs("Precreated template sets:\n", stdout);
        first = false;
        print_row(t->name.c_str(), index_template_size(t, SIZE_DOWNLOAD));
    }

    fputs("\nDisk space requirements:\n", stdout);
    std::unique_ptr<ptr_vector_t, texts_free> lines(vec_new());
    int ok = 1;
    if (!lines || disk_requirements(v, lines.get(), ctx, &ok) != 0) {
        fflush(stdout);
        // Unmeasured space is no verdict that it suffices.
        fprintf(stderr, "Unable to determine the disk space - %s\n", log_last_message());
        return -1;
    }
    for (int i = 0; i < vec_count(lines.get()); ++i)
        printf(" %s\n", vec_text(lines.get(), i));
    fputs("\n", stdout);
    fflush(stdout);
    if (ok)
        return 0;
    fprintf(stderr,
            "%s! There is not enough free disk space for\nCalivane download and/or "
            "installation.\nPlease free some disk on the server and restart Calivane "
            "Kitrunner.\n\n",
            ignore_diskspace_errors ? "Warning" : "Error");
    return ignore_diskspace_errors ? 0 : -1;
}
