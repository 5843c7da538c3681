// Small services that several subsystems share: size, rate and duration
// texts, directories, host facts, line measures of the error dialog. The
// version directory and its README are the catalogue's (index/version_dir.h),
// the release-file reader the host checks' (checks/checks.h).
//
// Ownership: texts are returned as std::string; util_read_lines returns a
// malloc'ed array that util_free_lines frees.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/context.h"
#include "core/text_char.h"

std::string util_format_size(long double value, int width, const char *suffix);
std::string util_format_rate(long double value, int width, const char *suffix);
std::string util_format_duration(long double seconds, int width, const char *suffix);

// -1 with errno set to the reason when a directory can't be made.
int util_mkdir_p(const char *path);
int util_get_arch(char *buf /* CTX_HOST_SIZE bytes */);
// The command util_get_arch runs ("/bin/uname"); tests point it elsewhere.
extern const char *g_uname_path;
int util_get_os_name(char *buf);
// Neither follows a symbolic link, in the directory or in its place: a link
// in the directory's place is no directory to empty (util_clean_dir fails),
// and util_remove_dir removes it as a link. A missing directory counts as
// empty, and as removed.
int util_clean_dir(const char *dir);
int util_remove_dir(const char *dir);

// 1 when the id can stand as one path component of a version directory.
int util_safe_path_component(std::string_view id);

// What the program writes under the download directory never goes through a
// symbolic link that it did not make; the download directory itself may be
// one (the user chose it).
// The first symbolic link on the way from base down to path, which begins
// with base: each of base/a, base/a/b, ... up to path itself. Empty when
// there is none; a part that does not exist (yet) holds none.
std::string util_link_below(std::string_view base, std::string_view path);
// 0 when util_link_below finds no link; else logs that the link is in the
// way, naming it, and gives -1.
int util_refuse_link_below(std::string_view base, std::string_view path);

size_t util_wrap_len(const char *text, int width);
size_t util_segment_len(const char *text, size_t len);
std::string util_strndup(const char *text, size_t n);
char **util_read_lines(FILE *in);
void util_free_lines(char **lines);

// The URL or proxy text with the password of a "user:password@" part shown as
// "***"; every text that may carry one goes through this before it is shown.
std::string util_mask_url_password(std::string_view url);

// Text from outside (a server's words, a name from a torrent or an index)
// with every control character shown as "?": C0, DEL, and C1 both UTF-8
// encoded and as raw bytes 0x80-0x9f outside a valid UTF-8 sequence. Other
// bytes, valid UTF-8 or not, are kept.
std::string util_sanitize_text(std::string_view text);
