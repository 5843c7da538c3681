/*
 * Builds the components screen: explanation text naming the first selected version, a three-row
 * radio list of sets with each set's download and installation sizes, and Quit, Back and Next
 * buttons. To size the rows, each set is applied in turn to the first selected version and
 * measured, and the context's stored set is applied again afterwards. Picking a row, through the
 * list's post hook or a D, F or C hotkey, writes the set into ctx->template_set and applies it to
 * that version at once. g_components points at the list and buttons so the handler can clear their
 * bindings when it leaves the screen.
 */
#include "wizard/screen_components.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "core/util.h"
#include "index/catalogue.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/markup.h"
#include "tui/radiolist.h"
#include "wizard/look.h"
#include "wizard/viewer_screen.h"
#include "wizard/wizard.h"

// Points at widgets the form owns; release empties it when the form closes.
components_screen_t g_components;

namespace {

constexpr int HEIGHT = 19;
constexpr int WIDTH = 80;
constexpr int LIST_WIDTH = 70;
// Default, Full and Custom, in list order.
constexpr int SET_COUNT = 3;

const char *const BUTTONS[] = {"[ Quit ]", "[ Back ]", "[< Next >]"};
enum button_t { BUTTON_QUIT = 0, BUTTON_BACK = 1, BUTTON_NEXT = 2 };
// By button index.
const screen_result_t BUTTON_RESULTS[] = {SCR_QUIT, SCR_BACK, SCR_NEXT};

// Both tables end with a none entry.
const char *const BUTTON_HOTKEYS[] = {"Qq", "Bb", "Nn", nullptr};
// Index i of this table picks list row i, which set_of_item turns into a set.
const char *const SET_HOTKEYS[] = {"Dd", "Ff", "Cc", nullptr};

const char *const TEXT[] = {
    " ",
    "Select the Calivane components to download to and install on your computer:",
    "",
    "Default - includes the Calivane distribution and one ready-to-use OS",
    "          template with a number of application templates.",
    "Full    - includes the Calivane distribution and a number of ready-to-use",
    "          OS and application templates.",
    "Custom  - customize the set of ready-to-use OS and application templates",
    "          to be downloaded to and installed on your computer.",
    "",
    "                        Download Size   Installation Size",
};

void release() { g_components = {}; }

version_t *first_selected(const context_t *ctx) {
    // Only the first selected version is shown and changed; with none selected callers get null.
    return vec_count(ctx->selected_versions) > 0 ? vec_at<version_t>(ctx->selected_versions, 0)
                                                 : nullptr;
}

void apply_set(version_t *version, template_set_t set) {
    // Null is allowed, so the screen still builds with no version selected.
    if (version != nullptr)
        index_apply_template_set(version, set);
}

// The list's items stand in the order of the sets.
template_set_t set_of_item(int item) {
    constexpr template_set_t SETS[SET_COUNT] = {TEMPLATE_SET_DEFAULT, TEMPLATE_SET_FULL,
                                                TEMPLATE_SET_CUSTOM};
    // Rows outside 0..2 fall back to Default.
    return item >= 0 && item < SET_COUNT ? SETS[item] : TEMPLATE_SET_DEFAULT;
}

// The three lines of the list, each under the marks of its own set; the
// version is left with the marks of the stored set.
struct set_items_t {
    char *texts[SET_COUNT] = {};
    // Frees whichever texts were made, so one failed row does not leak the others.
    ~set_items_t() {
        for (char *text : texts)
            free(text);
    }
    bool made() const { return texts[0] && texts[1] && texts[2]; }
};

void fill_items(set_items_t *items, version_t *version, template_set_t set) {
    // Order matters: item_text reads the version's current marks, so each set is applied just
    // before its row is made, and the stored set is applied last. Custom is given no version, so
    // its size columns stay blank.
    apply_set(version, TEMPLATE_SET_DEFAULT);
    items->texts[0] = scr_components_item_text(version, "Default");
    apply_set(version, TEMPLATE_SET_FULL);
    items->texts[1] = scr_components_item_text(version, "Full");
    items->texts[2] = scr_components_item_text(nullptr, "Custom");
    apply_set(version, set);
}

tui_radiolist_t *list_create(tui_form_t *form, int x, int y, context_t *ctx) {
    set_items_t items;
    const template_set_t set = ctx->template_set;
    fill_items(&items, first_selected(ctx), set);
    // Any row that could not be made fails the list; the destructor frees the rest.
    if (!items.made())
        return nullptr;
    tui_radiolist_t *list = tui_radiolist_create(form, x, y, 0, SET_COUNT, LIST_WIDTH, nullptr,
                                                 items.texts, SET_COUNT, '*', set,
                                                 scr_highlight(), 0, 0);
    if (list == nullptr)
        return nullptr;
    tui_radiolist_set_current(list, set);
    scr_set_background(list, SCR_PAIR_SCREEN);
    // After the list handles a key, this hook stores and applies the selected row's set.
    tui_widget_set_post_hook(list, scr_components_radio_cb, ctx);
    return list;
}

void bind_set_hotkeys(tui_radiolist_t *list, context_t *ctx) {
    // Each character of each string is bound on its own, so D and d both pick Default.
    for (const char *const *keys = SET_HOTKEYS; *keys != nullptr; ++keys)
        for (const char *c = *keys; *c != '\0'; ++c)
            tui_bind_key(TUI_KIND_RADIOLIST, list, *c, scr_components_radio_hotkey_cb, ctx);
}

// The bindings go before the screen is left.
void forget_hotkeys() {
    if (g_components.buttons != nullptr)
        tui_clear_bindings(TUI_KIND_BUTTON_GROUP, g_components.buttons);
    // Both widgets carry bindings: the group its button hotkeys, the list its set hotkeys.
    if (g_components.radio != nullptr)
        tui_clear_bindings(TUI_KIND_RADIOLIST, g_components.radio);
}

}  // namespace

int scr_components_text(ptr_vector_t *lines, const context_t *ctx) {
    const version_t *v = first_selected(ctx);
    // The name and architecture come from the index: cut in the columns
    // the terminal shows and put on the label as written.
    auto shown = [](const std::string &text, int columns) {
        // Cut to the given columns first, then kept outside markup.
        return tui_markup_outside(scr_fit_text(text, columns));
    };
    const std::string first =
        scr_format("Your system supports %s for the %s architecture.",
                   v != nullptr ? shown(v->name, 20).c_str() : "",
                   v != nullptr ? shown(v->arch, 8).c_str() : "");
    if (vec_append_text(lines, first) != 0)
        return -1;
    for (const char *text : TEXT)
        if (vec_append_text(lines, text) != 0)
            return -1;
    return 0;
}

int64_t scr_components_install_size(const version_t *version) {
    if (version == nullptr)
        return 0;
    int64_t size = index_add_sizes(index_version_download_size(version),
                                   index_version_unpacked_size(version));
    // The installation directories alone: the selected templates are in
    // the two sizes above already.
    const ptr_vector_t *dirs = version->disk_usage.install_dirs;
    // Each installation directory's size is added once to the download and unpacked sizes, all
    // through index_add_sizes.
    for (int i = 0; i < vec_count(dirs); ++i)
        size = index_add_sizes(size, vec_at<install_dir_t>(dirs, i)->size);
    return size;
}

char *scr_components_item_text(const version_t *version, const char *name) {
    std::string download;
    std::string install;
    if (version != nullptr) {
        download = util_format_size(index_version_download_size(version), 0, "");
        install = util_format_size(scr_components_install_size(version), 0, "");
    }
    char line[128];
    // Each of the three columns is padded and cut to exactly 10 characters, so a line is always 47
    // characters, well inside the 128-byte buffer.
    snprintf(line, sizeof line, " %-10.10s          %-10.10s      %-10.10s", name,
             download.c_str(), install.c_str());
    // Null when strdup runs out of memory; the caller frees the text.
    return strdup(line);
}

int scr_components_radio_cb(int, tui_widget_t *radio, void *data, int) {
    auto *ctx = static_cast<context_t *>(data);
    ctx->template_set =
        set_of_item(tui_radiolist_get_selected(static_cast<tui_radiolist_t *>(radio)));
    apply_set(first_selected(ctx), ctx->template_set);
    return 1;
}

int scr_components_radio_hotkey_cb(int kind, tui_widget_t *radio, void *data, int key) {
    auto *list = static_cast<tui_radiolist_t *>(radio);
    for (int i = 0; SET_HOTKEYS[i] != nullptr; ++i) {
        // Keys outside 1..255 are skipped before strchr, which takes its argument as a char and
        // would match the terminating nul for 0.
        if (key > 0 && key < 256 && strchr(SET_HOTKEYS[i], key) != nullptr) {
            tui_radiolist_set_current(list, i);
            // Drawn at once so the moved mark shows; the radio callback is then called directly to
            // store and apply the set.
            list->ops->draw(list, list->boxed);
            scr_components_radio_cb(kind, radio, data, key);
            break;
        }
    }
    return 1;
}

int scr_components_hotkey_cb(int kind, tui_widget_t *group, void *button, int key) {
    return scr_hotkey_cb(kind, group, button, key);
}

tui_form_t *scr_components_create(context_t *ctx) {
    scr_lines_ptr lines(vec_new());
    if (!lines || scr_components_text(lines.get(), ctx) != 0)
        return nullptr;
    tui_form_t *form = scr_screen_open_text(HEIGHT, WIDTH, release,
                                            "Select Calivane Orvelle Components", lines.get());
    if (form == nullptr)
        return nullptr;
    scr_place_t place = scr_place(form);
    // Widgets start one row below the text's last line; lines is freed only after its count is
    // read.
    int row = place.y + 1 + lines->count;
    lines.reset();
    g_components.radio = list_create(form, place.x + 2, row, ctx);
    if (g_components.radio != nullptr)
        g_components.buttons = scr_buttons_create(form, BUTTONS, 3, BUTTON_NEXT);
    if (g_components.buttons == nullptr) {
        scr_screen_close(form);
        return nullptr;
    }
    tui_form_set_focus(form, g_components.buttons);
    // Hotkeys are bound only once every widget exists, so a failed build binds nothing.
    scr_bind_hotkeys(g_components.buttons, BUTTON_HOTKEYS, 3, scr_components_hotkey_cb);
    bind_set_hotkeys(g_components.radio, ctx);
    return form;
}

screen_result_t scr_components_handle_key(tui_widget_t *widget, int key, context_t *) {
    screen_result_t result = SCR_STAY;
    if (key == KEY_ENTER && !scr_is_kind(widget, TUI_KIND_BUTTON_GROUP)) {
        // The list does not see this Enter: the set stays the one selected
        // last, whatever row is highlighted.
        result = SCR_NEXT;
    } else {
        scr_key_outcome_t outcome = scr_pass_key(widget, key);
        if (outcome.escaped)
            return SCR_QUIT;
        // Only the three button indices map to results; any other outcome stays.
        if (outcome.button >= 0 && outcome.button < static_cast<int>(std::size(BUTTON_RESULTS)))
            result = BUTTON_RESULTS[outcome.button];
    }
    // Bindings are cleared only when the screen is left; a quit answered with no stays and keeps
    // them.
    if (result == SCR_NEXT || result == SCR_BACK)
        forget_hotkeys();
    return result;
}
