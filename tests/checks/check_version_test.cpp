/*
 * Tests check_version_available, the check that picks which versions in the context suit the host.
 * It matches each version's platform and architecture against the host fields, without regard to
 * case. Matches go into selected_versions in index order, versions of another platform are marked
 * foreign_platform, and the status names the first match. The CheckVersion fixture sets a
 * Linux/x86_64 host before each test. run() clears the status and calls the check.
 * selected_versions() reads the selection back in order, so tests can check order, duplicates, the
 * version filter and the status cut.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "fixtures/checks/checks_fixture.h"
#include "fixtures/checks/versions.h"

using testkit::add_template;
using testkit::make_version;
using testkit::Messages;
using testkit::TestContext;
using testkit::TextMode;

namespace {

class CheckVersion : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_set_field(ctx->host_platform, "Linux");
        ctx_set_field(ctx->host_arch, "x86_64");
    }
    int run() {
        // Cleared so each assertion sees only what this run wrote; the check gets the 64-byte
        // capacity through sizeof.
        status[0] = '\0';
        // No version is passed because this check is the one that chooses them; in checks_run_test
        // the checks after it receive the first one it selects.
        return check_version_available(nullptr, ctx.get(), messages.get(), status, sizeof status);
    }
    std::vector<std::string> selected_versions() const {
        std::vector<std::string> out;
        for (int i = 0; i < vec_count(ctx->selected_versions); ++i)
            out.push_back(ctx.selected(i)->version);
        return out;
    }

    TestContext ctx;
    Messages messages;
    char status[64];
};

TEST_F(CheckVersion, OnlyOtherPlatformsFailsAndMarksTheirTemplates) {
    version_t *w = ctx.add(make_version("w2k3", "x86_64", "4.6.0", "Windows"));
    add_template(w->templates, "a", 0);
    add_template(w->templates, "b", 1);
    // Console mode: the status is plain text, where the wizard would wrap it in markup as the next
    // test shows.
    TextMode console(true);
    EXPECT_EQ(run(), CHECKS_FAILED);
    EXPECT_STREQ(status, "failed");
    EXPECT_EQ(messages.lines(), std::vector<std::string>{"Not found Calivane for your system"});
    // The version is marked foreign because its platform differs, and each of its templates ends
    // selected whatever add_template's third argument was.
    EXPECT_EQ(w->foreign_platform, 1);
    EXPECT_EQ(vec_at<template_t>(w->templates, 0)->selected, 1);
    EXPECT_EQ(vec_at<template_t>(w->templates, 1)->selected, 1);
    EXPECT_EQ(w->components_set, COMPONENTS_NONE);
    EXPECT_EQ(vec_count(ctx->selected_versions), 0);
}

TEST_F(CheckVersion, SeveralForThisHostOnlyTheFirstGetsTheDefaultSet) {
    // Highest version first, as the index reader sorts them.
    version_t *v47 = ctx.add(make_version("LINUX", "X86_64", "4.7.0", "Calivane 4.7"));
    // Platform and arch compare without case, so v47's LINUX/X86_64 matches the Linux/x86_64 host;
    // i386 differs in arch only and w in platform.
    version_t *i386 = ctx.add(make_version("Linux", "i386", "4.7.0", "32-bit"));
    version_t *w = ctx.add(make_version("w2k3", "x86_64", "4.6.5"));
    version_t *v46 = ctx.add(make_version("linux", "x86_64", "4.6.0", "Calivane 4.6"));
    template_t *t47 = add_template(v47->templates, "t", 1);
    // Templates start deselected so the test can see the check turn t47 on.
    t47->selected = 0;
    template_t *t46 = add_template(v46->templates, "t", 1);
    t46->selected = 0;
    // Two runs, one per mode: the selection read afterwards still has two entries, so a rerun
    // rebuilds it rather than appending.
    for (bool console : {true, false}) {
        TextMode mode(console);
        EXPECT_EQ(run(), CHECKS_OK);
        EXPECT_STREQ(status, console ? "Calivane 4.7" : "</B>Calivane 4.7<!B>");
    }
    EXPECT_EQ(selected_versions(), (std::vector<std::string>{"4.7.0", "4.6.0"}));
    // Only the first selected version gets the default component set, which turns its template on;
    // v46 and its template stay as they were.
    EXPECT_EQ(v47->components_set, COMPONENTS_DEFAULT);
    EXPECT_EQ(t47->selected, 1);
    EXPECT_EQ(v46->components_set, COMPONENTS_NONE);
    EXPECT_EQ(t46->selected, 0);
    // Only a platform mismatch sets foreign_platform; i386 shares the platform and stays 0.
    EXPECT_EQ(v47->foreign_platform + v46->foreign_platform + i386->foreign_platform, 0);
    EXPECT_EQ(w->foreign_platform, 1);
    EXPECT_TRUE(messages.lines().empty());
}

TEST_F(CheckVersion, TheVersionFilterMatchesExactly) {
    ctx.add(make_version("Linux", "x86_64", "4.7.0", "a"));
    ctx.add(make_version("Linux", "i386", "4.6.1", "b"));
    ctx.add(make_version("Linux", "x86_64", "4.6.0", "c"));
    const struct {
        const char *filter;
        int result;
        std::vector<std::string> selected;
    } cases[] = {
        {"4.6.0", CHECKS_OK, {"4.6.0"}},
        {"4.6.0 ", CHECKS_FAILED, {}},
        {"4.6", CHECKS_FAILED, {}},
        {"4.6.1", CHECKS_FAILED, {}},  // offered for another architecture only
    };
    for (const auto &c : cases) {
        // The previous filter is freed before the next strdup, since each case overwrites the
        // pointer.
        free(ctx->version_filter);
        ctx->version_filter = strdup(c.filter);
        EXPECT_EQ(run(), c.result) << c.filter;
        EXPECT_EQ(selected_versions(), c.selected) << c.filter;
    }
}

TEST_F(CheckVersion, TheSelectionIsMadeAnewAndTheNameCut) {
    std::string name(100, 'n');
    version_t *v = ctx.add(make_version("Linux", "x86_64", "4.7.0", name.c_str()));
    // The same version listed twice beforehand; after the run it appears once.
    vec_append(ctx->selected_versions, v);
    vec_append(ctx->selected_versions, v);
    TextMode wizard(false);
    EXPECT_EQ(run(), CHECKS_OK);
    EXPECT_EQ(selected_versions(), std::vector<std::string>{"4.7.0"});
    // The status keeps the 4 bytes of </B> plus CHECK_STATUS_CUT - 4 name characters,
    // CHECK_STATUS_CUT bytes in all, with no closing tag.
    EXPECT_EQ(std::string(status), "</B>" + name.substr(0, CHECK_STATUS_CUT - 4));
    // Without the first two checks the host is unknown: nothing is for it.
    ctx->host_platform[0] = '\0';
    EXPECT_EQ(run(), CHECKS_FAILED);
    // The version selected by the previous run is now marked foreign too.
    EXPECT_EQ(v->foreign_platform, 1);
}

}  // namespace
