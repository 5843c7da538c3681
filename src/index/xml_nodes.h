// What the reader asks of a node of the parsed index.
//
// Texts are read out of the tree in place rather than through xmlGetProp and
// xmlNodeListGetString: those give null both for "none" and for memory
// running out, and libxml2 2.9 gives a text cut short when it can't lengthen
// it while joining. Read here, only std::string allocates, and memory running
// out throws std::bad_alloc, which the reader turns into its memory failure.
#pragma once

#include <libxml/entities.h>
#include <libxml/tree.h>

#include <optional>
#include <string>

// Element names compare exactly; text, comments and other nodes never match.
inline bool xml_is_element(const xmlNode *node, const char *name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

// Appends the text of a list of nodes as xmlNodeListGetString joins it with
// entities replaced: text and CDATA as written, an entity reference by its
// replacement text (the parser has refused loops), everything else skipped.
inline void xml_append_text(const xmlDoc *doc, const xmlNode *list, std::string &out) {
    for (const xmlNode *node = list; node != nullptr; node = node->next) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content != nullptr)
                out += reinterpret_cast<const char *>(node->content);
        } else if (node->type == XML_ENTITY_REF_NODE) {
            if (const xmlEntity *entity = xmlGetDocEntity(doc, node->name))
                xml_append_text(doc, entity->children, out);
            else if (node->content != nullptr)
                out += reinterpret_cast<const char *>(node->content);
        }
    }
}

inline std::string xml_text(const xmlDoc *doc, const xmlNode *list) {
    std::string text;
    xml_append_text(doc, list, text);
    return text;
}

// The attribute's value as xmlGetProp gives it (a default that the
// document's own DTD declares counts), or nullopt when it is missing.
inline std::optional<std::string> xml_find_attribute(const xmlNode *node, const char *name) {
    const xmlAttr *attr = xmlHasProp(node, BAD_CAST name);
    if (attr == nullptr)
        return std::nullopt;
    if (attr->type == XML_ATTRIBUTE_DECL) {
        const auto *decl = reinterpret_cast<const xmlAttribute *>(attr);
        return std::string(reinterpret_cast<const char *>(decl->defaultValue));
    }
    return xml_text(attr->doc, attr->children);
}

// The attribute's value, or empty when it is missing.
inline std::string xml_attribute(const xmlNode *node, const char *name) {
    return xml_find_attribute(node, name).value_or(std::string());
}
