// The viewer screens' shared steps.
#include "wizard/viewer_screen.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "tui/dialogs/ui.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "wizard/look.h"

namespace {

// A vector of borrowed texts (literals).
struct literals_free {
    void operator()(ptr_vector_t *texts) const { vec_free(texts, nullptr); }
};
using literals_ptr = std::unique_ptr<ptr_vector_t, literals_free>;

literals_ptr literals(const char *const *texts, int count) {
    literals_ptr vector(vec_new());
    for (int i = 0; vector && i < count; ++i)
        if (vec_append(vector.get(), const_cast<char *>(texts[i])) != 0)
            vector.reset();
    return vector;
}

}  // namespace

tui_form_t *scr_viewer_open(const char *title, const scr_viewer_buttons_t &buttons,
                            const ptr_vector_t *lines, ptr_vector_t **hotkeys,
                            scr_release_fn release) {
    scr_viewer_free_hotkeys(hotkeys);
    literals_ptr labels = literals(buttons.labels, buttons.count);
    literals_ptr keys = literals(buttons.hotkeys, buttons.count);
    if (!labels || !keys)
        return nullptr;
    const std::string markup = scr_title_markup(title);
    tui_form_t *form =
        ui_viewer_create(markup.c_str(), labels.get(), buttons.count - 1, keys.get(), lines);
    if (form == nullptr)
        return nullptr;
    *hotkeys = keys.release();
    return scr_screen_adopt(form, release);
}

void scr_viewer_leave(tui_widget_t *pager, ptr_vector_t **hotkeys) {
    if (scr_is_kind(pager, TUI_KIND_PAGER))
        tui_clear_bindings(TUI_KIND_PAGER, pager);
    scr_viewer_free_hotkeys(hotkeys);
}

int scr_viewer_button(tui_widget_t *pager, int button, ptr_vector_t **hotkeys) {
    if (button < 0 || button == SCR_VIEWER_QUIT)
        return SCR_QUIT;
    if (button == SCR_VIEWER_BACK) {
        scr_viewer_leave(pager, hotkeys);
        return SCR_BACK;
    }
    return button == SCR_VIEWER_FORWARD ? SCR_VIEWER_ACT : SCR_STAY;
}

void scr_viewer_free_hotkeys(ptr_vector_t **hotkeys) {
    vec_free(*hotkeys, nullptr);
    *hotkeys = nullptr;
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
    const int n = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}
