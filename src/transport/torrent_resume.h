// The fast-resume file: one per torrent, "." + the torrent's name +
// ".fastresume" in its save directory, holding the library's bencoded resume
// data. Inside the transport only (library types).
//
// It is trusted only when it belongs to this very torrent and no payload file
// changed after it was written: otherwise the torrent is added without it and
// the library checks the data.
#pragma once

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/torrent_info.hpp>

#include <string>

// The resume file's path; empty when the torrent's name can't stand as one
// file name in the directory.
std::string torrent_resume_path(const std::string &save_dir, const lt::torrent_info &ti);

// Takes into *params the pieces that the resume file holds as present (and
// nothing else of it) when it may be trusted; false (and *params untouched)
// when it is missing, empty, corrupt, of another torrent, marks pieces the
// torrent does not have, or is older than a payload file.
bool torrent_resume_load(const std::string &save_dir, const lt::torrent_info &ti,
                         lt::add_torrent_params *params);

// Flushes the payload files to disk, then writes the resume data through a
// temporary file and a rename, so the file is either whole or absent. false
// when it could not be written.
bool torrent_resume_write(const std::string &save_dir, const lt::torrent_info &ti,
                          const lt::add_torrent_params &resume);

// Starts writing the payload's changed pages to disk without waiting for
// them: the flush before the resume file then finds little left, and the
// end of a download does not wait for all of it at once.
void torrent_payload_writeback(const std::string &save_dir, const lt::torrent_info &ti);
