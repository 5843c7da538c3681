/*
 * Writes a torrent's fast-resume file beside its payload and pushes the payload toward disk first.
 * The path comes from torrent_resume_path. Payload files are visited through
 * for_each_open_payload_file, which skips pad files and files that fail to open. A write runs in
 * this order: fdatasync of the payload, then the temporary file is written, synced and closed,
 * then renamed. The rename therefore happens only after the new bytes are on disk.
 */
#include "transport/torrent_resume.h"

#include <fcntl.h>
#include <unistd.h>

#include <libtorrent/write_resume_data.hpp>

#include <vector>

namespace {

// Calls fn with each payload file that exists, open for reading.
template <class Fn>
void for_each_open_payload_file(const std::string &save_dir, const lt::torrent_info &ti, Fn fn) {
    const lt::file_storage &files = ti.files();
    for (lt::file_index_t i : files.file_range()) {
        if (files.pad_file_at(i))
            continue;
        int fd = open(files.file_path(i, save_dir).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            fn(fd);
            close(fd);
        }
    }
}

}  // namespace

std::string torrent_resume_path(const std::string &save_dir, const lt::torrent_info &ti) {
    const std::string name = ti.name();
    // A name such as "a/b" or ".." would place the file outside save_dir or in a subdirectory, so
    // such names get no path.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return "";
    return save_dir + "/." + name + ".fastresume";
}

void torrent_payload_writeback(const std::string &save_dir, const lt::torrent_info &ti) {
    // Offset 0 and length 0 cover the whole file. The flag starts writeback and returns without
    // waiting for it.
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
    // close runs even after a failed write, so the descriptor is released, and a close error also
    // counts as failure.
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0)
        return true;
    unlink(temp.c_str());
    return false;
}
