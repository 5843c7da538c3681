// Where a version's files go under the download directory, and the README
// left there after a download.
#pragma once

#include <string>

#include "core/context.h"
#include "core/util.h"

struct version_t;

// The version directory; the display form for no version; empty (none) when a
// platform or architecture id is not a safe path component.
std::string util_version_dir(const context_t *ctx, const version_t *version);
int util_write_readme(const version_t *version, const context_t *ctx);

extern const char *const README_TEXT[];
extern const int README_TEXT_LINES;
extern const char *const README_FOREIGN_TEXT[];
extern const int README_FOREIGN_TEXT_LINES;
