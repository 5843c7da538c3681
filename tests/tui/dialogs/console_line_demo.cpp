// A download's console line as the unattended mode writes it, for the
// real-terminal test: once a line has been typed, the prefix from the
// command line, ten updates whose text grows from the short form to the one
// with a rate and a time left, the line's end, then a last line.
#include <clocale>
#include <cstdio>

#include "tui/dialogs/console_progress.h"

int main(int argc, char **argv) {
    if (argc != 2)
        return 2;
    setlocale(LC_ALL, "");
    const char *const texts[] = {
        "  0.0B /   8.0M (  0%)",
        "  0.0B /   8.0M (  0%)",
        "  1.0M /   8.0M ( 12%)   1.0M/s ETA:   0:07",
        "  2.0M /   8.0M ( 25%)   1.0M/s ETA:   0:06",
        "  3.0M /   8.0M ( 38%) 980.0K/s ETA:   0:05",
        "  4.0M /   8.0M ( 50%)   1.1M/s ETA:   0:03",
        "  5.0M /   8.0M ( 62%)   1.0M/s ETA:   0:03",
        "  6.0M /   8.0M ( 75%)   1.0M/s ETA:   0:02",
        "  7.0M /   8.0M ( 88%)   1.0M/s ETA:   0:01",
        "  8.0M /   8.0M (100%)",
    };
    // What a terminal shows of a program that writes at once as it starts
    // is not always kept.
    for (int c = getchar(); c != EOF && c != '\n';)
        c = getchar();
    ui_console_line_begin(argv[1]);
    for (const char *text : texts)
        ui_console_line_update(text);
    ui_console_line_end();
    puts("line ended");
    return 0;
}
