// The welcome screen: the greeting, where the log is, the choice between
// downloading and installing or downloading only (root), and the settings.
// Its Next fetches and loads the repository index.
#pragma once

#include "core/context.h"
#include "core/vector.h"

struct tui_button_group_t;
struct tui_form_t;
struct tui_widget_t;

// The screen's state while it is open: its button group; empty otherwise.
struct welcome_screen_t {
    tui_button_group_t *buttons = nullptr;
};
extern welcome_screen_t g_welcome;

tui_form_t *scr_welcome_create(context_t *ctx);
screen_result_t scr_welcome_handle_key(tui_widget_t *widget, int key, context_t *ctx);
// SCR_NEXT once the index is loaded, else SCR_STAY.
screen_result_t scr_welcome_proceed(tui_form_t *form, context_t *ctx);
// -1 when a line cannot be stored.
int scr_welcome_text(ptr_vector_t *lines, const context_t *ctx);
// The action list's post hook (data: the context); 1.
int scr_welcome_action_cb(int kind, tui_widget_t *radio, void *ctx, int key);
// The button group's hotkey callback (data: the button the key chooses); 1.
int scr_welcome_hotkey_cb(int kind, tui_widget_t *group, void *button, int key);
