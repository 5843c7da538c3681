// The template set or list of "--templates" applied to a version.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "core/util.h"
#include "index/catalogue.h"

namespace {

// Pairs a word that --templates may hold with the predefined set it stands for.
struct set_name_t {
    const char *name;
    components_set_t set;
};

constexpr set_name_t SET_NAMES[] = {
    {.name = "full", .set = COMPONENTS_FULL},
    {.name = "default", .set = COMPONENTS_DEFAULT},
    {.name = "none", .set = COMPONENTS_NONE},
};

}  // namespace

// A null list, as when --templates is absent, means the default set, and two or more names always
// mean a custom list. A single name is compared with SET_NAMES ignoring case, so "Full" gives
// COMPONENTS_FULL and "centos" gives COMPONENTS_CUSTOM. Reading item 0 needs a non-empty list,
// which cli_set_list ensures by rejecting a value that holds no names.
components_set_t cli_parse_components_set(const ptr_vector_t *templates) {
    if (templates == nullptr)
        return COMPONENTS_DEFAULT;
    if (vec_count(templates) > 1)
        return COMPONENTS_CUSTOM;
    for (const set_name_t &s : SET_NAMES)
        if (strcasecmp(vec_text(templates, 0), s.name) == 0)
            return s.set;
    return COMPONENTS_CUSTOM;
}

int cli_select_templates(version_t *version, const ptr_vector_t *templates) {
    const components_set_t set = cli_parse_components_set(templates);
    if (set != COMPONENTS_CUSTOM) {
        cli_apply_components_set(version, set);
        return 0;
    }
    // Every template that holds any of the names is taken. Template names
    // come from the index and are shown filtered.
    for (int i = 0; i < vec_count(version->templates); ++i)
        vec_at<template_t>(version->templates, i)->selected = 0;
    for (int n = 0; n < vec_count(templates); ++n) {
        const char *wanted = vec_text(templates, n);
        bool matched = false;
        for (int i = 0; i < vec_count(version->templates); ++i) {
            template_t *t = vec_at<template_t>(version->templates, i);
            // This is a case-insensitive substring match, so "cent" selects both "CentOS 7" and
            // "centos-8", and two names may select the same template.
            if (strcasestr(t->name.c_str(), wanted) != nullptr) {
                fprintf(stderr, "matched '%s' '%s'\n", util_sanitize_text(t->name).c_str(),
                        wanted);
                t->selected = 1;
                matched = true;
            }
        }
        // The first name that matches nothing ends the call. Selections already made stay, and
        // components_set is left as it was.
        if (!matched) {
            fprintf(stderr, "Precreated plumetemplates set based on OS %s is not found.\n", wanted);
            fputs("Follow plumetemplates are available to download:\n", stderr);
            for (int i = 0; i < vec_count(version->templates); ++i)
                fprintf(stderr, " %s\n",
                        util_sanitize_text(vec_at<template_t>(version->templates, i)->name).c_str());
            fputs("\n", stderr);
            return -1;
        }
    }
    version->components_set = COMPONENTS_CUSTOM;
    return 0;
}
