// One alert of the library as the rules see it: its kind, its text as it may
// be logged, the source it names and the facts of the torrent that the rules
// weigh. Inside the transport only (library types).
#pragma once

#include <libtorrent/alert.hpp>
#include <libtorrent/error_code.hpp>
#include <libtorrent/operations.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/torrent_handle.hpp>

#include "transport/torrent_rules.h"
#include "transport/torrent_webseeds.h"

// What an alert is described against: the session and its active torrent.
struct torrent_alert_scene_t {
    const lt::session *session;
    lt::torrent_handle handle;             // the active torrent; empty when none
    const torrent_webseed_map *webseeds;   // its web seeds' connections, or none
};

torrent_alert_t torrent_describe_alert(const lt::alert *a, const torrent_alert_scene_t &scene);

// Whether a connection that failed in operation op with error e counts
// against its server as one more try that could not be made: for a
// BitTorrent peer one refused, reset or timed out; for a web seed also any
// failure before it was connected (name, route, TLS) and a server that
// never answered.
bool torrent_connection_failed(lt::operation_t op, const lt::error_code &e, bool webseed);
