// The open screens: each form with the release of its screen's globals,
// closed once on every way out.
#include <vector>

#include "tui/form.h"
#include "tui/input.h"
#include "wizard/look.h"
#include "wizard/wizard.h"

namespace {

struct open_screen_t {
    tui_form_t *form;
    scr_release_fn release;
    // Records whether the terminal was resized after this form was made, which scr_screens_stale
    // reads.
    tui_resize_watch made;  // since it was made for the terminal's size
};

// In the order they were opened: a dialog after the screen it covers.
std::vector<open_screen_t> &open_screens() {
    static std::vector<open_screen_t> screens;
    return screens;
}

void end_screen(const open_screen_t &screen) {
    // release runs before the form is destroyed, while the widgets its globals point to still
    // exist.
    if (screen.release != nullptr)
        screen.release();
    tui_form_destroy_all(screen.form);
}

}  // namespace

tui_form_t *scr_screen_adopt(tui_form_t *form, scr_release_fn release) {
    if (form == nullptr)
        return nullptr;
    // If recording the form fails to allocate, the form is ended at once and none is returned, so
    // every form handed out is one that close_all will end.
    try {
        open_screens().push_back({form, release, {}});
    } catch (...) {
        end_screen({form, release, {}});
        return nullptr;
    }
    return form;
}

tui_form_t *scr_screen_open(int height, int width, scr_release_fn release) {
    WINDOW *window = scr_window_create(height, width);
    if (window == nullptr)
        return nullptr;
    tui_form_t *form = tui_form_create_owned(window);
    if (form == nullptr)
        return nullptr;
    return scr_screen_adopt(form, release);
}

tui_form_t *scr_screen_open_text(int height, int width, scr_release_fn release,
                                 std::string_view title, const ptr_vector_t *lines) {
    tui_form_t *form = scr_screen_open(height, width, release);
    if (form == nullptr)
        return nullptr;
    // A failed title or text closes the form through scr_screen_close, so release also runs for a
    // half-built screen.
    if (scr_title_create(form, title) == nullptr ||
        scr_text_create(form, lines, scr_place(form).y + 1) == nullptr) {
        scr_screen_close(form);
        return nullptr;
    }
    return form;
}

void scr_screen_close(tui_form_t *form) {
    if (form == nullptr)
        return;
    std::vector<open_screen_t> &screens = open_screens();
    for (auto it = screens.begin(); it != screens.end(); ++it) {
        if (it->form == form) {
            // The entry is copied before erase invalidates the iterator. A form that was never
            // adopted is destroyed without any release.
            open_screen_t screen = *it;
            screens.erase(it);
            end_screen(screen);
            return;
        }
    }
    tui_form_destroy_all(form);
}

void scr_screen_close_all() {
    std::vector<open_screen_t> &screens = open_screens();
    // Screens are ended from the back, so each dialog goes before the screen it covers.
    while (!screens.empty()) {
        open_screen_t screen = screens.back();
        screens.pop_back();
        end_screen(screen);
    }
}

int scr_screen_open_count() { return static_cast<int>(open_screens().size()); }

bool scr_screens_stale() {
    for (const open_screen_t &screen : open_screens())
        if (screen.made.resized())
            return true;
    return false;
}

void scr_screen_redraw(tui_form_t *form) {
    // Nothing is drawn while any screen predates a resize; the rebuilt screens draw themselves.
    if (!scr_screens_stale())
        tui_form_refresh(form);
}
