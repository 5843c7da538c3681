// The configuration file: key and value lines read over the defaults at
// start-up, written back by the wizard's settings screen.
#pragma once

#include "core/context.h"

constexpr int CONFIG_LINE_SIZE = 4096;

// 0, or 1 when the file can't be opened.
int config_load(context_t *ctx);
// OP_DONE or OP_ERROR. The file is replaced whole: written to a temporary
// file (mode 0600) beside it and renamed over it, so a failed save keeps the
// previous file. Through a symbolic link the file it leads to is replaced and
// the link stays. Refused, the file untouched: a value that the loader would
// not read back the same, and a file that the user may not write.
int config_save(context_t *ctx);
// Splits one line in place; the value, or none for a line to skip.
char *config_parse_line(char *line, char *key /* CONFIG_LINE_SIZE bytes */);
void config_build_proxy_credential(context_t *ctx);
