// Resume data of a torrent, read from its file beside the payload as a
// download does before it adds the torrent. The payload file is older than
// any resume file, so data that belongs to the torrent is read through.
#include <sys/stat.h>

#include "fuzz_support.h"
#include "fuzz_torrent.h"
#include "transport/torrent_resume.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const lt::torrent_info ti = fuzz_torrent();
    static fuzz_scratch_dir save_dir;
    static const std::string resume_path = torrent_resume_path(save_dir.path(), ti);
    static const bool payload_made = [] {
        const std::string payload = save_dir.path() + "/" + FUZZ_TORRENT_NAME;
        fuzz_write_file(payload, nullptr, 0);
        const timespec long_ago[2] = {{.tv_sec = 0, .tv_nsec = 0}, {.tv_sec = 0, .tv_nsec = 0}};
        return utimensat(AT_FDCWD, payload.c_str(), long_ago, 0) == 0;
    }();
    if (!payload_made)
        fuzz_fail("can't make the payload file");
    fuzz_write_file(resume_path, data, size);
    lt::add_torrent_params params;
    torrent_resume_load(save_dir.path(), ti, &params);
    return 0;
}
