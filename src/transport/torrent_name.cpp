// The payload name and files written inside a torrent file.
#include <libtorrent/error_code.hpp>
#include <libtorrent/torrent_info.hpp>

#include <exception>
#include <string>
#include <vector>

#include "transport/torrent.h"

// Loads a torrent file's metadata with the library to give the payload's name or the paths of its
// files. Both functions return an empty result on any load error or exception.
std::string torrent_file_name(const char *torrent_path) {
    try {
        lt::error_code ec;
        lt::torrent_info ti(std::string(torrent_path), ec);
        return ec ? std::string() : ti.name();
    } catch (const std::exception &) {
        return {};
    }
}

std::vector<std::string> torrent_file_paths(const char *torrent_path) {
    std::vector<std::string> paths;
    try {
        lt::error_code ec;
        lt::torrent_info ti(std::string(torrent_path), ec);
        if (ec)
            return {};
        const lt::file_storage &files = ti.files();
        // Pad files only align pieces and hold no payload of their own, so they are left out.
        for (lt::file_index_t i : files.file_range())
            if (!files.pad_file_at(i))
                paths.push_back(files.file_path(i));
    } catch (const std::exception &) {
        return {};
    }
    return paths;
}
