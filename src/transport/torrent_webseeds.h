// Which connections of the active torrent are its web seeds'. The library
// reports an error on a web seed's connection as a peer's, by the remote
// address alone: a plugin of the torrent notes each web seed connection's
// address and URL as the connection is made, so the alert can be traced back
// to its web seed. Inside the transport only (library types).
//
// Ownership: the torrent's plugin and the wrapper share one map; it lives as
// long as the longer of the two.
#pragma once

#include <libtorrent/add_torrent_params.hpp>
#include <libtorrent/socket.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>

class torrent_webseed_map {
public:
    // Adds to params the plugin that fills this map.
    static void watch(const std::shared_ptr<torrent_webseed_map> &map,
                      lt::add_torrent_params *params);
    // The URL of the web seed last connected at this address; empty for a
    // BitTorrent peer.
    std::string url_at(const lt::tcp::endpoint &remote) const;
    void note(const lt::tcp::endpoint &remote, const std::string &url);

private:
    mutable std::mutex lock_;  // written on the library's network thread
    std::map<lt::tcp::endpoint, std::string> urls_;
};
