// The five system checks on the command line, one status line each.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "checks/checks.h"
#include "cli/cli.h"
#include "core/util.h"
#include "index/catalogue.h"
#include "install/install.h"

namespace {

constexpr int CHECK_LINE_WIDTH = 78;

// The overall result after one check's.
int merge_result(int overall, int result) {
    if (result == CHECKS_OK)
        return overall;
    return result == CHECKS_PROBLEMS && overall != CHECKS_FAILED ? CHECKS_PROBLEMS
                                                                 : CHECKS_FAILED;
}

}  // namespace

void cli_print_check_line(const char *name, const char *status) {
    // A status may carry names from the index.
    const std::string shown = util_sanitize_text(status);
    // Counted in the columns the terminal shows: a name may not be ASCII.
    int dots = CHECK_LINE_WIDTH - util_text_columns(name) - util_text_columns(shown);
    printf("\r%s", name);
    for (int i = 0; i < dots; ++i)
        fputc('.', stdout);
    fputs(shown.c_str(), stdout);
    cli_flush_stdout();
}

int cli_run_checks(context_t *ctx) {
    fputs("Checking system requirements...\n", stdout);
    int overall = CHECKS_OK;
    version_t *version = nullptr;
    for (const check_t &check : SYSTEM_CHECKS) {
        cli_print_check_line(check.name, " ");
        usleep(150000);
        // The third check selects the versions for this host.
        if (version == nullptr && vec_count(ctx->selected_versions) > 0)
            version = vec_at<version_t>(ctx->selected_versions, 0);
        if (version != nullptr && version->hcl.empty() && !version->hcl_file.empty() &&
            dl_fetch_hcl_file(version, ctx) != OP_DONE)
            overall = CHECKS_FAILED;
        const int first_message = vec_count(ctx->check_messages);
        char status[256] = "";
        const int result = check.fn(version, ctx, ctx->check_messages, status, sizeof status);
        cli_print_check_line(check.name, status);
        fputc('\n', stdout);
        if (result != CHECKS_OK) {
            overall = merge_result(overall, result);
            // They name distributions of the index and devices of its list.
            for (int i = first_message; i < vec_count(ctx->check_messages); ++i)
                printf("  %s\n", util_sanitize_text(vec_text(ctx->check_messages, i)).c_str());
        }
        cli_flush_stdout();
    }
    if (overall == CHECKS_OK)
        return 0;
    fputs("Calivane Kitrunner cannot proceed due to the above problems.\n"
          "Please solve them and restart Calivane Kitrunner.\n\n",
          stderr);
    return -1;
}
