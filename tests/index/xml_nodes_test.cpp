// The reader takes texts and attribute values out of the parsed tree itself;
// they must be what libxml2's xmlNodeListGetString (entities replaced) and
// xmlGetProp give.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstring>
#include <optional>
#include <string>

#include "index/xml_nodes.h"
#include "index/xml_owners.h"
#include "index_fixtures.h"

namespace {

// Parses text with network access off (XML_PARSE_NONET). The document is owned by xml_doc_ptr and
// is null when parsing fails, which each caller asserts against.
xml_doc_ptr read_memory(const std::string &text) {
    return xml_doc_ptr(xmlReadMemory(text.data(), static_cast<int>(text.size()), "case.xml",
                                     nullptr, XML_PARSE_NONET));
}

std::string library_text(xmlDoc *doc, const xmlNode *node) {
    // With inLine set to 1 the library puts each entity's replacement text in place of the
    // reference; a null result reads as an empty text.
    xml_text_ptr text(xmlNodeListGetString(doc, node->children, 1));
    return text ? reinterpret_cast<const char *>(text.get()) : "";
}

std::optional<std::string> library_attribute(const xmlNode *node, const char *name) {
    // Keeps an absent attribute (nullopt) apart from an empty one (empty string), which the
    // reader's own lookup must match.
    xml_text_ptr value(xmlGetProp(node, BAD_CAST name));
    if (!value)
        return std::nullopt;
    return std::string(reinterpret_cast<const char *>(value.get()));
}

// Every element below node, its text and its attributes.
void expect_as_the_library(xmlDoc *doc, const xmlNode *node) {
    // Walks siblings and recurses into children, skipping text, comment and other non-element
    // nodes; failures carry the element's source line.
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        EXPECT_EQ(xml_text(doc, node->children), library_text(doc, node)) << node->line;
        for (const xmlAttr *attr = node->properties; attr != nullptr; attr = attr->next) {
            const char *name = reinterpret_cast<const char *>(attr->name);
            EXPECT_EQ(xml_find_attribute(node, name), library_attribute(node, name))
                << node->line << " " << name;
        }
        expect_as_the_library(doc, node->children);
    }
}

TEST(XmlNodes, TextsAndAttributesReadAsTheLibraryGivesThem) {
    // inner holds an escaped ampersand, outer nests inner together with an element, a comment and
    // some text, and none expands to nothing. The ATTLIST gives r a default d of given.
    const std::string entities =
        "<!DOCTYPE r [<!ENTITY inner 'in&amp;ner'>"
        "<!ENTITY outer '[&inner;]<b>bold</b><!--c-->tail'><!ENTITY none ''>"
        "<!ATTLIST r d CDATA 'given'>]>";
    const struct {
        std::string document;
        const char *text;
        std::optional<std::string> a;  // the root's attribute a
        std::optional<std::string> d;  // the root's attribute d
    } cases[] = {
        {"<r>text</r>", "text", std::nullopt, std::nullopt},
        {"<r>x<![CDATA[<y>]]>z</r>", "x<y>z", std::nullopt, std::nullopt},
        {"<r><!-- only a comment --></r>", "", std::nullopt, std::nullopt},
        {"<r></r>", "", std::nullopt, std::nullopt},
        {"<r>a<b>not this</b>c</r>", "ac", std::nullopt, std::nullopt},
        {"<r a='&#65;&lt;'>&#65;&lt;&amp;</r>", "A<&", "A<", std::nullopt},
        {"<r a=''/>", "", "", std::nullopt},
        {entities + "<r a='x&inner;y&none;'>a&outer;b&none;c</r>", "a[in&ner]tailbc", "xin&nery",
         "given"},
        {entities + "<r d='own'>&none;</r>", "", std::nullopt, "own"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        xml_doc_ptr doc = read_memory(c.document);
        ASSERT_NE(doc, nullptr);
        const xmlNode *root = xmlDocGetRootElement(doc.get());
        // For a&outer;b&none;c the text is: a, then [in&ner] from outer, the b element's text
        // skipped, the comment dropped, tail, then b, nothing and c, giving a[in&ner]tailbc.
        EXPECT_EQ(xml_text(doc.get(), root->children), c.text);
        EXPECT_EQ(xml_find_attribute(root, "a"), c.a);
        EXPECT_EQ(xml_find_attribute(root, "d"), c.d);
        // xml_attribute reads a missing attribute as an empty string, where xml_find_attribute
        // gives nullopt.
        EXPECT_EQ(xml_attribute(root, "d"), c.d.value_or(""));
        for (const char *name : {"a", "d"})
            EXPECT_EQ(xml_find_attribute(root, name), library_attribute(root, name)) << name;
        expect_as_the_library(doc.get(), root);
    }
    // The two richest fixtures are then compared element by element against the library.
    for (const char *fixture : {"full.xml", "unsafe-ids.xml"}) {
        SCOPED_TRACE(fixture);
        xml_doc_ptr doc(xmlReadFile(testkit::index_fixture(fixture).c_str(), nullptr,
                                    XML_PARSE_NONET));
        ASSERT_NE(doc, nullptr);
        expect_as_the_library(doc.get(), xmlDocGetRootElement(doc.get()));
    }
}

}  // namespace
