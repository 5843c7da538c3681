// What the checks screen shows for a verdict: the check lines, the status
// rows and the buttons. No drawing here.
#include <cstring>
#include <string>
#include <string_view>

#include "checks/checks.h"
#include "core/text_char.h"
#include "tui/markup_text.h"
#include "wizard/look.h"
#include "wizard/screen_checks.h"

namespace {

// One row of VERDICTS per checks result: the status rows and the buttons with their hotkeys.
struct verdict_t {
    int result;
    const char *const *rows;
    int row_count;
    const char *const *buttons;
    const char *const *hotkeys;
    int button_count;
};

const char *const ROWS_NOT_RUN[] = {
    "                                                                      ",
    "<C>Please wait while Kitrunner",
    "<C>checks your system configuration.",
};
const char *const ROWS_OK[] = {" ", "<C>All checks passed successfully."};
const char *const ROWS_PROBLEMS[] = {
    "Calivane Kitrunner encountered following problems.",
    "You should either solve them and restart Calivane Kitrunner",
    "or ignore them and proceed at your own risk.",
    "Click \"View details\" to get additional information.",
};
const char *const ROWS_FAILED[] = {
    "Calivane Kitrunner cannot proceed due to the following",
    "problems. Please solve them and restart Calivane Kitrunner.",
    "Click \"View details\" to get additional information.",
};

const char *const BUTTONS_OK[] = {"[ Quit ]", "[ Back ]", "[ Next ]"};
const char *const HOTKEYS_OK[] = {"Qq", "Bb", "Nn"};
const char *const BUTTONS_PROBLEMS[] = {"[ Quit ]", "[ Back ]", "[ View details ]",
                                        "[ Ignore ]"};
const char *const HOTKEYS_PROBLEMS[] = {"Qq", "Bb", "Vv", "Ii"};
// The first three buttons of the problems' row.
const char *const *const BUTTONS_FAILED = BUTTONS_PROBLEMS;
// The hotkeys, like the buttons, are cut to three by VERDICTS' button_count.
const char *const *const HOTKEYS_FAILED = HOTKEYS_PROBLEMS;

// The array's length, known at compile time, so the counts follow the tables.
template <size_t N>
constexpr int count_of(const char *const (&)[N]) {
    return static_cast<int>(N);
}

// The failed verdict shares the problems' arrays but uses only their first three entries, so it
// has no Ignore button. The not-run verdict has no buttons.
const verdict_t VERDICTS[] = {
    {.result = CHECKS_NOT_RUN,
     .rows = ROWS_NOT_RUN,
     .row_count = count_of(ROWS_NOT_RUN),
     .buttons = nullptr,
     .hotkeys = nullptr,
     .button_count = 0},
    {.result = CHECKS_OK,
     .rows = ROWS_OK,
     .row_count = count_of(ROWS_OK),
     .buttons = BUTTONS_OK,
     .hotkeys = HOTKEYS_OK,
     .button_count = count_of(BUTTONS_OK)},
    {.result = CHECKS_PROBLEMS,
     .rows = ROWS_PROBLEMS,
     .row_count = count_of(ROWS_PROBLEMS),
     .buttons = BUTTONS_PROBLEMS,
     .hotkeys = HOTKEYS_PROBLEMS,
     .button_count = count_of(BUTTONS_PROBLEMS)},
    {.result = CHECKS_FAILED,
     .rows = ROWS_FAILED,
     .row_count = count_of(ROWS_FAILED),
     .buttons = BUTTONS_FAILED,
     .hotkeys = HOTKEYS_FAILED,
     .button_count = 3},
};

// A linear search. An unknown result gives nullptr, and callers treat that as no rows and no
// buttons.
const verdict_t *verdict_of(int result) {
    for (const verdict_t &v : VERDICTS)
        if (v.result == result)
            return &v;
    return nullptr;
}

}  // namespace

// buffer must hold length bytes: length-1 characters and a terminator. For example, name "Disk",
// status "OK" and length 11 give width 10, room 6 and four dots: "Disk....OK". A null buffer or
// length 0 returns the buffer untouched.
char *scr_checks_dotted_line(const char *name, const char *status, char *buffer, size_t length) {
    if (buffer == nullptr || length == 0)
        return buffer;
    const size_t width = length - 1;
    std::string line = util_text_cut(name != nullptr ? name : "", width);
    size_t room = width - line.size();
    // The status is markup: cut never inside an escape or a tag.
    const std::string_view whole(status != nullptr ? status : "");
    const std::string_view state =
        whole.substr(0, tui_markup_cut(whole, util_text_cut(whole, room).size()));
    // Dots fill what name and status leave, also what a cut status could
    // not keep (a part of a character, an escape or a tag).
    line.append(room - state.size(), '.');
    line += state;
    memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\0';
    return buffer;
}

// An unknown result sets *rows to nullptr and returns 0.
int scr_checks_status_rows(int checks_result, const char *const **rows) {
    const verdict_t *v = verdict_of(checks_result);
    *rows = v != nullptr ? v->rows : nullptr;
    return v != nullptr ? v->row_count : 0;
}

// The static labels and hotkeys are appended as borrowed pointers, not copies. The first failed
// append returns -1 and leaves what was appended before it. An unknown verdict, like the not-run
// one, appends nothing and returns 0.
int scr_checks_buttons(ptr_vector_t *labels, ptr_vector_t *hotkeys, const context_t *ctx) {
    const verdict_t *v = verdict_of(ctx->checks_result);
    for (int i = 0; v != nullptr && i < v->button_count; ++i)
        if (vec_append(labels, const_cast<char *>(v->buttons[i])) != 0 ||
            vec_append(hotkeys, const_cast<char *>(v->hotkeys[i])) != 0)
            return -1;
    return 0;
}

// OK keeps the overall result, PROBLEMS raises it to PROBLEMS unless it is already FAILED, and any
// other result gives FAILED. For example, OK then PROBLEMS gives PROBLEMS, then FAILED gives
// FAILED, and a later PROBLEMS stays FAILED.
int scr_checks_merge(int overall, int result) {
    if (result == CHECKS_OK)
        return overall;
    return result == CHECKS_PROBLEMS && overall != CHECKS_FAILED ? CHECKS_PROBLEMS
                                                                 : CHECKS_FAILED;
}
