// One owner per libxml2 handle that the index reader holds, and the route of
// the library's own messages into a stream.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <cstdio>
#include <memory>

struct xml_doc_free {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using xml_doc_ptr = std::unique_ptr<xmlDoc, xml_doc_free>;

struct xml_text_free {
    void operator()(xmlChar *text) const { xmlFree(text); }
};
using xml_text_ptr = std::unique_ptr<xmlChar, xml_text_free>;

struct xml_schema_parser_free {
    void operator()(xmlSchemaParserCtxt *ctxt) const { xmlSchemaFreeParserCtxt(ctxt); }
};
using xml_schema_parser_ptr = std::unique_ptr<xmlSchemaParserCtxt, xml_schema_parser_free>;

struct xml_schema_free {
    void operator()(xmlSchema *schema) const { xmlSchemaFree(schema); }
};
using xml_schema_ptr = std::unique_ptr<xmlSchema, xml_schema_free>;

struct xml_schema_valid_free {
    void operator()(xmlSchemaValidCtxt *ctxt) const { xmlSchemaFreeValidCtxt(ctxt); }
};
using xml_schema_valid_ptr = std::unique_ptr<xmlSchemaValidCtxt, xml_schema_valid_free>;

// Writes one message of the library, printf-style, into the FILE* in ctx.
void xml_error_to_stream(void *ctx, const char *msg, ...) __attribute__((format(printf, 2, 3)));

// Sends the library's generic messages to a stream for the life of the
// object; afterwards they go back to the library's default, so no message
// reaches the stream once its owner may have closed it.
class xml_error_route {
public:
    explicit xml_error_route(FILE *stream) { xmlSetGenericErrorFunc(stream, xml_error_to_stream); }
    ~xml_error_route() { xmlSetGenericErrorFunc(nullptr, nullptr); }
    xml_error_route(const xml_error_route &) = delete;
    xml_error_route &operator=(const xml_error_route &) = delete;
};
