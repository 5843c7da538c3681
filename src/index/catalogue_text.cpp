// Catalogue texts: set labels and the fixed-width lines of the lists.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/util.h"
#include "index/catalogue.h"

namespace {

// Indexed by components_set_t.
constexpr const char *SET_LABELS[] = {"(None set)", "(Default set)", "(Full set)", "(Custom set)"};
constexpr const char *SET_WORDS[] = {"None", "Default", "Full", "Custom"};
constexpr int SET_COUNT = sizeof SET_LABELS / sizeof SET_LABELS[0];

constexpr size_t TEMPLATE_LINE_SIZE = 42;
constexpr size_t VERSION_LINE_SIZE = 60;

// One line of at most size - 1 characters per item, written by print, in a
// new array ended by a null entry; none, with nothing left, when memory runs
// out.
template <class T, class F>
char **format_lines(const ptr_vector_t *list, size_t size, F print) {
    const int count = vec_count(list);
    auto **lines =
        static_cast<char **>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char *)));
    if (lines == nullptr)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        lines[i] = static_cast<char *>(std::malloc(size));
        if (lines[i] == nullptr) {
            util_free_lines(lines);
            return nullptr;
        }
        print(lines[i], size, vec_at<T>(list, i));
    }
    return lines;
}

}  // namespace

const char *index_components_set_label(int set) {
    return set >= 0 && set < SET_COUNT ? SET_LABELS[set] : "()";
}

char **index_format_template_list(const ptr_vector_t *templates) {
    return format_lines<template_t>(
        templates, TEMPLATE_LINE_SIZE, [](char *line, size_t size, const template_t *t) {
            const std::string bytes =
                util_format_size(index_template_size(t, SIZE_DOWNLOAD), 0, "");
            snprintf(line, size, "%-30.30s %10.10s", t->name.empty() ? " " : t->name.c_str(),
                     bytes.c_str());
        });
}

char **index_format_version_list(const ptr_vector_t *versions) {
    return format_lines<version_t>(
        versions, VERSION_LINE_SIZE, [](char *line, size_t size, const version_t *v) {
            char label[64];
            snprintf(label, sizeof label, "%.40s %.10s/%.10s", v->version.c_str(),
                     v->platform.c_str(), v->arch.c_str());
            const int set = v->components_set;
            const char *word = set >= 0 && set < SET_COUNT ? SET_WORDS[set] : "";
            const int64_t download = set != COMPONENTS_NONE ? index_version_download_size(v) : 0;
            const std::string bytes = util_format_size(download, 0, "");
            snprintf(line, size, "%-30.30s %10.10s      %10.10s", label, word, bytes.c_str());
        });
}

int index_format_download_components(ptr_vector_t *lines, const version_t *version) {
    char row[128];
    auto add_row = [&](const std::string &label, int64_t size) {
        snprintf(row, sizeof row, "  %-30.30s %10.10s", label.c_str(),
                 util_format_size(size, 0, "").c_str());
        return vec_append_text(lines, row);
    };
    // Names come from the index: filtered before they are cut, so no control
    // and no half of one reaches a screen or a terminal.
    char label[64];
    snprintf(label, sizeof label, "%.20s/%.8s", util_sanitize_text(version->name).c_str(),
             util_sanitize_text(version->arch).c_str());
    int failed = vec_append_text(lines, "Components for download:") |
                 add_row(label, version->disk_usage.archive_size);
    bool first = true;
    for (int i = 0; i < vec_count(version->templates); ++i) {
        const auto *t = vec_at<template_t>(version->templates, i);
        if (!t->selected)
            continue;
        if (first)
            failed |= vec_append_text(lines, "Precreated template sets:");
        first = false;
        failed |= add_row(util_sanitize_text(t->name), index_template_size(t, SIZE_DOWNLOAD));
    }
    return failed != 0 ? -1 : 0;
}

int index_format_os_list(ptr_vector_t *lines, const version_t *version) {
    for (int i = 0; i < vec_count(version->os_distributions); ++i) {
        const auto *d = vec_at<os_distribution_t>(version->os_distributions, i);
        char line[80] = " ";
        if (!d->release_string.empty())
            snprintf(line, sizeof line, "    %.60s %.10s", d->group_name.c_str(),
                     d->release.c_str());
        if (vec_append_text(lines, line) != 0)
            return -1;
    }
    return 0;
}
