#include "transport/torrent_alerts.h"

#include <boost/asio/error.hpp>
#include <libtorrent/alert_types.hpp>
#include <libtorrent/bdecode.hpp>
#include <libtorrent/error_code.hpp>
#include <libtorrent/torrent_status.hpp>

#include <string>
#include <vector>

#include "core/util.h"

namespace {

bool connect_failure(const lt::error_code &e) {
    return e == boost::system::errc::connection_refused ||
           e == boost::system::errc::connection_reset || e == boost::system::errc::timed_out ||
           e == lt::errors::make_error_code(lt::errors::timed_out);
}

// A web seed's connection that could not be made, for whatever reason (no
// route, no name, a TLS handshake or certificate that fails, a server that
// speaks no TLS), leaves the server as unusable as one that refuses it; the
// library reports the handshake as part of the connect. Our own closing of
// it is no failure of the server's.
bool webseed_not_connected(lt::operation_t op, const lt::error_code &e) {
    return (op == lt::operation_t::connect || op == lt::operation_t::ssl_handshake ||
            op == lt::operation_t::hostname_lookup) &&
           e != boost::asio::error::operation_aborted;
}

// A web seed whose server takes the connection and never answers is dropped
// for inactivity: as gone as one that refuses it.
bool webseed_unreachable(lt::operation_t op, const lt::error_code &e) {
    return connect_failure(e) || webseed_not_connected(op, e) ||
           e == lt::errors::make_error_code(lt::errors::timed_out_inactivity);
}

// The web seed last connected at the address; empty for a BitTorrent peer.
std::string webseed_at(const lt::tcp::endpoint &remote, const torrent_alert_scene_t &scene) {
    return scene.webseeds != nullptr ? scene.webseeds->url_at(remote) : "";
}

// The HTTP status of a tracker failure; 0 when no answer came.
int tracker_status(const lt::error_code &e) {
    if (e.category() == lt::http_category())
        return e.value();
    // The tracker answered: with a failure of its own, or with something
    // that is no tracker's answer at all.
    if ((e.category() == lt::libtorrent_category() && e != lt::errors::timed_out) ||
        e.category() == lt::bdecode_category())
        return 200;
    return 0;
}

int connected_peers(const lt::torrent_handle &handle) {
    if (!handle.is_valid())
        return 0;
    try {
        return handle.status(lt::status_flags_t{}).num_peers;
    } catch (const std::exception &) {
        return 0;
    }
}

std::string endpoint_text(const lt::tcp::endpoint &ep) {
    return ep.address().to_string() + ":" + std::to_string(ep.port());
}

// The listen addresses from which the torrent announces to a tracker.
std::vector<std::string> announced_from(const lt::torrent_handle &handle,
                                        const char *tracker_url) {
    std::vector<std::string> endpoints;
    try {
        for (const lt::announce_entry &ae : handle.trackers())
            if (ae.url == tracker_url)
                for (const lt::announce_endpoint &ep : ae.endpoints)
                    if (ep.enabled)
                        endpoints.push_back(endpoint_text(ep.local_endpoint));
    } catch (const std::exception &) {
        endpoints.clear();  // unknown: the addresses seen failing stand for them
    }
    return endpoints;
}

// Text from outside (a URL of the torrent file, what a tracker, web seed or
// peer said) as it may be logged.
std::string shown(const std::string &text) {
    return util_sanitize_text(torrent_mask_passwords(text));
}

int version_of(lt::protocol_version v) {
    return v == lt::protocol_version::V1 ? TORRENT_V1 : TORRENT_V2;
}

void describe_tracker(const lt::tracker_alert *t, const torrent_alert_scene_t &scene,
                      torrent_alert_t *d) {
    d->url = shown(t->tracker_url());
    d->endpoint = endpoint_text(t->local_endpoint);
    d->endpoints = announced_from(scene.handle, t->tracker_url());
}

// The library reports an error on a web seed's connection as a peer's: the
// web seed then says in its own words what went wrong.
void describe_peer_error(const lt::peer_error_alert *p, const torrent_alert_scene_t &scene,
                         torrent_alert_t *d) {
    const std::string webseed = webseed_at(p->endpoint, scene);
    d->connect_failure = torrent_connection_failed(p->op, p->error, !webseed.empty());
    if (webseed.empty()) {
        d->kind = TORRENT_ALERT_PEER_FAILED;
    } else if (!d->connect_failure) {
        d->kind = TORRENT_ALERT_PEER_FAILED;
        d->url = shown(webseed);
        d->message = p->error.message();
    }
    // A web seed's connection that could not be made is counted once, by
    // the disconnection that follows.
}

// A connection to a web seed that could not be made (the server gone away,
// its TLS failing), or that its server never answered, comes as a
// disconnection alone.
void describe_disconnection(const lt::peer_disconnected_alert *p,
                            const torrent_alert_scene_t &scene, torrent_alert_t *d) {
    d->kind = TORRENT_ALERT_PEER_FAILED;
    const std::string webseed = webseed_at(p->endpoint, scene);
    d->connect_failure = torrent_connection_failed(p->op, p->error, !webseed.empty());
    if (!webseed.empty() && d->connect_failure) {
        d->url = shown(webseed);
        d->message = p->error.message();
    }
}

}  // namespace

bool torrent_connection_failed(lt::operation_t op, const lt::error_code &e, bool webseed) {
    return webseed ? webseed_unreachable(op, e) : connect_failure(e);
}

torrent_alert_t torrent_describe_alert(const lt::alert *a, const torrent_alert_scene_t &scene) {
    torrent_alert_t d{.kind = TORRENT_ALERT_OTHER,
                      .message = a->message(),
                      .url = "",
                      .http_status = 0,
                      .versions = TORRENT_V1 | TORRENT_V2,
                      .endpoint = "",
                      .endpoints = {},
                      .connect_failure = false,
                      .connected_peers = 0,
                      .still_listening = false};
    if (lt::alert_cast<lt::torrent_finished_alert>(a)) {
        d.kind = TORRENT_ALERT_FINISHED;
    } else if (lt::alert_cast<lt::listen_failed_alert>(a)) {
        d.kind = TORRENT_ALERT_LISTEN_FAILED;
        d.still_listening = scene.session != nullptr && scene.session->is_listening();
    } else if (const auto *u = lt::alert_cast<lt::url_seed_alert>(a)) {
        d.kind = TORRENT_ALERT_WEBSEED_FAILED;
        d.url = shown(u->server_url());
        // A web seed that answered with an error status, or with something
        // unusable, says so in its own words.
        if (!u->error && u->error_message()[0] != '\0')
            d.message = u->error_message();
    } else if (const auto *t = lt::alert_cast<lt::tracker_error_alert>(a)) {
        d.kind = TORRENT_ALERT_TRACKER_FAILED;
        describe_tracker(t, scene, &d);
        d.http_status = tracker_status(t->error);
        d.versions = version_of(t->version);
    } else if (const auto *r = lt::alert_cast<lt::tracker_reply_alert>(a)) {
        d.kind = TORRENT_ALERT_TRACKER_REPLY;
        describe_tracker(r, scene, &d);
        d.versions = version_of(r->version);
    } else if (lt::alert_cast<lt::file_error_alert>(a)) {
        d.kind = TORRENT_ALERT_FILE_ERROR;
    } else if (const auto *p = lt::alert_cast<lt::peer_error_alert>(a)) {
        describe_peer_error(p, scene, &d);
    } else if (const auto *q = lt::alert_cast<lt::peer_disconnected_alert>(a)) {
        describe_disconnection(q, scene, &d);
    }
    // Alert texts carry what trackers, web seeds and peers say.
    d.message = shown(d.message);
    if (d.kind == TORRENT_ALERT_PEER_FAILED && d.connect_failure)
        d.connected_peers = connected_peers(scene.handle);
    return d;
}
