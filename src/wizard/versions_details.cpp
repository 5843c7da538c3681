// What the versions screen opens over itself for the current row: the
// release notes viewer (F10) and the template dialog (F2).
#include <string>

#include "index/catalogue.h"
#include "install/install.h"
#include "tui/checklist.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/markup.h"
#include "tui/pager.h"
#include "tui/scrollbox.h"
#include "wizard/look.h"
#include "wizard/modal.h"
#include "wizard/screen_templates.h"
#include "wizard/screen_versions.h"
#include "wizard/wizard.h"

namespace {

const char *const VIEWER_BUTTONS[] = {"[ OK ]"};
constexpr int VIEWER_NAME_COLUMNS = 70;

// The fetched file in a viewer over the screen.
scr_shown_t show_notes(tui_form_t *form, const std::string &title, const std::string &path) {
    tui_resize_watch resize;
    tui_show_file(form, title.c_str(), path.c_str(), VIEWER_BUTTONS, 1);
    return resize.resized() ? scr_shown_t::resized : scr_shown_t::answered;
}

// The template dialog for the version alone in selected_versions; then the
// list on the screen now (a resize may have rebuilt it) shows its new set.
scr_shown_t edit_templates(tui_form_t *, context_t *ctx) {
    tui_form_t *dialog = scr_templates_create(ctx);
    // A dialog that cannot be made leaves everything as it was.
    if (dialog == nullptr)
        return scr_shown_t::no_room;
    screen_result_t result =
        scr_run_widgets(dialog, ctx, ctx->main_screen, scr_templates_handle_key);
    scr_screen_close(dialog);
    if (result == SCR_REBUILD)
        return scr_shown_t::resized;
    tui_checklist_t *list = g_versions.list;
    scr_versions_fill(list, tui_checklist_get_current(list), ctx);
    // The total follows the set that the dialog may have changed.
    if (list->post_hook != nullptr)
        list->post_hook(TUI_KIND_CHECKLIST, list, list->post_hook_data, KEY_UP);
    scr_screen_redraw(list->form);
    return scr_shown_t::answered;
}

}  // namespace

int scr_versions_details_cb(int, tui_widget_t *widget, void *data, int) {
    auto *ctx = static_cast<context_t *>(data);
    auto *list = static_cast<tui_checklist_t *>(widget);
    version_t *v = scr_versions_current(list, ctx);
    if (v == nullptr || v->release_notes.empty())
        return 1;
    tui_form_t *form = widget->form;
    // The fetch puts the local path into the same buffer.
    char url[CTX_PATH_SIZE];
    ctx_set_field(url, dl_repository_glue(v->release_notes, ctx).c_str());
    std::string title =
        scr_title_markup(tui_markup_outside(scr_fit_text(v->name, VIEWER_NAME_COLUMNS)));
    op_result_t fetched = dl_fetch_file(form, url, ctx);
    if (fetched == OP_ERROR) {
        scr_show_error(form, ctx);
        return 1;
    }
    std::string path = url;
    if (fetched == OP_DONE)
        scr_modal(form, show_notes, title, path);
    scr_screen_redraw(form);
    return 1;
}

void scr_versions_edit_templates(tui_checklist_t *list, context_t *ctx) {
    version_t *v = scr_versions_current(list, ctx);
    if (v == nullptr)
        return;
    ptr_vector_t *alone = scr_versions_new_selection(ctx);
    if (alone == nullptr || vec_append(alone, v) != 0)
        return;
    scr_modal(list->form, edit_templates, ctx);
}
