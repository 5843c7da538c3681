// The file and overall progress texts of the download dialog and line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "install/install.h"
#include "install_fixture.h"

namespace {

// Formats into a 256-byte stack buffer and returns it as a string, so each case compares whole
// texts.
std::string file_line(double total, double done, double rate, int eta) {
    char buf[256];
    dl_format_file_progress(buf, sizeof buf, total, done, rate, eta);
    return buf;
}

// Unlike the file line, the overall line also reads g_download_progress and may write its
// total_bytes, as the tests below show.
std::string total_line(double total, double done, double rate, int eta) {
    char buf[256];
    dl_format_total_progress(buf, sizeof buf, total, done, rate, eta);
    return buf;
}

// Cases with eta 0 end after the percentage; eta 1 adds the rate and ETA columns. In the third
// case, 1MB of 4MB gives 25%, and 3MB left at 1MB/s gives 3sec.
TEST(DlProgress, FileLine) {
    struct line_case {
        double total, done, rate;
        int eta;
        const char *text;
    };
    const line_case cases[] = {
        {0, 0, 0, 0, "   0KB /    0KB (  0%)"},
        {2048, 1024, 0, 0, "   1KB /    2KB ( 50%)"},
        {4096 * 1024.0, 1024 * 1024.0, 1024 * 1024.0, 1,
         "   1MB /    4MB ( 25%)    1.0MB/s ETA:   3sec"},
        // Sizes of 100 GB and more are cut to their first six characters;
        // while nothing flows, no time to completion can be known.
        {200e9, 100e9, 0, 1, "93.1GB / 186.3G ( 50%)      0KB/s ETA:     --"},
        {2048, 2048, 0, 1, "   2KB /    2KB (100%)      0KB/s ETA:   0sec"},
        // Nor before the size is known.
        {0, 0, 0, 1, "   0KB /    0KB (  0%)      0KB/s ETA:     --"},
        {0, 4096, 2048, 1, "   4KB /    0KB (  0%)      2KB/s ETA:     --"},
    };
    // Streaming the expected text names the failing case in the report.
    for (const auto &c : cases)
        EXPECT_EQ(file_line(c.total, c.done, c.rate, c.eta), c.text) << c.text;
}

// The overall bytes are the earlier items' 3072 plus this file's 1024, so 4096 of 8192 shows 4KB /
// 8KB (50%). The ETA counts 8192 - 4096 = 4096 bytes left at 1024 B/s, which gives 4sec.
TEST(DlProgress, OverallLineCountsTheItemsBefore) {
    // Reset first so no state from an earlier test carries into the count.
    dl_progress_reset();
    g_download_progress = {.done_bytes = 3072, .total_bytes = 8192, .file_index = 2,
                           .file_count = 3};
    EXPECT_EQ(total_line(2048, 1024, 0, 0), "File: 2/3     4KB /    8KB ( 50%)            ");
    EXPECT_EQ(total_line(2048, 1024, 1024, 1),
              "File: 2/3     4KB /    8KB ( 50%)            ETA:   4sec");
    EXPECT_EQ(total_line(2048, 1024, 0, 1),
              "File: 2/3     4KB /    8KB ( 50%)            ETA:     --");
}

// With the progress reset there are no items (File: 0/0), so the file's own total becomes the
// overall total. It is stored as a whole number: 4096.7 is kept as 4096.
TEST(DlProgress, ASingleFetchTakesTheFilesTotal) {
    dl_progress_reset();
    EXPECT_EQ(total_line(4096.7, 1024, 0, 0), "File: 0/0     1KB /    4KB ( 25%)            ");
    EXPECT_EQ(g_download_progress.total_bytes, 4096);
    // A length past the 64-bit range is held at its largest value.
    dl_progress_reset();
    total_line(1e30, 0, 0, 0);
    EXPECT_EQ(g_download_progress.total_bytes, INT64_MAX);
}

}  // namespace

namespace {

// DialogRecorder logs each dialog call as text, so the exact order of updates can be compared.
TEST(DlProgress, TheDialogGetsBarsTitleAndLines) {
    install_test::DialogRecorder recorder;
    g_download_dialog = install_test::DialogRecorder::form();
    dl_progress_reset();
    g_download_progress = {.done_bytes = 1024, .total_bytes = 4096, .file_index = 2,
                           .file_count = 2};
    // BitTorrent's titles: time to completion only while downloading.
    dl_dialog_progress_cb("<C> Checking file ", 1.0, 0.5, 0);
    // With no title, no title call is made. Overall, 1024 + 1024 = 2048 of 4096 gives 2048 bytes
    // left at 512 B/s, so 4sec. The file has 1024 left, so 2sec. 512 B/s is shown as 0KB/s.
    dl_dialog_progress_cb(nullptr, 2048, 1024, 512);
    g_download_dialog = nullptr;
    // With no dialog set, this call records nothing, so the list ends with the second call's
    // redraw.
    dl_dialog_progress_cb(nullptr, 2048, 2048, 512);
    // Each call gives the same order: file bar, title (only when one is given), overall text, file
    // text, overall bar, redraw.
    EXPECT_EQ(install_test::DialogRecorder::calls(),
              (std::vector<std::string>{
                  "file_bar 1,0", "title <C> Checking file ",
                  "total_text File: 2/2     1KB /    4KB ( 25%)            ",
                  "file_text    0KB /    0KB ( 50%)", "total_bar 4096,1024", "redraw",
                  "file_bar 2048,1024",
                  "total_text File: 2/2     2KB /    4KB ( 50%)            ETA:   4sec",
                  "file_text    1KB /    2KB ( 50%)      0KB/s ETA:   2sec", "total_bar 4096,2048",
                  "redraw"}));
}

}  // namespace
