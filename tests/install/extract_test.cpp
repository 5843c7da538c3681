// Extraction of the self-extracting archive: its argument vector, its
// progress, its failures and the cancel, with real child processes.
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>
#include <utility>
#include <vector>

#include "fixtures/poll.h"
#include "install_fixture.h"
#include "tui/dialogs/console_progress.h"

namespace {

using namespace install_test;
using namespace std::chrono_literals;

class Extract : public InstallTest {
protected:
    // The last message once the extraction gave the result.
    std::string extract_expecting(op_result_t expected) {
        testing::internal::CaptureStdout();
        op_result_t r = inst_extract_archive(nullptr, ctx_.get());
        console_ = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, expected) << log_.text();
        return log_last_message();
    }
    bool wait_for_file(const std::string &path) {
        return testkit::poll_until([&] { return testkit::exists(path); }, 5s, 10ms);
    }
    // Raises the termination flag once the archive has written its ".ready"
    // file; join the thread after the extraction returned.
    std::thread terminate_when_ready() {
        return std::thread([this] {
            if (wait_for_file(archive_path() + ".ready"))
                g_terminate_requested = 1;
        });
    }
    // The extraction directories left under the temporary directory.
    std::vector<std::string> sets_left() const {
        std::vector<std::string> sets;
        for (const auto &e : std::filesystem::directory_iterator(tmp_ / "tmp"))
            if (e.path().filename().string().rfind("extracted.sfx-", 0) == 0)
                sets.push_back(e.path().string());
        return sets;
    }
    // An extraction that completes, made under the temporary directory
    // itself, whose set is then taken away as the installer would.
    void extract_completely() {
        write_archive("#!/bin/sh\necho installer > \"$3/install\"\n");
        extract_expecting(OP_DONE);
        EXPECT_TRUE(std::regex_match(std::string(ctx_->extract_dir),
                                     std::regex(tmp_ / "tmp/extracted\\.sfx-[A-Za-z0-9]{6}")))
            << ctx_->extract_dir;
        EXPECT_TRUE(testkit::exists(std::string(ctx_->extract_dir) + "/install"));
        testkit::remove_tree(ctx_->extract_dir);
    }
    std::string console_;
};

TEST_F(Extract, TheFakeArchiveUnpacksTheInstaller) {
    write_archive(testkit::read_file(testkit::fixtures_dir() + "/repo/fake-sfx"));
    setenv("FAKE_SFX_RECORD", tmp_.path().c_str(), 1);
    extract_expecting(OP_DONE);
    unsetenv("FAKE_SFX_RECORD");

    const std::string dir = ctx_->extract_dir;
    EXPECT_TRUE(std::regex_match(dir, std::regex(tmp_ / "tmp/extracted\\.sfx-[A-Za-z0-9]{6}")))
        << dir;
    EXPECT_EQ(std::string(ctx_->temp_dir), tmp_ / "tmp") << "the setting stays";
    EXPECT_TRUE(testkit::exists(dir + "/install"));
    EXPECT_EQ(testkit::read_file(tmp_ / "sfx-args"),
              archive_path() + "\n-p\n-d\n" + dir + "\n--extract\n");
    struct stat st {};
    ASSERT_EQ(stat(archive_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0744u);
    EXPECT_EQ(console_, "\rExtracting sfx archive: (100%)\n");
    EXPECT_NE(log_.text().find("[general] extracting " + archive_path() + " into " + dir + "\n"),
              std::string::npos);
}

TEST_F(Extract, FailuresSayWhatWentWrong) {
    struct failure_case {
        const char *script;  // none: no archive
        std::string message;
    };
    const failure_case cases[] = {
        {nullptr, "[general] error extracting file " + archive_path() +
                      " (No such file or directory)"},
        {"#!/bin/sh\nexit 3\n",
         "[general] error extracting file " + archive_path() + " (exit code 3)"},
        {"#!/bin/sh\nkill -KILL $$\n", "[general] extraction process finished abnormally."},
        {"#!/nonexistent/shell\n", "[general] error extracting file " + archive_path() +
                                       " (No such file or directory)"},
    };
    for (const auto &c : cases) {
        testkit::remove_tree(archive_path());
        if (c.script != nullptr)
            write_archive(c.script);
        EXPECT_EQ(extract_expecting(OP_ERROR), c.message);
        if (c.script != nullptr) {
            EXPECT_EQ(console_, "\n") << "the line was opened and closed";
        }
    }
}

TEST_F(Extract, AnArchiveBehindALinkInTheDownloadDirectoryNeverRuns) {
    const std::string script = tmp_ / "outside/script";
    testkit::write_file(script, "#!/bin/sh\ntouch \"$0.ran\"\n", 0644);
    testkit::write_file(tmp_ / "dl/Linux/x86_64/.keep", "");
    ASSERT_EQ(symlink(script.c_str(), archive_path().c_str()), 0);

    EXPECT_EQ(extract_expecting(OP_ERROR),
              "[general] refusing to write through symbolic link " + archive_path());

    EXPECT_FALSE(testkit::exists(script + ".ran"));
    EXPECT_EQ(testkit::file_mode(script), 0644);
}

TEST_F(Extract, NoTemporaryDirectory) {
    write_archive("#!/bin/sh\nexit 0\n");
    ctx_set_field(ctx_->temp_dir, (tmp_ / "missing").c_str());
    EXPECT_EQ(extract_expecting(OP_ERROR),
              "[general] can't create temporary directory (No such file or directory)");
    EXPECT_EQ(console_, "");
}

TEST_F(Extract, TheTerminationFlagSendsSigtrapToTheArchivesGroup) {
    write_archive("#!/bin/sh\ntrap 'echo trapped > \"$0.trapped\"; exit 0' TRAP\n"
                  "touch \"$0.ready\"\nwhile :; do sleep 1; done\n");
    std::thread terminate = terminate_when_ready();
    EXPECT_EQ(extract_expecting(OP_CANCELLED),
              "[general] extraction process was terminated by user");
    terminate.join();
    EXPECT_TRUE(wait_for_file(archive_path() + ".trapped"));
}

TEST_F(Extract, ACancelLeavesNoCoreOfTheArchiveWhereItRan) {
    std::string pattern = testkit::read_file("/proc/sys/kernel/core_pattern");
    pattern = pattern.substr(0, pattern.find('\n'));
    if (pattern.empty() || pattern[0] == '|' || pattern.find('/') != std::string::npos)
        GTEST_SKIP() << "the kernel's core pattern '" << pattern
                     << "' writes no file in the working directory";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &saved), 0);
    if (saved.rlim_max == 0)
        GTEST_SKIP() << "core files may not be allowed here";
    // Core files allowed, as with ulimit -c unlimited; what our children
    // inherit.
    rlimit allowed = {saved.rlim_max, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &allowed), 0);
    const std::string where = tmp_ / "where";
    testkit::write_file(where + "/.keep", "");
    write_archive("#!/bin/sh\necho $$ > \"$0.group\"\ncd \"" + where +
                  "\" && touch \"$0.ready\"\nwhile :; do sleep 1; done\n");
    std::thread terminate = terminate_when_ready();
    extract_expecting(OP_CANCELLED);
    terminate.join();
    setrlimit(RLIMIT_CORE, &saved);
    // Every process of the group has dumped what it would by the time it is
    // gone.
    const int group = std::stoi(testkit::read_file(archive_path() + ".group"));
    EXPECT_TRUE(
        testkit::poll_until([&] { return testkit::live_group_members(group) == 0; }, 20s));
    std::vector<std::string> left;
    for (const auto &e : std::filesystem::directory_iterator(where))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{".keep"});
}

TEST_F(Extract, AnArchiveThatClosedItsOutputCanStillBeCancelled) {
    write_archive("#!/bin/sh\nexec >/dev/null 2>&1\ntrap 'exit 0' TRAP\n"
                  "touch \"$0.ready\"\nwhile :; do sleep 1; done\n");
    std::thread terminate = terminate_when_ready();
    EXPECT_EQ(extract_expecting(OP_CANCELLED),
              "[general] extraction process was terminated by user");
    terminate.join();
}

TEST_F(Extract, AnArchiveThatIgnoresTheCancelIsKilled) {
    write_archive("#!/bin/sh\ntrap '' TRAP\ntouch \"$0.ready\"\nwhile :; do sleep 1; done\n");
    std::thread terminate = terminate_when_ready();
    auto start = std::chrono::steady_clock::now();
    extract_expecting(OP_CANCELLED);
    terminate.join();
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 10s);
    EXPECT_LT(took, 20s);
}

TEST_F(Extract, AnExtractionThatDoesNotCompleteLeavesNothingAndTheNextOneWorks) {
    // Each archive writes part of the set first ($3 is the directory) and
    // names its process group (it leads it).
    const std::string head = "#!/bin/sh\necho $$ > \"$0.group\"\necho part > \"$3/part\"\n";
    struct end_case {
        const char *name;
        std::string rest;
        op_result_t result;
    };
    const end_case cases[] = {
        {"cancelled", "touch \"$0.ready\"\nwhile :; do sleep 1; done\n", OP_CANCELLED},
        {"exit 3", "exit 3\n", OP_ERROR},
        {"killed", "kill -KILL $$\n", OP_ERROR},
        // What the archive left running writes the set again once it is
        // gone, unless it has gone first.
        {"a child left writing",
         "(while [ -e \"$3/part\" ]; do sleep 0.05; done; mkdir -p \"$3\"; echo late > \"$3/late\") &\n"
         "exit 3\n",
         OP_ERROR},
    };
    for (const end_case &c : cases) {
        SCOPED_TRACE(c.name);
        testkit::remove_tree(archive_path() + ".ready");
        write_archive(head + c.rest);
        std::thread terminate;
        if (c.result == OP_CANCELLED)
            terminate = terminate_when_ready();
        extract_expecting(c.result);
        if (terminate.joinable())
            terminate.join();
        g_terminate_requested = 0;
        const int group = std::stoi(testkit::read_file(archive_path() + ".group"));
        const bool gone = testkit::poll_until(
            [&] { return testkit::live_group_members(group) == 0; }, 20s);
        EXPECT_TRUE(gone) << "the archive's group still runs";
        if (!gone)
            kill(-group, SIGKILL);
        EXPECT_EQ(sets_left(), std::vector<std::string>{});
        EXPECT_STREQ(ctx_->extract_dir, "");
        EXPECT_EQ(std::string(ctx_->temp_dir), tmp_ / "tmp");
        // What the caller shows is still why it ended.
        EXPECT_EQ(log_last_message(), last_logged(c.result == OP_CANCELLED
                                                      ? "[general] extraction process was"
                                                      : "[general] e"));
        extract_completely();
    }
}

// The set's directory replaced by a link (by the archive, or by anyone who
// may write the temporary directory): the removal takes the link, never
// what it leads to.
TEST_F(Extract, ASetSwappedForALinkIsRemovedAsALink) {
    const std::string other = tmp_ / "other";
    const std::string swap = "#!/bin/sh\nrm -rf \"$3\" && ln -s '" + other + "' \"$3\"\n";
    struct swap_case {
        const char *name;
        std::string rest;
        op_result_t result;
    };
    const swap_case cases[] = {
        {"exit 3", "exit 3\n", OP_ERROR},
        {"cancelled", "touch \"$0.ready\"\nwhile :; do sleep 1; done\n", OP_CANCELLED},
    };
    for (const swap_case &c : cases) {
        SCOPED_TRACE(c.name);
        testkit::write_file(other + "/keep", "keep");
        testkit::remove_tree(archive_path() + ".ready");
        write_archive(swap + c.rest);
        std::thread terminate;
        if (c.result == OP_CANCELLED)
            terminate = terminate_when_ready();
        extract_expecting(c.result);
        if (terminate.joinable())
            terminate.join();
        g_terminate_requested = 0;
        EXPECT_EQ(testkit::read_file(other + "/keep"), "keep");
        EXPECT_EQ(sets_left(), std::vector<std::string>{});
        EXPECT_STREQ(ctx_->extract_dir, "");
    }
}

TEST_F(Extract, AnExtractionThatFilledTheDiskGivesItsRoomBack) {
    // 4 MiB of temporary directory: the failed set filled it, the next
    // takes 3 MiB.
    auto said = testkit::in_private_tmpfs(tmp_ / "tmp", "4m", [&] {
        write_archive("#!/bin/sh\ndd if=/dev/zero of=\"$3/big\" bs=64k 2>/dev/null\nexit 1\n");
        std::string out = std::to_string(inst_extract_archive(nullptr, ctx_.get()));
        write_archive("#!/bin/sh\ndd if=/dev/zero of=\"$3/big\" bs=1M count=3 2>/dev/null\n");
        out += " " + std::to_string(inst_extract_archive(nullptr, ctx_.get()));
        return out + " " + std::to_string(sets_left().size());
    });
    if (!said)
        GTEST_SKIP() << "needs root for a tmpfs of its own";
    EXPECT_EQ(*said, std::to_string(OP_ERROR) + " " + std::to_string(OP_DONE) + " 1");
}

TEST_F(Extract, AnInputThatHungUpIsNoLongerWatched) {
    // About a second of archive, reporting as it goes.
    write_archive("#!/bin/sh\nfor p in 20 40 60 80 100; do printf 'Progress: %d%%\\r' $p; "
                  "sleep 0.2; done\n");
    struct input_case {
        const char *name;
        bool keyboard_gone, mouse_gone;
        const char *key;  // waiting on the keyboard, the cancel confirmed
        op_result_t result;
    };
    const input_case cases[] = {
        {"the mouse connection closed", false, true, nullptr, OP_DONE},
        {"the terminal hung up", true, false, nullptr, OP_DONE},
        {"both", true, true, nullptr, OP_DONE},
        // The input that is still there still cancels.
        {"a key beside the closed mouse", false, true, "\n", OP_CANCELLED},
    };
    for (const input_case &c : cases) {
        SCOPED_TRACE(c.name);
        int keyboard[2], mouse[2];
        ASSERT_EQ(pipe(keyboard), 0);
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, mouse), 0);
        if (c.key != nullptr) {
            ASSERT_EQ(write(keyboard[1], c.key, strlen(c.key)), 1);
        }
        const std::pair<bool, int *> ends[] = {{c.keyboard_gone, &keyboard[1]},
                                               {c.mouse_gone, &mouse[1]}};
        for (auto [gone, fd] : ends)
            if (gone) {
                close(*fd);
                *fd = -1;
            }
        DialogRecorder recorder(c.key != nullptr ? 1 : 0, keyboard[0], mouse[0]);
        EXPECT_EQ(inst_extract_archive(DialogRecorder::form(), ctx_.get()), c.result);
        const auto &calls = DialogRecorder::calls();
        const auto polls = std::count(calls.begin(), calls.end(),
                                      std::string("poll_cancel <C> Cancel extraction?  "));
        // A pass for each wake-up: a hung-up input wakes every pass at once.
        EXPECT_LE(polls, 1) << polls << " cancel polls on a hung-up input";
        for (int fd : {keyboard[0], keyboard[1], mouse[0], mouse[1]})
            if (fd >= 0)
                close(fd);
        for (const std::string &set : sets_left())
            testkit::remove_tree(set);
    }
}

TEST_F(Extract, AKeyThatWaitsGoesBeforeTheOutputThatWaits) {
    // While its first report is shown, the archive fills its pipe with
    // fifteen more, one read each, and a key comes: the key is taken first,
    // or an archive that reports without pause keeps the cancel waiting.
    std::string reports;
    for (int p = 1; p <= 15; ++p) {
        char report[4096];
        snprintf(report, sizeof report, "Progress: %3d%%\r%4080s", p, "");
        reports += report;
    }
    const std::string reports_file = tmp_ / "reports";
    testkit::write_file(reports_file, reports);
    write_archive("#!/bin/sh\nprintf 'Progress: 0%%\\r'\n"
                  "while [ ! -e \"$0.go\" ]; do sleep 0.01; done\n"
                  "cat '" + reports_file + "'\ntouch \"$0.written\"\n"
                  "while :; do sleep 1; done\n");
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    DialogRecorder recorder(1, keys[0]);
    DialogRecorder::on_file_bar = [&] {
        DialogRecorder::on_file_bar = nullptr;
        testkit::write_file(archive_path() + ".go", "");
        EXPECT_TRUE(wait_for_file(archive_path() + ".written"));
        EXPECT_EQ(write(keys[1], "\n", 1), 1);
    };
    EXPECT_EQ(inst_extract_archive(DialogRecorder::form(), ctx_.get()), OP_CANCELLED);
    const auto &calls = DialogRecorder::calls();
    const auto poll =
        std::find(calls.begin(), calls.end(), "poll_cancel <C> Cancel extraction?  ");
    ASSERT_NE(poll, calls.end());
    const auto shown = std::count_if(calls.begin(), poll, [](const std::string &c) {
        return c.rfind("file_bar ", 0) == 0;
    });
    EXPECT_EQ(shown, 1) << "reports shown before the key was taken";
    close(keys[0]);
    close(keys[1]);
}

TEST_F(Extract, TheArchivesExitEndsTheWatchWhileItsOutputStaysOpen) {
    // A leftover child of the archive keeps the output pipe open.
    write_archive("#!/bin/sh\nsleep 60 &\necho $! > \"$0.child\"\nprintf 'Progress: 100%%\\r'\n");
    auto start = std::chrono::steady_clock::now();
    extract_expecting(OP_DONE);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    pid_t child = std::stoi(testkit::read_file(archive_path() + ".child"));
    kill(child, SIGKILL);
}

TEST_F(Extract, TheEndOfTheOutputEndsTheWatchAtOnce) {
    // With a poll far longer than the test may take, only a watch that
    // waits for the archive as soon as its output ends comes back in time.
    write_archive("#!/bin/sh\nprintf 'Progress: 100%%\\r'\n");
    const int saved_poll = g_extract_poll_ms;
    g_extract_poll_ms = 60000;
    auto start = std::chrono::steady_clock::now();
    extract_expecting(OP_DONE);
    auto took = std::chrono::steady_clock::now() - start;
    g_extract_poll_ms = saved_poll;
    EXPECT_LT(took, 30s);
    EXPECT_EQ(console_, "\rExtracting sfx archive: (100%)\n");
}

TEST_F(Extract, TheDownloadedPayloadIsWhatRuns) {
    // Each file that may run records its own path.
    const std::string ran = tmp_ / "ran";
    const std::string script = "#!/bin/sh\necho \"$0\" > '" + ran + "'\n";
    const std::string dir = tmp_ / "dl/Linux/x86_64";
    // The torrent named the payload otherwise than the index's archive, and
    // an older file of the archive's name is still there.
    const std::string payload = dir + "/calivane-4.7.sfx";
    write_archive(script);
    testkit::write_file(payload, script, 0644);
    struct payload_case {
        const char *torrent_file;
        std::vector<std::string> downloaded;
        std::string runs;
    };
    const payload_case cases[] = {
        {"calivane.torrent", {payload, dir + "/templates/web.tar"}, payload},
        {"calivane.torrent", {}, archive_path()},
        // Without a torrent file of its own the version has no payload: the
        // first file is a template's.
        {"", {payload}, archive_path()},
        // A list left by a run for another platform.
        {"calivane.torrent", {tmp_ / "dl/w2k3/x86_64/calivane-4.7.sfx"}, archive_path()},
    };
    for (const auto &c : cases) {
        version_->torrent_file = c.torrent_file;
        vec_free(ctx_->downloaded_files, vec_item_free);
        ctx_->downloaded_files = vec_new();
        for (const auto &path : c.downloaded)
            vec_append_text(ctx_->downloaded_files, path.c_str());
        testkit::remove_tree(ran);
        extract_expecting(OP_DONE);
        EXPECT_EQ(testkit::read_file(ran), c.runs + "\n");
        EXPECT_EQ(last_logged("[general] extracting "),
                  "[general] extracting " + c.runs + " into " + ctx_->extract_dir);
    }
}

TEST_F(Extract, ProgressOfTheArchive) {
    struct progress_case {
        const char *output;
        const char *console;  // the console line's text, none: unchanged
        std::string dialog;   // the dialog's calls
    };
    // The dialog's file line: fourteen blanks and the number in three places.
    auto shown = [](const char *bar, const char *number) {
        return std::string("file_bar 100,") + bar + "|file_text " + std::string(14, ' ') + number +
               "%|redraw";
    };
    const progress_case cases[] = {
        {"Progress: 42%\r", "( 42%)", shown("42", " 42")},
        {"Progress:   7%\rProgress: 80%\r", "(  7%)", shown("7", "  7")},
        {"Progress: 0%\r", "(   %)", shown("0", "   ")},
        {"Progress: 250%\r", "(100%)", shown("250", "250")},
        {"Unpacking Progress: 50%\r", nullptr, ""},
        {"Progress: done\r", nullptr, ""},
    };
    for (const auto &c : cases) {
        for (bool with_dialog : {false, true}) {
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            ASSERT_GT(write(fds[1], c.output, strlen(c.output)), 0);
            close(fds[1]);
            DialogRecorder recorder;
            testing::internal::CaptureStdout();
            ui_console_line_begin("X");
            EXPECT_EQ(inst_read_progress(with_dialog ? DialogRecorder::form() : nullptr, fds[0]), 1);
            EXPECT_EQ(inst_read_progress(nullptr, fds[0]), 3) << "the end of the output";
            ui_console_line_end();
            std::string out = testing::internal::GetCapturedStdout();
            close(fds[0]);
            std::string calls;
            for (const auto &call : DialogRecorder::calls())
                calls += (calls.empty() ? "" : "|") + call;
            if (with_dialog) {
                EXPECT_EQ(calls, c.dialog) << c.output;
                EXPECT_EQ(out, "\n") << c.output;
            } else {
                EXPECT_EQ(out, c.console ? "\rX:" + std::string(12, ' ') + c.console + "\n" : "\n")
                    << c.output;
            }
        }
    }
}

TEST_F(Extract, TheWizardsDialogShowsAndCancels) {
    write_archive("#!/bin/sh\nprintf 'Progress: 10%%\\r'\nwhile :; do sleep 1; done\n");
    // A key waits on standard input; the question is answered Yes.
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    ASSERT_EQ(write(keys[1], "\n", 1), 1);
    dup2(keys[0], 0);
    DialogRecorder recorder(1);

    EXPECT_EQ(inst_extract_archive(DialogRecorder::form(), ctx_.get()), OP_CANCELLED);
    close(keys[0]);
    close(keys[1]);

    const auto &calls = DialogRecorder::calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "create_simple Extracting");
    EXPECT_EQ(calls[1], "file_text Please wait ...");
    EXPECT_EQ(calls[2], "redraw");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "poll_cancel <C> Cancel extraction?  "),
              calls.end());
    EXPECT_EQ(calls.back(), "destroy");
}

}  // namespace
