// Reading the repository index: format version, schema, walk, order.
#include "index/index_reader.h"

#include <cstdarg>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "core/log.h"
#include "core/util.h"
#include "index/xml_nodes.h"
#include "index/xml_owners.h"

// ctx is the FILE * given when the callback is registered, and each message is written with its
// printf-style arguments unchanged.
void xml_error_to_stream(void *ctx, const char *msg, ...) {
    va_list ap;
    va_start(ap, msg);
    vfprintf(static_cast<FILE *>(ctx), msg, ap);
    va_end(ap);
}

namespace {

// The index comes from the network: no file or URL beyond the index itself
// is ever loaded, and no entity is expanded into the tree.
constexpr int INDEX_PARSE_OPTIONS = XML_PARSE_NONET;

// Inside this file only: the validator gives 0, a positive code or -1.
constexpr int NO_MEMORY = -2;

// 0, or the validator's code after its messages went to the stream.
int validate(xmlDoc *doc, const char *path, FILE *err) {
    // Each step runs only when the one before it gave a handle, and the owners free whatever was
    // made on every return.
    xml_schema_parser_ptr parser(
        xmlSchemaNewMemParserCtxt(INDEX_SCHEMA, static_cast<int>(INDEX_SCHEMA_SIZE)));
    xml_schema_ptr schema;
    xml_schema_valid_ptr valid;
    if (parser) {
        xmlSchemaSetParserErrors(parser.get(), xml_error_to_stream, xml_error_to_stream, err);
        schema.reset(xmlSchemaParse(parser.get()));
    }
    if (schema)
        valid.reset(xmlSchemaNewValidCtxt(schema.get()));
    // A schema that can't be loaded counts as code 1, the same value a refused document gives.
    if (!valid) {
        log_message(LOG_WARN, "[xml] error loading schema for XML validation");
        return 1;
    }
    xmlSchemaSetValidErrors(valid.get(), xml_error_to_stream, xml_error_to_stream, err);
    // A -1 from the validator is passed on unchanged, which keeps it apart from NO_MEMORY.
    const int result = xmlSchemaValidateDoc(valid.get(), doc);
    if (result != 0)
        log_message(LOG_WARN, "[xml] error validating XML file %s against schema", path);
    return result;
}

// One version per distribution element below platform and arch; NO_MEMORY
// when a record could not be made.
int walk(xmlDoc *doc, ptr_vector_t *versions) {
    // The root exists here because parse_file returns before the walk when there is none. The
    // platform and arch ids are copied into each version below them.
    int result = 0;
    for (xmlNode *platform = xmlDocGetRootElement(doc)->children; platform != nullptr;
         platform = platform->next) {
        if (!xml_is_element(platform, "platform"))
            continue;
        const std::string platform_id = xml_attribute(platform, "id");
        for (xmlNode *arch = platform->children; arch != nullptr; arch = arch->next) {
            if (!xml_is_element(arch, "arch"))
                continue;
            const std::string arch_id = xml_attribute(arch, "id");
            for (xmlNode *node = arch->children; node != nullptr; node = node->next) {
                if (!xml_is_element(node, "distribution"))
                    continue;
                version_ptr v(index_version_new());
                if (!v) {
                    // result is never reset, so one failure anywhere makes the whole walk report
                    // NO_MEMORY.
                    result = NO_MEMORY;
                    break;
                }
                v->platform = platform_id;
                v->arch = arch_id;
                // The distribution walk gives -1 only when memory ran out, and the partly filled
                // version is then freed by its owner.
                if (index_parse_distribution(doc, node, v.get()) != 0) {
                    result = NO_MEMORY;
                    break;
                }
                if (index_version_is_unsafe(v.get())) {
                    // Ids from the index go into the log line filtered.
                    log_message(LOG_WARN,
                                "[xml] skipping version '%s' of platform '%s', architecture '%s', "
                                "archive '%s': not a safe directory or file name",
                                util_sanitize_text(v->version).c_str(),
                                util_sanitize_text(v->platform).c_str(),
                                util_sanitize_text(v->arch).c_str(),
                                util_sanitize_text(v->archive_file).c_str());
                    continue;
                }
                // When the append fails, the owner still holds the version and frees it; after
                // success, release hands the version to the vector.
                if (vec_append(versions, v.get()) != 0) {
                    result = NO_MEMORY;
                    break;
                }
                v.release();
            }
        }
    }
    return result;
}

int parse_file(const char *path, ptr_vector_t *versions, FILE *err) {
    log_message(LOG_INFO, "[xml] start parsing %s", path);
    const xml_error_route route(err);

    xml_doc_ptr doc(xmlReadFile(path, nullptr, INDEX_PARSE_OPTIONS));
    // A file that can't be read or parsed gives no document, and a document without a root element
    // gets the same message and 1.
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr) {
        log_message(LOG_WARN, "[xml] error validating XML file %s", path);
        return 1;
    }
    // The format version comes first: a document of another format gets the
    // message that asks for an update, whatever else it holds.
    const std::optional<std::string> xmlversion =
        xml_find_attribute(xmlDocGetRootElement(doc.get()), "xmlversion");
    if (!xmlversion) {
        log_message(LOG_WARN, "[xml] error validating XML file %s", path);
        return 1;
    }
    if (*xmlversion != INDEX_XML_VERSION) {
        log_message(
            LOG_WARN,
            "[xml] can't parse XML files version '%s', please, update your kitrunner client",
            util_sanitize_text(*xmlversion).c_str());
        return 1;
    }
    // This is 1 from a schema that can't be loaded, and otherwise the validator's own code.
    if (int invalid = validate(doc.get(), path, err); invalid != 0)
        return invalid;

    const int result = walk(doc.get(), versions);
    // The document is freed before the log line, and the records hold their own std::string
    // copies, so nothing refers into the freed tree.
    doc.reset();
    if (result == 0)
        log_message(LOG_INFO, "[xml] parse successfully");
    return result;
}

}  // namespace

bool index_version_is_unsafe(const version_t *version) {
    const std::string &archive = version->archive_file;
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the base is the whole name.
    // "a/b.tgz" gives "b.tgz", while "a/" or an empty name gives an empty base, and the version is
    // refused.
    const std::string_view base = std::string_view(archive).substr(archive.rfind('/') + 1);
    return util_safe_path_component(version->platform) == 0 ||
           util_safe_path_component(version->arch) == 0 || base.empty() || base == "." ||
           base == "..";
}

int index_parse_file(const char *path, ptr_vector_t *versions, FILE *err) {
    // A null stream falls back to the log's stream, or to stderr when the log has none.
    if (err == nullptr)
        err = log_stream() != nullptr ? log_stream() : stderr;
    int result;
    try {
        result = parse_file(path, versions, err);
    } catch (const std::bad_alloc &) {
        // A std::bad_alloc thrown by the strings of the read, the validation or the walk gets the
        // same code as a record that could not be made.
        result = NO_MEMORY;
    }
    // NO_MEMORY is turned into 1 here with its own message, so no caller ever sees -2.
    if (result == NO_MEMORY) {
        log_message(LOG_WARN, "[xml] parse fail due to memory shortage");
        return 1;
    }
    return result;
}

ptr_vector_t *index_load(const char *path, FILE *err) {
    ptr_vector_t *versions = vec_new();
    if (versions == nullptr)
        return nullptr;
    // Versions appended before a failure are freed together with the vector.
    if (index_parse_file(path, versions, err) != 0) {
        vec_free(versions, index_version_free);
        return nullptr;
    }
    index_sort_versions(versions);
    return versions;
}
