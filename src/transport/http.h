// HTTP transport: one URL over HTTP or HTTPS into a directory, through the
// configured proxy, on libcurl's multi interface.
//
// Ownership: each http_download makes and frees its own curl handles; the
// response body goes to a temporary file beside the target that becomes the
// target only when the transfer succeeded, and is removed otherwise. The
// caller owns the URL buffer, the context and the dialog form. Only the last
// response code outlives a call.
#pragma once

#include <curl/curl.h>

#include <string>

#include "core/context.h"
#include "transport/progress.h"

// Fetches the URL in url (a CTX_PATH_SIZE buffer) into dest_dir (none: the
// working directory). On OP_DONE the buffer holds the local path. progress
// and dialog may be none; a dialog is only asked whether to cancel. A
// termination signal (ctx_terminate_requested) cancels the transfer within
// a second, with or without a dialog: a stalled server never ends it.
op_result_t http_download(char *url, const char *dest_dir, context_t *ctx, progress_fn_t progress,
                          tui_form_t *dialog);

// The HTTP status of the last transfer of the process; 0 when no HTTP
// response came.
int http_last_response_code();
// Puts back a status saved earlier (the failure that later transfers must
// not hide).
void http_restore_last_response_code(int code);
// Whether the last transfer was refused for want of a login: by the proxy
// (407), by the repository (401).
bool http_proxy_refused();
bool http_repository_refused();

// The repository's login, typed in the wizard's authentication dialog after
// a 401: held in this process's memory only (never logged, never saved) and
// sent only with requests to the repository's own scheme, host and port.
// An empty login and password forget it.
void http_set_repository_login(const char *login, const char *password);
// Puts the repository login on the handle when the URL lies on the
// repository's origin; nothing otherwise.
void http_apply_repository_login(CURL *easy, const char *url, const context_t *ctx);
// 1 when both URLs parse and name the same scheme, host (in any case) and
// port (the scheme's default when none is written).
int http_same_origin(const char *a, const char *b);

// Runs a prepared easy handle to its end.
op_result_t http_perform(CURL *easy, context_t *ctx, const char *url, tui_form_t *dialog);

// Logs the message for a failed transfer.
void http_report_error(CURL *easy, const context_t *ctx, const char *url, CURLcode code);

// The local path for a URL: dest_dir, "/" and the text after the URL's last
// "/" (the whole URL without one); the base name alone without dest_dir.
// Empty when it would not fit CTX_PATH_SIZE.
std::string http_target_path(const char *url, const char *dest_dir);

// The log line for an HTTP status, or empty when the status is no failure
// (below 300, and 416). A redirect (3xx) is one: no redirect is followed, and
// its line names location, where it pointed.
std::string http_status_line(int status, const std::string &location = "");

// The outcome of a transfer from its status, libcurl's result and whether
// the user cancelled it: a cancel stands also when libcurl failed; a 416
// (nothing left to fetch) is done whatever happened before.
op_result_t http_result(int status, CURLcode error, bool cancelled);
