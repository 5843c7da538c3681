// One owner type per C resource of the core, used everywhere in place of
// bare handles.
#pragma once

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

struct file_closer {
    void operator()(FILE *f) const {
        if (f != nullptr)
            fclose(f);
    }
};
using file_ptr = std::unique_ptr<FILE, file_closer>;

struct dir_closer {
    void operator()(DIR *dir) const {
        if (dir != nullptr)
            closedir(dir);
    }
};
using dir_ptr = std::unique_ptr<DIR, dir_closer>;

struct malloc_free {
    void operator()(void *p) const { std::free(p); }
};
template <class T>
using malloc_ptr = std::unique_ptr<T, malloc_free>;
