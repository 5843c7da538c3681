#include "transport/torrent_resume.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/write_resume_data.hpp>

#include <cerrno>
#include <vector>

#include "core/owners.h"

namespace {

// Resume data of even a huge torrent stays far below this.
constexpr off_t MAX_RESUME_SIZE = 64 << 20;

bool newer(const timespec &a, const timespec &b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

template <class Fn>
void for_each_payload_file(const std::string &save_dir, const lt::torrent_info &ti, Fn fn) {
    const lt::file_storage &files = ti.files();
    for (lt::file_index_t i : files.file_range())
        if (!files.pad_file_at(i))
            fn(files.file_path(i, save_dir));
}

// Calls fn with each payload file that exists, open for reading.
template <class Fn>
void for_each_open_payload_file(const std::string &save_dir, const lt::torrent_info &ti, Fn fn) {
    for_each_payload_file(save_dir, ti, [&](const std::string &file) {
        int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            fn(fd);
            close(fd);
        }
    });
}

bool read_whole(const std::string &path, std::vector<char> *data, timespec *mtime) {
    file_ptr f(fopen(path.c_str(), "rbe"));
    struct stat st {};
    if (!f || fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        st.st_size > MAX_RESUME_SIZE)
        return false;
    data->resize(static_cast<size_t>(st.st_size));
    if (fread(data->data(), 1, data->size(), f.get()) != data->size())
        return false;
    *mtime = st.st_mtim;
    return true;
}

// Pieces marked present or checked past the torrent's last one: the file
// was not written for this torrent as it is.
bool names_missing_pieces(const lt::add_torrent_params &resume, const lt::torrent_info &ti) {
    return resume.have_pieces.size() > ti.num_pieces() ||
           resume.verified_pieces.size() > ti.num_pieces();
}

}  // namespace

std::string torrent_resume_path(const std::string &save_dir, const lt::torrent_info &ti) {
    const std::string name = ti.name();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return "";
    return save_dir + "/." + name + ".fastresume";
}

bool torrent_resume_load(const std::string &save_dir, const lt::torrent_info &ti,
                         lt::add_torrent_params *params) {
    const std::string path = torrent_resume_path(save_dir, ti);
    std::vector<char> data;
    timespec written{};
    if (path.empty() || !read_whole(path, &data, &written))
        return false;
    lt::error_code ec;
    lt::add_torrent_params resume = lt::read_resume_data(data, ec);
    if (ec || resume.info_hashes != ti.info_hashes() || names_missing_pieces(resume, ti))
        return false;
    bool changed = false;
    for_each_payload_file(save_dir, ti, [&](const std::string &file) {
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && newer(st.st_mtim, written))
            changed = true;
    });
    if (changed)
        return false;
    // A piece fetched twice near the end can be saved both as had and as
    // unfinished; the library then takes it for missing.
    for (auto it = resume.unfinished_pieces.begin(); it != resume.unfinished_pieces.end();)
        it = it->first < resume.have_pieces.end_index() && resume.have_pieces.get_bit(it->first)
                 ? resume.unfinished_pieces.erase(it)
                 : std::next(it);
    // Only what tells which pieces are there is taken: the sources, the peers
    // to try or to ban, the wanted files, their places, the limits and the
    // flags stay those of the torrent.
    params->have_pieces = std::move(resume.have_pieces);
    params->verified_pieces = std::move(resume.verified_pieces);
    params->unfinished_pieces = std::move(resume.unfinished_pieces);
    params->merkle_trees = std::move(resume.merkle_trees);
    params->merkle_tree_mask = std::move(resume.merkle_tree_mask);
    params->verified_leaf_hashes = std::move(resume.verified_leaf_hashes);
    return true;
}

void torrent_payload_writeback(const std::string &save_dir, const lt::torrent_info &ti) {
    for_each_open_payload_file(save_dir, ti,
                               [](int fd) { sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); });
}

bool torrent_resume_write(const std::string &save_dir, const lt::torrent_info &ti,
                          const lt::add_torrent_params &resume) {
    const std::string path = torrent_resume_path(save_dir, ti);
    if (path.empty())
        return false;
    // The resume data must never be newer on disk than the payload it
    // vouches for.
    for_each_open_payload_file(save_dir, ti, [](int fd) { fdatasync(fd); });
    const std::vector<char> data = lt::write_resume_data_buf(resume);
    const std::string temp = path + ".part";
    // Never written through a link planted in its place.
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size()) &&
              fdatasync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0)
        return true;
    unlink(temp.c_str());
    return false;
}
