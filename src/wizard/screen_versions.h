// The versions screen of the download-only road: every version of the index
// with its components set, which Space cycles; F2 opens the template dialog
// for one version, F10 shows its release notes from the repository. Next
// takes the versions with a set into selected_versions.
//
// The screen keeps its choices in the versions themselves (their sets and
// template marks), so a rebuild or a way back shows them as they were left.
#pragma once

#include "core/context.h"
#include "core/vector.h"

struct tui_button_group_t;
struct tui_checklist_t;
struct tui_form_t;
struct tui_scrollbox_t;
struct tui_widget_t;
struct version_t;

// The screen's state while it is open: its widgets (the information box is
// also the list's user_data); empty otherwise.
struct versions_screen_t {
    tui_checklist_t *list = nullptr;
    tui_scrollbox_t *info = nullptr;
    tui_button_group_t *buttons = nullptr;
};
extern versions_screen_t g_versions;

tui_form_t *scr_versions_create(context_t *ctx);
screen_result_t scr_versions_handle_key(tui_widget_t *widget, int key, context_t *ctx);

// Appends the explanation lines; -1 when a line cannot be stored.
int scr_versions_text(ptr_vector_t *lines, const context_t *ctx);
// The list's rows from the versions, each marked by its version's set; the
// row argument is not used. -1 when the rows cannot be made.
int scr_versions_fill(tui_checklist_t *list, int row, context_t *ctx);
// Space on the list: the current row's new mark becomes its version's set,
// the version's templates follow it and the rows are filled again. 1.
int scr_versions_cycle_set(int kind, tui_widget_t *list, context_t *ctx);
// The list's post hook (data: the context): Space cycles the set, then the
// information box shows the total and the current version's description. 1.
int scr_versions_info_cb(int kind, tui_widget_t *list, void *ctx, int key);
// F10 on the list (data: the context): the current version's release notes,
// fetched from the repository and shown in a viewer. 1: the key is taken.
int scr_versions_details_cb(int kind, tui_widget_t *list, void *ctx, int key);
// F2 on the list: the template dialog for the current version, which then
// stands alone in selected_versions.
void scr_versions_edit_templates(tui_checklist_t *list, context_t *ctx);
// selected_versions := the versions with a set, in the index's order.
void scr_versions_collect(context_t *ctx);
// Empties selected_versions into a new vector (the old one freed without
// its items, which it only borrowed) and returns it; none when neither a
// new vector nor the old one is there.
ptr_vector_t *scr_versions_new_selection(context_t *ctx);
// The version of the list's current row; none for an empty index.
version_t *scr_versions_current(tui_checklist_t *list, const context_t *ctx);
// The button group's hotkey callback (data: the button the key chooses); 1.
int scr_versions_hotkey_cb(int kind, tui_widget_t *group, void *button, int key);
