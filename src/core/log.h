// The append-only log. Every message is written as one line and kept as the
// last message, which error dialogs and error lines show.
//
// Ownership: the log does not own its stream; the context opens and closes it
// and hands it over with log_set_stream. Until then messages go to stderr.
#pragma once

#include <cstdarg>
#include <cstdio>

enum log_level_t { LOG_INFO = 0, LOG_WARN = 1, LOG_FATAL = 2 };

constexpr int LOG_LAST_MESSAGE_SIZE = 1404;

void log_timestamp(char *buf, size_t size);
void log_set_stream(FILE *stream);
FILE *log_stream();
void log_message(int level, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void log_vmessage(int level, const char *fmt, va_list ap) __attribute__((format(printf, 2, 0)));
const char *log_last_message();
// Puts back a last message saved earlier, writing nothing: work that runs
// after a failure must not hide the failure's reason from the caller.
void log_restore_last_message(const char *text);
