// The list command: the versions that the repository offers, with their
// download sizes for a template set.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cli/cli.h"
#include "core/util.h"
#include "index/catalogue.h"

namespace {

int run_list(context_t *ctx, cli_options_t *opts) { return cli_list(ctx, opts); }

// The headers, row_cells and print_line all hold exactly this many cells.
constexpr int LIST_COLUMNS = 4;
const char *const LIST_HEADERS[LIST_COLUMNS] = {"Version", "Platform", "Architecture",
                                                "Download size"};

// Deleter for the row vector, so that every row and the vector are freed on each return of
// cli_list.
struct rows_free {
    void operator()(ptr_vector_t *rows) const { vec_free(rows, cli_list_row_free); }
};

struct row_cells {
    const char *cell[4];
    explicit row_cells(const cli_list_row_t *row)
        : cell{row->version, row->platform, row->arch, row->size_text} {}
};

// Each cell padded to its column's width as the terminal counts columns.
void print_line(const char *const *cells, const int widths[LIST_COLUMNS]) {
    // Pads with spaces up to the column's width as util_text_columns counts it, not by bytes. A
    // cell already at or past the width gets no padding.
    for (int c = 0; c < LIST_COLUMNS; ++c) {
        fputs(cells[c], stdout);
        for (int n = util_text_columns(cells[c]); n < widths[c]; ++n)
            fputc(' ', stdout);
    }
    fputc('\n', stdout);
}

// Returns a row that owns its four strings, or null. After a failed strdup, cli_list_row_free
// releases the partial row, and its null fields are freed harmlessly.
cli_list_row_t *new_row(const version_t *v, const std::string &size_text) {
    auto *row = static_cast<cli_list_row_t *>(calloc(1, sizeof(cli_list_row_t)));
    if (row == nullptr)
        return nullptr;
    // The cells come from the index and are shown as the filter leaves them.
    row->version = strdup(util_sanitize_text(v->version).c_str());
    row->platform = strdup(util_sanitize_text(v->platform).c_str());
    row->arch = strdup(util_sanitize_text(v->arch).c_str());
    row->size_text = strdup(size_text.c_str());
    for (const char *cell : {row->version, row->platform, row->arch, row->size_text})
        if (cell == nullptr) {
            cli_list_row_free(row);
            return nullptr;
        }
    return row;
}

}  // namespace

const cli_command_t CLI_LIST_COMMAND = {
    .code = CLI_CMD_LIST, .name = "list", .run = run_list, .output = &stdout};

// Takes void* so that it can serve as vec_free's item freer. A null row is ignored.
void cli_list_row_free(void *row) {
    auto *r = static_cast<cli_list_row_t *>(row);
    if (r == nullptr)
        return;
    free(r->version);
    free(r->platform);
    free(r->arch);
    free(r->size_text);
    free(r);
}

int cli_list(context_t *ctx, cli_options_t *opts) {
    const components_set_t set = cli_parse_components_set(opts->templates);
    // Only a predefined set is allowed here, and it is checked before the index is loaded.
    if (set == COMPONENTS_CUSTOM) {
        fputs("Invalid argument: Parameter --templates must be one of 'default', 'full' or "
              "'none' in list mode.\n",
              stderr);
        return -1;
    }
    if (cli_load_index(ctx) != 0)
        return -1;
    printf("Templates set: %s\n", index_components_set_label(set));

    int widths[LIST_COLUMNS];
    // Each width starts at its header's columns plus two for the gap, so "Version" gives 9.
    for (int c = 0; c < LIST_COLUMNS; ++c)
        widths[c] = util_text_columns(LIST_HEADERS[c]) + 2;
    std::unique_ptr<ptr_vector_t, rows_free> rows(vec_new());
    if (!rows)
        return -1;
    for (int i = 0; i < vec_count(ctx->versions); ++i) {
        version_t *v = vec_at<version_t>(ctx->versions, i);
        if (!cli_version_matches(v, opts))
            continue;
        // Applying the set changes the version's template selection, so the download size computed
        // next reflects it.
        cli_apply_components_set(v, set);
        cli_list_row_t *row = new_row(v, util_format_size(index_version_download_size(v), 0, ""));
        // A row that could not be appended is not owned by the vector, so it is freed here. A null
        // row is ignored by the freer.
        if (row == nullptr || vec_append(rows.get(), row) != 0) {
            cli_list_row_free(row);
            return -1;
        }
        const row_cells cells(row);
        for (int c = 0; c < LIST_COLUMNS; ++c)
            widths[c] = std::max(widths[c], util_text_columns(cells.cell[c]) + 2);
    }
    // When no version matches, only the set label and the blank line are printed.
    if (vec_count(rows.get()) > 0) {
        print_line(LIST_HEADERS, widths);
        for (int i = 0; i < vec_count(rows.get()); ++i)
            print_line(row_cells(vec_at<cli_list_row_t>(rows.get(), i)).cell, widths);
    }
    fputs("\n", stdout);
    return 0;
}
