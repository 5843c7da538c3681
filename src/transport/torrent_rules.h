// The decisions of the BitTorrent wrapper, apart from the library: what one
// alert means for the download (its event, its log line, the retries and the
// grace period), how the proxy setting is read, and the names the loop
// derives. No library types here, so tables of cases can test them.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "transport/torrent.h"

// The kinds of alert the wrapper tells apart.
enum torrent_alert_kind_t {
    TORRENT_ALERT_OTHER,
    TORRENT_ALERT_FINISHED,
    TORRENT_ALERT_LISTEN_FAILED,
    TORRENT_ALERT_WEBSEED_FAILED,
    TORRENT_ALERT_TRACKER_FAILED,
    TORRENT_ALERT_TRACKER_REPLY,
    TORRENT_ALERT_FILE_ERROR,
    TORRENT_ALERT_PEER_FAILED,
};

// One alert as the rules see it.
struct torrent_alert_t {
    torrent_alert_kind_t kind;
    std::string message;  // the library's text, masked and filtered for the log
    // The web seed or tracker (masked and filtered); for a peer failure, the
    // web seed whose connection failed, empty for a BitTorrent peer.
    std::string url;
    int http_status;      // tracker failures: the HTTP status, 0 without an answer
    int versions;         // tracker alerts: the protocol versions announced (below)
    std::string endpoint;  // tracker alerts: the listen address announced from
    // Tracker alerts: every listen address the tracker is announced from;
    // empty when unknown (then the addresses seen failing stand for them).
    std::vector<std::string> endpoints;
    // Peer failures: a try that could not be made (torrent_connection_failed).
    bool connect_failure;
    int connected_peers;   // peer failures: peers still connected to the torrent
    bool still_listening;  // listen failures: another listen socket is open
};

// The protocol versions a torrent is announced with: a hybrid torrent is
// announced to each tracker twice, and a tracker may serve only one of them.
constexpr int TORRENT_V1 = 1;
constexpr int TORRENT_V2 = 2;

// The sources of the active torrent and what has been counted against them.
struct torrent_sources_t {
    int trackers_left;
    int webseeds_left;
    int peer_retries;  // re-announces for peers that can't be reached, since payload arrived
    bool completed;         // finished and verified: only a file error can fail it now
    int announce_versions;  // TORRENT_V1 and/or TORRENT_V2
    // URL: listen address: the versions that failed from there.
    std::map<std::string, std::map<std::string, int>> failed_trackers;
    std::set<std::string> used_up_trackers;
    std::set<std::string> failed_webseeds;
    // URL: connections that could not be made since payload last arrived.
    std::map<std::string, int> webseed_retries;
    int64_t payload_seen;  // payload bytes received at the last status poll
};

// What to do about one alert.
struct torrent_verdict_t {
    torrent_event_t event;
    int level;         // of the log line
    std::string line;  // the log line
    bool reannounce;   // ask the trackers for peers again
    bool completed;    // the torrent has just finished
};

// Re-announces made for failed peer connections before giving up; as many
// tries of a web seed that can't be reached follow its first failure.
constexpr int TORRENT_PEER_RETRIES = 10;
// Tracker failures this long after the reference time use up no tracker.
constexpr int TORRENT_TRACKER_GRACE_SECONDS = 19;

torrent_verdict_t torrent_translate(const torrent_alert_t &alert, torrent_sources_t *sources,
                                    time_t *tracker_error_since, time_t now);

// Counts the source of a failure alert as failed, once per URL: a tracker
// once it failed for every version announced from every listen address it
// is announced from. Whether a tracker or web seed is left.
bool torrent_source_failed(torrent_sources_t *sources, torrent_source_t which,
                           const torrent_alert_t &alert);

// Payload has arrived since the last call: the failed connections, to peers
// and to web seeds, start their count again, and the web seeds they used up
// are sources again.
void torrent_payload_arrived(torrent_sources_t *sources);

// A status poll found payload_received bytes of payload received in all:
// when that is more than before, payload has arrived. Nothing else a poll
// finds (the torrent downloading, its peers) resets a count: the library
// tries a peer that can't be reached again about once a minute, and the
// status is polled every second.
void torrent_status_polled(torrent_sources_t *sources, int64_t payload_received);

// The proxy setting as the session takes it.
struct torrent_proxy_t {
    bool set;
    std::string host;
    int port;
};
constexpr int TORRENT_PROXY_DEFAULT_PORT = 1080;
torrent_proxy_t torrent_parse_proxy(std::string_view setting);

// The payload's name: the torrent file's base name less its last extension.
std::string torrent_payload_name(std::string_view torrent_path);
// Where the payload lands: the save directory, "/" and the payload's name.
std::string torrent_payload_path(std::string_view save_dir, std::string_view torrent_path);

// The text with the password of every "scheme://user:password@" in it shown
// as "***".
std::string torrent_mask_passwords(std::string_view text);
