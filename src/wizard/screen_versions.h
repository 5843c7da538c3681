// The versions screen.
#pragma once

#include "core/context.h"

struct tui_form_t;
struct tui_widget_t;

tui_form_t *scr_versions_create(context_t *ctx);
int scr_versions_handle_key(tui_widget_t *widget, int key, context_t *ctx);
