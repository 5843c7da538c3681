/*
 * Builds the settings screen: four lines of explanation naming the configuration file, six
 * labelled edit fields filled from the context, and Ok and Cancel buttons. scr_fields_handle_key
 * drives the keys and calls ok on Ok, which stores the fields into the context, saves the
 * configuration and goes back, or shows the error and stays. Storing works in three passes: read
 * every field, create each directory, then copy each value into its context member, resolving
 * directories to real paths and trimming all but the password. The proxy credential is rebuilt
 * from the stored values last.
 */
#include "wizard/screen_settings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/log.h"
#include "core/util.h"
#include "tui/curses.h"
#include "tui/form.h"
#include "tui/markup.h"
#include "wizard/look.h"
#include "wizard/wizard.h"

namespace {

// Ok applies, Cancel leaves (scr_fields_handle_key); Cancel is current.
const char *const BUTTONS[] = {"[< Ok >]", "[ Cancel ]"};
constexpr int BUTTON_CANCEL = 1;

enum value_kind_t {
    VALUE_TEXT,       // stored trimmed
    VALUE_SECRET,     // shown as "*", stored as typed
    VALUE_DIRECTORY,  // created, resolved and stored trimmed
};

struct setting_field_t {
    const char *label;
    // A pointer to a fixed-size char array member of context_t, so one table drives both filling
    // the fields (ctx->*value) and storing them.
    char (context_t::*value)[CTX_PATH_SIZE];
    value_kind_t kind;
};

constexpr int FIELD_COUNT = 6;
constexpr int LABEL_WIDTH = 24;
constexpr int FIELD_WIDTH = 40;

// This order is the order of the fields on screen and in g_settings.fields.
constexpr setting_field_t FIELDS[FIELD_COUNT] = {
    {.label = "Repository URL:         ", .value = &context_t::repository, .kind = VALUE_TEXT},
    {.label = "Proxy host[:port]:      ", .value = &context_t::proxy, .kind = VALUE_TEXT},
    {.label = "Proxy login:            ", .value = &context_t::proxy_login, .kind = VALUE_TEXT},
    {.label = "Proxy password:         ", .value = &context_t::proxy_passwd, .kind = VALUE_SECRET},
    {.label = "Download directory:     ",
     .value = &context_t::download_dir,
     .kind = VALUE_DIRECTORY},
    {.label = "Temporary directory:    ", .value = &context_t::temp_dir, .kind = VALUE_DIRECTORY},
};

// Checked at compile time: every label must be exactly 24 characters so the edit fields start in
// one column.
constexpr bool labels_padded() {
    for (const setting_field_t &f : FIELDS)
        if (std::string_view(f.label).size() != LABEL_WIDTH)
            return false;
    return true;
}
static_assert(labels_padded());

// The screen's globals: its fields, in the order of FIELDS.
struct settings_screen_t {
    tui_field_t *fields[FIELD_COUNT];
};
settings_screen_t g_settings{};

void release() { g_settings = {}; }

// The path that the directory (as made: trimmed) resolves to, or the text
// itself. While curses owns the terminal, standard error would write over
// the screen: the complaint goes to the log then.
std::string resolved_directory(const std::string &dir) {
    char resolved[PATH_MAX];
    // realpath needs the directory to exist, which is why scr_settings_store creates the
    // directories before this runs.
    if (realpath(dir.c_str(), resolved) != nullptr)
        return resolved;
    const std::string said = "realpath(" + dir + ") failed: errno=" + std::to_string(errno);
    if (stdscr != nullptr && !isendwin())
        log_message(LOG_WARN, "[general] %s", said.c_str());
    else
        fprintf(stderr, "%s\n", said.c_str());
    // Falls back to the trimmed text, unresolved.
    return dir;
}

screen_result_t ok(tui_form_t *form, context_t *ctx) {
    // Nothing is saved when storing fails; when only the save fails, the context already holds the
    // new values.
    if (scr_settings_store(form, ctx) != 0 || config_save(ctx) != OP_DONE) {
        scr_show_error(form, ctx);
        return SCR_STAY;
    }
    return SCR_BACK;
}

}  // namespace

int scr_settings_text(ptr_vector_t *lines, const char *conf_path) {
    // The home directory names the file: shown as written.
    std::string file = "</B>" + tui_markup_outside(conf_path) + "<!B> file.";
    const char *texts[] = {
        "The repository details below are taken from the",
        file.c_str(),
        "Leave them as is or provide another path and credentials for",
        "retrieving the Calivane Orvelle installation set.",
    };
    for (const char *text : texts)
        if (vec_append_text(lines, text) != 0)
            return -1;
    return 0;
}

tui_form_t *scr_settings_create(context_t *ctx) {
    scr_lines_ptr lines(vec_new());
    if (!lines || scr_settings_text(lines.get(), ctx->conf_path) != 0)
        return nullptr;
    tui_form_t *form = scr_screen_open_text(16, 68, release, "Configure settings", lines.get());
    if (form == nullptr)
        return nullptr;
    scr_place_t place = scr_place(form);
    bool made = true;
    // Fields start one blank row below the text, one row each: with four text lines the first is
    // at place.y + 6.
    int row = place.y + 1 + lines->count + 1;
    // Stops at the first field that cannot be made; the form is then closed.
    for (int i = 0; made && i < FIELD_COUNT; ++i) {
        const setting_field_t &f = FIELDS[i];
        g_settings.fields[i] = scr_field_create(form, place.x + 2, row + i, f.label, FIELD_WIDTH,
                                                f.kind == VALUE_SECRET, ctx->*f.value);
        made = g_settings.fields[i] != nullptr;
    }
    if (!made || scr_buttons_create(form, BUTTONS, 2, BUTTON_CANCEL) == nullptr) {
        scr_screen_close(form);
        return nullptr;
    }
    tui_form_set_focus(form, g_settings.fields[0]);
    return form;
}

screen_result_t scr_settings_handle_key(tui_widget_t *widget, int key, context_t *ctx) {
    return scr_fields_handle_key(widget, key, ctx, ok);
}

int scr_settings_store(tui_form_t *form, context_t *ctx) {
    std::string typed[FIELD_COUNT];
    // Every field is read before anything is created or stored.
    for (int i = 0; i < FIELD_COUNT; ++i)
        typed[i] = scr_field_text(g_settings.fields[i]);
    for (int i = 0; i < FIELD_COUNT; ++i) {
        if (FIELDS[i].kind != VALUE_DIRECTORY)
            continue;
        std::string dir = scr_trimmed(typed[i]);
        // A directory that cannot be created stops the store before any context member is written;
        // the form is drawn again first.
        if (util_mkdir_p(dir.c_str()) != 0) {
            tui_form_refresh(form);
            return -1;
        }
    }
    for (int i = 0; i < FIELD_COUNT; ++i) {
        const setting_field_t &f = FIELDS[i];
        char *value = ctx->*f.value;
        // Empty directory text is stored empty, not resolved; text such as " /tmp/x " is trimmed
        // to "/tmp/x" and stored as the path realpath gives.
        std::string stored = f.kind == VALUE_DIRECTORY && !typed[i].empty()
                                 ? resolved_directory(scr_trimmed(typed[i]))
                                 : typed[i];
        // The copy is bounded by CTX_PATH_SIZE, the size of each member.
        ctx_copy_field(value, CTX_PATH_SIZE, stored.c_str());
        // Trimmed after the copy; the password keeps its spaces as typed.
        if (f.kind != VALUE_SECRET)
            scr_trim_value(value);
    }
    // Rebuilt last, from the login and password just stored.
    config_build_proxy_credential(ctx);
    return 0;
}
