// The repository login of this run and the origin rule that keeps it to the
// repository's host.
#include <strings.h>

#include <memory>
#include <string>

#include "transport/http.h"

namespace {

struct repository_login_t {
    std::string login;
    std::string password;
};

// The login is a function-local static, made on first use and kept for the process;
// http_set_repository_login replaces login and password together.
repository_login_t &repository_login() {
    static repository_login_t held;
    return held;
}

struct curlu_deleter {
    void operator()(CURLU *u) const { curl_url_cleanup(u); }
};
using curlu_ptr = std::unique_ptr<CURLU, curlu_deleter>;

struct origin_t {
    std::string scheme;
    std::string host;
    std::string port;
};

// Copies one part of a parsed URL into out and frees libcurl's text; false when libcurl cannot
// give that part, which makes the origin comparison fail.
bool part(CURLU *u, CURLUPart what, unsigned flags, std::string *out) {
    char *text = nullptr;
    if (curl_url_get(u, what, &text, flags) != CURLUE_OK)
        return false;
    *out = text;
    curl_free(text);
    return true;
}

bool origin_of(const char *url, origin_t *origin) {
    curlu_ptr u(curl_url());
    if (!u || url == nullptr ||
        curl_url_set(u.get(), CURLUPART_URL, url, CURLU_GUESS_SCHEME) != CURLUE_OK)
        return false;
    return part(u.get(), CURLUPART_SCHEME, 0, &origin->scheme) &&
           part(u.get(), CURLUPART_HOST, 0, &origin->host) &&
           part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT, &origin->port);
}

}  // namespace

void http_set_repository_login(const char *login, const char *password) {
    repository_login() = {login != nullptr ? login : "", password != nullptr ? password : ""};
}

int http_same_origin(const char *a, const char *b) {
    origin_t first;
    origin_t second;
    if (!origin_of(a, &first) || !origin_of(b, &second))
        return 0;
    // Scheme and host are compared ignoring case, the port as exact text.
    return strcasecmp(first.scheme.c_str(), second.scheme.c_str()) == 0 &&
           strcasecmp(first.host.c_str(), second.host.c_str()) == 0 &&
           first.port == second.port;
}

void http_apply_repository_login(CURL *easy, const char *url, const context_t *ctx) {
    const repository_login_t &held = repository_login();
    // With both fields empty the handle gets no credentials; a URL off the repository's origin, or
    // one that does not parse, gets none either.
    if (held.login.empty() && held.password.empty())
        return;
    if (!http_same_origin(url, ctx->repository))
        return;
    curl_easy_setopt(easy, CURLOPT_USERNAME, held.login.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, held.password.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
}
