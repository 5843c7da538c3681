// The scroll box and the outside: a command's output read into it, its
// lines written to a file, and the question for the file's name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/owners.h"
#include "core/process.h"
#include "tui/field.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/markup.h"
#include "tui/scrollbox.h"
#include "tui/util.h"

tui_scrollbox_notice_fn_t g_tui_scrollbox_notice = nullptr;

namespace {

bool live(tui_scrollbox_t *box) {
    return tui_kind_cast<tui_scrollbox_t>(box, TUI_KIND_SCROLLBOX) != nullptr;
}

// A new file in the directory of path, made as writing path itself would
// make it (mode 0666 less the umask, or the mode of the regular file that
// path names); its name goes to *made.
file_ptr open_beside(const std::string &path, std::string *made) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat target {};
    bool keep_mode = stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *made = dir + "." + base + ".save-" + std::to_string(getpid()) + "-" +
                std::to_string(attempt);
        int fd = open(made->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return nullptr;
        }
        if (keep_mode)
            fchmod(fd, target.st_mode & 07777);
        file_ptr file(fdopen(fd, "w"));
        if (!file) {
            close(fd);
            unlink(made->c_str());
        }
        return file;
    }
    return nullptr;
}

bool write_lines(FILE *file, const tui_text_rows_t &lines) {
    for (int i = 0; i < lines.count; ++i) {
        char *text = lines.cells[i] != nullptr ? tui_cells_to_text(lines.cells[i]) : nullptr;
        bool ok = (text == nullptr || std::fputs(text, file) >= 0) && std::fputc('\n', file) != EOF;
        tui_free_chars(text);
        if (!ok)
            return false;
    }
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

}  // namespace

int tui_scrollbox_exec(tui_scrollbox_t *box, const char *const argv[], int position) {
    if (!live(box))
        return -1;
    int added = 0;
    // What the command writes is text, not markup: it shows as written, and
    // a saved row is the line it was.
    auto add = [&](std::string_view line) {
        tui_scrollbox_add_line(box, tui_markup_escape_row(line).c_str(), position);
        ++added;
    };
    int status = 0;
    if (proc_read_lines(argv, add, &status) != 0)
        return -1;
    return added;
}

int tui_scrollbox_dump(tui_scrollbox_t *box, const char *file_name) {
    if (!live(box) || file_name == nullptr || *file_name == 0)
        return -1;
    std::string path(file_name);
    std::string made;
    file_ptr file = open_beside(path, &made);
    if (!file)
        return -1;
    bool written = write_lines(file.get(), box->lines);
    // fclose reports a write that failed late.
    written = std::fclose(file.release()) == 0 && written;
    if (!written || std::rename(made.c_str(), path.c_str()) != 0) {
        unlink(made.c_str());
        return -1;
    }
    return box->lines.count;
}

void tui_scrollbox_save(tui_scrollbox_t *box) {
    if (!live(box))
        return;
    tui_field_t *field = tui_field_create(
        box->form, TUI_POS_CENTER, TUI_POS_CENTER, "<C></B/5>Enter the filename of the save file.",
        "Filename: ", 0, '_', TUI_DISPLAY_MIXED, 20, 1, 256, 1, 0);
    if (field == nullptr)
        return;
    std::string name;
    bool given = false;
    {
        tui_modal_scope modal(field);
        const char *text = tui_field_run(field, nullptr);
        given = text != nullptr && field->exit_copy != TUI_EXIT_ESCAPE;
        if (given)
            name = text;  // the field's own buffer goes with the field
    }
    tui_widget_destroy(field);
    if (given) {
        int saved = tui_scrollbox_dump(box, name.c_str());
        if (saved < 0) {
            tui_scrollbox_save_notice(box, "<C></B/16>Error", "<C>Could not save to the file.",
                                      name.c_str());
        } else {
            std::string message =
                "<C>There were " + std::to_string(saved) + " lines saved to the file";
            tui_scrollbox_save_notice(box, "<C></B/5>Save Successful", message.c_str(),
                                      name.c_str());
        }
    }
    // The question leaves a hole in what lay under it.
    tui_form_erase(box->form);
    tui_form_draw(box->form);
}

void tui_scrollbox_save_notice(tui_scrollbox_t *box, const char *title, const char *message,
                               const char *file_name) {
    if (g_tui_scrollbox_notice != nullptr)
        g_tui_scrollbox_notice(box, title, message, file_name);
}
