// The catalogue of the repository index: versions, their templates, sizes and
// supported host distributions.
//
// Ownership: every record is made by its *_new function and freed by its
// *_free function (which run the C++ constructor and destructor); a record
// owns its texts (std::string, empty meaning none) and its vectors, and a
// vector owns its records. selected_versions in the context only borrows.
// The list texts (index_format_*_list) are malloc'ed arrays of malloc'ed
// lines, ended by a null entry as well, so util_free_lines frees them.
//
// The index reader is in index/index_reader.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/context.h"  // template_set_t
#include "core/vector.h"

enum components_set_t {
    COMPONENTS_NONE = 0,
    COMPONENTS_DEFAULT = 1,
    COMPONENTS_FULL = 2,
    COMPONENTS_CUSTOM = 3,
};

enum size_kind_t { SIZE_DOWNLOAD = 0, SIZE_UNPACKED = 1, SIZE_INSTALLED = 2 };

struct install_dir_t {
    std::string path;
    int64_t size = 0;
};

struct os_distribution_t {
    std::string group_name;
    std::string release;
    std::string release_file;
    std::string release_string;  // case-insensitive regular expression
};

struct disk_usage_t {
    int64_t archive_size = 0;
    int64_t distribution_size = 0;
    ptr_vector_t *install_dirs = nullptr;  // of install_dir_t, owned
};

// The fields that versions and templates share, so the download driver can
// take either.
struct index_entry_t {
    std::string torrent_file;  // empty: nothing to download
    std::string archive_file;
    std::string name;
    disk_usage_t disk_usage;
};

struct template_t : index_entry_t {
    std::string description;
    int default_install = 0;
    int selected = 0;
    ptr_vector_t *templates = nullptr;  // nested template_t, owned
};

struct version_t : index_entry_t {
    std::string platform;
    std::string arch;
    std::string version;
    std::string description;
    std::string release_date;
    std::string release_notes;
    std::string hcl;
    std::string hcl_file;
    std::string updates;
    ptr_vector_t *os_distributions = nullptr;  // of os_distribution_t, owned
    ptr_vector_t *templates = nullptr;         // top-level template_t, owned
    int components_set = COMPONENTS_NONE;
    int foreign_platform = 0;
};

// Platform ids whose versions are for Windows hosts; their templates go into
// the version directory itself.
extern const char *const WINDOWS_PLATFORMS[];
extern const int WINDOWS_PLATFORMS_COUNT;

// Records. A *_new gives none, with nothing left allocated, when memory runs
// out. Every *_free takes none as well.
version_t *index_version_new();
template_t *index_template_new();
void index_version_free(void *version);
void index_template_free(void *tmpl);
void index_install_dir_free(void *dir);
void index_os_distribution_free(void *dist);

// Owners of one record until a vector takes it.
struct version_free {
    void operator()(version_t *v) const { index_version_free(v); }
};
using version_ptr = std::unique_ptr<version_t, version_free>;
struct template_free {
    void operator()(template_t *t) const { index_template_free(t); }
};
using template_ptr = std::unique_ptr<template_t, template_free>;

// Highest version text first, in byte order.
int index_version_cmp_desc(const void *a, const void *b);
void index_sort_versions(ptr_vector_t *versions);

// Sizes in bytes. A sum that would overflow stays at the largest value.
// Sizes come from the index, up to the largest 64-bit value: every sum of
// them goes through index_add_sizes.
int64_t index_add_sizes(int64_t a, int64_t b);
int64_t index_template_size(const template_t *tmpl, int kind);
int64_t index_version_size(const version_t *version, int kind);
int64_t index_version_download_size(const version_t *version);
int64_t index_version_unpacked_size(const version_t *version);
int64_t index_version_install_size(const version_t *version);
int64_t index_selected_templates_size(const version_t *version);
int64_t index_total_download_size(const ptr_vector_t *versions);

// The wizard's components choice marks the version's top-level templates.
void index_apply_template_set(version_t *version, template_set_t set);
// Stores the set in the version and marks its top-level templates (a
// Custom set keeps the marks).
void cli_apply_components_set(version_t *version, components_set_t set);
int index_version_is_windows(const version_t *version);
const char *index_components_set_label(int set);

// One line per item, in vector order; none when memory runs out.
char **index_format_template_list(const ptr_vector_t *templates);
char **index_format_version_list(const ptr_vector_t *versions);
// Appends what an installation downloads: "Components for download:", the
// version's own archive, then under "Precreated template sets:" each
// selected top-level template with its whole subtree; -1 when a line can't
// be stored (the lines before it stay).
int index_format_download_components(ptr_vector_t *lines, const version_t *version);
// Appends one line per supported distribution; -1 when a line can't be
// stored (the lines before it stay).
int index_format_os_list(ptr_vector_t *lines, const version_t *version);
