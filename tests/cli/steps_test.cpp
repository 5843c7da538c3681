// The steps that the commands share, on records made here: the template
// choice, the versions that download takes, the check line and the disk
// verdict when the space cannot be measured.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "cli/cli.h"
#include "core/context.h"
#include "core/util.h"
#include "fixtures/log_capture.h"
#include "fixtures/sample_text.h"
#include "index/catalogue.h"

namespace {

struct ContextDeleter {
    void operator()(context_t *ctx) const { ctx_free(ctx); }
};

ptr_vector_t *words(const std::vector<std::string> &list) {
    if (list.empty())
        return nullptr;
    ptr_vector_t *v = vec_new();
    for (const auto &w : list)
        vec_append_text(v, w);
    return v;
}

class Steps : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_.reset(new context_t);
        ASSERT_EQ(ctx_init(ctx_.get()), 0);
    }
    void TearDown() override { cli_options_free(&opts_); }
    version_t *add_version(const char *platform, const char *arch, const char *version) {
        version_t *v = index_version_new();
        v->platform = platform;
        v->arch = arch;
        v->version = version;
        v->name = std::string(platform) + "/" + arch + " " + version;
        vec_append(ctx_->versions, v);
        return v;
    }
    void add_template(version_t *v, const char *name, int default_install) {
        if (v->templates == nullptr)
            v->templates = vec_new();
        template_t *t = index_template_new();
        t->name = name;
        t->default_install = default_install;
        vec_append(v->templates, t);
    }
    std::string marks(const version_t *v) {
        std::string s;
        for (int i = 0; i < vec_count(v->templates); ++i)
            s += vec_at<template_t>(v->templates, i)->selected ? "x" : ".";
        return s;
    }
    std::unique_ptr<context_t, ContextDeleter> ctx_;
    cli_options_t opts_{};
};

TEST_F(Steps, TemplatesOptionMarksWhatAnyNameMatches) {
    version_t *v = add_version("Linux", "x86_64", "1");
    add_template(v, "Web server", 1);
    add_template(v, "Mail server", 0);
    add_template(v, "Database", 0);
    struct templates_case {
        std::vector<std::string> names;
        int result;
        const char *marks;
        int set;
        std::string err;
    };
    const templates_case cases[] = {
        {{}, 0, "x..", COMPONENTS_DEFAULT, ""},
        {{"FULL"}, 0, "xxx", COMPONENTS_FULL, ""},
        {{"none"}, 0, "...", COMPONENTS_NONE, ""},
        {{"mail"}, 0, ".x.", COMPONENTS_CUSTOM, "matched 'Mail server' 'mail'\n"},
        {{"SERVER", "data"}, 0, "xxx", COMPONENTS_CUSTOM,
         "matched 'Web server' 'SERVER'\nmatched 'Mail server' 'SERVER'\n"
         "matched 'Database' 'data'\n"},
        {{"web", "games"}, -1, "x..", COMPONENTS_CUSTOM,
         "matched 'Web server' 'web'\n"
         "Precreated plumetemplates set based on OS games is not found.\n"
         "Follow plumetemplates are available to download:\n"
         " Web server\n Mail server\n Database\n\n"},
    };
    for (const auto &c : cases) {
        v->components_set = COMPONENTS_CUSTOM;
        ptr_vector_t *list = words(c.names);
        testing::internal::CaptureStderr();
        EXPECT_EQ(cli_select_templates(v, list), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(marks(v), c.marks) << (c.names.empty() ? "" : c.names[0]);
        if (c.result == 0) {
            EXPECT_EQ(v->components_set, c.set);
        }
        vec_free(list, vec_item_free);
    }
}

TEST_F(Steps, TheVersionsThatDownloadTakes) {
    // Highest version first, as the index reader leaves them.
    add_version("Linux", "x86_64", "4.8");
    add_version("Linux", "i386", "4.8");
    add_version("w2k3", "x86_64", "4.7");
    add_version("Linux", "x86_64", "4.7");
    add_version("Linux", "i386", "4.6");
    ctx_set_field(ctx_->host_platform, "LINUX");
    ctx_set_field(ctx_->host_arch, "X86_64");
    struct choice_case {
        std::vector<std::string> archs, platforms;
        const char *dist_ver;
        std::vector<std::string> taken;
    };
    const choice_case cases[] = {
        {{}, {}, "", {"Linux/x86_64 4.8"}},
        {{}, {}, "4.7", {"Linux/x86_64 4.7"}},
        {{}, {}, "9", {}},
        {{"i386"}, {}, "", {"Linux/i386 4.8"}},
        {{"x86_64", "i386"}, {"Linux", "w2k3"}, "",
         {"Linux/x86_64 4.8", "Linux/i386 4.8", "w2k3/x86_64 4.7"}},
        {{}, {"Linux"}, "4.8", {"Linux/x86_64 4.8", "Linux/i386 4.8"}},
        {{"x86_64"}, {}, "4.7", {"w2k3/x86_64 4.7", "Linux/x86_64 4.7"}},
        {{"X86_64"}, {}, "", {}},
    };
    for (const auto &c : cases) {
        cli_options_free(&opts_);
        opts_.archs = words(c.archs);
        opts_.platforms = words(c.platforms);
        ctx_set_field(opts_.dist_ver, c.dist_ver);
        ptr_vector_t *chosen = cli_download_choice(ctx_.get(), &opts_);
        ASSERT_NE(chosen, nullptr);
        std::vector<std::string> taken;
        for (int i = 0; i < vec_count(chosen); ++i)
            taken.push_back(vec_at<version_t>(chosen, i)->name);
        EXPECT_EQ(taken, c.taken) << c.dist_ver;
        vec_free(chosen, nullptr);
    }
}

TEST(CheckLine, NameDotsAndStatusFillSeventyEightColumns) {
    struct line_case {
        std::string name, status, out;
    };
    const line_case cases[] = {
        {"Check", "ok", "\rCheck" + std::string(71, '.') + "ok"},
        {std::string(70, 'n'), std::string(8, 's'), "\r" + std::string(70, 'n') + std::string(8, 's')},
        {std::string(70, 'n'), std::string(9, 's'), "\r" + std::string(70, 'n') + std::string(9, 's')},
    };
    for (const auto &c : cases) {
        testing::internal::CaptureStdout();
        cli_print_check_line(c.name.c_str(), c.status.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    }
}

TEST_F(Steps, UnmeasuredDiskSpaceIsNoVerdict) {
    testkit::LogCapture log;
    version_t *v = add_version("Linux", "x86_64", "1");
    vec_append(ctx_->selected_versions, v);
    const check_host_paths_t saved = g_check_host_paths;
    g_check_host_paths.mount_table = "/nonexistent/mtab";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(cli_install_summary(ctx_.get(), 1), -1);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    g_check_host_paths = saved;
    EXPECT_NE(out.find("\nDisk space requirements:\n"), std::string::npos) << out;
    EXPECT_EQ(err, "Unable to determine the disk space - [general] error opening file "
                   "/nonexistent/mtab (No such file or directory)\n");
}

// The commands run in the locale of their environment; these in a UTF-8 one,
// with names as an index may hold them: ASCII first, accented, wide,
// combining, and longer than their column.
class Utf8Steps : public Steps {
protected:
    void SetUp() override {
        Steps::SetUp();
        saved_ = setlocale(LC_CTYPE, nullptr);
        ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    }
    void TearDown() override {
        setlocale(LC_CTYPE, saved_.c_str());
        Steps::TearDown();
    }
    // The lines of out from the one after the line start up to the next
    // empty one.
    static std::vector<std::string> rows_after(const std::string &out, const std::string &start) {
        std::vector<std::string> rows;
        size_t at = out.find(start + "\n");
        EXPECT_NE(at, std::string::npos) << out;
        for (at += start.size() + 1; at < out.size();) {
            const size_t end = out.find('\n', at);
            std::string line = out.substr(at, end - at);
            if (line.empty() || end == std::string::npos)
                break;
            rows.push_back(line);
            at = end + 1;
        }
        return rows;
    }
    std::string saved_;
};

const std::vector<std::string> NAMES = testkit::sample_names("Calivane Orvelle 4.7");

TEST_F(Utf8Steps, SummariesLineTheirColumnsUpWhateverTheNames) {
    for (const std::string &name : NAMES) {
        version_t *v = add_version("Linux", "x86_64", "4.7.0");
        v->name = name;
        v->disk_usage.archive_size = 2048;
        v->components_set = COMPONENTS_DEFAULT;
        vec_append(ctx_->selected_versions, v);
    }
    version_t *first = vec_at<version_t>(ctx_->selected_versions, 0);
    for (const std::string &name : NAMES)
        add_template(first, name.c_str(), 1);
    cli_apply_components_set(first, COMPONENTS_NONE);
    first->components_set = COMPONENTS_DEFAULT;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(cli_download_summary(ctx_.get(), 1), 0);
    const std::string download = testing::internal::GetCapturedStdout();
    cli_apply_components_set(first, COMPONENTS_FULL);
    testing::internal::CaptureStdout();
    EXPECT_EQ(cli_install_summary(ctx_.get(), 1), 0);
    const std::string install = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();

    struct table_case {
        const char *table;
        std::vector<std::string> rows;
        size_t count;
        int columns;        // of every row
        std::string ascii;  // the first row, byte for byte
    };
    std::vector<std::string> components = rows_after(install, "Components for download:");
    components.erase(components.begin() + 1);  // "Precreated template sets:"
    const table_case cases[] = {
        {"download", rows_after(download, "Components for download:"), NAMES.size(), 70,
         "   Calivane Orvelle 4.7/x86_64" + std::string(16, ' ') + "(Default set)" +
             std::string(8, ' ') + "2KB"},
        {"install", components, NAMES.size() + 1, 43,
         "  Calivane Orvelle 4.7/x86_64" + std::string(11, ' ') + "2KB"},
    };
    for (const table_case &c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_EQ(c.rows.size(), c.count) << download << install;
        EXPECT_EQ(c.rows.front(), c.ascii);
        for (const std::string &row : c.rows)
            EXPECT_EQ(util_text_columns(row), c.columns) << row;
    }
}

TEST_F(Utf8Steps, CheckLinesFillSeventyEightColumnsWhateverTheStatus) {
    for (const std::string &name : NAMES) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStdout();
        cli_print_check_line("Check", name.c_str());
        const std::string line = testing::internal::GetCapturedStdout();
        const int columns = util_text_columns(name);
        EXPECT_EQ(line, "\rCheck" + std::string(std::max(0, 73 - columns), '.') + name);
    }
}

}  // namespace
