// Small catalogue records built in code for the tests of sizes, marks and
// list texts.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "index/catalogue.h"

namespace testkit {

inline template_t *make_template(const std::string &name, int64_t archive, int64_t unpacked,
                                 int default_install = 0,
                                 std::initializer_list<template_t *> nested = {}) {
    template_t *t = index_template_new();
    EXPECT_NE(t, nullptr);
    t->name = name;
    t->disk_usage.archive_size = archive;
    t->disk_usage.distribution_size = unpacked;
    t->default_install = t->selected = default_install;
    for (template_t *n : nested)
        vec_append(t->templates, n);
    return t;
}

inline version_ptr make_version(const std::string &version, int64_t archive = 0,
                                int64_t unpacked = 0,
                                std::initializer_list<int64_t> install_dirs = {},
                                std::initializer_list<template_t *> templates = {}) {
    version_ptr v(index_version_new());
    EXPECT_NE(v, nullptr);
    v->version = version;
    v->disk_usage.archive_size = archive;
    v->disk_usage.distribution_size = unpacked;
    for (int64_t size : install_dirs) {
        auto *dir = new install_dir_t;
        dir->path = "/opt";
        dir->size = size;
        vec_append(v->disk_usage.install_dirs, dir);
    }
    for (template_t *t : templates)
        vec_append(v->templates, t);
    return v;
}

}  // namespace testkit
