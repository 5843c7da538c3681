// The templates of one version, marked one by one: the templates screen of
// the install road after the Custom set (download_only 0), which stores
// each mark as it is made, and the template dialog that F2 opens over the
// versions screen (download_only 1), which stores the marks and derives
// the version's set only on Ok. Both work on the first of
// selected_versions; its top-level templates are the rows.
#pragma once

#include "core/context.h"
#include "core/vector.h"
#include "wizard/look.h"

struct tui_button_group_t;
struct tui_checklist_t;
struct tui_form_t;
struct tui_textarea_t;
struct tui_widget_t;

// The state of the screen or dialog while it is open, empty otherwise: the
// list and the text area that the handler and the list's hook need, the
// button group, and the hotkey strings of its buttons (literals; the vector
// alone is freed), which the handler frees when it leaves.
struct templates_screen_t {
    tui_checklist_t *list = nullptr;
    tui_textarea_t *area = nullptr;
    tui_button_group_t *buttons = nullptr;
    scr_literals_ptr hotkeys;
};
extern templates_screen_t g_templates;

// The screen, or with download_only the dialog; none when it cannot be made.
tui_form_t *scr_templates_create(context_t *ctx);
screen_result_t scr_templates_handle_key(tui_widget_t *widget, int key, context_t *ctx);

// The list's post hook (data: the context): on the screen Space and Enter
// store the current row's mark; then the current template's description
// goes into the text area that the list's user_data holds. 1.
int scr_templates_info_cb(int kind, tui_widget_t *list, void *ctx, int key);
// The current row's template takes the row's mark as its selected value. 1.
int scr_templates_store_mark(int kind, tui_widget_t *list, context_t *ctx);
// The dialog's Ok: every row's mark into its template, then the version's
// components set from the marks.
void scr_templates_apply(tui_widget_t *list, context_t *ctx);
// The button group's hotkey callback (data: the button the key chooses); 1.
int scr_templates_hotkey_cb(int kind, tui_widget_t *group, void *button, int key);
