// The payload name written inside a torrent file.
#include <libtorrent/error_code.hpp>
#include <libtorrent/torrent_info.hpp>

#include <exception>
#include <string>

#include "transport/torrent.h"

std::string torrent_file_name(const char *torrent_path) {
    try {
        lt::error_code ec;
        lt::torrent_info ti(std::string(torrent_path), ec);
        return ec ? std::string() : ti.name();
    } catch (const std::exception &) {
        return {};
    }
}
