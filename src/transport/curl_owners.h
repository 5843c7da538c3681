// One owner per libcurl handle kind, used everywhere in place of bare handles.
#pragma once

#include <curl/curl.h>

#include <memory>

struct curl_easy_deleter {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
using curl_easy_ptr = std::unique_ptr<CURL, curl_easy_deleter>;

struct curl_multi_deleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
using curl_multi_ptr = std::unique_ptr<CURLM, curl_multi_deleter>;

// A text that libcurl made (curl_easy_escape, curl_url_get).
struct curl_text_deleter {
    void operator()(char *text) const { curl_free(text); }
};
using curl_text_ptr = std::unique_ptr<char, curl_text_deleter>;
