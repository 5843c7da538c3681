// The disk table: one line per mount point with required and available space.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "checks/check_text.h"
#include "checks/checks.h"
#include "checks/disk.h"
#include "core/log.h"
#include "core/util.h"
#include "tui/markup_text.h"

namespace {

constexpr int MOUNT_COLUMNS = 30;

// The mount point padded to its column on the terminal, never cut; the
// sizes are ASCII.
std::string table_columns(std::string_view mount, const std::string &required,
                          const std::string &available) {
    std::string line = util_text_pad(mount, std::max(MOUNT_COLUMNS, util_text_columns(mount)));
    char sizes[64];
    snprintf(sizes, sizeof sizes, " %10s %15s", required.c_str(), available.c_str());
    return line + sizes;
}

// Lines are cut where the terminal shows the limit, not at a byte count.
std::string table_cut(std::string_view line) {
    return std::string(line.substr(0, util_text_fit(line, static_cast<int>(DISK_LINE_CUT))));
}

// A line of markup, cut as the others (its tags count), never inside an
// escaped "<" or a tag: the backslash or the "<" would show itself.
std::string markup_cut(std::string_view line) {
    return std::string(line.substr(0, tui_markup_cut(line, table_cut(line).size())));
}

}  // namespace

void disk_format_table(ptr_vector_t *lines, const ptr_vector_t *rows, int *ok) {
    if (vec_count(rows) > 0)
        vec_append_text(lines, table_cut(table_columns("Mount point", "Required", "Available")));
    for (int i = 0; i < vec_count(rows); ++i) {
        const mount_row_t *row = vec_at<mount_row_t>(rows, i);
        // A mount point is any directory someone mounted on: shown filtered,
        // and in the wizard as written.
        std::string line =
            table_columns(util_sanitize_text(row->path), util_format_size(row->required, 0, ""),
                          util_format_size(row->available, 0, ""));
        const bool short_of_space = row->available < row->required;
        if (short_of_space)
            *ok = 0;
        if (ctx_console_mode()) {
            vec_append_text(lines, table_cut(line));
            continue;
        }
        line = tui_markup_outside(line);
        if (short_of_space)
            line = "</9>" + line + "<!/9>";
        vec_append_text(lines, markup_cut(line));
    }
}

int check_disk_space(version_t *, context_t *, ptr_vector_t *messages, char *status,
                     size_t status_size) {
    mount_table_ptr rows(vec_new());
    if (rows && disk_read_mounts(rows.get()) == 0) {
        check_status_text(status, status_size, 1);
        return CHECKS_OK;
    }
    vec_append_text(messages, check_outside_text(log_last_message()));
    check_status_text(status, status_size, 0);
    return CHECKS_FAILED;
}
