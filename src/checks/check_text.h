// The texts that the checks form: plain in console mode, with screen markup
// in the wizard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Copies the text into the caller's status buffer, cut to limit and to the
// buffer's size by util_text_cut; in the wizard, where it is markup, never
// inside an escape or a tag (tui_markup_cut).
void check_write_status(char *status, size_t status_size, std::string_view text,
                        size_t limit = static_cast<size_t>(-1));
// A line of the messages that the host or the index wrote (a device's
// description, a distribution, the log's last line): plain in console
// mode, in the wizard markup that shows it as written on its row.
std::string check_outside_text(std::string_view text);
// A value on a check's line: bold in the wizard, shown as written there.
std::string check_value_text(std::string_view value);
// The host's release line in the messages: colour pair 9 in the wizard,
// shown as written there.
std::string check_release_line_text(std::string_view line);
