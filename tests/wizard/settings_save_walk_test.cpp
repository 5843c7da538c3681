// The configuration file in tmux: the settings screen's save as a user
// other than root keeps a file that its owner made read-only, and the error
// dialog says why; a pipe in the file's place keeps no screen waiting.
#include <sys/stat.h>
#include <unistd.h>

#include "wizard_session.h"

namespace {

using namespace wizard_test;

constexpr const char *NOBODY = "65534";

TEST(SettingsSaveWalkTest, AReadOnlyFileOfItsOwnerIsKeptAndTheReasonShown) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to start the wizard as another user";
    const std::string before = repository_conf("http://127.0.0.1:9");
    // The home becomes the user's, its file read-only, before the program
    // starts as that user.
    const std::string as_nobody = std::string("chown -R ") + NOBODY + ":" + NOBODY +
                                  " \"$HOME\" && chmod 0400 \"$HOME/calivane/conf\" && " +
                                  "exec /usr/bin/setpriv --reuid=" + NOBODY +
                                  " --regid=" + NOBODY + " --clear-groups \"$0\"";
    WizardSession w(before, 80, 25, {}, {"/bin/sh", "-c", as_nobody, testkit::program_path()});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    w.text("c");
    ASSERT_TRUE(w.wait_for(SETTINGS)) << w.screen();
    w.keys({"Down"});
    w.text("127.0.0.1:3128");
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_for("Error!")) << w.screen();
    EXPECT_TRUE(w.wait_for("(Permission denied)")) << w.screen();
    EXPECT_EQ(w.conf(), before);
    struct stat st {};
    ASSERT_EQ(stat(w.conf_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0400u);
    EXPECT_EQ(st.st_uid, 65534u);

    // OK closes the dialog over the screen that stayed; Escape leaves it.
    w.keys({"Enter"});
    ASSERT_TRUE(w.wait_gone("Error!")) << w.screen();
    ASSERT_TRUE(w.wait_for(SETTINGS)) << w.screen();
    w.keys({"Escape"});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
    EXPECT_EQ(w.conf(), before);
}

TEST(SettingsSaveWalkTest, APipeInPlaceOfTheFileIsRefusedAndTheWelcomeShows) {
    const std::string in_place = "rm \"$HOME/calivane/conf\" && mkfifo \"$HOME/pipe\" && "
                                 "ln -s ../pipe \"$HOME/calivane/conf\" && exec \"$0\"";
    WizardSession w("", 80, 25, {}, {"/bin/sh", "-c", in_place, testkit::program_path()});
    ASSERT_TRUE(w.wait_for(WELCOME)) << w.screen();
    EXPECT_NE(w.log().find("[config] error opening file " + w.conf_path() +
                           " (not a regular file)\n"),
              std::string::npos)
        << w.log();
    ASSERT_TRUE(w.quit("y"));
    EXPECT_EQ(w.tmux().wait_exit(), 0) << w.screen();
}

}  // namespace
