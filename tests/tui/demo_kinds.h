// The demo's screen of widget kinds: one of each on one form. Curses is
// started by the caller; returns when F10 is pressed.
#pragma once

void demo_kinds();
