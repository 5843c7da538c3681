// The cancel question and the poll through which the transfer loops hand
// the progress dialog their keys.
#include "tui/dialogs/cancel_question.h"

#include <algorithm>
#include <iterator>

#include "tui/input.h"

namespace {

const char *const QUESTION_TITLE = "<C><#RT></9> Warning <!9><#LT>";
const char *const QUESTION_BUTTONS[] = {"[ Yes ]", "[ No ]"};

// Keys on the dialog that open the question; every other one is ignored.
constexpr int OPENING_KEYS[] = {KEY_ENTER, ' ', 27, TUI_KEY_CLICK};

bool opens_question(int key) {
    return std::find(std::begin(OPENING_KEYS), std::end(OPENING_KEYS), key) !=
           std::end(OPENING_KEYS);
}

// How a key left the question.
enum question_state_t { QUESTION_OPEN, QUESTION_NO, QUESTION_YES };

question_state_t state_after_key(const tui_msgbox_t *question) {
    if (question->exit_reason == TUI_EXIT_ESCAPE)
        return QUESTION_NO;
    if (question->exit_reason != TUI_EXIT_NORMAL)
        return QUESTION_OPEN;
    return question->current_button == UI_CANCEL_YES ? QUESTION_YES : QUESTION_NO;
}

// A message box centred over form, with a separator, box and shadow, the
// button current made current; not drawn.
tui_msgbox_t *make_box(tui_form_t *form, const char *const *messages, int count,
                       const char *const *buttons, int button_count, const char *title,
                       int current) {
    tui_msgbox_t *box =
        tui_msgbox_create(form, TUI_POS_CENTER, TUI_POS_CENTER, title, messages, count, buttons,
                          button_count, A_REVERSE | COLOR_PAIR(2), 1, 1, 1);
    if (box == nullptr)
        return nullptr;
    if (current >= 0 && current < box->button_count)
        box->current_button = current;
    box->ops->set_background(box, COLOR_PAIR(57));
    return box;
}

// The key that waits for the widget, read without waiting for one: -1 when
// none is there. A key sequence that has begun is read to its end.
int waiting_key(tui_widget_t *widget) {
    WINDOW *window = widget->key_window;
    nodelay(window, TRUE);
    int key = tui_read_key(widget);
    nodelay(window, FALSE);
    return key;
}

// One key for the dialog: the open question reads it as the modal widget
// where it is shown, else the dialog's focused widget does (so a key for a
// question with no room to show it is used up all the same).
int next_key(progress_dialog_t *progress, tui_form_t *dialog) {
    tui_msgbox_t *question = progress->parts.cancel_question;
    if (question == nullptr) {
        tui_widget_t *focused = tui_form_get_focus(dialog);
        if (focused == nullptr)
            return -1;
        if (ui_progress_shown(dialog))
            tui_widget_take_focus(focused);
        return waiting_key(focused);
    }
    question->ops->draw(question, question->boxed);
    tui_modal_scope modal(question);
    tui_widget_take_focus(question);
    return waiting_key(question);
}

void open_question(progress_dialog_t *progress, tui_form_t *dialog, const char *text) {
    progress_content_t &shown = progress->shown;
    shown.question = text != nullptr ? text : "";
    shown.question_button = UI_CANCEL_NO;
    shown.asked = true;
    if (!progress->parts.whole) {
        // The notice is laid out again with room for it, where there is some.
        ui_progress_place(dialog);
        return;
    }
    tui_msgbox_t *question = progress_place_question(dialog, shown, true);
    progress->parts.cancel_question = question;
    if (question != nullptr)
        question->ops->draw(question, 1);
    else
        shown.asked = false;
}

void close_question(progress_dialog_t *progress, tui_form_t *dialog) {
    cancel_question_release(progress);
    if (!progress->parts.whole) {
        // The notice without the room it kept for the question.
        ui_progress_place(dialog);
        return;
    }
    tui_form_refresh(dialog);
    ui_progress_show_focus(dialog);
}

// One key for the open question; 1 when it was answered Yes. Unseen it
// takes none.
int answer(progress_dialog_t *progress, tui_form_t *dialog, int key) {
    tui_msgbox_t *question = progress->parts.cancel_question;
    if (question == nullptr || key == KEY_MOUSE)  // KEY_MOUSE: a click beside its buttons
        return 0;
    question->ops->handle_key(question, key == TUI_KEY_CLICK ? KEY_ENTER : key);
    question->ops->draw(question, question->boxed);
    question_state_t state = state_after_key(question);
    if (state != QUESTION_OPEN)
        close_question(progress, dialog);
    return state == QUESTION_YES ? 1 : 0;
}

}  // namespace

tui_msgbox_t *ui_dialog_create(tui_form_t *form, const char *const *messages, int count,
                               const char *const *buttons, int button_count, const char *title,
                               int current) {
    tui_msgbox_t *box = make_box(form, messages, count, buttons, button_count, title, current);
    if (box != nullptr)
        box->ops->draw(box, 1);
    return box;
}

tui_msgbox_t *ui_cancel_question_make(tui_form_t *form, const char *text, int current) {
    const char *rows[] = {text != nullptr ? text : ""};
    return make_box(form, rows, 1, QUESTION_BUTTONS, 2, QUESTION_TITLE, current);
}

void cancel_question_release(progress_dialog_t *progress) {
    if (progress == nullptr)
        return;
    progress->shown.asked = false;
    if (progress->parts.cancel_question == nullptr)
        return;
    tui_widget_destroy(progress->parts.cancel_question);
    progress->parts.cancel_question = nullptr;
}

int ui_progress_poll_cancel(tui_form_t *dialog, const char *question) {
    progress_dialog_t *progress = ui_progress_of(dialog);
    if (progress == nullptr)
        return 0;
    // Every key that waits is handed on now: the transfer loops wait on the
    // terminal's descriptor and would not see those that curses holds.
    for (int key; (key = next_key(progress, dialog)) != -1;) {
        if (ui_progress_follow_resize(dialog)) {
            // The key was the resize: the dialog is laid out anew.
        } else if (progress->shown.asked) {
            if (answer(progress, dialog, key) == 1)
                return 1;
        } else if (opens_question(key)) {
            open_question(progress, dialog, question);
        }
    }
    return 0;
}
