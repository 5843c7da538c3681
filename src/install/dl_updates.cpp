// A version's update list and the update files that it names.
#include <libxml/parser.h>
#include <libxml/tree.h>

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
    if (result != OP_DONE)
        return result;
    std::vector<std::string> urls;
    if (dl_parse_update_list(buf, &urls) != 0)
        return OP_ERROR;
    const std::string dir = util_version_dir(ctx, version) + "/updates";
    // Each update file replaces whatever stands at its name; a link on the
    // way to the directory would take them all elsewhere.
    if (util_refuse_link_below(ctx->download_dir, dir) != 0)
        return OP_ERROR;
    for (const std::string &url : urls) {
        if (url.empty()) {
            result = OP_ERROR;
            continue;
        }
        ctx_set_field(buf, url.c_str());
        if (op_result_t r = http_download(buf, dir.c_str(), ctx, nullptr, nullptr); r != OP_DONE)
            result = r;
        if (result == OP_CANCELLED)
            break;  // a termination signal: the rest would end alike
    }
    return result;
}
