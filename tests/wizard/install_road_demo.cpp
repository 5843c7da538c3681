// The wizard's last two screens in a real terminal, for the tmux test: the
// context is prepared as the checks and components screens leave it on the
// install road (the index of the repository loaded, the version for this
// host chosen by the system checks, its default template set), then the
// wizard's state loop starts on the summary. It ends as the wizard does:
// with the installer's exit status, or 0 after a confirmed exit.
//
//   install_road_demo REPOSITORY
//
// HOME decides where the program's files go, as for the program itself.
#include <clocale>

#include "cli/cli.h"
#include "core/context.h"
#include "index/catalogue.h"
#include "transport/torrent.h"
#include "wizard/wizard.h"

int main(int argc, char **argv) {
    setlocale(LC_ALL, "");
    context_t *ctx = ctx_create();
    if (argc != 2 || ctx == nullptr)
        return 4;
    // No fixed port: the tests run beside other BitTorrent clients.
    g_torrent_listen_interfaces = "127.0.0.1:0";
    ctx_set_field(ctx->repository, argv[1]);
    ctx->download_only = 0;
    if (cli_load_index(ctx) != 0 || cli_run_checks(ctx) != 0 ||
        cli_select_templates(vec_at<version_t>(ctx->selected_versions, 0), nullptr) != 0 ||
        ctx_init_signals() != 0) {
        ctx_destroy(ctx);
        return 5;
    }
    ctx->template_set = TEMPLATE_SET_DEFAULT;
    ctx->wizard_state = WIZ_SUMMARY;
    wizard_main(ctx);
}
