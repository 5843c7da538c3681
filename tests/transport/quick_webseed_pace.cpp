// Linked into the program for the road tests: a web seed that can't be
// reached is tried again every second instead of every 15, so that the
// program gives it up within seconds. Set before main runs.
#include "transport/torrent.h"

namespace {

[[maybe_unused]] const bool quick_pace = [] {
    g_torrent_webseed_retry_seconds = 1;
    return true;
}();

}  // namespace
