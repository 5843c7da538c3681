// The progress dialog laid out again for each size of the terminal: the
// whole dialog where it fits, moved to the middle of a new size, else the
// notice that stands in its place, the open cancel question over either
// where it finds room, read back whole at every size.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fixtures/log_capture.h"
#include "fixtures/testkit.h"
#include "tui/dialogs/progress_fixture.h"

namespace progress_test {
namespace {

const char *const QUESTION = "<C> Cancel download?  ";
const std::string HL = "─";
// The title row of "Downloading files" as the dialog shows it: 30 cells.
const std::string TITLE = repeat(HL, 4) + "┤ Downloading files ├" + repeat(HL, 5);
const std::string NO_ROOM = "Your screen is too narrow/short to show the progress.";

// A frame read back from the screen from its top left corner: its top
// border up to the first top right corner, its left side down to the first
// bottom left corner, and all four sides whole between them (tees where a
// box inside meets a side).
struct Frame {
    int y = -1;
    int x = -1;
    int height = 0;
    int width = 0;
    bool found() const { return height > 0; }
};

// A row of the screen, one character a column.
std::wstring columns_of(const testkit::PtyScreen &screen, int y) {
    const std::string row = screen.row(y);
    std::wstring wide(row.size(), L'\0');
    wide.resize(std::mbstowcs(wide.data(), row.c_str(), wide.size()));
    wide.resize(static_cast<size_t>(screen.columns()), L' ');
    return wide;
}

Frame frame_at(const testkit::PtyScreen &screen, int y, int x) {
    std::vector<std::wstring> rows;
    for (int i = 0; i < screen.rows(); ++i)
        rows.push_back(columns_of(screen, i));
    const auto ch = [&](int row, int column) {
        return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    };
    if (y < 0 || x < 0 || ch(y, x) != L'┌')
        return {};
    int right = x + 1;
    while (right < screen.columns() && ch(y, right) != L'┐')
        ++right;
    int bottom = y + 1;
    while (bottom < screen.rows() && ch(bottom, x) != L'└')
        ++bottom;
    if (right >= screen.columns() || bottom >= screen.rows() || ch(bottom, right) != L'┘')
        return {};
    for (int i = x + 1; i < right; ++i)
        if (ch(bottom, i) != L'─')
            return {};
    for (int j = y + 1; j < bottom; ++j)
        if ((ch(j, x) != L'│' && ch(j, x) != L'├') ||
            (ch(j, right) != L'│' && ch(j, right) != L'┤'))
            return {};
    return {y, x, bottom - y + 1, right - x + 1};
}

// The first n characters of a text.
std::string first_characters(const std::string &text, int n) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(std::mbstowcs(wide.data(), text.c_str(), wide.size()));
    wide.resize(static_cast<size_t>(std::min(n, static_cast<int>(wide.size()))));
    std::string narrow(wide.size() * MB_CUR_MAX, '\0');
    narrow.resize(std::wcstombs(narrow.data(), wide.c_str(), narrow.size()));
    return narrow;
}

class ProgressLayoutTest : public ProgressTest {
protected:
    int poll() { return ui_progress_poll_cancel(dialog, QUESTION); }

    // The question whole where its title stands, with the button current.
    void expect_question_whole(const std::string &current) {
        const testkit::ScreenPos title = screen.find("┤ Warning ├");
        ASSERT_TRUE(title.found()) << screen.text();
        const Frame box = frame_at(screen, title.y, title.x - 5);
        ASSERT_TRUE(box.found()) << screen.text();
        EXPECT_EQ(box.width, 21);
        EXPECT_EQ(box.height, 5);
        EXPECT_EQ(row_from(box.y + 1, box.x).rfind("│ Cancel download?  │", 0), 0u)
            << screen.text();
        EXPECT_EQ(row_from(box.y + 3, box.x).rfind("│  [ Yes ] [ No ]   │", 0), 0u)
            << screen.text();
        EXPECT_TRUE(highlighted(screen.find(current), static_cast<int>(current.size())))
            << current << "\n"
            << screen.text();
    }

    // The notice whole across the screen, nothing beside it: its frame, the
    // title between its corners, and where nothing covers them the reason
    // and the Abort button.
    void expect_notice_whole(bool covered, bool with_abort) {
        int top = 0;
        while (top < screen.rows() && screen.row(top).empty())
            ++top;
        const Frame notice = frame_at(screen, top, 0);
        ASSERT_TRUE(notice.found()) << screen.text();
        EXPECT_EQ(notice.width, screen.columns()) << screen.text();
        for (int y = 0; y < screen.rows(); ++y)
            if (y < notice.y || y >= notice.y + notice.height) {
                EXPECT_EQ(screen.row(y), "") << y << "\n" << screen.text();
            }
        // At most two cells short of the notice, so that the corners stay.
        const std::string title = first_characters(TITLE, screen.columns() - 2);
        EXPECT_NE(screen.row(top).find(title), std::string::npos) << screen.text();
        if (covered)
            return;
        std::string reason;
        for (int y = top + 1; y < top + notice.height - 1; ++y) {
            std::string inner = row_from(y, 1);
            inner = inner.substr(0, inner.rfind("│"));
            if (inner.find("Abort") != std::string::npos || inner.find(HL) != std::string::npos)
                break;
            inner.erase(inner.find_last_not_of(' ') + 1);
            reason += (reason.empty() || inner.empty() ? "" : " ") + inner;
        }
        EXPECT_FALSE(reason.empty()) << screen.text();
        EXPECT_EQ(NO_ROOM.rfind(reason, 0), 0u) << reason << "\n" << screen.text();
        EXPECT_EQ(screen.contains("[< Abort >]"), with_abort) << screen.text();
    }
};

// The terminal grows to 100 x 30 while the question is open; notice is what
// sees the resize first.
class ProgressResizeTest : public ProgressTest {
protected:
    void check_resize(const std::function<void(tui_form_t *)> &notice) {
        dialog = ui_progress_create_full(nullptr, "Downloading files");
        ASSERT_NE(dialog, nullptr);
        screen.feed({' '});
        ASSERT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
        ASSERT_NE(question(), nullptr);
        unsigned long before = tui_resize_count();
        screen.resize_now(30, 100);
        notice(dialog);
        EXPECT_EQ(g_resize_pending, 0);
        EXPECT_EQ(screen.columns(), 100);
        // 8 rows from row 15 - 4, column 50 - 30; the question in its middle.
        EXPECT_EQ(row_from(11, 20).rfind("┌" + repeat(HL, 18) + "┤ Downloading files ├", 0), 0u)
            << screen.text();
        EXPECT_EQ(row_from(18, 20), "└" + repeat(HL, 58) + "┘");
        EXPECT_EQ(row_from(12, 39).rfind("┌" + repeat(HL, 4) + "┤ Warning ├", 0), 0u)
            << screen.text();
        // Nothing of the old place is left.
        EXPECT_EQ(screen.row(8), "") << screen.text();
        // The question still answers, at its new place.
        click_on("[ No ]");
        EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(highlighted(screen.find("[< Abort >]"), 11));
        EXPECT_EQ(g_resize_pending, 0);
        ui_progress_destroy(dialog);
        dialog = nullptr;
        // The caller lays its screen out anew once, for the one resize.
        EXPECT_EQ(tui_resize_count(), before + 1);
        EXPECT_EQ(g_resize_pending, 0);
    }
};

TEST_F(ProgressResizeTest, AResizeSeenByARedrawMovesTheDialog) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    check_resize([](tui_form_t *d) { ui_progress_redraw(d); });
}

TEST_F(ProgressResizeTest, AResizeSeenByAPollMovesTheDialog) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    check_resize([](tui_form_t *d) { EXPECT_EQ(ui_progress_poll_cancel(d, QUESTION), 0); });
}

// A terminal that shrinks below the dialog's size and grows back, its
// question open or not: in between a notice of the reason with the Abort
// button stands there, which opens the question as the dialog's would (seen
// where the notice has room for it); then the dialog is whole again, with
// what it showed, and answers.
TEST_F(ProgressResizeTest, ATerminalTooSmallForTheDialogAndBackAgain) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    const float file[2] = {100, 50};
    const float total[2] = {400, 100};
    for (auto [rows, columns, room] :
         {std::tuple{5, 25, false}, std::tuple{12, 40, true}, std::tuple{15, 59, true}}) {
        for (bool asked : {false, true}) {
            SCOPED_TRACE(testing::Message() << columns << "x" << rows << (asked ? " asked" : ""));
            screen.resize_now(25, 80);
            ui_progress_redraw(dialog);
            ui_progress_destroy(dialog);
            dialog = ui_progress_create_full(nullptr, "Downloading files");
            ASSERT_NE(dialog, nullptr);
            ui_progress_set_file_text(dialog, "File: 1/3");
            ui_progress_set_file_bar(dialog, file);
            ui_progress_set_total_bar(dialog, total);
            if (asked) {
                screen.feed({KEY_ENTER});
                ASSERT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
                ASSERT_NE(question(), nullptr);
            }

            screen.resize_now(rows, columns);
            ui_progress_redraw(dialog);
            EXPECT_EQ(screen.columns(), columns);
            const bool seen = asked && room;
            EXPECT_TRUE(screen.contains(seen ? "Cancel download?" : "[< Abort >]"))
                << screen.text();
            EXPECT_FALSE(screen.contains("Total :")) << screen.text();
            EXPECT_TRUE(screen.contains(seen ? "Warning" : "Your screen is")) << screen.text();
            if (!asked) {
                // Enter opens the question here too.
                screen.feed({KEY_ENTER});
                EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
                ASSERT_TRUE(record()->shown.asked);
                EXPECT_EQ(question() != nullptr, room);
                EXPECT_EQ(screen.contains("Cancel download?"), room) << screen.text();
            }

            // Grown back: the whole dialog in the middle (row 15 - 4, column
            // 50 - 30), the question over it.
            screen.resize_now(30, 100);
            ui_progress_redraw(dialog);
            EXPECT_EQ(row_from(11, 20).rfind("┌" + repeat(HL, 18) + "┤ Downloading files ├", 0), 0u)
                << screen.text();
            EXPECT_EQ(row_from(18, 20), "└" + repeat(HL, 58) + "┘") << screen.text();
            EXPECT_EQ(row_from(12, 39).rfind("┌" + repeat(HL, 4) + "┤ Warning ├", 0), 0u)
                << screen.text();
            // No closes it: under it the dialog shows what it showed.
            screen.feed({KEY_ENTER});
            EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
            EXPECT_EQ(question(), nullptr);
            EXPECT_EQ(row_from(13, 22).rfind("Total :", 0), 0u) << screen.text();
            EXPECT_EQ(filled(13, 29, 49), 12) << screen.text();
            EXPECT_EQ(row_from(14, 20).rfind("│            File: 1/3", 0), 0u) << screen.text();
            EXPECT_EQ(filled(15, 29, 49), 24) << screen.text();
            EXPECT_TRUE(highlighted(screen.find("[< Abort >]"), 11)) << screen.text();
            // Abort cancels: Enter opens the question, Left makes Yes
            // current, Enter answers it.
            screen.feed({KEY_ENTER, KEY_LEFT});
            EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
            screen.feed({KEY_ENTER});
            EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 1);
            EXPECT_EQ(question(), nullptr);
        }
    }
}

// A layout that cannot be made for the new size: nothing of the one made
// for the old size stays, nor is drawn by the updates that follow, only the
// screen's background shows; the reason is logged. The next resize lays the
// dialog out again with what it showed meanwhile.
TEST_F(ProgressResizeTest, ALayoutThatCannotBeMadeLeavesOnlyTheBackground) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    testkit::LogCapture log;
    struct refusal {
        refusal() {
            g_progress_lay_out = [](const progress_content_t &) {
                progress_layout_t none;
                none.failure = "refused here";
                return none;
            };
        }
        ~refusal() { g_progress_lay_out = progress_lay_out; }
    };
    const float file[2] = {100, 50};
    dialog = ui_progress_create_full(nullptr, "Downloading files");
    ASSERT_NE(dialog, nullptr);
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        if (asked) {
            screen.feed({KEY_ENTER});
            ASSERT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
            ASSERT_NE(question(), nullptr);
        }
        {
            refusal refused;
            screen.resize_now(12, 40);
            ui_progress_redraw(dialog);
            ui_progress_set_title(dialog, "<C>Checking file");
            ui_progress_set_file_text(dialog, "File: 2/3");
            ui_progress_set_file_bar(dialog, file);
            ui_progress_redraw(dialog);
            // A key read for the dialog draws nothing of it.
            screen.feed({'x'});
            EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
            ASSERT_EQ(screen.columns(), 40);
            for (int y = 0; y < screen.rows(); ++y)
                for (int x = 0; x < screen.columns(); ++x) {
                    const testkit::ScreenCell c = screen.cell(y, x);
                    ASSERT_TRUE(c.ch == L' ' && c.pair == 29) << y << "," << x << "\n"
                                                               << screen.text();
                }
            EXPECT_NE(log.text().find("[general] the progress dialog cannot be laid out for "
                                      "40x12: refused here"),
                      std::string::npos)
                << log.text();
        }
        screen.resize_now(30, 100);
        ui_progress_redraw(dialog);
        EXPECT_EQ(row_from(11, 20).rfind("┌" + repeat(HL, 20), 0), 0u) << screen.text();
        EXPECT_NE(screen.row(11).find("Checking file"), std::string::npos) << screen.text();
        EXPECT_EQ(screen.contains("Cancel download?"), asked) << screen.text();
        if (!asked) {
            EXPECT_EQ(row_from(14, 20).rfind("│            File: 2/3", 0), 0u) << screen.text();
            EXPECT_EQ(filled(15, 29, 49), 24) << screen.text();
        } else {
            screen.feed({27});
            EXPECT_EQ(ui_progress_poll_cancel(dialog, QUESTION), 0);
            EXPECT_EQ(question(), nullptr);
        }
    }
}

// From 80 x 25 the terminal shrinks step by step below the dialog's size and
// grows back the same way, the question open: at each size either the
// question stands whole inside a whole notice, or the notice stands whole
// alone while the question stays open unseen, taking no answer; the keys
// meant for it are used up. On 100 x 30 the whole dialog and the question
// are back, with the button that was current when it was last seen.
TEST_F(ProgressLayoutTest, TheQuestionThroughSmallTerminalsAndBack) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    const struct {
        int columns;
        int rows;
        bool question;  // there is room for it
        bool abort;
        std::vector<int> keys;  // fed there; none may answer unseen
    } sizes[] = {
        {40, 12, true, true, {KEY_RIGHT, KEY_LEFT}},  // answered where it is seen
        {30, 8, true, true, {}},
        {25, 7, false, true, {KEY_ENTER}},
        {22, 7, false, true, {KEY_RIGHT, KEY_ENTER}},
        {21, 6, false, true, {27}},
        {20, 7, false, true, {' '}},
        {15, 6, false, true, {KEY_ENTER}},
        {10, 5, false, false, {KEY_ENTER}},
    };
    dialog = ui_progress_create_full(nullptr, "Downloading files");
    ASSERT_NE(dialog, nullptr);
    screen.feed({KEY_ENTER, KEY_LEFT});
    ASSERT_EQ(poll(), 0);
    ASSERT_TRUE(screen.contains("Cancel download?")) << screen.text();
    std::vector<int> order(std::size(sizes));
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        order[static_cast<size_t>(i)] = i;
    order.insert(order.end(), order.rbegin() + 1, order.rend());
    for (int i : order) {
        const auto &size = sizes[i];
        SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows);
        screen.resize_now(size.rows, size.columns);
        ui_progress_redraw(dialog);
        ASSERT_EQ(screen.columns(), size.columns);
        EXPECT_EQ(screen.contains("Cancel download?"), size.question) << screen.text();
        if (size.question)
            expect_question_whole("[ Yes ]");
        expect_notice_whole(size.question, size.abort);
        for (int key : size.keys) {
            screen.feed({key});
            EXPECT_EQ(poll(), 0) << key;
        }
        if (size.question)
            expect_question_whole("[ Yes ]");
        expect_notice_whole(size.question, size.abort);
    }

    screen.resize_now(30, 100);
    ui_progress_redraw(dialog);
    const Frame whole = frame_at(screen, 11, 20);
    EXPECT_TRUE(whole.found() && whole.width == 60 && whole.height == 8) << screen.text();
    EXPECT_EQ(row_from(11, 20).rfind("┌" + repeat(HL, 14) + TITLE, 0), 0u) << screen.text();
    EXPECT_EQ(row_from(12, 39).rfind("┌" + repeat(HL, 4) + "┤ Warning ├", 0), 0u) << screen.text();
    expect_question_whole("[ Yes ]");
    // Nothing typed before is left for the question to take.
    EXPECT_EQ(poll(), 0);
    screen.feed({KEY_ENTER});
    EXPECT_EQ(poll(), 1);
    EXPECT_FALSE(screen.contains("Cancel download?")) << screen.text();
}

// Without the question the notice is whole at every size too, its title cut
// so that its corners stay; its Abort button still asks where the question
// finds room.
TEST_F(ProgressLayoutTest, TheNoticeThroughSmallTerminals) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    const struct {
        int columns;
        int rows;
        bool abort;
    } sizes[] = {{59, 15, true}, {40, 12, true}, {32, 8, true},  {31, 8, true},
                 {30, 8, true},  {22, 7, true},  {21, 6, true},  {20, 7, true},
                 {14, 5, true},  {13, 4, false}, {10, 5, false}, {40, 12, true}};
    dialog = ui_progress_create_full(nullptr, "Downloading files");
    ASSERT_NE(dialog, nullptr);
    for (const auto &size : sizes) {
        SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows);
        screen.resize_now(size.rows, size.columns);
        ui_progress_redraw(dialog);
        ASSERT_EQ(screen.columns(), size.columns);
        expect_notice_whole(false, size.abort);
    }
    screen.feed({KEY_ENTER});
    EXPECT_EQ(poll(), 0);
    expect_question_whole("[ No ]");
    expect_notice_whole(true, true);
}

// The download's dialog walked down from 100 x 30 to 10 x 5, ten times,
// each resize landing in the middle of an update whose title changes (the
// transfer's states): at every size the box on the screen is the one made
// for that size, its four corners inside the terminal.
TEST_F(ProgressLayoutTest, EveryBoxFitsTheTerminalThroughResizesDuringUpdates) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    const std::pair<int, int> sizes[] = {{100, 30}, {40, 12}, {30, 8}, {25, 7}, {22, 7},
                                         {21, 6},   {20, 7},  {15, 6}, {10, 5}};
    // The rows that a torrent's states give the title.
    const char *const titles[] = {
        "<C><#HL><#HL><#HL><#HL><#HL><#HL><#HL><#RT></9> Checking file "
        "<!9><#LT><#HL><#HL><#HL><#HL><#HL><#HL><#HL>",
        "<C><#HL><#HL><#HL><#HL><#HL><#RT></9> Downloading files <!9><#LT><#HL><#HL><#HL><#HL><#HL>",
        "<C><#HL><#HL><#HL><#HL><#RT></9> Completed downloading <!9><#LT><#HL><#HL><#HL><#HL>",
        "<C><#RT></9> Downloading metadata <!9><#LT>",
        "Allocating",
    };
    screen.resize_now(30, 100);
    tui_take_resize();
    dialog = ui_progress_create_full(nullptr, "Downloading files");
    ASSERT_NE(dialog, nullptr);
    const float file[2] = {100, 50};
    const float total[2] = {400, 100};
    int update = 0;
    for (int walk = 0; walk < 10; ++walk) {
        for (auto [columns, rows] : sizes) {
            SCOPED_TRACE(testing::Message() << "walk " << walk << ", " << columns << "x" << rows);
            // One update as the download driver makes it, the resize in its
            // middle; then one more, as the next second brings.
            for (int twice = 0; twice < 2; ++twice, ++update) {
                ui_progress_set_file_bar(dialog, file);
                if (twice == 0)
                    screen.resize_now(rows, columns);
                ui_progress_set_title(dialog, titles[update % std::size(titles)]);
                ui_progress_set_total_text(dialog, "Total: 100/400");
                ui_progress_set_file_text(dialog, "File: 1/3");
                ui_progress_set_total_bar(dialog, total);
                ui_progress_redraw(dialog);
            }
            ASSERT_EQ(screen.columns(), columns);
            int top = 0;
            while (top < screen.rows() && screen.row(top).find("┌") == std::string::npos)
                ++top;
            ASSERT_LT(top, screen.rows()) << screen.text();
            const std::wstring corners = columns_of(screen, top);
            const int left = static_cast<int>(corners.find(L'┌'));
            const Frame box = frame_at(screen, top, left);
            EXPECT_TRUE(box.found()) << screen.text();
            EXPECT_LE(box.x + box.width, columns) << screen.text();
            EXPECT_LE(box.y + box.height, rows) << screen.text();
        }
    }
}

// A terminal one column wide has no room for a frame, and curses draws
// none there soundly: its border on a window one column wide reaches past
// the rows (valgrind sees the reads; the writes that follow from what lies
// there corrupt the heap, which a later delwin reports). At each such size
// nothing of a frame is on the column, whatever the dialog's kind or the
// question's state; grown back, the dialog is whole again.
TEST_F(ProgressLayoutTest, NoFrameOnATerminalOneColumnWide) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    const std::pair<int, int> sizes[] = {{100, 20}, {1, 21}, {1, 2}, {1, 1}, {60, 20},
                                         {1, 2},    {1, 22}, {1, 2}};
    const std::wstring frame = L"┌┐└┘│─";
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        screen.resize_now(30, 100);
        tui_take_resize();
        ui_progress_destroy(dialog);
        dialog = asked ? ui_progress_create_full(nullptr, "Downloading files")
                       : ui_progress_create(nullptr, "Extracting", 0, 0, 0);
        ASSERT_NE(dialog, nullptr);
        if (asked) {
            screen.feed({KEY_ENTER});
            ASSERT_EQ(poll(), 0);
        }
        for (auto [columns, rows] : sizes) {
            SCOPED_TRACE(testing::Message() << columns << "x" << rows);
            screen.resize_now(rows, columns);
            ui_progress_redraw(dialog);
            ASSERT_EQ(screen.columns(), columns);
            if (columns > 1)
                continue;
            // The top row is the title's; none below it shows a frame.
            for (int y = 1; y < rows; ++y)
                EXPECT_EQ(frame.find(columns_of(screen, y)[0]), std::wstring::npos)
                    << y << "\n" << screen.text();
        }
        screen.resize_now(30, 100);
        ui_progress_redraw(dialog);
        EXPECT_TRUE(frame_at(screen, asked ? 11 : 14, 20).found()) << screen.text();
    }
}

// A title wider than the whole dialog is cut between its corners too, and
// so is a wider one set later.
TEST_F(ProgressLayoutTest, ATitleWiderThanTheDialogStaysBetweenItsCorners) {
    dialog = ui_progress_create(nullptr, std::string(60, 'x').c_str(), 0, 0, 0);
    ASSERT_NE(dialog, nullptr);
    const std::string left(10, ' ');
    EXPECT_EQ(screen.row(11), left + "┌" + repeat(HL, 4) + "┤ " + std::string(52, 'x') + "┐")
        << screen.text();
    ui_progress_set_title(dialog, ("<C>" + std::string(70, 'y')).c_str());
    EXPECT_EQ(screen.row(11), left + "┌" + std::string(58, 'y') + "┐") << screen.text();
    EXPECT_TRUE(frame_at(screen, 11, 10).found()) << screen.text();
}

}  // namespace
}  // namespace progress_test
