// The authentication dialog: a user name and a password after a transfer
// that the proxy (407) or the repository (401) refused for want of them.
// Its form follows http_last_response_code(): a caller that ran other
// transfers since the refused one puts that one's status back first
// (http_restore_last_response_code).
//
// What Apply stores: for the proxy, the context's proxy login and password
// (in force for this run; the file gets them only when the settings are
// saved); for the repository, the transport's repository login, held in
// memory only and sent to the repository's host alone.
#pragma once

#include "core/context.h"
#include "core/vector.h"

struct tui_form_t;
struct tui_widget_t;

// Shows and runs the dialog over form: SCR_NEXT after Apply; SCR_BACK after
// Cancel or Escape or when it cannot be built; SCR_REBUILD after a resize.
screen_result_t scr_auth_run(tui_form_t *form, context_t *ctx);
screen_result_t scr_auth_handle_key(tui_widget_t *widget, int key, context_t *ctx);
void scr_auth_store(tui_form_t *form, context_t *ctx);
// -1 when a line cannot be stored.
int scr_auth_text(ptr_vector_t *lines, const context_t *ctx);
