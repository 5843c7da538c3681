// The one torrent that the resume data of the fuzz runs belongs to: built the
// same, byte for byte, in every process, so a corpus made once stays good.
#pragma once

#include <libtorrent/torrent_info.hpp>

#include <string>

// The payload file's name, which is also the torrent's name.
extern const char *const FUZZ_TORRENT_NAME;

lt::torrent_info fuzz_torrent();
