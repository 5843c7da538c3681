// Saves by root into places of other users: the file stays its owner's, and
// a link that another user may have put in a shared directory is not
// followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "core/log.h"
#include "fixtures/log_capture.h"
#include "fixtures/testkit.h"

namespace {

constexpr uid_t NOBODY = 65534;

class ConfigOwner : public testing::Test {
protected:
    void SetUp() override {
        if (getuid() != 0)
            GTEST_SKIP() << "needs root to save files of another user";
        // Other users may pass through to their places inside.
        ASSERT_EQ(chmod(tmp_.path().c_str(), 0755), 0);
        ctx_.reset(new context_t(CONTEXT_DEFAULTS));
        ctx_set_field(ctx_->download_dir, "");
        ctx_set_field(ctx_->temp_dir, "");
    }
    // A directory of the owner with the mode (umask aside).
    std::string place(const std::string &name, uid_t owner, mode_t mode) {
        const std::string dir = tmp_ / name;
        EXPECT_EQ(mkdir(dir.c_str(), 0700), 0);
        EXPECT_EQ(chown(dir.c_str(), owner, owner), 0);
        EXPECT_EQ(chmod(dir.c_str(), mode), 0);
        return dir;
    }
    testkit::LogCapture log_;
    testkit::TempDir tmp_;
    std::unique_ptr<context_t> ctx_;
};

// The repository that the user reads from the file, as that user; empty when
// the file cannot be read.
std::string repository_read_by_nobody(const std::string &conf) {
    const testkit::child_said_t child = testkit::run_in_child(NOBODY, [&](std::string *said) {
        std::unique_ptr<context_t> ctx(new context_t(CONTEXT_DEFAULTS));
        ctx_set_field(ctx->conf_path, conf.c_str());
        if (config_load(ctx.get()) != 0)
            return 1;
        *said = ctx->repository;
        return 0;
    });
    return child.status == 0 ? child.said : "";
}

TEST_F(ConfigOwner, TheUsersFileStaysTheUsersAndPrivate) {
    // Root with the user's HOME kept (sudo), or root's own file a link to
    // the user's.
    const std::string users = place("user", NOBODY, 0755) + "/conf";
    const std::string roots = place("root", 0, 0700) + "/conf";
    ASSERT_EQ(symlink(users.c_str(), roots.c_str()), 0);
    for (const std::string &conf : {users, roots}) {
        SCOPED_TRACE(conf);
        testkit::write_file(users, "REPOSITORY = http://old\n", 0644);
        ASSERT_EQ(chown(users.c_str(), NOBODY, NOBODY), 0);
        ctx_set_field(ctx_->conf_path, conf.c_str());
        ctx_set_field(ctx_->repository, ("http://saved-as" + conf).c_str());
        ASSERT_EQ(config_save(ctx_.get()), OP_DONE) << log_.text();

        struct stat st {};
        ASSERT_EQ(lstat(users.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, NOBODY);
        EXPECT_EQ(st.st_gid, NOBODY);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(repository_read_by_nobody(users), "http://saved-as" + conf);
    }
}

TEST_F(ConfigOwner, ALinkThatASharedDirectoryDoesNotVouchForIsNotFollowed) {
    // Root's file reached through a shared directory, where the link that
    // leads on to a file of root's may be another user's.
    const std::string roots_file = tmp_ / "roots-file";
    const std::string conf = place("root", 0, 0700) + "/conf";
    struct shared_case {
        const char *name;
        uid_t dir_owner;
        mode_t dir_mode;
        uid_t link_owner;
        bool followed;
    };
    const shared_case cases[] = {
        {"another user's link in a sticky world-writable directory", 0, 01777, NOBODY, false},
        {"the directory's owner's link", NOBODY, 01777, NOBODY, true},
        {"the user's own link", NOBODY, 01777, 0, true},
        {"a directory that is not sticky", 0, 0777, NOBODY, true},
        {"a sticky directory that not everyone may write", 0, 01775, NOBODY, true},
    };
    int n = 0;
    for (const shared_case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shared = place("shared" + std::to_string(++n), c.dir_owner, c.dir_mode);
        const std::string link = shared + "/conf";
        ASSERT_EQ(symlink(roots_file.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
        unlink(conf.c_str());
        ASSERT_EQ(symlink(link.c_str(), conf.c_str()), 0);
        testkit::write_file(roots_file, "REPOSITORY = http://roots\n", 0600);
        ctx_set_field(ctx_->conf_path, conf.c_str());
        ctx_set_field(ctx_->repository, "http://new");

        if (c.followed) {
            EXPECT_EQ(config_save(ctx_.get()), OP_DONE) << log_.text();
            EXPECT_EQ(testkit::read_file(roots_file), "REPOSITORY = http://new\n");
            continue;
        }
        EXPECT_EQ(config_save(ctx_.get()), OP_ERROR);
        EXPECT_EQ(std::string(log_last_message()),
                  "[config] error saving configuration file " + conf +
                      " (not following symbolic link " + link +
                      " in a sticky world-writable directory: its owner is neither the user "
                      "nor the directory's owner)");
        EXPECT_EQ(testkit::read_file(roots_file), "REPOSITORY = http://roots\n");
        struct stat st {};
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
}

}  // namespace
