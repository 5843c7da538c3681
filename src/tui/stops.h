// Stops: Ctrl-Z (SIGTSTP) while curses owns the terminal, and the shell's
// fg or bg after it. The rules, in one place:
//
// Who notes a stop. The program's own SIGTSTP handler (ctx_set_sigtstp,
// installed before curses starts, so curses neither installs its own nor
// sets SIGTSTP aside while it draws, which would lose a stop) only raises
// g_stop_pending, on the key reader's thread. Nothing is noted when SIGTSTP
// was ignored by whoever started the program. While the installer owns the
// terminal the handler is out of the way (ctx_default_stops): a stop stops
// the program and the installer at once, as one job.
//
// Who takes it, and where. tui_take_stop, between two draws, never inside
// one: the key reader before every read and whenever a signal ends its wait;
// the transfer and extraction loops after every wait (their dialogs'
// follow_stop); the wait for an archive's process group to end. A loop that
// may wait longer than a moment without reading a key takes stops too.
//
// What taking one does. The terminal is given back as endwin gives it, the
// program stops by SIGTSTP's default action (so its shell sees the job
// stop), and once continued it sets its terminal modes and keypad mode
// before anything is drawn (a key typed as the screen comes back is read,
// never echoed or held for a line by the terminal), then draws the screen
// whole (anything may have been written over it meanwhile). Keys typed
// while it was stopped stay for the next read.
//
// A stop that comes after the shell has taken the terminal back. The
// terminal stops the whole job; in a job of several processes (a script
// that starts the program without exec) the shell sees another of them
// stop first and takes the terminal back while the program is still to
// take its stop. The program is then in the background: setting the
// terminal's modes would stop it by SIGTTOU, a stop that its shell, which
// watches only its own child, never learns of, so that after fg it would
// stop again for good. So SIGTTOU is blocked while a stop is taken, the
// program's modes are saved only while it is the terminal's foreground
// process group (else those of its last draw stand), and the terminal's
// modes that the shell has set are left as they are.
//
// Continued into the background (bg). The program touches its terminal
// before it draws, with SIGTTOU as whoever started it left it: by default
// that stops it, as it stops any curses program, and fg brings it back.
#pragma once

// Acts on a stop that the program's handler noted (above). False when no
// stop was noted.
bool tui_take_stop();
