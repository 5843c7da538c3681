#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "catalogue_builder.h"
#include "index/catalogue.h"

using testkit::make_template;
using testkit::make_version;

namespace {

constexpr int64_t MAX_SIZE = std::numeric_limits<int64_t>::max();

TEST(CatalogueRecords, NewRecordsHoldEmptyListsAndFreeWithEverythingBelow) {
    version_ptr v(index_version_new());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(vec_count(v->disk_usage.install_dirs), 0);
    EXPECT_NE(v->disk_usage.install_dirs, nullptr);
    EXPECT_NE(v->os_distributions, nullptr);
    EXPECT_NE(v->templates, nullptr);
    EXPECT_EQ(v->components_set, COMPONENTS_NONE);
    EXPECT_EQ(v->foreign_platform, 0);

    // Three levels of templates, directories and distributions: freeing the
    // version must free them all (the sanitizer build checks for leaks).
    vec_append(
        v->templates,
        make_template("a", 1, 1, 0, {make_template("b", 1, 1, 0, {make_template("c", 1, 1)})}));
    vec_append(v->os_distributions,
               new os_distribution_t{"Debian", "12", "/etc/debian_version", "^12"});
    vec_append(v->disk_usage.install_dirs, new install_dir_t{"/opt", 1});
    v.reset();

    template_t *t = index_template_new();
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->templates, nullptr);
    EXPECT_NE(t->disk_usage.install_dirs, nullptr);
    EXPECT_EQ(t->selected, 0);
    index_template_free(t);

    // None is accepted, as from a vector of a failed load.
    index_version_free(nullptr);
    index_template_free(nullptr);
}

TEST(CatalogueOrder, VersionTextsSortInDescendingByteOrder) {
    struct Case {
        std::vector<std::string> in;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        {{"4.6.0", "4.7.0", "4.10.0"}, {"4.7.0", "4.6.0", "4.10.0"}},
        {{"4.7.0", "4.7.0 ", " 4.8.0"}, {"4.7.0 ", "4.7.0", " 4.8.0"}},
        {{"B", "a", "b"}, {"b", "a", "B"}},
        // Bytes compare unsigned: a UTF-8 letter is above every ASCII one.
        {{"z", "\xc3\xa9", "0"}, {"\xc3\xa9", "z", "0"}},
        {{"4.7.0"}, {"4.7.0"}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        ptr_vector_t *list = vec_new();
        for (const std::string &text : c.in)
            vec_append(list, make_version(text).release());
        index_sort_versions(list);
        std::vector<std::string> got;
        for (int i = 0; i < vec_count(list); ++i)
            got.push_back(vec_at<version_t>(list, i)->version);
        EXPECT_EQ(got, c.out);
        vec_free(list, index_version_free);
    }
}

TEST(CatalogueSizes, SelectedTopLevelTemplatesBringAllTheirNestedOnes) {
    // Selected "web" holds an unselected nested one; "mail" is not selected.
    version_ptr v = make_version("4.7.0", 1000, 2000, {300, 400},
                                 {make_template("web", 10, 20, 1, {make_template("mod", 1, 2, 0)}),
                                  make_template("mail", 100, 200, 0)});
    EXPECT_EQ(index_version_download_size(v.get()), 1000 + 10 + 1);
    EXPECT_EQ(index_version_unpacked_size(v.get()), 2000 + 20 + 2);
    EXPECT_EQ(index_version_install_size(v.get()), 300 + 400 + 20 + 2);
    EXPECT_EQ(index_selected_templates_size(v.get()), 20 + 2);
    EXPECT_EQ(index_version_size(v.get(), 7), 0);

    const template_t *web = vec_at<template_t>(v->templates, 0);
    EXPECT_EQ(index_template_size(web, SIZE_DOWNLOAD), 11);
    EXPECT_EQ(index_template_size(web, SIZE_UNPACKED), 22);
    EXPECT_EQ(index_template_size(web, SIZE_INSTALLED), 22);
    EXPECT_EQ(index_template_size(web, -1), 0);

    // Without directories a version's own installed part is 0.
    version_ptr bare = make_version("4.6.0", 5, 6, {}, {make_template("t", 1, 2, 1)});
    EXPECT_EQ(index_version_install_size(bare.get()), 2);
}

TEST(CatalogueSizes, SumsStayAtTheLargestValueInsteadOfOverflowing) {
    version_ptr v = make_version("4.7.0", MAX_SIZE, MAX_SIZE - 1, {MAX_SIZE, MAX_SIZE},
                                 {make_template("t", 2, 2, 1, {make_template("n", MAX_SIZE, 0)})});
    EXPECT_EQ(index_version_download_size(v.get()), MAX_SIZE);
    EXPECT_EQ(index_version_unpacked_size(v.get()), MAX_SIZE);
    EXPECT_EQ(index_version_install_size(v.get()), MAX_SIZE);
    EXPECT_EQ(index_template_size(vec_at<template_t>(v->templates, 0), SIZE_DOWNLOAD), MAX_SIZE);

    ptr_vector_t *list = vec_new();
    vec_append(list, v.release());
    vec_append(list, make_version("4.6.0", MAX_SIZE).release());
    for (int i = 0; i < vec_count(list); ++i)
        vec_at<version_t>(list, i)->components_set = COMPONENTS_FULL;
    EXPECT_EQ(index_total_download_size(list), MAX_SIZE);
    vec_free(list, index_version_free);
}

TEST(CatalogueSizes, TotalDownloadCountsOnlyVersionsWithASet) {
    ptr_vector_t *list = vec_new();
    vec_append(list, make_version("4.7.0", 100, 0, {}, {make_template("t", 10, 0, 1)}).release());
    vec_append(list, make_version("4.6.0", 1000).release());
    vec_append(list, make_version("4.5.0", 10000).release());
    EXPECT_EQ(index_total_download_size(list), 0);

    const struct {
        int sets[3];
        int64_t total;
    } cases[] = {
        {{COMPONENTS_DEFAULT, COMPONENTS_NONE, COMPONENTS_NONE}, 110},
        {{COMPONENTS_NONE, COMPONENTS_FULL, COMPONENTS_CUSTOM}, 11000},
        {{COMPONENTS_CUSTOM, COMPONENTS_DEFAULT, COMPONENTS_FULL}, 11110},
    };
    for (const auto &c : cases) {
        for (int i = 0; i < 3; ++i)
            vec_at<version_t>(list, i)->components_set = c.sets[i];
        EXPECT_EQ(index_total_download_size(list), c.total);
    }
    EXPECT_EQ(index_total_download_size(nullptr), 0);
    vec_free(list, index_version_free);
}

TEST(CatalogueMarks, TemplateSetsMarkTopLevelTemplatesOnly) {
    template_t *nested = make_template("nested", 1, 1, 0);
    version_ptr v =
        make_version("4.7.0", 0, 0, {},
                     {make_template("marked", 1, 1, 1, {nested}), make_template("plain", 1, 1, 0)});
    auto selected = [&] {
        return std::vector<int>{vec_at<template_t>(v->templates, 0)->selected,
                                vec_at<template_t>(v->templates, 1)->selected, nested->selected};
    };
    index_apply_template_set(v.get(), TEMPLATE_SET_FULL);
    EXPECT_EQ(selected(), (std::vector<int>{1, 1, 0}));
    index_apply_template_set(v.get(), TEMPLATE_SET_DEFAULT);
    EXPECT_EQ(selected(), (std::vector<int>{1, 0, 0}));
    index_apply_template_set(v.get(), TEMPLATE_SET_FULL);
    index_apply_template_set(v.get(), TEMPLATE_SET_CUSTOM);
    EXPECT_EQ(selected(), (std::vector<int>{1, 0, 0}));
    // A value that is no set leaves the marks alone.
    index_apply_template_set(v.get(), TEMPLATE_SET_FULL);
    index_apply_template_set(v.get(), static_cast<template_set_t>(5));
    EXPECT_EQ(selected(), (std::vector<int>{1, 1, 0}));
}

TEST(CatalogueTexts, WindowsPlatformsAndSetLabels) {
    const struct {
        const char *platform;
        int windows;
    } platforms[] = {{"w2k3", 1}, {"W2K3", 0}, {"w2k3 ", 0}, {"Linux", 0}, {"", 0}};
    for (const auto &c : platforms) {
        version_t v;
        v.platform = c.platform;
        EXPECT_EQ(index_version_is_windows(&v), c.windows) << '"' << c.platform << '"';
    }

    const struct {
        int set;
        const char *label;
    } labels[] = {{0, "(None set)"}, {1, "(Default set)"},
                  {2, "(Full set)"}, {3, "(Custom set)"},
                  {7, "()"},         {-1, "()"}};
    for (const auto &c : labels)
        EXPECT_STREQ(index_components_set_label(c.set), c.label) << c.set;
}

}  // namespace
