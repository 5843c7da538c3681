// Catalogue texts: set labels and the fixed-width lines of the lists.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/util.h"
#include "index/catalogue.h"

namespace {

// Indexed by components_set_t.
constexpr const char *SET_LABELS[] = {"(None set)", "(Default set)", "(Full set)", "(Custom set)"};
constexpr const char *SET_WORDS[] = {"None", "Default", "Full", "Custom"};
constexpr int SET_COUNT = sizeof SET_LABELS / sizeof SET_LABELS[0];

// Columns of the name or label that starts each line.
constexpr int NAME_COLUMNS = 30;

// The start of the text that takes at most columns on a terminal.
std::string fit(std::string_view text, int columns) {
    return std::string(text.substr(0, util_text_fit(text, columns)));
}

// A name from the index as a line shows it: filtered before it is cut, so
// that no control, and no half of a character, reaches a screen or a
// terminal.
std::string shown(std::string_view text, int columns) {
    return fit(util_sanitize_text(text), columns);
}

// A size text after the name, right-justified in its ten columns (size
// texts are ASCII).
std::string size_column(int64_t size) {
    char text[16];
    snprintf(text, sizeof text, " %10.10s", util_format_size(size, 0, "").c_str());
    return text;
}

// One line per item, made by line, in a new array ended by a null entry;
// none, with nothing left, when memory runs out.
template <class T, class F>
char **format_lines(const ptr_vector_t *list, F line) {
    const int count = vec_count(list);
    auto **lines =
        static_cast<char **>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char *)));
    if (lines == nullptr)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        lines[i] = strdup(line(vec_at<T>(list, i)).c_str());
        if (lines[i] == nullptr) {
            util_free_lines(lines);
            return nullptr;
        }
    }
    return lines;
}

}  // namespace

const char *index_components_set_label(int set) {
    return set >= 0 && set < SET_COUNT ? SET_LABELS[set] : "()";
}

char **index_format_template_list(const ptr_vector_t *templates) {
    return format_lines<template_t>(templates, [](const template_t *t) {
        return util_text_pad(t->name.empty() ? " " : util_sanitize_text(t->name), NAME_COLUMNS) +
               size_column(index_template_size(t, SIZE_DOWNLOAD));
    });
}

char **index_format_version_list(const ptr_vector_t *versions) {
    return format_lines<version_t>(versions, [](const version_t *v) {
        const std::string label =
            shown(v->version, 40) + " " + shown(v->platform, 10) + "/" + shown(v->arch, 10);
        const int set = v->components_set;
        const char *word = set >= 0 && set < SET_COUNT ? SET_WORDS[set] : "";
        const int64_t download = set != COMPONENTS_NONE ? index_version_download_size(v) : 0;
        char word_column[24];
        snprintf(word_column, sizeof word_column, " %10.10s     ", word);
        return util_text_pad(label, NAME_COLUMNS) + word_column + size_column(download);
    });
}

int index_format_download_components(ptr_vector_t *lines, const version_t *version) {
    auto add_row = [&](const std::string &label, int64_t size) {
        return vec_append_text(lines,
                               "  " + util_text_pad(label, NAME_COLUMNS) + size_column(size));
    };
    const std::string label = shown(version->name, 20) + "/" + shown(version->arch, 8);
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
        const std::string line = d->release_string.empty()
                                     ? " "
                                     : "    " + fit(d->group_name, 60) + " " + fit(d->release, 10);
        if (vec_append_text(lines, line) != 0)
            return -1;
    }
    return 0;
}
