#include "fuzz_torrent.h"

#include <libtorrent/create_torrent.hpp>
#include <libtorrent/file_storage.hpp>
#include <libtorrent/hasher.hpp>

#include <cstdlib>
#include <cstring>
#include <vector>

const char *const FUZZ_TORRENT_NAME = "payload.bin";

namespace {

constexpr int PIECE_SIZE = 16 * 1024;
constexpr int PIECES = 11;  // not a multiple of 8: the bit fields have spare bits

}  // namespace

lt::torrent_info fuzz_torrent() {
    lt::file_storage files;
    files.add_file(FUZZ_TORRENT_NAME, std::int64_t{PIECE_SIZE} * PIECES - 100);
    // Version 1 and 2 at once, so resume data has both hashes and the hash
    // trees to read.
    lt::create_torrent maker(files, PIECE_SIZE);
    maker.set_creation_date(0);
    for (int i = 0; i < PIECES; ++i) {
        const std::string seed = "piece " + std::to_string(i);
        maker.set_hash(lt::piece_index_t{i}, lt::hasher(seed).final());
        maker.set_hash2(lt::file_index_t{0}, lt::piece_index_t::diff_type{i},
                        lt::hasher256(seed).final());
    }
    const std::vector<char> buf = maker.generate_buf();
    lt::error_code ec;
    lt::torrent_info ti(buf, ec, lt::from_span);
    if (ec) {
        fprintf(stderr, "fuzz: the torrent does not load: %s\n", ec.message().c_str());
        abort();
    }
    return ti;
}
