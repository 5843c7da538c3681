// The screen of a state whose own screen is not part of this build yet: its
// title and one "[ Back ]" button. Escape asks whether to exit.
#pragma once

#include <string_view>

#include "core/context.h"

struct tui_form_t;
struct tui_widget_t;

tui_form_t *scr_placeholder_create(std::string_view title);
int scr_placeholder_handle_key(tui_widget_t *widget, int key, context_t *ctx);
