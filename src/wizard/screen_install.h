// The install screen: a viewer run by scr_run_viewer.
#pragma once

#include "core/context.h"

struct tui_form_t;
struct tui_widget_t;

tui_form_t *scr_install_create(context_t *ctx);
int scr_install_handle_button(tui_widget_t *pager, int button, context_t *ctx);
