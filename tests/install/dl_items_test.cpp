// The items of a download run: which entries, in which order, where each
// payload lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/context.h"
#include "core/util.h"
#include "index/catalogue.h"
#include "install/install.h"

namespace {

// The context is set up with ctx_init, so it is released with ctx_free rather than delete.
struct ContextDeleter {
    void operator()(context_t *ctx) const { ctx_free(ctx); }
};

// The list pointer is taken by reference and created on first use, so a version or template that
// had no list gets one.
template_t *add_template(ptr_vector_t *&list, const std::string &name, const std::string &torrent,
                         int64_t size, int selected) {
    if (list == nullptr)
        list = vec_new();
    template_t *t = index_template_new();
    t->name = name;
    t->torrent_file = torrent;
    t->disk_usage.archive_size = size;
    t->selected = selected;
    vec_append(list, t);
    return t;
}

class DlItems : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_.reset(new context_t);
        // ctx_init must succeed before any field is set; a failed ASSERT in SetUp skips the test
        // body.
        ASSERT_EQ(ctx_init(ctx_.get()), 0);
        ctx_set_field(ctx_->download_dir, "/dl");
        ctx_set_field(ctx_->repository, "http://repo");
    }
    version_t *add_version(const std::string &platform, const std::string &torrent) {
        // Each version is appended to both versions and selected_versions.
        version_t *v = index_version_new();
        v->platform = platform;
        v->arch = "x86_64";
        v->name = platform + " version";
        v->torrent_file = torrent;
        v->disk_usage.archive_size = 1000;
        vec_append(ctx_->versions, v);
        vec_append(ctx_->selected_versions, v);
        return v;
    }
    // "name|dest_dir|url|size" per item.
    std::vector<std::string> items() {
        // Each item is flattened to one string so a whole run compares in one expectation; the
        // list is freed together with its items.
        std::vector<std::string> out;
        ptr_vector_t *list = dl_build_items(ctx_.get());
        EXPECT_NE(list, nullptr);
        for (int i = 0; i < vec_count(list); ++i) {
            auto *it = vec_at<download_item_t>(list, i);
            out.push_back(std::string(it->name) + "|" + it->dest_dir + "|" + it->url + "|" +
                          std::to_string(it->size));
        }
        vec_free(list, dl_item_free);
        return out;
    }
    std::unique_ptr<context_t, ContextDeleter> ctx_;
};

// Web is marked, and Modules and Docs below it come along though unmarked. Nothing has no torrent
// and Mail is unmarked, so the items are the version, then Web, Modules and Docs depth first, then
// Db.
TEST_F(DlItems, MarkedTemplatesWithTheirNestedOnesDepthFirst) {
    version_t *v = add_version("Linux", "t/v.torrent");
    template_t *web = add_template(v->templates, "Web", "t/web.torrent", 10, 1);
    template_t *mods = add_template(web->templates, "Modules", "t/mods.torrent", 20, 0);
    add_template(mods->templates, "Docs", "t/docs.torrent", 30, 0);
    add_template(web->templates, "Nothing", "", 40, 0);
    add_template(v->templates, "Mail", "t/mail.torrent", 50, 0);
    add_template(v->templates, "Db", "t/db.torrent", 60, 1);
    ctx_->download_only = 1;

    EXPECT_EQ(items(), (std::vector<std::string>{
                           "Linux version|/dl/Linux/x86_64|http://repo/t/v.torrent|1000",
                           "Web|/dl/Linux/x86_64/templates|http://repo/t/web.torrent|10",
                           "Modules|/dl/Linux/x86_64/templates|http://repo/t/mods.torrent|20",
                           "Docs|/dl/Linux/x86_64/templates|http://repo/t/docs.torrent|30",
                           "Db|/dl/Linux/x86_64/templates|http://repo/t/db.torrent|60",
                       }));
}

TEST_F(DlItems, WindowsTemplatesGoIntoTheVersionDirectory) {
    // For w2k3, templates go straight into the version directory, written with a trailing slash,
    // rather than into templates/.
    version_t *v = add_version("w2k3", "t/win.torrent");
    add_template(v->templates, "Tools", "t/tools.torrent", 10, 1);
    ctx_->download_only = 1;
    EXPECT_EQ(items(), (std::vector<std::string>{
                           "w2k3 version|/dl/w2k3/x86_64|http://repo/t/win.torrent|1000",
                           "Tools|/dl/w2k3/x86_64/|http://repo/t/tools.torrent|10",
                       }));
}

TEST_F(DlItems, AnInstallationFetchesOnlyTheFirstVersion) {
    add_version("Linux", "t/first.torrent");
    add_version("Other", "t/second.torrent");
    // Without download_only, only the first selected version is fetched; with it, both are.
    ctx_->download_only = 0;
    EXPECT_EQ(items(), (std::vector<std::string>{
                           "Linux version|/dl/Linux/x86_64|http://repo/t/first.torrent|1000"}));
    ctx_->download_only = 1;
    EXPECT_EQ(items().size(), 2u);
}

TEST_F(DlItems, ARepositoryWithATrailingSlashGivesNoDoubleOne) {
    struct url_case {
        const char *repository, *path, *url, *glued;
    };
    // dl_repository_url trims the repository's trailing slashes and puts one slash before the path
    // as given, so a path's own leading slash still makes a double slash. dl_repository_glue adds
    // no slash, and in these cases any slashes at the seam come out as one.
    const url_case cases[] = {
        {"http://repo/cv", "t/a.torrent", "http://repo/cv/t/a.torrent", "http://repo/cvt/a.torrent"},
        {"http://repo/cv/", "t/a.torrent", "http://repo/cv/t/a.torrent", "http://repo/cv/t/a.torrent"},
        {"http://repo//", "/t/a.torrent", "http://repo//t/a.torrent", "http://repo/t/a.torrent"},
        {"http://repo/", "/cvkitrunner/data/index.xml", "http://repo//cvkitrunner/data/index.xml",
         "http://repo/cvkitrunner/data/index.xml"},
    };
    for (const auto &c : cases) {
        ctx_set_field(ctx_->repository, c.repository);
        EXPECT_EQ(dl_repository_url(c.path, ctx_.get()), c.url) << c.repository << " " << c.path;
        EXPECT_EQ(dl_repository_glue(c.path, ctx_.get()), c.glued) << c.repository << " " << c.path;
    }
}

TEST_F(DlItems, EntriesWithoutTorrentGiveNoItem) {
    // A selected template without a torrent gives no item, and neither does a version without one.
    version_t *v = add_version("Linux", "");
    add_template(v->templates, "Web", "", 10, 1);
    ctx_->download_only = 1;
    EXPECT_TRUE(items().empty());
}

TEST(DlFileName, TheLastPieceOfAPathWhenItIsAName) {
    struct name_case {
        const char *url;
        const char *name;
    };
    // The name is the piece after the last slash, or the whole text when there is no slash. It is
    // empty after a trailing slash or for . and .., while a name starting with a dot is kept.
    const name_case cases[] = {
        {"http://r/t/a.torrent", "a.torrent"}, {"a.torrent", "a.torrent"},
        {"http://r/t/", ""},                   {"http://r/t/..", ""},
        {"/x/.", ""},                          {"http://r/.hidden", ".hidden"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dl_file_name(c.url), c.name) << c.url;
}

}  // namespace
