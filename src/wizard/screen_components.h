// The components screen: which version fits the host, and the choice of the
// components set (Default, Full or Custom) with the download and
// installation size of each. The choice goes to the context's template_set
// and is applied at once to the first selected version's template marks.
//
// Ownership as in wizard/wizard.h: the widgets belong to the screen's form;
// the globals only point at them.
#pragma once

#include <cstdint>

#include "core/context.h"
#include "core/vector.h"

struct tui_button_group_t;
struct tui_form_t;
struct tui_radiolist_t;
struct tui_widget_t;
struct version_t;

// The screen's state while it is open: its list and buttons; empty
// otherwise.
struct components_screen_t {
    tui_radiolist_t *radio = nullptr;
    tui_button_group_t *buttons = nullptr;
};
extern components_screen_t g_components;

tui_form_t *scr_components_create(context_t *ctx);
screen_result_t scr_components_handle_key(tui_widget_t *widget, int key, context_t *ctx);

// Appends the explanation lines (owned texts); -1 when one cannot be stored.
int scr_components_text(ptr_vector_t *lines, const context_t *ctx);
// One list line: the item's name with the download and installation sizes
// of the version under its marks now, blank sizes without a version; a
// malloc'ed text, none when memory runs out.
char *scr_components_item_text(const version_t *version, const char *name);
// What installing the version takes under its marks now: its archive,
// distribution and installation directories, and each selected template's
// archive and distribution, each once.
int64_t scr_components_install_size(const version_t *version);
// The list's post hook (data: the context): the selected set stored and
// applied; 1.
int scr_components_radio_cb(int kind, tui_widget_t *radio, void *ctx, int key);
// The list's set hotkeys (data: the context): that set made current and
// selected, then stored and applied; 1.
int scr_components_radio_hotkey_cb(int kind, tui_widget_t *radio, void *ctx, int key);
// The button group's hotkey callback (data: the button the key chooses); 1.
int scr_components_hotkey_cb(int kind, tui_widget_t *group, void *button, int key);
