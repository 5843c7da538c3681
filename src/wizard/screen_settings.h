// The settings screen: the six settings of the configuration file in text
// fields; Ok stores them, creates the directories and writes the file.
#pragma once

#include "core/context.h"
#include "core/vector.h"

struct tui_form_t;
struct tui_widget_t;

tui_form_t *scr_settings_create(context_t *ctx);
screen_result_t scr_settings_handle_key(tui_widget_t *widget, int key, context_t *ctx);
// 0, or -1 when a directory cannot be created (nothing is stored then).
int scr_settings_store(tui_form_t *form, context_t *ctx);
// -1 when a line cannot be stored.
int scr_settings_text(ptr_vector_t *lines, const char *conf_path);
