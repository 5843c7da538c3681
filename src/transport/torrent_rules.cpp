/*
 * Turns each described alert into a verdict: an event, a log line with its level, and whether to
 * re-announce or mark completion. It also keeps count of the trackers and web seeds still usable.
 * torrent_translate picks a rule from ALERT_RULES by the alert's kind. The rules share the
 * caller's torrent_sources_t and tracker grace reference time, and they record failures through
 * torrent_source_failed. Status polls reset the retry counts through torrent_status_polled once
 * the payload total grows. The file also parses the proxy setting, derives payload names from
 * torrent paths, and masks URL passwords in text.
 */
#include "transport/torrent_rules.h"

#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <vector>

#include "core/log.h"
#include "core/util.h"

namespace {

std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    // vsnprintf with a null buffer only measures the text. It runs on a copy because a va_list can
    // be walked only once, and ap is still needed for the real write.
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        vsnprintf(s.data(), s.size() + 1, fmt, ap);
    va_end(ap);
    return s;
}

using rule_fn = void (*)(const torrent_alert_t &, torrent_sources_t *, time_t *, time_t,
                         torrent_verdict_t *);

void on_other(const torrent_alert_t &a, torrent_sources_t *, time_t *, time_t,
              torrent_verdict_t *v) {
    v->line = format("[transport] %s", a.message.c_str());
}

void on_finished(const torrent_alert_t &a, torrent_sources_t *s, time_t *, time_t,
                 torrent_verdict_t *v) {
    v->event = TORRENT_EVENT_FINISHED;
    v->line = format("[transport] downloaded (%s)", a.message.c_str());
    v->completed = true;
    // Marking the sources completed makes torrent_translate drop every later event except file
    // errors.
    s->completed = true;
}

void on_listen_failed(const torrent_alert_t &a, torrent_sources_t *, time_t *, time_t,
                      torrent_verdict_t *v) {
    // The session listens on every interface: one that can't be listened on
    // leaves the others.
    if (!a.still_listening)
        v->event = TORRENT_EVENT_LISTEN_FAILED;
    v->level = LOG_WARN;
    v->line = format("[transport] general error (%s)", a.message.c_str());
}

void webseed_line(const torrent_alert_t &a, torrent_verdict_t *v) {
    v->level = LOG_WARN;
    v->line = format("[http transport] general error (%s) for url %s", a.message.c_str(),
                     a.url.c_str());
}

void on_webseed_failed(const torrent_alert_t &a, torrent_sources_t *s, time_t *, time_t,
                       torrent_verdict_t *v) {
    webseed_line(a, v);
    if (!torrent_source_failed(s, TORRENT_SOURCE_WEBSEED, a))
        v->event = TORRENT_EVENT_WEBSEED_FAILED;
}

// A web seed that can't be reached (its server gone away) is tried again by
// the library at its own pace. Its failures count as failed peer connections
// do: the eleventh with no payload arriving in between uses it up, though the
// torrent is not cut off while peers are connected to it.
void on_webseed_unreachable(const torrent_alert_t &a, torrent_sources_t *s, time_t *, time_t,
                            torrent_verdict_t *v) {
    webseed_line(a, v);
    // Until the web seed is failed, each unreachable report raises its count: reports one to ten
    // only log, and the eleventh counts the seed failed. Once it is failed, later reports skip the
    // count, and torrent_source_failed does not count the URL again.
    if (!s->failed_webseeds.contains(a.url) &&
        ++s->webseed_retries[a.url] <= TORRENT_PEER_RETRIES)
        return;
    if (!torrent_source_failed(s, TORRENT_SOURCE_WEBSEED, a) && a.connected_peers == 0)
        v->event = TORRENT_EVENT_WEBSEED_FAILED;
}

struct tracker_status_line_t {
    int status;
    const char *fmt;
};

// Status 0 stands for no answer. A status not listed falls back to the general line.
constexpr tracker_status_line_t TRACKER_STATUS_LINES[] = {
    {.status = 0, .fmt = "[transport] timeout downloading (%s)"},
    {.status = 400, .fmt = "[transport] 400 bad request (%s)"},
    {.status = 401, .fmt = "[transport] tracker needs authentication (%s)"},
    {.status = 403, .fmt = "[transport] 403 forbidden (%s)"},
    {.status = 404, .fmt = "[transport] 404 not found (%s)"},
    {.status = 407, .fmt = "[transport] proxy authentication failed (%s)"},
};

void on_tracker_failed(const torrent_alert_t &a, torrent_sources_t *s, time_t *since, time_t now,
                       torrent_verdict_t *v) {
    v->event = TORRENT_EVENT_TRACKER_FAILED;
    if (*since == 0)
        *since = now;
    // The first failure sets the reference time and every reply moves it. With since at 100, a
    // failure at 119 is still in grace (19 <= 19) but one at 120 is not. Failures in grace are
    // logged but counted against no tracker.
    if (now - *since <= TORRENT_TRACKER_GRACE_SECONDS)
        v->event = TORRENT_EVENT_NONE;
    const char *fmt = "[transport] general error (%s)";
    for (const auto &t : TRACKER_STATUS_LINES)
        if (t.status == a.http_status)
            fmt = t.fmt;
    v->level = LOG_WARN;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    v->line = format(fmt, a.message.c_str());
#pragma GCC diagnostic pop
    // Past the grace period the failure is recorded, and the event survives only when no tracker
    // or web seed is left.
    if (v->event == TORRENT_EVENT_TRACKER_FAILED &&
        torrent_source_failed(s, TORRENT_SOURCE_TRACKER, a))
        v->event = TORRENT_EVENT_NONE;
}

// Whether the tracker has failed for every version from every address it is
// announced from.
bool tracker_used_up(const torrent_sources_t &s, const torrent_alert_t &a) {
    auto it = s.failed_trackers.find(a.url);
    if (it == s.failed_trackers.end())
        return false;
    const std::map<std::string, int> &failed = it->second;
    auto failed_from = [&](const std::string &endpoint) {
        auto f = failed.find(endpoint);
        // A listen address counts as failed only when every announced version failed there. For a
        // hybrid torrent (versions 3), a v1-only failure gives 1 & 3 = 1, so the address is not
        // failed.
        return f != failed.end() && (f->second & s.announce_versions) == s.announce_versions;
    };
    if (a.endpoints.empty()) {
        for (const auto &[endpoint, versions] : failed)
            if (!failed_from(endpoint))
                return false;
        return true;
    }
    for (const auto &endpoint : a.endpoints)
        if (!failed_from(endpoint))
            return false;
    return true;
}

// Brings the tracker's state in line with its failures: used up or, once it
// answered again, back among the sources.
void recount_tracker(torrent_sources_t *s, const torrent_alert_t &a) {
    const bool used_up = tracker_used_up(*s, a);
    // The set keeps the count from moving twice for one URL: a second used-up result finds the URL
    // already inserted, and a second recovery finds nothing to erase.
    if (used_up && s->used_up_trackers.insert(a.url).second && s->trackers_left > 0)
        --s->trackers_left;
    else if (!used_up && s->used_up_trackers.erase(a.url) > 0)
        ++s->trackers_left;
}

void on_tracker_reply(const torrent_alert_t &a, torrent_sources_t *s, time_t *since, time_t now,
                      torrent_verdict_t *v) {
    *since = now;
    // The tracker works from this address: what failed there before no
    // longer counts.
    if (auto it = s->failed_trackers.find(a.url); it != s->failed_trackers.end()) {
        // Clearing the answered versions from this address can make the tracker no longer used up,
        // and recount_tracker then gives it back to trackers_left.
        if (auto f = it->second.find(a.endpoint); f != it->second.end())
            f->second &= ~a.versions;
        recount_tracker(s, a);
    }
    on_other(a, s, since, now, v);
}

void on_file_error(const torrent_alert_t &a, torrent_sources_t *, time_t *, time_t,
                   torrent_verdict_t *v) {
    v->event = TORRENT_EVENT_FILE_ERROR;
    v->level = LOG_WARN;
    v->line = format("[transport] general file error (%s)", a.message.c_str());
}

void on_peer_failed(const torrent_alert_t &a, torrent_sources_t *s, time_t *since, time_t now,
                    torrent_verdict_t *v) {
    // A web seed that answered with something it can't serve from (a whole
    // file for a range) never will: it fails as it would by its own alert.
    if (!a.url.empty()) {
        (a.connect_failure ? on_webseed_unreachable : on_webseed_failed)(a, s, since, now, v);
        return;
    }
    on_other(a, s, since, now, v);
    // While other peers are connected the torrent is not cut off: a failed
    // connection is only logged.
    if (!a.connect_failure || a.connected_peers > 0)
        return;
    // With no peer connected, each of the first ten such failures asks for a re-announce. The
    // eleventh without payload in between (peer_retries already 10) reports the peers unreachable.
    if (s->peer_retries >= TORRENT_PEER_RETRIES) {
        v->event = TORRENT_EVENT_PEERS_UNREACHABLE;
    } else {
        v->reannounce = true;
        ++s->peer_retries;
    }
}

struct alert_rule_t {
    torrent_alert_kind_t kind;
    rule_fn fn;
};

// In the order of torrent_alert_kind_t.
constexpr alert_rule_t ALERT_RULES[] = {
    {.kind = TORRENT_ALERT_OTHER, .fn = on_other},
    {.kind = TORRENT_ALERT_FINISHED, .fn = on_finished},
    {.kind = TORRENT_ALERT_LISTEN_FAILED, .fn = on_listen_failed},
    {.kind = TORRENT_ALERT_WEBSEED_FAILED, .fn = on_webseed_failed},
    {.kind = TORRENT_ALERT_TRACKER_FAILED, .fn = on_tracker_failed},
    {.kind = TORRENT_ALERT_TRACKER_REPLY, .fn = on_tracker_reply},
    {.kind = TORRENT_ALERT_FILE_ERROR, .fn = on_file_error},
    {.kind = TORRENT_ALERT_PEER_FAILED, .fn = on_peer_failed},
};

// Checked at compile time, so indexing ALERT_RULES by alert.kind in torrent_translate reaches the
// rule for that kind.
constexpr bool rules_in_order() {
    for (size_t i = 0; i < std::size(ALERT_RULES); ++i)
        if (ALERT_RULES[i].kind != static_cast<torrent_alert_kind_t>(i))
            return false;
    return true;
}
static_assert(rules_in_order(), "ALERT_RULES is indexed by torrent_alert_kind_t");

}  // namespace

bool torrent_source_failed(torrent_sources_t *s, torrent_source_t which,
                           const torrent_alert_t &a) {
    // The library reports one source more than once (per listen address,
    // per version, per retry): each URL is used up once.
    if (which == TORRENT_SOURCE_WEBSEED) {
        if (s->failed_webseeds.insert(a.url).second && s->webseeds_left > 0)
            --s->webseeds_left;
    } else {
        // Versions accumulate per listen address by bitwise or: a v1 failure followed by a v2
        // failure from one address gives 3.
        s->failed_trackers[a.url][a.endpoint] |= a.versions;
        recount_tracker(s, a);
    }
    // The result says whether any tracker or web seed is still left, not whether this call counted
    // a new one.
    return s->webseeds_left + s->trackers_left > 0;
}

void torrent_payload_arrived(torrent_sources_t *s) {
    s->peer_retries = 0;
    // Only a web seed whose unreachable count passed the limit was used up by that count, so only
    // such seeds return. A seed failed by its own failure alert stays failed.
    for (const auto &[url, failures] : s->webseed_retries)
        if (failures > TORRENT_PEER_RETRIES && s->failed_webseeds.erase(url) > 0)
            ++s->webseeds_left;
    s->webseed_retries.clear();
}

void torrent_status_polled(torrent_sources_t *s, int64_t payload_received) {
    // Only growth of the total counts. An equal or smaller total leaves every retry count as it
    // is.
    if (payload_received > s->payload_seen) {
        s->payload_seen = payload_received;
        torrent_payload_arrived(s);
    }
}

torrent_verdict_t torrent_translate(const torrent_alert_t &alert, torrent_sources_t *sources,
                                    time_t *tracker_error_since, time_t now) {
    torrent_verdict_t v{.event = TORRENT_EVENT_NONE,
                        .level = LOG_INFO,
                        .line = "",
                        .reannounce = false,
                        .completed = false};
    const bool was_completed = sources->completed;
    ALERT_RULES[alert.kind].fn(alert, sources, tracker_error_since, now, &v);
    // A finished, verified payload is failed by nothing but its files.
    if (was_completed && v.event != TORRENT_EVENT_FILE_ERROR) {
        v.event = TORRENT_EVENT_NONE;
        v.reannounce = false;
    }
    return v;
}

torrent_proxy_t torrent_parse_proxy(std::string_view setting) {
    torrent_proxy_t proxy{.set = false, .host = "", .port = TORRENT_PROXY_DEFAULT_PORT};
    std::string_view rest = setting;
    // The scheme is looked for anywhere in the setting, and everything up to its end is dropped.
    if (size_t scheme = setting.find("http://"); scheme != std::string_view::npos)
        rest = setting.substr(scheme + 7);
    std::vector<std::string_view> pieces;
    // Splits the rest at colons and drops empty pieces. "proxy:8080" gives a host and a port,
    // while "proxy:" or "proxy::" gives only the host.
    for (size_t pos = 0; pos <= rest.size();) {
        size_t colon = rest.find(':', pos);
        size_t end = colon == std::string_view::npos ? rest.size() : colon;
        if (end > pos)
            pieces.push_back(rest.substr(pos, end - pos));
        pos = end + 1;
    }
    if (pieces.empty())
        return proxy;
    proxy.set = true;
    proxy.host = std::string(pieces[0]);
    if (pieces.size() > 1) {
        int port = 0;
        auto [ptr, ec] =
            std::from_chars(pieces[1].data(), pieces[1].data() + pieces[1].size(), port);
        // A port with no leading number, or one outside 1 to 65535, leaves the default 1080.
        // Pieces after the second are ignored.
        if (ec == std::errc() && port > 0 && port <= 65535)
            proxy.port = port;
    }
    return proxy;
}

std::string torrent_payload_name(std::string_view torrent_path) {
    size_t slash = torrent_path.rfind('/');
    std::string_view name =
        slash == std::string_view::npos ? torrent_path : torrent_path.substr(slash + 1);
    // With no dot, substr up to npos keeps the whole base name. "dir/linux.iso.torrent" gives
    // "linux.iso", and ".torrent" gives an empty name.
    return std::string(name.substr(0, name.rfind('.')));
}

std::string torrent_payload_path(std::string_view save_dir, std::string_view torrent_path) {
    return std::string(save_dir) + "/" + torrent_payload_name(torrent_path);
}

std::string torrent_mask_passwords(std::string_view text) {
    auto is_scheme_char = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    };
    std::string out;
    size_t pos = 0;
    for (size_t sep; (sep = text.find("://", pos)) != std::string_view::npos;) {
        size_t start = sep;
        // Walks back over scheme characters but never past pos, so a scheme never reaches into
        // text already copied.
        while (start > pos && is_scheme_char(text[start - 1]))
            --start;
        // The URL ends at the first space, quote or bracket after "://", or at the end of the
        // text. Text between URLs is copied unchanged.
        size_t end = text.find_first_of(" \t\r\n\"'<>()", sep);
        if (end == std::string_view::npos)
            end = text.size();
        out += text.substr(pos, start - pos);
        out += util_mask_url_password(text.substr(start, end - start));
        pos = end;
    }
    out += text.substr(pos);
    return out;
}
