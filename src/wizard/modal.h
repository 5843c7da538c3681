// The dialogs that the wizard shows over its screens (the exit question,
// errors, information, the template dialog, the details pagers), and how
// they outlive a resize: a screen is rebuilt after one, and a dialog that
// was open over it is shown again over the rebuilt screen, never over the
// old one, which the terminal may no longer hold.
//
// The rules of a kept dialog:
// - It acts on its own answer, inside its show function: the handler that
//   opened it has returned by the time it is shown again, so what a showing
//   gives back (scr_shown_t) says only whether it was answered.
// - It is a plain function and the values handed to scr_modal with it,
//   copied and kept with it: texts, shared lines, and the context, which
//   outlives every screen. No other pointer: a screen's form and widgets,
//   and what its globals point to, go with the screen when it is rebuilt;
//   the form it is shown over is given at each showing. scr_modal refuses
//   any other pointer when it is compiled.
//
// Ownership: the kept list owns the dialogs (the functions and their values)
// until they have been shown and answered.
#pragma once

#include <functional>
#include <type_traits>

#include "core/context.h"

struct tui_form_t;

// How a showing of a dialog ended.
enum class scr_shown_t {
    answered,
    resized,  // a resize closed it unanswered
    no_room,  // nothing could be answered: no room for it, or no input
};
// A dialog's end (a chosen button or a ui_dialog_end_t) as a showing's.
scr_shown_t scr_shown(int end);

// What a kept dialog may hold beside its function.
template <typename T>
inline constexpr bool scr_keepable =
    !std::is_pointer_v<T> || std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, context_t>;

namespace scr_modal_detail {
using show_fn = std::function<scr_shown_t(tui_form_t *over)>;
void show_or_keep(tui_form_t *form, show_fn show);
}  // namespace scr_modal_detail

// Shows the dialog, show(form, kept...), over form (the screen it belongs
// to). When the screens were built before the terminal's last resize, or a
// resize closes the dialog before it is answered, the dialog is kept to be
// shown again once the screen is rebuilt: the caller draws nothing more on
// its screen then (scr_screen_redraw) and returns.
template <typename... Kept>
void scr_modal(tui_form_t *form, scr_shown_t (*show)(tui_form_t *over, Kept... kept),
               std::type_identity_t<Kept>... kept) {
    static_assert((scr_keepable<std::decay_t<Kept>> && ...),
                  "a kept dialog holds no pointer but the context");
    scr_modal_detail::show_or_keep(
        form, [show, kept...](tui_form_t *over) { return show(over, kept...); });
}

// Whether dialogs are kept for the rebuilt screen.
bool scr_modal_kept();
// The result (SCR_NEXT or SCR_BACK) of the run that kept them: handed on
// once they are answered.
void scr_modal_then(screen_result_t result);
// Shows the kept dialogs in turn over the rebuilt screen's form, which is
// drawn again after each answer. SCR_REBUILD when a resize closed one again,
// SCR_NO_ROOM when one could not be shown (both leave it and those after it
// kept); otherwise the result given to scr_modal_then, or SCR_STAY.
screen_result_t scr_modal_show_kept(tui_form_t *form);
// Drops every kept dialog and the kept result.
void scr_modal_forget();
