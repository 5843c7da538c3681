// A version's update list and the update files that it names.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/util.h"
#include "index/catalogue.h"
#include "index/version_dir.h"
#include "index/xml_owners.h"
#include "install/install.h"
#include "transport/http.h"

namespace {

// White space as XML has it.
std::string trim_xml_space(const std::string &text) {
    const char *space = " \t\r\n";
    size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

// The reason that the last log line gives, without its component's tag.
std::string last_reason() {
    std::string reason = log_last_message();
    if (reason.starts_with('[')) {
        const size_t end = reason.find("] ");
        if (end != std::string::npos)
            reason.erase(0, end + 2);
    }
    return reason;
}

// A URL from the index or an update list, as it may be shown.
std::string shown_url(const std::string &url) {
    return util_sanitize_text(util_mask_url_password(url));
}

// A missing update changes no status (the installation goes on without it),
// so it is named where the user looks: the log, and the console of an
// unattended run.
void warn_update(const std::string &text) {
    log_message(LOG_WARN, "[general] %s", text.c_str());
    if (ctx_console_mode())
        fprintf(stderr, "Warning - %s\n", log_last_message());
}

}  // namespace

int dl_parse_update_list(const char *path, std::vector<std::string> *urls) {
    // The library's complaints about a broken list go to the log.
    FILE *err = log_stream() != nullptr ? log_stream() : stderr;
    const xml_error_route route(err);
    xml_doc_ptr doc(xmlReadFile(path, nullptr, XML_PARSE_NONET));
    if (!doc)
        return -1;
    xmlNode *root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || xmlStrcmp(root->name, BAD_CAST "cvupdates") != 0)
        return -1;
    for (xmlNode *entry = root->children; entry != nullptr; entry = entry->next) {
        xmlNode *url = entry->children;
        while (url != nullptr && xmlStrcmp(url->name, BAD_CAST "URL") != 0)
            url = url->next;
        if (url == nullptr)
            continue;
        xml_text_ptr text(xmlNodeListGetString(doc.get(), url->children, 1));
        urls->push_back(text ? trim_xml_space(reinterpret_cast<const char *>(text.get())) : "");
    }
    return 0;
}

op_result_t dl_fetch_updates(version_t *version, context_t *ctx) {
    char buf[CTX_PATH_SIZE];
    ctx_set_field(buf, version->updates.c_str());
    op_result_t result = http_download(buf, ctx->meta_dir, ctx, nullptr, nullptr);
    const std::string list = shown_url(version->updates);
    if (result == OP_ERROR)
        warn_update("update list " + list + " not fetched: " + last_reason());
    if (result != OP_DONE)
        return result;
    std::vector<std::string> urls;
    if (dl_parse_update_list(buf, &urls) != 0) {
        warn_update("update list " + list + " not read: no update list");
        return OP_ERROR;
    }
    const std::string dir = util_version_dir(ctx, version) + "/updates";
    // Each update file replaces whatever stands at its name; a link on the
    // way to the directory would take them all elsewhere.
    if (util_refuse_link_below(ctx->download_dir, dir) != 0) {
        warn_update("updates of " + list + " not fetched: " + last_reason());
        return OP_ERROR;
    }
    for (const std::string &url : urls) {
        if (url.empty()) {
            warn_update("update list " + list + " has an entry without a URL");
            result = OP_ERROR;
            continue;
        }
        ctx_set_field(buf, url.c_str());
        op_result_t r = http_download(buf, dir.c_str(), ctx, nullptr, nullptr);
        if (r == OP_ERROR)
            warn_update("update file " + shown_url(url) + " not fetched: " + last_reason());
        if (r != OP_DONE)
            result = r;
        if (result == OP_CANCELLED)
            break;  // a termination signal: the rest would end alike
    }
    return result;
}
