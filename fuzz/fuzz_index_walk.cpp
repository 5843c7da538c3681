// The walk of the index without the schema step in front of it: every
// distribution element of any well-formed document, wherever it stands,
// goes through the record parser, so the walk meets trees that the schema
// would have refused. The records then go through what the program does
// with them first: order, sizes, components choice and list lines.
#include <libxml/parser.h>

#include "core/util.h"
#include "fuzz_support.h"
#include "index/index_reader.h"
#include "index/xml_owners.h"

namespace {

void walk(xmlDoc *doc, xmlNode *node, ptr_vector_t *versions) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcmp(node->name, BAD_CAST "distribution") == 0) {
            version_ptr version(index_version_new());
            if (version && index_parse_distribution(doc, node, version.get()) == 0 &&
                !index_version_is_unsafe(version.get()) &&
                vec_append(versions, version.get()) == 0)
                version.release();
        }
        walk(doc, node->children, versions);
    }
}

void use(ptr_vector_t *versions) {
    index_sort_versions(versions);
    for (int i = 0; i < vec_count(versions); ++i) {
        version_t *version = vec_at<version_t>(versions, i);
        for (template_set_t set : {TEMPLATE_SET_DEFAULT, TEMPLATE_SET_FULL}) {
            index_apply_template_set(version, set);
            for (int kind : {SIZE_DOWNLOAD, SIZE_UNPACKED, SIZE_INSTALLED})
                index_version_size(version, kind);
            index_selected_templates_size(version);
        }
        util_free_lines(index_format_template_list(version->templates));
        ptr_vector_t *lines = vec_new();
        if (lines != nullptr)
            index_format_os_list(lines, version);
        vec_free(lines, vec_item_free);
    }
    index_total_download_size(versions);
    util_free_lines(index_format_version_list(versions));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_quiet_log();
    const xml_error_route route(fuzz_null_stream());
    // The reader's own options: nothing from the network.
    xml_doc_ptr doc(xmlReadMemory(reinterpret_cast<const char *>(data), static_cast<int>(size),
                                  nullptr, nullptr, XML_PARSE_NONET));
    if (!doc)
        return 0;
    ptr_vector_t *versions = vec_new();
    if (versions == nullptr)
        return 0;
    walk(doc.get(), xmlDocGetRootElement(doc.get()), versions);
    use(versions);
    vec_free(versions, index_version_free);
    return 0;
}
