#include "transport/torrent_webseeds.h"

#include <libtorrent/extensions.hpp>
#include <libtorrent/peer_connection_handle.hpp>
#include <libtorrent/web_connection_base.hpp>

namespace {

// A URL-seed connection is a web connection, whose URL is the web seed's.
// The library keeps that class's type information to itself, so the
// sanitizer's check of the cast (which needs it) is left out here.
__attribute__((no_sanitize("vptr"))) std::string url_of(const lt::peer_connection &c) {
    return static_cast<const lt::web_connection_base &>(c).url();
}

class webseed_watch final : public lt::torrent_plugin {
public:
    explicit webseed_watch(std::shared_ptr<torrent_webseed_map> map) : map_(std::move(map)) {}

    // Called on the network thread for every connection, before it connects.
    std::shared_ptr<lt::peer_plugin> new_connection(const lt::peer_connection_handle &pc) override {
        if (pc.type() != lt::connection_type::url_seed)
            return nullptr;
        if (std::shared_ptr<lt::peer_connection> c = pc.native_handle())
            map_->note(pc.remote(), url_of(*c));
        return nullptr;
    }

private:
    std::shared_ptr<torrent_webseed_map> map_;
};

}  // namespace

void torrent_webseed_map::watch(const std::shared_ptr<torrent_webseed_map> &map,
                                lt::add_torrent_params *params) {
    params->extensions.push_back(
        [map](const lt::torrent_handle &, lt::client_data_t) -> std::shared_ptr<lt::torrent_plugin> {
            return std::make_shared<webseed_watch>(map);
        });
}

std::string torrent_webseed_map::url_at(const lt::tcp::endpoint &remote) const {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = urls_.find(remote);
    return it != urls_.end() ? it->second : std::string();
}

void torrent_webseed_map::note(const lt::tcp::endpoint &remote, const std::string &url) {
    std::lock_guard<std::mutex> hold(lock_);
    urls_[remote] = url;
}
