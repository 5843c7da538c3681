// The checks as the screen runs them: each line shown while its check runs,
// the hardware list fetched when the version needs it, the bar grown.
#include <unistd.h>

#include "checks/checks.h"
#include "index/catalogue.h"
#include "install/install.h"
#include "tui/scrollbox.h"
#include "tui/slider.h"
#include "wizard/screen_checks.h"

namespace {

// The pause that lets each line be read as it appears.
constexpr useconds_t CHECK_PAUSE_US = 150000;
constexpr int CHECK_STATUS_SIZE = 64;

// A new empty vector in place of the old one, which goes with its items
// (item_free none: borrowed). Without memory for a new one the old is
// emptied instead.
void renew(ptr_vector_t **vector, vec_item_free_fn item_free) {
    ptr_vector_t *fresh = vec_new();
    if (fresh == nullptr) {
        for (int i = 0; item_free != nullptr && i < vec_count(*vector); ++i)
            item_free((*vector)->items[i]);
        vec_resize(*vector, 0);
        return;
    }
    vec_free(*vector, item_free);
    *vector = fresh;
}

void draw_box(tui_scrollbox_t *box) { tui_scrollbox_draw_lines(box); }

void set_bar(tui_slider_t *bar, float high, float value) {
    tui_slider_set(bar, 0, high, value, 0);
    bar->ops->draw(bar, bar->boxed);
}

void show_saved(tui_slider_t *bar, tui_scrollbox_t *box, const context_t *ctx) {
    set_bar(bar, 1, 1);
    const ptr_vector_t *lines = ctx->check_lines;
    tui_scrollbox_set_lines(box, vec_count(lines) > 0 ? reinterpret_cast<const char *const *>(
                                                            lines->items)
                                                      : nullptr,
                            vec_count(lines));
    draw_box(box);
}

// The version's hardware list when it has to be fetched: the fetch's
// result, or OP_DONE when there is nothing to fetch.
op_result_t fetch_hardware_list(version_t *version, tui_form_t *form, context_t *ctx) {
    if (version == nullptr || !version->hcl.empty() || version->hcl_file.empty())
        return OP_DONE;
    return dl_fetch_hcl_file(version, ctx, form);
}

}  // namespace

void scr_checks_run(tui_slider_t *bar, tui_scrollbox_t *box, context_t *ctx) {
    if (ctx->checks_result != CHECKS_NOT_RUN) {
        show_saved(bar, box, ctx);
        return;
    }
    int overall = CHECKS_OK;
    version_t *version = nullptr;
    // Once the user cancelled the fetch it is not started again.
    bool fetch_cancelled = false;
    renew(&ctx->selected_versions, nullptr);
    renew(&ctx->check_messages, vec_item_free);
    renew(&ctx->check_lines, vec_item_free);
    char line[SCR_CHECK_LINE_WIDTH + 1];
    for (int i = 0; i < SYSTEM_CHECK_COUNT; ++i) {
        const check_t &check = SYSTEM_CHECKS[i];
        tui_scrollbox_add_line(box, scr_checks_dotted_line(check.name, " ", line, sizeof line),
                               TUI_POS_BOTTOM);
        draw_box(box);
        usleep(CHECK_PAUSE_US);
        // The third check selects the versions for this host.
        if (version == nullptr && vec_count(ctx->selected_versions) > 0)
            version = vec_at<version_t>(ctx->selected_versions, 0);
        if (!fetch_cancelled) {
            op_result_t fetched = fetch_hardware_list(version, box->form, ctx);
            fetch_cancelled = fetched == OP_CANCELLED;
            if (fetched != OP_DONE)
                overall = CHECKS_FAILED;
        }
        char status[CHECK_STATUS_SIZE] = "";
        int result = check.fn(version, ctx, ctx->check_messages, status, sizeof status);
        overall = scr_checks_merge(overall, result);
        scr_checks_dotted_line(check.name, status, line, sizeof line);
        tui_scrollbox_replace_line(box, line, i);
        vec_append_text(ctx->check_lines, line);
        draw_box(box);
        set_bar(bar, SYSTEM_CHECK_COUNT, static_cast<float>(i + 1));
    }
    ctx->checks_result = overall;
}
