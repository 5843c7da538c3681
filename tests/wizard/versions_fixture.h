// A small catalogue for the versions screen and the template dialog, made
// in memory: two versions for this host (one with templates, one without a
// description) and one of another platform, in the index's order, and the
// screen read back a list row at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "checks/checks.h"
#include "fixtures/checks/versions.h"
#include "index/catalogue.h"
#include "wizard_pty.h"

namespace wizard_test {

constexpr int64_t MB = 1024 * 1024;

class CatalogueTest : public WizardPtyTest {
protected:
    void SetUp() override {
        WizardPtyTest::SetUp();
        ctx_set_field(ctx_->host_platform, "Linux");
        ctx_set_field(ctx_->host_arch, "x86_64");
        ctx_->download_only = 1;
        v47_ = add(testkit::make_version("Linux", "x86_64", "4.7.0", "Calivane Orvelle 4.7"),
                   300 * MB, "The newest release");
        web_ = testkit::add_template(v47_->templates, "Web server", 1, 10 * MB);
        web_->description = "Serves web pages";
        testkit::add_template(web_->templates, "Web modules", 0, 5 * MB);
        mail_ = testkit::add_template(v47_->templates, "Mail server", 0, 20 * MB);
        mail_->description = "Delivers mail";
        docs_ = testkit::add_template(v47_->templates, "Docs", 0);
        windows_ = add(testkit::make_version("w2k3", "x86_64", "4.6.1", "For Windows"), 100 * MB,
                       "Windows hosts");
        tools_ = testkit::add_template(windows_->templates, "Windows tools", 0, MB);
        v46_ = add(testkit::make_version("Linux", "x86_64", "4.6.0", "Calivane Orvelle 4.6"),
                   200 * MB, "");
    }

    version_t *add(version_t *v, int64_t archive, const char *description) {
        v->disk_usage.archive_size = archive;
        v->description = description;
        vec_append(ctx_->versions, v);
        return v;
    }

    // The versions as the welcome screen's Next leaves them on the
    // download-only road: the host's newest with its default set.
    void detect_host() {
        scr_lines_ptr messages(vec_new());
        char status[64] = "";
        ASSERT_EQ(check_version_available(nullptr, ctx_.get(), messages.get(), status,
                                          sizeof status),
                  CHECKS_OK);
    }

    // The screen row that holds the text, its border lines gone and every
    // run of blanks made one.
    std::string shown_row(const std::string &text) const {
        testkit::ScreenPos at = screen_.find(text);
        return at.found() ? squeezed(screen_.row(at.y)) : "(not shown: " + text + ")";
    }
    static std::string squeezed(std::string row) {
        for (const char *line : {"│", "┤", "├", "─", "┌", "┐", "└", "┘"})
            for (size_t at; (at = row.find(line)) != std::string::npos;)
                row.replace(at, std::string(line).size(), " ");
        std::istringstream words(row);
        std::string out;
        for (std::string word; words >> word;)
            out += (out.empty() ? "" : " ") + word;
        return out;
    }

    std::vector<int> selected(const version_t *v) const {
        std::vector<int> marks;
        for (int i = 0; i < vec_count(v->templates); ++i)
            marks.push_back(vec_at<template_t>(v->templates, i)->selected);
        return marks;
    }

    version_t *v47_ = nullptr;
    version_t *windows_ = nullptr;
    version_t *v46_ = nullptr;
    template_t *web_ = nullptr;
    template_t *mail_ = nullptr;
    template_t *docs_ = nullptr;
    template_t *tools_ = nullptr;
};

}  // namespace wizard_test
