// The catalogue of the repository index: versions, their templates, sizes and
// supported host distributions.
//
// Ownership: every record is made by its *_new function and freed by its
// *_free function (which run the C++ constructor and destructor); a record
// owns its texts (std::string, empty meaning none) and its vectors, and a
// vector owns its records. selected_versions in the context only borrows.
#pragma once

#include <cstdint>
#include <string>

#include "core/vector.h"

enum components_set_t {
    COMPONENTS_NONE = 0,
    COMPONENTS_DEFAULT = 1,
    COMPONENTS_FULL = 2,
    COMPONENTS_CUSTOM = 3,
};

// The wizard's components choice; never stored in components_set.
enum template_set_t {
    TEMPLATE_SET_DEFAULT = 0,
    TEMPLATE_SET_FULL = 1,
    TEMPLATE_SET_CUSTOM = 2,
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
