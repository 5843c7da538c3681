/*
 * Writes each message as one line, to the stream handed over by log_set_stream or to stderr before
 * one is set, and keeps its text, cut to 1403 bytes, as the last message. Only lines written to a
 * set stream get a timestamp and a level tag. log_last_message trims the kept text in place, and
 * log_restore_last_message overwrites it.
 */
#include "core/log.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include "core/owners.h"

namespace {

FILE *g_log_stream = nullptr;
char g_last_message[LOG_LAST_MESSAGE_SIZE];

// Indexed by log_level_t.
constexpr const char *LOG_TAGS[] = {" [INFO] ", " [WARN] ", " [FATAL] "};

}  // namespace

void log_timestamp(char *buf, size_t size) {
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // strftime gives 0 when the stamp does not fit, so the buffer is made empty rather than left
    // undefined.
    if (strftime(buf, size, "[%d %B %Y %H:%M:%S]", &local) == 0 && size > 0)
        buf[0] = '\0';
}

void log_set_stream(FILE *stream) { g_log_stream = stream; }

FILE *log_stream() { return g_log_stream; }

void log_vmessage(int level, const char *fmt, va_list ap) {
    // Formatted once: the text goes both to the stream and to the last
    // message. Long texts get a heap buffer; without memory they are cut.
    char small[4096];
    va_list copy;
    // The first pass uses the copy, so ap is still unread for the second pass into the heap
    // buffer.
    va_copy(copy, ap);
    int n = vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    malloc_ptr<char> big;
    const char *text = small;
    // A format error (n < 0) writes an empty line. A 5000-byte text gives n = 5000 and len 4095
    // unless the heap copy succeeds.
    size_t len = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof small - 1);
    if (n >= static_cast<int>(sizeof small)) {
        big.reset(static_cast<char *>(malloc(static_cast<size_t>(n) + 1)));
        if (big) {
            vsnprintf(big.get(), static_cast<size_t>(n) + 1, fmt, ap);
            text = big.get();
            len = static_cast<size_t>(n);
        }
    }

    FILE *out = g_log_stream != nullptr ? g_log_stream : stderr;
    if (g_log_stream != nullptr) {
        char stamp[64];
        log_timestamp(stamp, sizeof stamp);
        fputs(stamp, out);
        // A level outside the tag table gets no tag instead of being read past its end.
        if (level >= LOG_INFO && level <= LOG_FATAL)
            fputs(LOG_TAGS[level], out);
    }
    fwrite(text, 1, len, out);

    size_t kept = std::min(len, sizeof g_last_message - 1);
    std::memcpy(g_last_message, text, kept);
    g_last_message[kept] = '\0';

    fputc('\n', out);
    fflush(out);
}

void log_message(int level, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    log_vmessage(level, fmt, ap);
    va_end(ap);
}

const char *log_last_message() {
    size_t len = std::strlen(g_last_message);
    while (len > 0 && std::strchr(" \t\r\n", g_last_message[len - 1]) != nullptr)
        g_last_message[--len] = '\0';
    return g_last_message;
}

void log_restore_last_message(const char *text) {
    size_t kept = std::min(std::strlen(text), sizeof g_last_message - 1);
    std::memmove(g_last_message, text, kept);
    g_last_message[kept] = '\0';
}
