// The demo's screen of widget kinds: one of each on one form. Curses is
// started by the caller; returns when F10 is pressed.
#pragma once

#include <string>

void demo_kinds();

// The name the status lines give a key.
std::string demo_key_name(int key);
