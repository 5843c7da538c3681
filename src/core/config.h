// The configuration file: key and value lines read over the defaults at
// start-up, written back by the wizard's settings screen.
#pragma once

#include "core/context.h"

constexpr int CONFIG_LINE_SIZE = 4096;

// 0, or 1 when the file can't be opened or is no regular file (a pipe is
// not waited on).
int config_load(context_t *ctx);
// OP_DONE or OP_ERROR. The file is replaced whole: written to a temporary
// file (mode 0600) beside it and renamed over it, so a failed save keeps the
// previous file; the new file keeps the old one's owner and group where the
// process may. Through a symbolic link the file it leads to is replaced and
// the link stays. Refused, the file untouched: a value that the loader would
// not read back the same, a file that the user may not write, and a link in
// a sticky world-writable directory that is neither the user's nor the
// directory owner's (the kernel's rule, kept whatever the kernel's setting).
int config_save(context_t *ctx);
// Splits one line in place; the value, or none for a line to skip.
char *config_parse_line(char *line, char *key /* CONFIG_LINE_SIZE bytes */);
void config_build_proxy_credential(context_t *ctx);
