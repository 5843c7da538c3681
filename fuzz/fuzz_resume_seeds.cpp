// Writes the seed corpus of fuzz_resume into the directory given: resume data
// of the fuzz torrent as the library writes it, in the shapes a download
// leaves behind (nothing yet, some pieces, a piece half there, all of it).
#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/write_resume_data.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_torrent.h"

namespace {

void write_seed(const std::string &dir, const char *name, const lt::add_torrent_params &p) {
    const std::vector<char> data = lt::write_resume_data_buf(p);
    fuzz_write_file(dir + "/" + name, reinterpret_cast<const uint8_t *>(data.data()), data.size());
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const lt::torrent_info ti = fuzz_torrent();
    const int pieces = ti.num_pieces();

    lt::add_torrent_params p;
    p.info_hashes = ti.info_hashes();
    p.name = ti.name();
    p.save_path = dir;
    write_seed(dir, "empty", p);

    p.have_pieces.resize(pieces, false);
    p.verified_pieces.resize(pieces, false);
    for (int i = 0; i < pieces; i += 3) {
        p.have_pieces.set_bit(lt::piece_index_t{i});
        p.verified_pieces.set_bit(lt::piece_index_t{i});
    }
    lt::bitfield blocks(1, true);
    p.unfinished_pieces[lt::piece_index_t{1}] = blocks;
    p.unfinished_pieces[lt::piece_index_t{3}] = blocks;  // also had
    p.file_priorities = {lt::default_priority};
    write_seed(dir, "partial", p);

    p.ti = std::make_shared<lt::torrent_info>(ti);
    p.merkle_trees.assign(1, {});
    p.merkle_tree_mask.assign(1, {});
    p.verified_leaf_hashes.assign(1, {});
    write_seed(dir, "with-info", p);

    p.unfinished_pieces.clear();
    p.have_pieces.resize(pieces, true);
    p.have_pieces.set_all();
    write_seed(dir, "complete", p);
    return 0;
}
