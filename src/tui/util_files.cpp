// Reading a text file into a list of lines.
#include <cstring>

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
