// The viewer screens' shared steps.
#include "wizard/viewer_screen.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "tui/dialogs/ui.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "wizard/look.h"

namespace {

// Any failed append drops the whole vector, so the caller gets none rather than a partial list.
// The const_cast only fits the vector's item type; the texts are not owned.
scr_literals_ptr literals(const char *const *texts, int count) {
    scr_literals_ptr vector(vec_new());
    for (int i = 0; vector && i < count; ++i)
        if (vec_append(vector.get(), const_cast<char *>(texts[i])) != 0)
            vector.reset();
    return vector;
}

}  // namespace

tui_form_t *scr_viewer_open(const char *title, const scr_viewer_buttons_t &buttons,
                            const ptr_vector_t *lines, scr_literals_ptr *hotkeys,
                            scr_release_fn release) {
    // Emptied first, so every early return leaves *hotkeys none.
    hotkeys->reset();
    scr_literals_ptr labels = literals(buttons.labels, buttons.count);
    scr_literals_ptr keys = literals(buttons.hotkeys, buttons.count);
    if (!labels || !keys)
        return nullptr;
    const std::string markup = scr_title_markup(title);
    tui_form_t *form =
        ui_viewer_create(markup.c_str(), labels.get(), buttons.count - 1, keys.get(), lines);
    if (form == nullptr)
        return nullptr;
    *hotkeys = std::move(keys);
    return scr_screen_adopt(form, release);
}

void scr_viewer_leave(tui_widget_t *pager, scr_literals_ptr *hotkeys) {
    if (scr_is_kind(pager, TUI_KIND_PAGER))
        tui_clear_bindings(TUI_KIND_PAGER, pager);
    hotkeys->reset();
}

std::optional<screen_result_t> scr_viewer_button(tui_widget_t *pager, int button,
                                                 scr_literals_ptr *hotkeys) {
    // Any negative button counts as Escape, not only -1.
    if (button < 0 || button == SCR_VIEWER_QUIT)
        return SCR_QUIT;
    if (button == SCR_VIEWER_BACK) {
        scr_viewer_leave(pager, hotkeys);
        return SCR_BACK;
    }
    if (button == SCR_VIEWER_FORWARD)
        return std::nullopt;
    return SCR_STAY;
}

int scr_add_lines(ptr_vector_t *lines, std::initializer_list<std::string> texts) {
    for (const std::string &text : texts)
        if (vec_append_text(lines, text) != 0)
            return -1;
    return 0;
}

std::string scr_format(const char *format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // The first call only measures, with a null buffer; args cannot be reused after it, hence the
    // copy in again.
    const int n = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        // The size is n plus 1 for the terminator, which std::string has room for: "%d" with 42
        // gives n = 2 and writes 3 bytes. An n of 0 or below leaves the text empty.
        vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}
