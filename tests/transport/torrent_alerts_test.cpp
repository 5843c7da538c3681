// Which failed connections count against their server, with the error codes
// the library gives them (the categories and values it was seen to report
// here against nginx and closed ports).
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <gtest/gtest.h>

#include <boost/asio/error.hpp>
#include <boost/asio/ssl/error.hpp>

#include <cerrno>

#include "transport/torrent_alerts.h"

namespace {

lt::error_code sys(int err) { return {err, boost::system::system_category()}; }

lt::error_code tls(int reason) {
    return {static_cast<int>(ERR_PACK(ERR_LIB_SSL, 0, reason)),
            boost::asio::error::get_ssl_category()};
}

TEST(TorrentAlerts, WhichFailedConnectionsCountAgainstTheirServer) {
    using op = lt::operation_t;
    struct Case {
        const char *what;
        op operation;
        lt::error_code error;
        bool webseed;
        bool counts;
    };
    const Case cases[] = {
        {"refused", op::connect, sys(ECONNREFUSED), true, true},
        {"untrusted certificate", op::connect, tls(SSL_R_CERTIFICATE_VERIFY_FAILED), true, true},
        {"https on a plain port", op::connect, tls(SSL_R_WRONG_VERSION_NUMBER), true, true},
        {"handshake", op::ssl_handshake, tls(SSL_R_SSLV3_ALERT_HANDSHAKE_FAILURE), true, true},
        {"no route to the host", op::connect, sys(EHOSTUNREACH), true, true},
        {"no route to the network", op::connect, sys(ENETUNREACH), true, true},
        {"name not found", op::hostname_lookup, boost::asio::error::host_not_found, true, true},
        {"reset while sending", op::sock_read, sys(ECONNRESET), true, true},
        {"never answered", op::sock_read,
         lt::errors::make_error_code(lt::errors::timed_out_inactivity), true, true},
        // Once connected, what else ends the connection is the server's answer
        // and is judged by it.
        {"closed after data", op::sock_read, boost::asio::error::eof, true, false},
        {"tls record after data", op::sock_read, tls(SSL_R_DECRYPTION_FAILED_OR_BAD_RECORD_MAC),
         true, false},
        // Our own closing of a connection being made.
        {"aborted", op::connect, boost::asio::error::operation_aborted, true, false},
        // BitTorrent peers: refused, reset or timed out only.
        {"peer refused", op::connect, sys(ECONNREFUSED), false, true},
        {"peer timed out", op::connect, sys(ETIMEDOUT), false, true},
        {"peer untrusted certificate", op::connect, tls(SSL_R_CERTIFICATE_VERIFY_FAILED), false,
         false},
        {"peer no route", op::connect, sys(EHOSTUNREACH), false, false},
        {"peer inactive", op::sock_read,
         lt::errors::make_error_code(lt::errors::timed_out_inactivity), false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(torrent_connection_failed(c.operation, c.error, c.webseed), c.counts)
            << c.what << ": " << c.error.message();
}

}  // namespace
