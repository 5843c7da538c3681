// Files: a text file read into lines, a directory listed, file modes.
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/owners.h"
#include "tui/util.h"

int tui_read_file_lines(const char *path, char ***list) {
    if (path == nullptr || list == nullptr)
        return -1;
    file_ptr file(std::fopen(path, "r"));
    if (!file)
        return -1;
    int index = tui_string_list_len(*list);
    int capacity = 0;  // unknown: the first add reallocates to what it needs
    int added = 0;
    bool line_open = false;  // the last piece ended without its newline
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, file.get()) != nullptr) {
        size_t n = std::strlen(buffer);
        bool had_newline = n > 0 && buffer[n - 1] == '\n';
        if (had_newline)
            buffer[--n] = 0;
        // The newline of a line that filled the buffer exactly is no line of
        // its own.
        bool continued = line_open;
        line_open = !had_newline;
        if (continued && n == 0 && had_newline)
            continue;
        capacity = tui_string_list_add(list, buffer, index, capacity);
        if (*list == nullptr || (*list)[index] == nullptr)
            break;
        ++index;
        ++added;
    }
    return added;
}

int tui_list_directory(const char *path, char ***list) {
    if (path == nullptr || list == nullptr)
        return -1;
    dir_ptr dir(opendir(path));
    if (!dir)
        return -1;
    const bool had_none = *list == nullptr;
    int first = tui_string_list_len(*list);
    int index = first;
    int capacity = 0;  // unknown: the first add reallocates to what it needs
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(dir.get());
        if (entry == nullptr) {
            if (errno == 0)
                break;
            // A listing that broke off is none: the list keeps what it held.
            for (int i = first; i < index; ++i) {
                std::free((*list)[i]);
                (*list)[i] = nullptr;
            }
            if (had_none) {
                std::free(*list);
                *list = nullptr;
            }
            return -1;
        }
        if (std::strcmp(entry->d_name, ".") == 0)
            continue;
        capacity = tui_string_list_add(list, entry->d_name, index, capacity);
        if (*list == nullptr || (*list)[index] == nullptr)
            break;
        ++index;
    }
    if (*list != nullptr)
        tui_sort_strings(*list + first, index - first);
    return index - first;
}

int tui_file_type_char(mode_t mode) {
    const struct {
        mode_t type;
        char letter;
    } types[] = {{S_IFBLK, 'b'}, {S_IFCHR, 'c'},  {S_IFDIR, 'd'}, {S_IFREG, '-'},
                 {S_IFLNK, 'l'}, {S_IFSOCK, '@'}, {S_IFIFO, '&'}};
    for (const auto &entry : types)
        if ((mode & S_IFMT) == entry.type)
            return entry.letter;
    return '?';
}

int tui_mode_string(char *buffer, mode_t mode) {
    if (buffer == nullptr)
        return -1;
    tui_fill_chars(buffer, 11, '-');
    if (tui_file_type_char(mode) == '?')
        return -1;
    // In this order: s and t take the place of an x.
    const struct {
        mode_t bit;
        int position;
        char letter;
    } bits[] = {
        {S_IRUSR, 1, 'r'}, {S_IWUSR, 2, 'w'}, {S_IXUSR, 3, 'x'}, {S_IRGRP, 4, 'r'},
        {S_IWGRP, 5, 'w'}, {S_IXGRP, 6, 'x'}, {S_IROTH, 7, 'r'}, {S_IWOTH, 8, 'w'},
        {S_IXOTH, 9, 'x'}, {S_ISUID, 3, 's'}, {S_ISGID, 6, 's'}, {S_ISVTX, 9, 't'},
    };
    int found = 0;
    for (const auto &entry : bits) {
        if (mode & entry.bit) {
            buffer[entry.position] = entry.letter;
            found |= static_cast<int>(entry.bit);
        }
    }
    if ((mode & S_ISUID) && !(mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
        buffer[3] = 'S';
    return found;
}
