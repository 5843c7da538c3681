// Single repository fetches: any file with a progress dialog, the index and
// a version's hardware list.
#include <cstdio>
#include <string>

#include "core/owners.h"
#include "index/catalogue.h"
#include "install/install.h"
#include "transport/http.h"

namespace {

// The leading slash lets dl_repository_glue drop trailing slashes of the repository base, so a
// single slash joins the two.
const char *const INDEX_PATH = "/cvkitrunner/data/index.xml";

}  // namespace

// g_download_dialog is shared with dl_dialog_progress_cb. A dialog is made only when there are
// both a form and dialog ops; without one, progress stays null and the download runs without a
// callback. The dialog is destroyed and the global reset to null so that a later fetch starts
// clean.
op_result_t dl_fetch_file(tui_form_t *form, char *url, context_t *ctx) {
    dl_progress_reset();
    const install_dialog_ops_t *ops = inst_dialog_ops();
    progress_fn_t progress = nullptr;
    if (form != nullptr && ops != nullptr) {
        g_download_dialog = ops->create_full(nullptr, "Downloading files");
        if (g_download_dialog != nullptr) {
            ops->set_total_text(g_download_dialog, "Please wait ...");
            progress = dl_dialog_progress_cb;
        }
    }
    op_result_t result = http_download(url, ctx->meta_dir, ctx, progress, g_download_dialog);
    if (g_download_dialog != nullptr) {
        ops->destroy(g_download_dialog, form);
        g_download_dialog = nullptr;
    }
    return result;
}

// On success, out receives the url buffer as the download left it; out must hold CTX_PATH_SIZE
// characters and is left untouched on failure.
op_result_t dl_fetch_index(tui_form_t *form, char *out, context_t *ctx) {
    char url[CTX_PATH_SIZE];
    ctx_set_field(url, dl_repository_glue(INDEX_PATH, ctx).c_str());
    op_result_t result = dl_fetch_file(form, url, ctx);
    if (result == OP_DONE)
        ctx_copy_field(out, CTX_PATH_SIZE, url);
    return result;
}

// Without a form the list is fetched directly, with no dialog and no progress callback.
op_result_t dl_fetch_hcl_file(version_t *version, context_t *ctx, tui_form_t *form) {
    char url[CTX_PATH_SIZE];
    // The index gives the list's path with its leading "/".
    ctx_set_field(url, dl_repository_glue(version->hcl_file, ctx).c_str());
    op_result_t result = form != nullptr
                             ? dl_fetch_file(form, url, ctx)
                             : http_download(url, ctx->meta_dir, ctx, nullptr, nullptr);
    if (result != OP_DONE)
        return result;
    // The file is opened at the path left in url after the download; "e" is the glibc flag that
    // sets close-on-exec.
    file_ptr in(fopen(url, "re"));
    if (!in)
        return OP_ERROR;
    std::string text;
    // Reads in chunks until fread returns 0, so the text may hold any bytes, including NULs.
    char piece[99];
    for (size_t n; (n = fread(piece, 1, sizeof piece, in.get())) > 0;)
        text.append(piece, n);
    // version->hcl is replaced only after the whole file was read; every earlier return leaves it
    // unchanged.
    version->hcl = text;
    return OP_DONE;
}
