// What the reader asks of a node of the parsed index.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "index/xml_owners.h"

// Element names compare exactly; text, comments and other nodes never match.
inline bool xml_is_element(const xmlNode *node, const char *name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// The attribute's value, or empty when it is missing.
inline std::string xml_attribute(const xmlNode *node, const char *name) {
    xml_text_ptr value(xmlGetProp(node, BAD_CAST name));
    return value ? std::string(reinterpret_cast<const char *>(value.get())) : std::string();
}
