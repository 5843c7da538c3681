// A small front end on the wizard's dialog operations, for the real-terminal
// tests: it lays out a screen, runs one long operation in the progress
// dialog, shows its result on the bottom row and waits for q, laying the
// screen out again after a resize. The exit status is the operation's result
// (1 done, 2 cancelled, 3 error).
//
//   transfer_demo fetch URL                              the repository fetch
//   transfer_demo download REPOSITORY TORRENT NAME SIZE  the download driver
//   transfer_demo extract                                the extraction of
//       HOME/calivane/download/Linux/x86_64/calivane.sfx
//
// HOME decides where the program's files go, as for the program itself.
#include <clocale>
#include <cstdlib>
#include <string>

#include "core/context.h"
#include "index/catalogue.h"
#include "install/install.h"
#include "transport/torrent.h"
#include "tui/tui.h"
#include "wizard/wizard_seams.h"

namespace {

const char *const RESULT_NAMES[] = {"none", "done", "cancelled", "error"};

struct demo_screen_t {
    tui_form_t *form = nullptr;
    tui_label_t *title = nullptr;
    tui_label_t *status = nullptr;
};

void lay_out(demo_screen_t &screen) {
    screen.title->ops->move(screen.title, TUI_POS_LEFT, TUI_POS_TOP, 0, 0);
    screen.status->ops->move(screen.status, TUI_POS_LEFT, TUI_POS_BOTTOM, 0, 0);
    tui_form_refresh(screen.form);
}

demo_screen_t make_screen() {
    demo_screen_t screen;
    screen.form = tui_form_create(stdscr);
    const char *title[] = {"</B/29>Transfer demo"};
    const char *status[] = {"</B/29>status: working                    "};
    screen.title = tui_label_create(screen.form, 0, 0, title, 1, 0, 0);
    screen.status = tui_label_create(screen.form, 0, 0, status, 1, 0, 0);
    lay_out(screen);
    return screen;
}

// One version of this host's platform with the given archive or torrent.
version_t *demo_version(context_t *ctx) {
    version_t *v = index_version_new();
    v->platform = "Linux";
    v->arch = "x86_64";
    v->archive_file = "calivane.sfx";
    vec_append(ctx->versions, v);
    vec_append(ctx->selected_versions, v);
    return v;
}

op_result_t run(int argc, char **argv, context_t *ctx, tui_form_t *form) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "fetch" && argc == 3) {
        char url[CTX_PATH_SIZE];
        ctx_set_field(url, argv[2]);
        return dl_fetch_file(form, url, ctx);
    }
    if (command == "download" && argc == 6) {
        ctx_set_field(ctx->repository, argv[2]);
        version_t *v = demo_version(ctx);
        v->torrent_file = argv[3];
        v->name = argv[4];
        v->disk_usage.archive_size = std::strtoll(argv[5], nullptr, 10);
        ctx->download_only = 1;
        return dl_download_versions(form, ctx);
    }
    if (command == "extract" && argc == 2) {
        demo_version(ctx);
        return inst_extract_archive(form, ctx);
    }
    return OP_ERROR;
}

}  // namespace

int main(int argc, char **argv) {
    setlocale(LC_ALL, "");
    context_t *ctx = ctx_create();
    if (ctx == nullptr || ctx_init_signals() != 0)
        return 4;
    // No fixed port: the tests run beside other BitTorrent clients.
    g_torrent_listen_interfaces = "127.0.0.1:0";
    initscr();
    tui_init_colors();
    set_escdelay(100);
    mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED, nullptr);
    wbkgd(stdscr, COLOR_PAIR(29));
    wizard_install_seams();

    demo_screen_t screen = make_screen();
    const tui_resize_watch resize;
    const op_result_t result = run(argc, argv, ctx, screen.form);
    const std::string text = std::string("</B/29>result: ") + RESULT_NAMES[result] + " | press q";
    const char *rows[] = {text.c_str()};
    tui_label_set_lines(screen.status, rows, 1);
    // A resize that the dialog took.
    if (resize.resized())
        lay_out(screen);
    for (int key; (key = tui_read_key(screen.status)) != 'q' && key != -1;)
        if (key == KEY_RESIZE)
            lay_out(screen);

    wizard_remove_seams();
    tui_form_destroy_all(screen.form);
    tui_end();
    ctx_destroy(ctx);
    return result;
}
