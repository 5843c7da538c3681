// The layout of a progress dialog for the terminal as it is: the whole
// dialog where it fits, else a notice of the reason with the Abort button in
// its place, and over either the open cancel question where it finds room.
// A layout is made whole on a form of its own from what the dialog shows;
// the dialog (tui/dialogs/progress_dialog.h) puts it in the place of the one
// before.
//
// Ownership: a layout's widgets, the question's included, belong to its
// form. progress_parts_t points at them and owns the shadow form (and its
// window); it goes with the form whose widgets it names.
#pragma once

#include <string>
#include <vector>

#include "tui/form.h"
#include "tui/label.h"
#include "tui/msgbox.h"
#include "tui/scrollbox.h"
#include "tui/slider.h"

// Columns of every progress dialog.
constexpr int UI_PROGRESS_WIDTH = 60;

// What a dialog shows, kept so that it can be laid out again for another
// size of the terminal.
struct progress_content_t {
    std::string title;  // the title label's row (markup)
    std::string file_text;
    std::string total_text;
    bool file_bar_set = false;
    float file_bar[2] = {0, 0};  // {total, done}
    bool total_bar_set = false;
    float total_bar[2] = {0, 0};
    std::vector<std::string> messages;
    bool with_file_line = false;
    bool with_total = false;
    bool with_messages = false;
    bool with_abort = false;
    // The cancel question, open from the key that opens it to its answer,
    // whether a layout finds room to show it or not.
    bool asked = false;
    std::string question;     // its row
    int question_button = 0;  // its current button when it was last shown
};

// The parts of one layout; none for a part it was made without, and for all
// but the question on the notice.
struct progress_parts_t {
    bool whole = false;  // the whole dialog; else the notice
    // The title on the top border; none while no layout is shown (the one
    // for this size could not be made).
    tui_label_t *title = nullptr;
    tui_label_t *file_line = nullptr;
    tui_label_t *total_line = nullptr;
    tui_slider_t *total_bar = nullptr;
    tui_slider_t *file_bar = nullptr;
    tui_scrollbox_t *message_box = nullptr;
    // The open question while the layout shows it; none while it is closed
    // or finds no room.
    tui_msgbox_t *cancel_question = nullptr;
    form_ptr shadow_form;  // over the shadow window; no widgets; none without room
};

struct progress_layout_t {
    form_ptr form;  // its first widget is the title label; none when a part can't be made
    progress_parts_t parts;
    const char *failure = nullptr;  // without a form: what could not be made
};

// The layout for the terminal as it is now, drawn as it is made.
progress_layout_t progress_lay_out(const progress_content_t &shown);
// What the dialog lays itself out with: progress_lay_out, unless a test put
// one of its own in its place.
using progress_lay_out_fn = progress_layout_t (*)(const progress_content_t &shown);
extern progress_lay_out_fn g_progress_lay_out;

// The open question over the layout on form, made but not drawn: in the
// middle of the whole dialog, or inside the notice's frame with its shadow.
// None where it finds no room.
tui_msgbox_t *progress_place_question(tui_form_t *form, const progress_content_t &shown,
                                      bool whole);

// A row, a bar and the message lines shown as the set operations show them.
void progress_show_row(tui_label_t *label, const std::string &text);
void progress_show_bar(tui_slider_t *bar, const float value[2]);
void progress_show_lines(tui_scrollbox_t *box, const std::vector<std::string> &lines);
