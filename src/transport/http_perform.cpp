// The transfer loop of the HTTP transport and its failure messages.
#include <cstring>
#include <string>

#include "core/log.h"
#include "core/util.h"
#include "transport/curl_owners.h"
#include "transport/http.h"

namespace {

int g_last_response_code = 0;

constexpr int HTTP_UNAUTHORIZED = 401;
constexpr int HTTP_PROXY_AUTH_REQUIRED = 407;

struct status_line_t {
    int status;
    const char *line;
};

constexpr status_line_t HTTP_STATUS_LINES[] = {
    {.status = 400, .line = "[transport] 400 bad request"},
    {.status = HTTP_UNAUTHORIZED,
     .line = "[transport] repository authentication failed (401 unauthorized)"},
    {.status = 403, .line = "[transport] 403 forbidden"},
    {.status = 404, .line = "[transport] 404 not found"},
    {.status = HTTP_PROXY_AUTH_REQUIRED,
     .line = "[transport] proxy authentication failed (407 proxy authentication required)"},
    {.status = 503, .line = "[transport] 503 service unavailable"},
};

// Hands every finished transfer's result to the error report; keeps the last.
void drain_messages(CURLM *multi, CURL *easy, const context_t *ctx, const char *url,
                    CURLcode *error) {
    int left = 0;
    while (CURLMsg *msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        *error = msg->data.result;
        if (*error != CURLE_OK)
            http_report_error(easy, ctx, url, *error);
    }
}

// The status of the answer; a proxy that refused the tunnel of an HTTPS
// transfer answered the CONNECT alone.
int response_code(CURL *easy) {
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    if (code == 0) {
        long connect_code = 0;
        curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connect_code);
        if (connect_code >= 400)
            code = connect_code;
    }
    return static_cast<int>(code);
}

// Where a redirect pointed, as it may be logged; empty for other answers.
std::string redirect_location(CURL *easy) {
    const char *location = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
        location == nullptr)
        return "";
    return util_sanitize_text(util_mask_url_password(location));
}

}  // namespace

int http_last_response_code() { return g_last_response_code; }

void http_restore_last_response_code(int code) { g_last_response_code = code; }

bool http_proxy_refused() { return g_last_response_code == HTTP_PROXY_AUTH_REQUIRED; }

bool http_repository_refused() { return g_last_response_code == HTTP_UNAUTHORIZED; }

std::string http_status_line(int status, const std::string &location) {
    // A redirect is not followed: its page is no file of the repository.
    if (status >= 300 && status < 400)
        return "[transport] server response: " + std::to_string(status) +
               (location.empty() ? "" : " (redirect to " + location + ", not followed)");
    if (status < 400 || status == 416)
        return "";
    for (const auto &s : HTTP_STATUS_LINES)
        if (s.status == status)
            return s.line;
    return "[transport] server response: " + std::to_string(status);
}

op_result_t http_result(int status, CURLcode error, bool cancelled) {
    if (status == 416)
        return OP_DONE;
    if (cancelled)
        return OP_CANCELLED;
    return error != CURLE_OK || !http_status_line(status).empty() ? OP_ERROR : OP_DONE;
}

void http_report_error(CURL *easy, const context_t *ctx, const char *url, CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
        log_message(LOG_WARN, "[transport] could not resolve proxy name %s",
                    util_mask_url_password(ctx->proxy).c_str());
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        log_message(LOG_WARN, "[transport] could not resolve hostname for repository %s",
                    util_mask_url_password(ctx->repository).c_str());
        break;
    case CURLE_COULDNT_CONNECT: {
        long os_errno = 0;
        curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_errno);
        log_message(LOG_WARN, "[transport] could not connect to repository or proxy (%s)",
                    strerror(static_cast<int>(os_errno)));
        break;
    }
    case CURLE_WRITE_ERROR:
        break;  // the write callback has said why
    case CURLE_OPERATION_TIMEDOUT:
        log_message(LOG_WARN, "[transport] timeout downloading %s",
                    util_sanitize_text(util_mask_url_password(url)).c_str());
        break;
    default:
        log_message(LOG_WARN, "[transport] general error (%s)", curl_easy_strerror(code));
        break;
    }
}

op_result_t http_perform(CURL *easy, context_t *ctx, const char *url, tui_form_t *dialog) {
    curl_multi_ptr multi(curl_multi_init());
    if (!multi)
        return OP_ERROR;
    CURLM *m = multi.get();
    curl_multi_add_handle(m, easy);
    bool attached = true;

    int running = 0;
    CURLcode error = CURLE_OK;
    bool cancelled = false;
    if (curl_multi_perform(m, &running) != CURLM_OK) {
        curl_multi_remove_handle(m, easy);
        return OP_ERROR;
    }
    drain_messages(m, easy, ctx, url, &error);

    int input[2];
    int input_count = transfer_input_fds(dialog, input);
    while (running > 0) {
        curl_waitfd extra[2];
        for (int i = 0; i < input_count; ++i)
            extra[i] = {.fd = input[i], .events = CURL_WAIT_POLLIN, .revents = 0};
        // libcurl is driven after every wait, time-outs included: its own
        // timers (the stall limit among them) run only inside a perform.
        curl_multi_poll(m, extra, static_cast<unsigned>(input_count), 1000, nullptr);
        transfer_follow_stop();
        bool has_input = false;
        for (int i = 0; i < input_count; ++i)
            has_input = has_input || (extra[i].revents & CURL_WAIT_POLLIN) != 0;
        // A stalled server would keep a transfer that only runs to its end
        // going for ever after a termination signal: it ends within a pass.
        if (attached && transfer_cancel_requested(dialog, has_input)) {
            curl_multi_remove_handle(m, easy);
            attached = false;
            cancelled = true;
        }
        // libcurl does not tell a hung-up descriptor apart from a quiet one.
        input_count = transfer_drop_closed_inputs(input, input_count);
        if (CURLMcode mc = curl_multi_perform(m, &running); mc != CURLM_OK)
            log_message(LOG_WARN, "[transport] general error (%s)", curl_multi_strerror(mc));
        drain_messages(m, easy, ctx, url, &error);
    }

    const int status = response_code(easy);
    g_last_response_code = status;
    if (std::string line = http_status_line(status, redirect_location(easy)); !line.empty())
        log_message(LOG_WARN, "%s", line.c_str());
    if (attached)
        curl_multi_remove_handle(m, easy);
    return http_result(status, error, cancelled);
}
