// The summary screen: what will be downloaded and whether the disk space
// suffices, in a viewer run by scr_run_viewer; its Download button runs the
// download of the selected versions (the first alone on the install road).
// Its state is the hotkey vector, kept from the build until a run leads
// away (wizard/viewer_screen.h).
#pragma once

#include "core/context.h"
#include "core/vector.h"
#include "wizard/look.h"

struct tui_form_t;
struct tui_widget_t;

// The screen's state while it is open; empty otherwise.
struct summary_screen_t {
    scr_literals_ptr hotkeys;
};
extern summary_screen_t g_summary;

tui_form_t *scr_summary_create(context_t *ctx);
// The lines of either road; -1 when a line cannot be stored or no version
// is selected.
int scr_summary_text_install(ptr_vector_t *lines, const context_t *ctx);
int scr_summary_text_download(ptr_vector_t *lines, const context_t *ctx);
screen_result_t scr_summary_handle_button(tui_widget_t *pager, int button, context_t *ctx);
// After a successful download on the download-only road: the README of each
// version fetched, then the information dialog on where they are. Nothing
// on the install road.
void scr_summary_report(tui_form_t *form, context_t *ctx);
