// The disk table: one line per mount point with required and available space.
#include <cstdio>
#include <string>

#include "checks/check_text.h"
#include "checks/checks.h"
#include "checks/disk.h"
#include "core/log.h"
#include "core/util.h"

namespace {

std::string table_columns(const char *mount, const std::string &required,
                          const std::string &available) {
    char buf[CTX_PATH_SIZE + 128];
    snprintf(buf, sizeof buf, "%-30s %10s %15s", mount, required.c_str(), available.c_str());
    return buf;
}

}  // namespace

void disk_format_table(ptr_vector_t *lines, const ptr_vector_t *rows, int *ok) {
    if (vec_count(rows) > 0)
        vec_append_text(lines, check_cut(table_columns("Mount point", "Required", "Available"),
                                         DISK_LINE_CUT));
    for (int i = 0; i < vec_count(rows); ++i) {
        const mount_row_t *row = vec_at<mount_row_t>(rows, i);
        std::string line = table_columns(row->path, util_format_size(row->required, 0, ""),
                                         util_format_size(row->available, 0, ""));
        if (row->available < row->required) {
            *ok = 0;
            if (!ctx_console_mode())
                line = "</9>" + line + "<!/9>";
        }
        vec_append_text(lines, check_cut(line, DISK_LINE_CUT));
    }
}

int check_disk_space(version_t *, context_t *, ptr_vector_t *messages, char *status,
                     size_t status_size) {
    mount_table_ptr rows(vec_new());
    if (rows && disk_read_mounts(rows.get()) == 0) {
        check_status_text(status, status_size, 1);
        return CHECKS_OK;
    }
    vec_append_text(messages, log_last_message());
    check_status_text(status, status_size, 0);
    return CHECKS_FAILED;
}
