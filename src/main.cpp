#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "cli/cli.h"
#include "core/context.h"
#include "core/log.h"

int main(int argc, char **argv) {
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
    // The wizard's screens are not part of this build yet.
    log_message(LOG_FATAL, "[general] the interactive wizard is not available in this build");
    fprintf(stderr, "%s\n", log_last_message());
    ctx_destroy(ctx);
    exit(1);
}
