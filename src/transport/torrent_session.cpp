// The session wrapper: the one session, the active torrent, its alerts and
// its status. Every library call is made here and its exceptions end here.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <libtorrent/alert_types.hpp>
#include <libtorrent/error_code.hpp>
#include <libtorrent/fingerprint.hpp>
#include <libtorrent/mmap_disk_io.hpp>
#include <libtorrent/session.hpp>
#include <libtorrent/session_params.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/torrent_status.hpp>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/util.h"
#include "transport/torrent.h"
#include "transport/torrent_alerts.h"
#include "transport/torrent_resume.h"
#include "transport/torrent_rules.h"
#include "transport/torrent_webseeds.h"

namespace {

// The session and the pipe through which it wakes the main thread when an
// alert arrives. Made on first use, destroyed at exit.
struct session_holder {
    int wake[2] = {-1, -1};
    std::unique_ptr<lt::session> session;
    ~session_holder() {
        session.reset();
        for (int fd : wake)
            if (fd >= 0)
                close(fd);
    }
};

session_holder &holder() {
    static session_holder h;
    return h;
}

struct active_torrent_t {
    lt::torrent_handle handle;
    std::shared_ptr<const lt::torrent_info> ti;
    std::string save_dir;
    torrent_state_t state = TORRENT_IDLE;
    torrent_sources_t sources{};
    std::shared_ptr<torrent_webseed_map> webseeds;
    bool resume_pending = false;
    std::chrono::steady_clock::time_point resume_asked;
    bool disk_full = false;
};

active_torrent_t g_active;
char g_torrent_last_error[CTX_PATH_SIZE];
// Reference time of the tracker grace period, kept for the whole process.
time_t g_tracker_error_since = 0;
// Alerts taken from the session, handed out one at a time; valid until the
// next pop_alerts.
std::vector<lt::alert *> g_alerts;
size_t g_alert_next = 0;

// How long torrent_stop waits for the resume data of a completed torrent.
constexpr auto RESUME_WAIT = std::chrono::seconds(10);

// Alerts that say what the download needs, without the per-block and
// per-piece streams that would flood the queue and the log.
constexpr lt::alert_category_t ALERT_MASK =
    lt::alert_category::error | lt::alert_category::peer | lt::alert_category::storage |
    lt::alert_category::tracker | lt::alert_category::connect | lt::alert_category::status |
    lt::alert_category::ip_block | lt::alert_category::performance_warning;

void set_last_error(const std::string &text) {
    ctx_copy_field(g_torrent_last_error, sizeof g_torrent_last_error,
                   util_sanitize_text(text).c_str());
}

lt::settings_pack torrent_settings(const context_t *ctx) {
    using sp = lt::settings_pack;
    lt::settings_pack s = lt::default_settings();
    s.set_str(sp::user_agent, "libtorrent/0.12.0.0");
    s.set_str(sp::peer_fingerprint, lt::generate_fingerprint("LT", 0, 12, 0, 0));
    // Ports 6881 to 6889 on every IPv4 interface. The library then announces
    // from each address apart: a tracker may answer from one and not another.
    s.set_str(sp::listen_interfaces, g_torrent_listen_interfaces);
    s.set_int(sp::max_retry_port_bind, 8);
    s.set_bool(sp::enable_dht, false);
    s.set_bool(sp::enable_lsd, false);
    s.set_bool(sp::enable_upnp, false);
    s.set_bool(sp::enable_natpmp, false);
    s.set_bool(sp::enable_outgoing_utp, false);
    s.set_bool(sp::enable_incoming_utp, false);
    s.set_int(sp::alert_mask, static_cast<int>(static_cast<std::uint32_t>(ALERT_MASK)));
    s.set_int(sp::max_allowed_in_request_queue, 1026);
    s.set_int(sp::max_out_request_queue, 1026);
    s.set_int(sp::peer_timeout, 60);
    // Peers that share one address (behind a NAT, or on one host) are peers
    // each: kept as one, that one can be our own port from the tracker's
    // list, and the connection to ourselves then bans the address with
    // every seeder behind it.
    s.set_bool(sp::allow_multiple_connections_per_ip, true);
    // Resident memory that stays small whatever the payload's size (bench/):
    // the payload is written and read back for hashing with pwrite and
    // pread, never mapped, so its pages stay the page cache's. Mapped, they
    // counted as the process's own and grew with the payload.
    s.set_int(sp::disk_write_mode, sp::always_pwrite);
    s.set_int(sp::mmap_file_size_cutoff, std::numeric_limits<int>::max());
    // A fixed socket buffer: autotuned, it grows to many megabytes that the
    // library then reads at once into its own memory, and is no faster.
    s.set_int(sp::recv_socket_buffer_size, 1 << 20);
    // Two disk threads write and hash as fast as ten, with a third less CPU
    // time; a full check of a payload already on disk (no trusted resume
    // file) runs faster with two threads hashing than with one.
    s.set_int(sp::aio_threads, 2);
    s.set_int(sp::hashing_threads, 2);
    s.set_int(sp::urlseed_wait_retry, g_torrent_webseed_retry_seconds);
    s.set_int(sp::urlseed_timeout, g_torrent_webseed_timeout_seconds);
    if (ctx != nullptr) {
        torrent_proxy_t proxy = torrent_parse_proxy(ctx->proxy);
        if (proxy.set) {
            s.set_int(sp::proxy_type, ctx->proxy_login[0] != '\0' ? sp::http_pw : sp::http);
            s.set_str(sp::proxy_hostname, proxy.host);
            s.set_int(sp::proxy_port, proxy.port);
            s.set_str(sp::proxy_username, ctx->proxy_login);
            s.set_str(sp::proxy_password, ctx->proxy_passwd);
            s.set_int(sp::connections_limit, 4);
        }
    }
    return s;
}

lt::session &session_get() {
    session_holder &h = holder();
    if (!h.session) {
        if (h.wake[0] < 0 && pipe2(h.wake, O_NONBLOCK | O_CLOEXEC) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
        // The library's threads inherit a mask that keeps the program's
        // signals for the main thread, so they cut its waits short.
        sigset_t keep, old;
        sigemptyset(&keep);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCHLD})
            sigaddset(&keep, sig);
        pthread_sigmask(SIG_BLOCK, &keep, &old);
        try {
            lt::session_params params(torrent_settings(nullptr));
            // The threaded back end, with the settings above that keep it
            // from mapping the payload.
            params.disk_io_constructor = lt::mmap_disk_io_constructor;
            h.session = std::make_unique<lt::session>(std::move(params));
        } catch (...) {
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
            throw;
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        const int fd = h.wake[1];
        // Called on the library's threads: it only wakes the main thread.
        h.session->set_alert_notify([fd] {
            char c = 1;
            if (write(fd, &c, 1) < 0) {
                // Full: the main thread is woken already.
            }
        });
    }
    return *h.session;
}

// The next alert of the session, or none.
lt::alert *next_alert() {
    session_holder &h = holder();
    if (!h.session)
        return nullptr;
    if (g_alert_next >= g_alerts.size()) {
        char buf[64];
        while (read(h.wake[0], buf, sizeof buf) > 0) {
        }
        g_alerts.clear();
        g_alert_next = 0;
        h.session->pop_alerts(&g_alerts);
    }
    return g_alert_next < g_alerts.size() ? g_alerts[g_alert_next++] : nullptr;
}

// Alerts of torrents that are no longer (or not) the active one.
bool foreign(const lt::alert *a) {
    const auto *ta = dynamic_cast<const lt::torrent_alert *>(a);
    return ta != nullptr && (g_active.state == TORRENT_IDLE || ta->handle != g_active.handle);
}

// What an alert does to the torrent beyond its event: resume data, retries,
// the full-disk mark.
void act_on(const lt::alert *a, const torrent_verdict_t &v) {
    if (v.completed) {
        g_active.state = TORRENT_COMPLETED;
        g_active.handle.save_resume_data(lt::torrent_handle::flush_disk_cache);
        g_active.resume_pending = true;
        g_active.resume_asked = std::chrono::steady_clock::now();
    }
    if (v.reannounce)
        g_active.handle.force_reannounce();
    if (const auto *f = lt::alert_cast<lt::file_error_alert>(a))
        g_active.disk_full = f->error == boost::system::errc::no_space_on_device;
    if (const auto *r = lt::alert_cast<lt::save_resume_data_alert>(a)) {
        // A resume file that can't be written is only a slower next start.
        torrent_resume_write(g_active.save_dir, *g_active.ti, r->params);
        g_active.resume_pending = false;
    }
    if (lt::alert_cast<lt::save_resume_data_failed_alert>(a))
        g_active.resume_pending = false;
}

void count_sources(const lt::torrent_info &ti, torrent_sources_t *s) {
    std::set<std::string> trackers, webseeds;
    for (const auto &t : ti.trackers())
        trackers.insert(t.url);
    for (const auto &w : ti.web_seeds())
        webseeds.insert(w.url);
    *s = torrent_sources_t{.trackers_left = static_cast<int>(trackers.size()),
                           .webseeds_left = static_cast<int>(webseeds.size()),
                           .peer_retries = 0,
                           .completed = false,
                           .announce_versions = (ti.info_hashes().has_v1() ? TORRENT_V1 : 0) |
                                                (ti.info_hashes().has_v2() ? TORRENT_V2 : 0),
                           .failed_trackers = {},
                           .used_up_trackers = {},
                           .failed_webseeds = {},
                           .webseed_retries = {},
                           .payload_seen = 0};
}

torrent_state_t map_state(const lt::torrent_status &st, float *progress) {
    using ls = lt::torrent_status;
    *progress = st.progress;
    switch (st.state) {
    case ls::checking_files:
    case ls::checking_resume_data:
        return TORRENT_CHECKING;
    case ls::downloading_metadata:
        return TORRENT_METADATA;
    case ls::downloading:
        // Before any tracker has answered and while no peer is connected,
        // the torrent is still looking for its sources.
        if (st.current_tracker.empty() && st.num_peers == 0 && g_active.sources.trackers_left > 0)
            return TORRENT_CONNECTING;
        return TORRENT_DOWNLOADING;
    default:
        *progress = 0;
        return g_active.state;
    }
}

}  // namespace

const char *g_torrent_listen_interfaces = "0.0.0.0:6881";
// Eleven tries of a web seed that went away (the one that failed and ten
// more) take two and a half minutes: the library's own pace (30 s) would
// keep a download that can't go on waiting for five.
int g_torrent_webseed_retry_seconds = 15;
int g_torrent_webseed_timeout_seconds = 20;
time_t (*g_torrent_clock)(time_t *) = time;

int torrent_start(const char *torrent_path, const char *save_dir, const context_t *ctx) {
    if (g_active.state != TORRENT_IDLE)
        return 1;
    try {
        lt::session &ses = session_get();
        ses.apply_settings(torrent_settings(ctx));
        auto ti = std::make_shared<const lt::torrent_info>(std::string(torrent_path));
        active_torrent_t next;
        next.ti = ti;
        next.save_dir = save_dir;
        count_sources(*ti, &next.sources);

        lt::add_torrent_params params;
        params.ti = std::const_pointer_cast<lt::torrent_info>(ti);
        params.save_path = save_dir;
        params.storage_mode = lt::storage_mode_sparse;
        params.flags &= ~(lt::torrent_flags::paused | lt::torrent_flags::auto_managed);
        next.webseeds = std::make_shared<torrent_webseed_map>();
        torrent_webseed_map::watch(next.webseeds, &params);
        next.handle = ses.add_torrent(std::move(params));
        next.handle.set_download_limit(-1);
        next.state = TORRENT_STARTED;
        g_active = std::move(next);
        return 0;
    } catch (const std::exception &e) {
        set_last_error(e.what());
        return 1;
    }
}

int torrent_poll_alert(torrent_event_t *event) {
    try {
        lt::alert *a = next_alert();
        while (a != nullptr && foreign(a))
            a = next_alert();
        if (a == nullptr)
            return 0;
        const torrent_alert_t described = torrent_describe_alert(
            a, {.session = holder().session.get(),
                .handle = g_active.state != TORRENT_IDLE ? g_active.handle : lt::torrent_handle(),
                .webseeds = g_active.webseeds.get()});
        set_last_error(described.message);
        torrent_verdict_t v = torrent_translate(described, &g_active.sources,
                                                &g_tracker_error_since, g_torrent_clock(nullptr));
        if (g_active.state != TORRENT_IDLE)
            act_on(a, v);
        log_message(v.level, "%s", v.line.c_str());
        *event = v.event;
        return 1;
    } catch (const std::exception &e) {
        set_last_error(e.what());
        *event = TORRENT_EVENT_NONE;
        return 0;
    }
}

int torrent_wait(int timeout_ms, const int *fds, int fd_count) {
    pollfd p[3];
    int n = 0;
    for (int i = 0; i < fd_count && i < 2; ++i)
        p[n++] = {.fd = fds[i], .events = POLLIN, .revents = 0};
    if (holder().wake[0] >= 0)
        p[n++] = {.fd = holder().wake[0], .events = POLLIN, .revents = 0};
    if (poll(p, static_cast<nfds_t>(n), timeout_ms) <= 0)
        return 0;
    for (int i = 0; i < fd_count && i < 2; ++i)
        if (p[i].revents & POLLIN)
            return 1;
    return 0;
}

int torrent_get_status(float *progress, torrent_state_t *state, torrent_stats_t *stats) {
    float p = 0;
    lt::torrent_status st;
    bool have_status = false;
    if (g_active.state != TORRENT_IDLE) {
        try {
            st = g_active.handle.status();
            have_status = true;
        } catch (const std::exception &e) {
            set_last_error(e.what());
        }
    }
    if (g_active.state == TORRENT_COMPLETED)
        p = 1.0f;
    else if (g_active.state != TORRENT_IDLE && have_status)
        g_active.state = map_state(st, &p);
    if (have_status)
        torrent_status_polled(&g_active.sources, st.total_payload_download);
    if (progress != nullptr)
        *progress = p;
    if (stats != nullptr) {
        *stats = torrent_stats_t{.total_wanted = have_status ? st.total_wanted : 0,
                                 .total_done = have_status ? st.total_done : 0,
                                 .download_rate = have_status ? static_cast<float>(st.download_rate)
                                                              : 0.0f};
    }
    if (state != nullptr)
        *state = g_active.state;
    return 0;
}

int torrent_get_progress(float *progress, torrent_state_t *state) {
    return torrent_get_status(progress, state, nullptr);
}

int torrent_is_finished() {
    float progress = 0;
    torrent_state_t state = TORRENT_IDLE;
    torrent_get_progress(&progress, &state);
    if (g_active.resume_pending &&
        std::chrono::steady_clock::now() - g_active.resume_asked > RESUME_WAIT)
        g_active.resume_pending = false;
    return state == TORRENT_COMPLETED && !g_active.resume_pending ? 1 : 0;
}

void torrent_stop() {
    if (g_active.state == TORRENT_IDLE)
        return;
    // A completed torrent leaves only once its resume data is on disk.
    torrent_event_t ignored;
    while (g_active.resume_pending &&
           std::chrono::steady_clock::now() - g_active.resume_asked < RESUME_WAIT) {
        if (torrent_poll_alert(&ignored) == 0)
            torrent_wait(100, nullptr, 0);
    }
    try {
        if (holder().session)
            holder().session->remove_torrent(g_active.handle);
    } catch (const std::exception &e) {
        set_last_error(e.what());
    }
    g_active = active_torrent_t{};
}

void torrent_start_writeback() {
    if (g_active.state == TORRENT_DOWNLOADING)
        torrent_payload_writeback(g_active.save_dir, *g_active.ti);
}

const char *torrent_last_error() { return g_torrent_last_error; }

int torrent_disk_full() { return g_active.disk_full ? 1 : 0; }
