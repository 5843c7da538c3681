// Child processes run with an argument vector, never through a shell.
//
// Ownership: proc_capture waits for its child before it returns; no child
// outlives the call.
#pragma once

#include <string>

// Runs argv (argv[0] an absolute path) with /dev/null as standard input and
// standard error, no descriptor above 2, and standard output read into *out
// (at most max_out bytes kept). Gives 0 when the child ran and exited, with
// its exit status in *exit_status; -1 when it could not be started or was
// ended by a signal.
int proc_capture(const char *const argv[], std::string *out, int *exit_status,
                 size_t max_out = 1 << 20);
