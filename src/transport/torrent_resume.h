// The fast-resume file: one per torrent, "." + the torrent's name +
// ".fastresume" in its save directory, holding the library's bencoded resume
// data. Inside the transport only (library types).
//
// It is written once a torrent completes and never read back to mark pieces
// present: a payload can change on disk after it (a restore, a copy from a
// damaged disk, bit rot) with its size and time kept, so at every start the
// library checks whatever payload is there against the torrent's hashes.
#pragma once

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/torrent_info.hpp>

#include <string>

// The resume file's path; empty when the torrent's name can't stand as one
// file name in the directory.
std::string torrent_resume_path(const std::string &save_dir, const lt::torrent_info &ti);

// Flushes the payload files to disk, then writes the resume data through a
// temporary file and a rename, so the file is either whole or absent. false
// when it could not be written.
bool torrent_resume_write(const std::string &save_dir, const lt::torrent_info &ti,
                          const lt::add_torrent_params &resume);

// Starts writing the payload's changed pages to disk without waiting for
// them: the flush before the resume file then finds little left, and the
// end of a download does not wait for all of it at once.
void torrent_payload_writeback(const std::string &save_dir, const lt::torrent_info &ti);
