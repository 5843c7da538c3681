// Child processes run with an argument vector, never through a shell.
//
// Ownership: proc_capture and proc_read_lines wait for their child before
// they return; no child outlives the call.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Runs argv (argv[0] an absolute path) with /dev/null as standard input and
// standard error, no descriptor above 2, and standard output read into *out
// (at most max_out bytes kept). Gives 0 when the child ran and exited, with
// its exit status in *exit_status; -1 when it could not be started or was
// ended by a signal.
int proc_capture(const char *const argv[], std::string *out, int *exit_status,
                 size_t max_out = 1 << 20);

// Runs argv as proc_capture does and hands each line of its standard output
// to on_line as it arrives, without its newline (a last line without one
// too; a line of more than 8191 bytes in pieces of that size). Gives 0 once
// the child has ended, with its exit status in *exit_status (-1 when a
// signal ended it; exit_status may be none); -1 when it could not be
// started.
int proc_read_lines(const char *const argv[],
                    const std::function<void(std::string_view line)> &on_line,
                    int *exit_status);
