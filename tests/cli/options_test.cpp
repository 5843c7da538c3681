#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "fixtures/log_capture.h"
#include "fixtures/testkit.h"

namespace {

// A writable argument vector, as main receives it.
class Args {
public:
    Args(std::initializer_list<std::string> args) {
        store_.push_back("cvkitrunner");
        store_.insert(store_.end(), args.begin(), args.end());
        for (auto &s : store_)
            ptrs_.push_back(s.data());
        ptrs_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(store_.size()); }
    char **argv() { return ptrs_.data(); }
    std::string raw(int i) const { return store_[static_cast<size_t>(i)]; }

private:
    std::vector<std::string> store_;
    std::vector<char *> ptrs_;
};

class ParseOptions : public testing::Test {
protected:
    void SetUp() override { ctx_.reset(new context_t(CONTEXT_DEFAULTS)); }
    void TearDown() override { cli_options_free(&opts_); }
    // The parser's result; its standard error goes to err_.
    int parse(Args &args) {
        testing::internal::CaptureStderr();
        int r = cli_parse_options(args.argc(), args.argv(), ctx_.get(), &opts_);
        err_ = testing::internal::GetCapturedStderr();
        return r;
    }
    testkit::LogCapture log_;
    std::unique_ptr<context_t> ctx_;
    cli_options_t opts_{};
    std::string err_;
};

TEST(CliCommands, LookupIgnoresCase) {
    EXPECT_EQ(cli_lookup_command(CLI_COMMANDS, "SHOW-CONFIG"), CLI_CMD_SHOW_CONFIG);
    EXPECT_EQ(cli_lookup_command(CLI_COMMANDS, "Help"), CLI_CMD_HELP);
    EXPECT_EQ(cli_lookup_command(CLI_COMMANDS, "--HELP"), CLI_CMD_NONE);
    EXPECT_EQ(cli_lookup_command(CLI_COMMANDS, ""), CLI_CMD_NONE);
}

TEST(CliSplitList, DropsEmptyPieces) {
    struct split_case {
        const char *value, *delims;
        std::vector<std::string> pieces;  // empty: no list
    };
    const split_case cases[] = {
        {"a;;b;", ";", {"a", "b"}},
        {"full", ";", {"full"}},
        {";", ";", {}},
        {"", ";", {}},
        {" \t x  y\t", " \t", {"x", "y"}},
        {"a b;c", ";", {"a b", "c"}},
    };
    for (const auto &c : cases) {
        ptr_vector_t *list = cli_split_list(c.value, c.delims);
        if (c.pieces.empty()) {
            EXPECT_EQ(list, nullptr) << c.value;
            continue;
        }
        ASSERT_NE(list, nullptr) << c.value;
        ASSERT_EQ(list->count, static_cast<int>(c.pieces.size())) << c.value;
        for (int i = 0; i < list->count; ++i)
            EXPECT_EQ(vec_text(list, i), c.pieces[static_cast<size_t>(i)]);
        vec_free(list, vec_item_free);
    }
}

TEST_F(ParseOptions, OptionsActInOrderAndTheLastWins) {
    testkit::TempDir tmp;
    Args args{"show-config", "--repo", "http://a", "-r", "http://b",  "--templates=x;y",
              "-t", "z",     "-Z",     std::string(70, 'v'),         "--config", "/ignored",
              "-I", "--proxy", "p:1", "--proxy-login", "bob",         "stray", "-D",
              tmp / "dl"};
    ASSERT_EQ(parse(args), 0) << err_;
    EXPECT_EQ(opts_.command, CLI_CMD_SHOW_CONFIG);
    EXPECT_STREQ(ctx_->repository, "http://b");
    ASSERT_EQ(vec_count(opts_.templates), 1);
    EXPECT_STREQ(vec_text(opts_.templates, 0), "z");
    EXPECT_EQ(std::string(opts_.dist_ver), std::string(63, 'v'));
    EXPECT_EQ(opts_.ignore_diskspace_errors, 1);
    EXPECT_EQ(opts_.archs, nullptr);
    EXPECT_STREQ(ctx_->proxy_credential, "bob");  // rebuilt once the options are read
    EXPECT_EQ(ctx_->proxy_enabled, 1);
    EXPECT_TRUE(testkit::exists(tmp / "dl"));
    EXPECT_EQ(std::string(ctx_->download_dir).substr(0, 1), "/");
    EXPECT_EQ(err_, "");
}

TEST_F(ParseOptions, PasswordIsCopiedThenWipedFromTheArguments) {
    Args args{"help", "--proxy-login", "bob", "--proxy-passw", "s3cret", "-Wother"};
    ASSERT_EQ(parse(args), 0);
    EXPECT_STREQ(ctx_->proxy_passwd, "other");
    EXPECT_STREQ(ctx_->proxy_credential, "bob:other");
    EXPECT_EQ(args.argv()[5][0], '\0');
    EXPECT_STREQ(args.argv()[6], "-W");
}

TEST_F(ParseOptions, OptionsAfterOtherArgumentsCountEvenUnderPosixlyCorrect) {
    setenv("POSIXLY_CORRECT", "1", 1);
    Args args{"show-config", "extra", "--repo", "http://late"};
    int r = parse(args);
    unsetenv("POSIXLY_CORRECT");
    ASSERT_EQ(r, 0) << err_;
    EXPECT_STREQ(ctx_->repository, "http://late");
}

TEST_F(ParseOptions, RejectedValuesEndWithStatusOne) {
    testkit::TempDir tmp;
    testkit::write_file(tmp / "file", "x");
    struct reject_case {
        Args args;
        std::string message;
    };
    reject_case cases[] = {
        {{"help", "--archs", ";"}, "Invalid argument for option --archs\n"},
        {{"help", "-S", ""}, "Invalid argument for option --platforms\n"},
        {{"show-config", "--templates", ";;"}, "Invalid argument for option --templates\n"},
        {{"help", "--cvinstall-opts", "-v"},
         "Parameter --cvinstall-opts can be used only with 'install' command.\n"},
        {{"help", "--download-dir", tmp / "file/sub"}, "failed to create path " + (tmp / "file/sub") + "\n"},
        {{"help", "--bogus", "--temp-dir", tmp / "file"}, ""},
    };
    for (auto &c : cases) {
        cli_options_free(&opts_);
        EXPECT_EQ(parse(c.args), 1) << c.args.raw(1) << " " << c.args.raw(2);
        if (!c.message.empty()) {
            EXPECT_EQ(err_, c.message);
        }
    }
    // The unrecognized option printed its usage first; the status is still 1.
    EXPECT_NE(err_.find("Usage for unattended mode:"), std::string::npos);
    EXPECT_NE(err_.find("failed to create path " + (tmp / "file")), std::string::npos);
}

TEST_F(ParseOptions, UsageErrorsPrintUsageOncePerOption) {
    Args args{"help", "--bogus", "-c", "x", "-h", "-Y", "--ignore-diskspace-errors=1", "--archs"};
    EXPECT_EQ(parse(args), -1);
    size_t usages = 0;
    for (size_t at = err_.find("Usage for unattended mode:"); at != std::string::npos;
         at = err_.find("Usage for unattended mode:", at + 1))
        ++usages;
    EXPECT_EQ(usages, 6u);
    for (const char *diag : {"cvkitrunner: unrecognized option '--bogus'\n",
                             "cvkitrunner: invalid option -- 'c'\n",
                             "cvkitrunner: option '--ignore-diskspace-errors' doesn't allow an argument\n",
                             "cvkitrunner: option '--archs' requires an argument\n"})
        EXPECT_NE(err_.find(diag), std::string::npos) << diag;
}

TEST_F(ParseOptions, MistypedOptionNeverEchoesItsValue) {
    Args args{"show-config", "--proxy-passwd=hunter2", "--pro=hunter3"};
    EXPECT_EQ(parse(args), -1);
    EXPECT_EQ(err_.find("hunter"), std::string::npos) << err_;
    EXPECT_NE(err_.find("unrecognized option '--proxy-passwd'"), std::string::npos);
    EXPECT_NE(err_.find("cvkitrunner: option '--pro' is ambiguous; possibilities: '--proxy' "
                        "'--proxy-login' '--proxy-passw'\n"),
              std::string::npos);
}

TEST_F(ParseOptions, UnknownCommandAndHelpFirst) {
    Args unknown{"--HELP"};
    EXPECT_EQ(parse(unknown), -1);
    EXPECT_EQ(err_.substr(0, 22), "Unknown command --HELP");
    Args help{"--help", "--bogus"};
    EXPECT_EQ(parse(help), 0);
    EXPECT_EQ(opts_.command, CLI_CMD_NONE);
    EXPECT_EQ(err_, testkit::read_file(testkit::fixtures_dir() + "/cli/usage.txt"));
}

}  // namespace
