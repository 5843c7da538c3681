/*
 * Opens the standard descriptors before anything else, then sets the locale from the environment
 * and creates the context. Any argument hands the run to cli_main, whose status becomes the exit
 * code; with none, the wizard runs once signal setup succeeds.
 */
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "cli/cli.h"
#include "core/context.h"
#include "core/log.h"
#include "wizard/wizard.h"

int main(int argc, char **argv) {
    ctx_open_standard_descriptors();
    setlocale(LC_ALL, "");
    context_t *ctx = ctx_create();
    if (ctx == nullptr) {
        log_message(LOG_FATAL, "[general] error creating context - not enough memory");
        return 1;
    }
    if (argc > 1) {
        int status = cli_main(argc, argv, ctx);
        ctx_destroy(ctx);
        exit(status);
    }
    log_message(LOG_INFO, "Kitrunner is started %s-%s.", g_program_version, g_program_build);
    if (ctx_init_signals() != 0) {
        ctx_destroy(ctx);
        exit(1);
    }
    wizard_main(ctx);
}
