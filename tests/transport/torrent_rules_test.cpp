// What one alert means for the download: events, log lines, retries, the
// tracker grace period and the sources left; the proxy setting and the names
// the download loop derives.
#include <gtest/gtest.h>

#include <vector>

#include "core/log.h"
#include "transport/torrent_rules.h"

namespace {

// Builds an alert whose message "msg" shows up in parentheses in the log lines below; a url ties a
// peer failure to that web seed, while an empty one marks a BitTorrent peer's.
torrent_alert_t alert(torrent_alert_kind_t kind, const std::string &url = "", int status = 0,
                      bool connect_failure = false, int connected_peers = 0) {
    return {.kind = kind, .message = "msg", .url = url, .http_status = status,
            .versions = TORRENT_V1, .endpoint = "", .endpoints = {},
            .connect_failure = connect_failure, .connected_peers = connected_peers,
            .still_listening = false};
}

// An alert of the one tracker, which the torrent announces to from two
// listen addresses, A (loopback) and B.
const std::string A = "127.0.0.1:6881", B = "192.0.2.2:6881";
// Every such alert names the same announce url, so all are about one tracker; endpoints lists both
// addresses, and endpoint says which one this alert came through.
torrent_alert_t tracker(torrent_alert_kind_t kind, const std::string &endpoint,
                        int versions = TORRENT_V1) {
    torrent_alert_t a = alert(kind, "http://t/announce", 0);
    a.versions = versions;
    a.endpoint = endpoint;
    a.endpoints = {A, B};
    return a;
}

// Fresh state with the given numbers of trackers and web seeds left and nothing failed yet;
// versions are the info-hashes the torrent announces, and each of them must fail before a tracker
// is used up.
torrent_sources_t sources(int trackers, int webseeds, int versions = TORRENT_V1) {
    return {.trackers_left = trackers, .webseeds_left = webseeds, .peer_retries = 0,
            .completed = false, .announce_versions = versions, .failed_trackers = {},
            .used_up_trackers = {}, .failed_webseeds = {}, .webseed_retries = {},
            .payload_seen = 0};
}

// One alert of a scenario, at a time, and what it must give.
struct Step {
    torrent_alert_t alert;
    // The clock value handed to torrent_translate, in seconds; the grace period is measured in
    // these.
    time_t now;
    torrent_event_t event;
    bool reannounce = false;
    bool payload_arrived = false;  // before the alert
};

// The sources are taken by value and since is local, so each scenario starts afresh, yet both
// carry over from step to step. since is the grace period's reference time: at 0 the first tracker
// failure sets it, and a tracker reply moves it.
void play(torrent_sources_t s, time_t since, const std::vector<Step> &steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].payload_arrived)
            torrent_payload_arrived(&s);
        torrent_verdict_t v = torrent_translate(steps[i].alert, &s, &since, steps[i].now);
        EXPECT_EQ(v.event, steps[i].event) << "step " << i;
        EXPECT_EQ(v.reannounce, steps[i].reannounce) << "step " << i;
    }
}

// The first failure at 100 starts the grace period. At 119 only 19 seconds have run; at 120 the
// full 20 have passed, so the one tracker is used up and, with no source left, the event is
// TRACKER_FAILED.
TEST(TorrentRules, TrackerFailuresWithinTheGracePeriodUseUpNoTracker) {
    auto fail = alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404);
    play(sources(1, 0), 0,
         {
             {fail, 100, TORRENT_EVENT_NONE},  // sets the reference time
             {fail, 119, TORRENT_EVENT_NONE},  // 19 s: still within
             {fail, 120, TORRENT_EVENT_TRACKER_FAILED},
         });
}

// From 10, the failure at 110 would be 100 seconds late; it passes only because the reply at 100
// moved the reference there, making 110 ten seconds in and 121 twenty-one.
TEST(TorrentRules, ATrackerReplyRestartsTheGracePeriod) {
    auto fail = alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 0);
    play(sources(1, 0), 10,
         {
             {alert(TORRENT_ALERT_TRACKER_REPLY), 100, TORRENT_EVENT_NONE},
             {fail, 110, TORRENT_EVENT_NONE},
             {fail, 121, TORRENT_EVENT_TRACKER_FAILED},
         });
}

// With since at 1, every failure here is already past the grace period, so a tracker failure
// counts at once; tracker_a's repeat counts nothing more, and tracker_b's takes the second of two.
TEST(TorrentRules, EachSourceIsUsedUpOncePerUrl) {
    auto tracker_a = alert(TORRENT_ALERT_TRACKER_FAILED, "http://a/announce", 503);
    auto tracker_b = alert(TORRENT_ALERT_TRACKER_FAILED, "http://b/announce", 503);
    auto seed_a = alert(TORRENT_ALERT_WEBSEED_FAILED, "http://a/file");
    auto seed_b = alert(TORRENT_ALERT_WEBSEED_FAILED, "http://b/file");
    // Past the grace period from the start.
    play(sources(2, 0), 1,
         {
             {tracker_a, 100, TORRENT_EVENT_NONE},
             {tracker_a, 101, TORRENT_EVENT_NONE},  // the same tracker once more
             {tracker_b, 102, TORRENT_EVENT_TRACKER_FAILED},
         });
    // With since left at 0 and no tracker alert, seed_b's failure, the second distinct url, ends
    // the torrent at 102.
    play(sources(0, 2), 0,
         {
             {seed_a, 100, TORRENT_EVENT_NONE},
             {seed_a, 101, TORRENT_EVENT_NONE},
             {seed_b, 102, TORRENT_EVENT_WEBSEED_FAILED},
         });
    // A web seed left keeps a torrent whose trackers all failed going.
    play(sources(1, 1), 1,
         {
             {tracker_a, 100, TORRENT_EVENT_NONE},
             {seed_a, 101, TORRENT_EVENT_WEBSEED_FAILED},
         });
}

// A peer failure carrying a url is charged to that web seed and shares its once-per-url count with
// the seed's own alerts.
TEST(TorrentRules, APeerErrorOnAWebSeedsConnectionIsThatWebSeedFailing) {
    // A web seed that answers a range with the whole file: the library
    // reports an error on the web seed's connection, not a web seed alert.
    auto range_a = alert(TORRENT_ALERT_PEER_FAILED, "http://a/file");
    auto range_b = alert(TORRENT_ALERT_PEER_FAILED, "http://b/file");
    auto refused_a = alert(TORRENT_ALERT_PEER_FAILED, "http://a/file", 0, true);
    struct Case {
        const char *name;
        torrent_sources_t sources;
        std::vector<Step> steps;
    };
    // In the third case the web seed goes at 1; the tracker's failure at 100 starts the grace
    // period from 0, and the one at 200, 100 seconds on, takes the last source.
    const Case cases[] = {
        {"the only source", sources(0, 1), {{range_a, 1, TORRENT_EVENT_WEBSEED_FAILED}}},
        {"counted once with the web seed's own alerts",
         sources(0, 2),
         {{range_a, 1, TORRENT_EVENT_NONE},
          {alert(TORRENT_ALERT_WEBSEED_FAILED, "http://a/file"), 2, TORRENT_EVENT_NONE},
          {range_a, 3, TORRENT_EVENT_NONE},
          {range_b, 4, TORRENT_EVENT_WEBSEED_FAILED}}},
        {"a tracker left keeps the torrent going",
         sources(1, 1),
         {{range_a, 1, TORRENT_EVENT_NONE},
          {alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404), 100,
           TORRENT_EVENT_NONE},
          {alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404), 200,
           TORRENT_EVENT_TRACKER_FAILED}}},
        {"a connection that could not be made is tried again",
         sources(0, 1),
         {{refused_a, 1, TORRENT_EVENT_NONE}, {range_a, 2, TORRENT_EVENT_WEBSEED_FAILED}}},
        {"a BitTorrent peer's error is only logged",
         sources(0, 1),
         {{alert(TORRENT_ALERT_PEER_FAILED), 1, TORRENT_EVENT_NONE}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        play(c.sources, 0, c.steps);
    }
}

// The library tries a web seed whose server went away again and again, and
// reports each connection that could not be made as a peer's disconnection.
TEST(TorrentRules, AWebSeedThatCannotBeReachedIsUsedUpAfterItsRetries) {
    auto refused = [](int peers = 0) {
        return alert(TORRENT_ALERT_PEER_FAILED, "http://a/file", 0, true, peers);
    };
    // Produces n identical refusals at time 1, none of them ending anything; arrived_first puts
    // payload before the first of them.
    auto tries = [](int n, const torrent_alert_t &a, bool arrived_first = false) {
        std::vector<Step> steps(static_cast<size_t>(n), {a, 1, TORRENT_EVENT_NONE});
        steps.front().payload_arrived = arrived_first;
        return steps;
    };
    auto then = [](std::vector<Step> steps, const std::vector<Step> &more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    // The refusal that uses the web seed up once its count is reached, here the eleventh in a row.
    const Step gives_up{refused(), 1, TORRENT_EVENT_WEBSEED_FAILED};
    struct Case {
        const char *name;
        torrent_sources_t sources;
        std::vector<Step> steps;
    };
    // Ten refusals pass and the eleventh gives up. Payload before a run of refusals starts the
    // count from one, so ten more pass first. Fifteen refusals with a peer connected still add up,
    // since the first refusal without peers then gives up at once. In the fifth and sixth cases,
    // eleven refusals use the seed up and the tracker's failure at 100 starts its grace period; at
    // 200, only payload arriving in between keeps the web seed a source.
    const Case cases[] = {
        {"the only source: its eleventh failure ends the download", sources(0, 1),
         then(tries(10, refused()), {gives_up})},
        {"payload arriving starts the count again", sources(0, 1),
         then(then(tries(10, refused()), tries(10, refused(), true)), {gives_up})},
        {"not cut off while peers are connected", sources(0, 1),
         then(tries(15, refused(1)), {gives_up})},
        {"another source left keeps the torrent going", sources(0, 2),
         tries(15, refused())},
        {"used up, then payload arrives: a source again", sources(1, 1),
         then(tries(11, refused()),
              {{alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404), 100,
                TORRENT_EVENT_NONE, false, true},
               {alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404), 200,
                TORRENT_EVENT_NONE}})},
        {"used up, and nothing arrives: the tracker was the last source", sources(1, 1),
         then(tries(11, refused()),
              {{alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404), 100,
                TORRENT_EVENT_NONE},
               {alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404), 200,
                TORRENT_EVENT_TRACKER_FAILED}})},
        {"a web seed that failed for good does not come back", sources(1, 1),
         {{alert(TORRENT_ALERT_WEBSEED_FAILED, "http://a/file"), 1, TORRENT_EVENT_NONE},
          {refused(), 2, TORRENT_EVENT_NONE},
          {alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404), 100,
           TORRENT_EVENT_NONE, false, true},
          {alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404), 200,
           TORRENT_EVENT_TRACKER_FAILED}}},
    };
    // A web seed's own WEBSEED_FAILED alert is final: in the last case, payload arriving after it
    // leaves the tracker at 200 as the last source.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        play(c.sources, 0, c.steps);
    }
}

// Status 200 is a failed announce all the same; with since at 1, two v2 failures leave the tracker
// serving v1, and only v1 failing too uses it up.
TEST(TorrentRules, AHybridTorrentsTrackerIsUsedUpOnceBothVersionsFailed) {
    // A tracker that knows only one of the two info-hashes still serves.
    auto v2 = alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 200);
    v2.versions = TORRENT_V2;
    auto v1 = v2;
    v1.versions = TORRENT_V1;
    play(sources(1, 0, TORRENT_V1 | TORRENT_V2), 1,
         {
             {v2, 100, TORRENT_EVENT_NONE},
             {v2, 101, TORRENT_EVENT_NONE},
             {v1, 102, TORRENT_EVENT_TRACKER_FAILED},
         });
}

// Tracker failures count per listen address, and for a hybrid torrent per address and version; a
// reply clears only its own pair and restarts the grace period.
TEST(TorrentRules, ATrackerIsUsedUpOnlyOnceItFailedFromEveryAddress) {
    const auto fail = TORRENT_ALERT_TRACKER_FAILED;
    const auto reply = TORRENT_ALERT_TRACKER_REPLY;
    // Past the grace period from the start; each step after the last reply's.
    struct Case {
        const char *name;
        torrent_sources_t sources;
        std::vector<Step> steps;
    };
    // Second case: the reply at 110 clears A, so B failing at 200 leaves A serving until A fails
    // at 300. Third case: A and B failing use the tracker up while the web seed remains. A's reply
    // at 110 revives the tracker, so the web seed's failure at 200 ends nothing, and A failing at
    // 300, with B still failed from 101, uses the tracker up again.
    const Case cases[] = {
        {"one address that can't reach it leaves the other",
         sources(1, 0),
         {{tracker(fail, B), 100, TORRENT_EVENT_NONE},
          {tracker(fail, B), 101, TORRENT_EVENT_NONE},
          {tracker(fail, A), 102, TORRENT_EVENT_TRACKER_FAILED}}},
        {"an answer clears the failure from its address",
         sources(1, 0),
         {{tracker(fail, A), 100, TORRENT_EVENT_NONE},
          {tracker(reply, A), 110, TORRENT_EVENT_NONE},
          {tracker(fail, B), 200, TORRENT_EVENT_NONE},
          {tracker(fail, A), 300, TORRENT_EVENT_TRACKER_FAILED}}},
        {"a used-up tracker that answers again is a source again",
         sources(1, 1),
         {{tracker(fail, A), 100, TORRENT_EVENT_NONE},
          {tracker(fail, B), 101, TORRENT_EVENT_NONE},  // the web seed is left
          {tracker(reply, A), 110, TORRENT_EVENT_NONE},
          {alert(TORRENT_ALERT_WEBSEED_FAILED, "http://w/f"), 200, TORRENT_EVENT_NONE},
          {tracker(fail, A), 300, TORRENT_EVENT_TRACKER_FAILED}}},
        {"a hybrid torrent: every version from every address",
         sources(1, 0, TORRENT_V1 | TORRENT_V2),
         {{tracker(fail, A, TORRENT_V1), 100, TORRENT_EVENT_NONE},
          {tracker(fail, A, TORRENT_V2), 101, TORRENT_EVENT_NONE},
          {tracker(fail, B, TORRENT_V1), 102, TORRENT_EVENT_NONE},
          {tracker(reply, A, TORRENT_V2), 103, TORRENT_EVENT_NONE},
          {tracker(fail, B, TORRENT_V2), 200, TORRENT_EVENT_NONE},
          {tracker(fail, A, TORRENT_V2), 300, TORRENT_EVENT_TRACKER_FAILED}}},
    };
    // In the hybrid case, the reply clears only A's v2, so B's v2 at 200 and A's v2 at 300
    // complete all four failed pairs.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        play(c.sources, 1, c.steps);
    }
}

// After thirteen steps that count nothing, ten refusals each ask for a reannounce; the eleventh
// gives PEERS_UNREACHABLE instead, though a tracker is still left.
TEST(TorrentRules, TenReannouncesForFailedPeerConnectionsThenGiveUp) {
    auto refused = alert(TORRENT_ALERT_PEER_FAILED, "", 0, true);
    // Neither another kind of peer failure nor one while other peers are
    // connected counts.
    auto refused_among_peers = alert(TORRENT_ALERT_PEER_FAILED, "", 0, true, 3);
    std::vector<Step> steps;
    steps.push_back({alert(TORRENT_ALERT_PEER_FAILED), 1, TORRENT_EVENT_NONE, false});
    for (int i = 0; i < 12; ++i)
        steps.push_back({refused_among_peers, 1, TORRENT_EVENT_NONE, false});
    for (int i = 0; i < 10; ++i)
        steps.push_back({refused, 1, TORRENT_EVENT_NONE, true});
    steps.push_back({refused, 1, TORRENT_EVENT_PEERS_UNREACHABLE, false});
    play(sources(1, 0), 0, steps);
}

// The library tries a refused peer again about once a minute, while the
// download loop polls the status every second and finds the torrent
// downloading: the polls between two refusals are no reason to count again.
TEST(TorrentRules, RefusedPeersAreGivenUpOnThoughTheStatusPollsFindTheTorrentDownloading) {
    const auto refused = alert(TORRENT_ALERT_PEER_FAILED, "", 0, true);
    struct Case {
        const char *name;
        int payload_before;  // the refusal that payload arrives before; 0: none
        int gives_up_at;     // the refusal that gives up
    };
    const Case cases[] = {
        {"nothing arrives: the eleventh refusal gives up", 0, 11},
        {"payload arriving starts the count again", 6, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        torrent_sources_t s = sources(1, 0);
        time_t since = 0;
        int64_t payload = 0;
        // Refusal i comes at second 60·i, after 59 status polls, one a second, each reporting the
        // running payload total; polls with an unchanged total reset nothing.
        for (int i = 1; i <= c.gives_up_at; ++i) {
            const time_t minute = 60 * static_cast<time_t>(i);
            for (time_t second = minute - 59; second < minute; ++second) {
                // In the second case, 16384 bytes show up at second 330, before refusal 6:
                // refusals 1 to 5 are forgotten, 6 counts as the first, and 16, the eleventh from
                // there, gives up.
                if (i == c.payload_before && second == minute - 30)
                    payload += 16384;
                torrent_status_polled(&s, payload);
            }
            torrent_verdict_t v = torrent_translate(refused, &s, &since, minute);
            const bool last = i == c.gives_up_at;
            EXPECT_EQ(v.event, last ? TORRENT_EVENT_PEERS_UNREACHABLE : TORRENT_EVENT_NONE)
                << "refusal " << i;
            EXPECT_EQ(v.reannounce, !last) << "refusal " << i;
        }
    }
}

// A listen failure is fatal only with still_listening false; with another address still listening,
// it gives a warning line and no event.
TEST(TorrentRules, AListenFailureEndsTheDownloadOnlyWhenNothingListens) {
    auto s = sources(1, 0);
    time_t since = 0;
    auto failed = alert(TORRENT_ALERT_LISTEN_FAILED);
    EXPECT_EQ(torrent_translate(failed, &s, &since, 1).event, TORRENT_EVENT_LISTEN_FAILED);
    failed.still_listening = true;
    torrent_verdict_t v = torrent_translate(failed, &s, &since, 1);
    EXPECT_EQ(v.event, TORRENT_EVENT_NONE);
    EXPECT_EQ(v.line, "[transport] general error (msg)");
    EXPECT_EQ(v.level, LOG_WARN);
}

// Once FINISHED marks the sources completed, the source failures at 200 end nothing; only a file
// error still gives its event.
TEST(TorrentRules, AfterCompletionOnlyAFileErrorFails) {
    auto s = sources(1, 1);
    time_t since = 1;
    EXPECT_EQ(torrent_translate(alert(TORRENT_ALERT_FINISHED), &s, &since, 100).event,
              TORRENT_EVENT_FINISHED);
    EXPECT_TRUE(s.completed);
    for (auto a :
         {alert(TORRENT_ALERT_TRACKER_FAILED, "http://t/announce", 404),
          alert(TORRENT_ALERT_WEBSEED_FAILED, "http://w/file"), alert(TORRENT_ALERT_LISTEN_FAILED),
          alert(TORRENT_ALERT_PEER_FAILED, "", 0, true)})
        EXPECT_EQ(torrent_translate(a, &s, &since, 200).event, TORRENT_EVENT_NONE) << a.kind;
    EXPECT_EQ(torrent_translate(alert(TORRENT_ALERT_FILE_ERROR), &s, &since, 200).event,
              TORRENT_EVENT_FILE_ERROR);
}

// A tracker's line follows its HTTP status, with 0 read as a timeout and unlisted ones such as 500
// as a general error; a peer failure with a url logs as the web seed's, connect failure or not.
TEST(TorrentRules, LogLines) {
    struct Case {
        torrent_alert_t alert;
        int level;
        std::string line;
    };
    const Case cases[] = {
        {alert(TORRENT_ALERT_OTHER), LOG_INFO, "[transport] msg"},
        {alert(TORRENT_ALERT_FINISHED), LOG_INFO, "[transport] downloaded (msg)"},
        {alert(TORRENT_ALERT_LISTEN_FAILED), LOG_WARN, "[transport] general error (msg)"},
        {alert(TORRENT_ALERT_FILE_ERROR), LOG_WARN, "[transport] general file error (msg)"},
        {alert(TORRENT_ALERT_WEBSEED_FAILED, "http://w/f"), LOG_WARN,
         "[http transport] general error (msg) for url http://w/f"},
        {alert(TORRENT_ALERT_PEER_FAILED, "", 0, true), LOG_INFO, "[transport] msg"},
        {alert(TORRENT_ALERT_PEER_FAILED, "http://w/f"), LOG_WARN,
         "[http transport] general error (msg) for url http://w/f"},
        {alert(TORRENT_ALERT_PEER_FAILED, "http://w/f", 0, true), LOG_WARN,
         "[http transport] general error (msg) for url http://w/f"},
        {alert(TORRENT_ALERT_TRACKER_FAILED, "u", 0), LOG_WARN,
         "[transport] timeout downloading (msg)"},
        {alert(TORRENT_ALERT_TRACKER_FAILED, "u", 400), LOG_WARN,
         "[transport] 400 bad request (msg)"},
        {alert(TORRENT_ALERT_TRACKER_FAILED, "u", 401), LOG_WARN,
         "[transport] tracker needs authentication (msg)"},
        {alert(TORRENT_ALERT_TRACKER_FAILED, "u", 403), LOG_WARN,
         "[transport] 403 forbidden (msg)"},
        {alert(TORRENT_ALERT_TRACKER_FAILED, "u", 404), LOG_WARN,
         "[transport] 404 not found (msg)"},
        {alert(TORRENT_ALERT_TRACKER_FAILED, "u", 407), LOG_WARN,
         "[transport] proxy authentication failed (msg)"},
        {alert(TORRENT_ALERT_TRACKER_FAILED, "u", 500), LOG_WARN,
         "[transport] general error (msg)"},
    };
    for (const auto &c : cases) {
        // Five trackers and five web seeds per case, so no alert takes the last source and only
        // the line and level are at stake.
        auto s = sources(5, 5);
        time_t since = 0;
        torrent_verdict_t v = torrent_translate(c.alert, &s, &since, 1000);
        EXPECT_EQ(v.line, c.line);
        EXPECT_EQ(v.level, c.level) << c.line;
    }
}

// Empty or scheme-only settings leave the proxy unset; the scheme and a trailing slash are
// optional, and a missing port becomes 1080.
TEST(TorrentRules, ProxySetting) {
    struct Case {
        const char *setting;
        bool set;
        const char *host;
        int port;
    };
    const Case cases[] = {
        {"", false, "", 1080},
        {"http://", false, "", 1080},
        {"http://proxy.example:3128", true, "proxy.example", 3128},
        {"proxy.example:8080", true, "proxy.example", 8080},
        {"proxy.example", true, "proxy.example", 1080},  // no port: the usual one
        {"http://proxy.example:3128/", true, "proxy.example", 3128},
    };
    for (const auto &c : cases) {
        torrent_proxy_t p = torrent_parse_proxy(c.setting);
        EXPECT_EQ(p.set, c.set) << c.setting;
        EXPECT_EQ(p.host, c.host) << c.setting;
        EXPECT_EQ(p.port, c.port) << c.setting;
    }
}

// Only a trailing .torrent is cut from the file name, and a dot in a directory name is ignored;
// the payload path joins the save directory with that name.
TEST(TorrentRules, NamesFromTheTorrentFilesName) {
    struct Case {
        const char *path, *payload, *payload_path;
    };
    // The payload lands in the save directory, wherever the torrent file is.
    const Case cases[] = {
        {"/meta/archive.bin.torrent", "archive.bin", "/dl/x86_64/archive.bin"},
        {"/meta/archive", "archive", "/dl/x86_64/archive"},
        {"/meta.d/archive", "archive", "/dl/x86_64/archive"},
        {"pkg.tar.gz.torrent", "pkg.tar.gz", "/dl/x86_64/pkg.tar.gz"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(torrent_payload_name(c.path), c.payload) << c.path;
        EXPECT_EQ(torrent_payload_path("/dl/x86_64", c.path), c.payload_path) << c.path;
    }
}

// Only the password in a URL's user:password@ becomes ***; a URL with a user and no password, or
// with neither, is left as it was.
TEST(TorrentRules, PasswordsInAlertTextsAreMasked) {
    struct Case {
        const char *text, *masked;
    };
    const Case cases[] = {
        {"a url seed (http://u:pw@h:8/f) failed", "a url seed (http://u:***@h:8/f) failed"},
        {"http://h/f and https://x:y@z/ and ftp://a@b/",
         "http://h/f and https://x:***@z/ and ftp://a@b/"},
        {"no url at all", "no url at all"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(torrent_mask_passwords(c.text), c.masked);
}

}  // namespace
