// The walk of one validated distribution element into a version record.
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "index/index_reader.h"
#include "index/xml_nodes.h"

namespace {

// Memory running out inside a std::string becomes the -1 of the walk.
template <class F>
int catch_no_memory(F &&walk) {
    // Every public walk below runs its loop through this, so a std::bad_alloc from a std::string
    // or from new is caught by the innermost walk and travels up as -1 through its callers' plain
    // return checks.
    try {
        return walk();
    } catch (const std::bad_alloc &) {
        return -1;
    }
}

// The element's text with entities replaced, otherwise as written.
std::string element_text(xmlDoc *doc, const xmlNode *node) {
    return xml_text(doc, node->children);
}

// Only when the first child is a text node; a comment or CDATA first gives none.
std::string leading_text(xmlDoc *doc, const xmlNode *node) {
    return xmlNodeIsText(node->children) != 0 ? element_text(doc, node) : std::string();
}

std::string trim_xml_space(std::string text) {
    // These are the four characters XML counts as white space, so a no-break or other Unicode
    // space is kept.
    constexpr std::string_view SPACE = " \t\r\n";
    // Trailing blanks go first, and a text of blanks only (or an empty one) ends here as empty, so
    // the search at the front below always finds a character. For "  a b \n", last is 4, the erase
    // leaves "  a b", and the front erase then gives "a b" with its inner blank kept.
    const size_t last = text.find_last_not_of(SPACE);
    if (last == std::string::npos)
        return {};
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(SPACE));
    return text;
}

// Paths and URLs that the schema collapses: a pretty-printed index must still
// give usable ones.
std::string path_text(xmlDoc *doc, const xmlNode *node) {
    return trim_xml_space(element_text(doc, node));
}

// A negative size would only shrink the sums of the space checks.
int64_t size_attribute(const xmlNode *node) {
    // strtoll reads leading decimal digits after optional blanks and a sign. "12MB" gives 12, text
    // without digits gives 0, and a value past the range of long long comes back as the largest
    // long long.
    const long long size = strtoll(xml_attribute(node, "size").c_str(), nullptr, 10);
    return size > 0 ? size : 0;
}

// How an element's text is stored.
enum class text_rule {
    AS_WRITTEN,    // every blank and line end kept
    LEADING_TEXT,  // as written, only when the first child is a text node
    PATH,          // trimmed of XML white space at both ends
};

// A row ties an element name to one std::string member of R through a pointer to member, so a
// single loop in read_text can fill either record type.
template <class R>
struct text_element {
    const char *name;
    std::string R::*field;
    text_rule rule;
};

// Each child of a distribution is looked up here in turn, so when a named element appears twice,
// the later one overwrites the earlier.
constexpr text_element<version_t> VERSION_TEXTS[] = {
    {.name = "version", .field = &version_t::version, .rule = text_rule::AS_WRITTEN},
    {.name = "name", .field = &version_t::name, .rule = text_rule::AS_WRITTEN},
    {.name = "description", .field = &version_t::description, .rule = text_rule::LEADING_TEXT},
    {.name = "release-date", .field = &version_t::release_date, .rule = text_rule::AS_WRITTEN},
    {.name = "release-notes", .field = &version_t::release_notes, .rule = text_rule::AS_WRITTEN},
    {.name = "torrent-file", .field = &version_t::torrent_file, .rule = text_rule::PATH},
    {.name = "archive-file", .field = &version_t::archive_file, .rule = text_rule::PATH},
    {.name = "hcl-file", .field = &version_t::hcl_file, .rule = text_rule::PATH},
    {.name = "updates", .field = &version_t::updates, .rule = text_rule::PATH},
};

constexpr text_element<template_t> TEMPLATE_TEXTS[] = {
    {.name = "name", .field = &template_t::name, .rule = text_rule::AS_WRITTEN},
    {.name = "description", .field = &template_t::description, .rule = text_rule::LEADING_TEXT},
    {.name = "torrent-file", .field = &template_t::torrent_file, .rule = text_rule::PATH},
    {.name = "archive-file", .field = &template_t::archive_file, .rule = text_rule::PATH},
};

// Stores the node's text when the table names it; false when it doesn't.
template <class R, size_t N>
bool read_text(xmlDoc *doc, const xmlNode *node, R *record, const text_element<R> (&table)[N]) {
    // The first row whose name matches decides the rule. Names are unique within each table, so at
    // most one row applies.
    for (const text_element<R> &e : table) {
        if (!xml_is_element(node, e.name))
            continue;
        if (e.rule == text_rule::LEADING_TEXT)
            record->*e.field = leading_text(doc, node);
        else if (e.rule == text_rule::PATH)
            record->*e.field = path_text(doc, node);
        else
            record->*e.field = element_text(doc, node);
        return true;
    }
    return false;
}

// The vector takes the item only after vec_append succeeds. On failure the unique_ptr still owns
// the item and frees it when it leaves scope, and the release after success keeps the item from
// being freed twice.
template <class T, class D>
int append_owned(ptr_vector_t *list, std::unique_ptr<T, D> &item) {
    if (vec_append(list, item.get()) != 0)
        return -1;
    item.release();
    return 0;
}

int parse_template(xmlDoc *doc, xmlNode *node, template_t *t) {
    // Only the exact text "true" sets the flag; any other value, or no attribute, gives 0.
    t->default_install = xml_attribute(node, "default-install") == "true" ? 1 : 0;
    t->selected = t->default_install;
    for (xmlNode *child = node->children; child != nullptr; child = child->next) {
        if (read_text(doc, child, t, TEMPLATE_TEXTS))
            continue;
        if (xml_is_element(child, "disk-usage")) {
            if (index_parse_disk_usage(child, &t->disk_usage) != 0)
                return -1;
        } else if (xml_is_element(child, "templates")) {
            // Nested templates recurse into their own vector, one call level per level of nesting
            // in the document, and a failure deep down returns -1 at each level.
            if (index_parse_templates(doc, child, t->templates) != 0)
                return -1;
        }
    }
    return 0;
}

}  // namespace

int index_parse_templates(xmlDoc *doc, xmlNode *node, ptr_vector_t *templates) {
    return catch_no_memory([&] {
        for (xmlNode *child = node->children; child != nullptr; child = child->next) {
            if (!xml_is_element(child, "template"))
                continue;
            template_ptr owner(index_template_new());
            // t is read before append_owned releases the owner, because owner.get() is null after
            // that while the vector holds the record. The || chain appends only a record that was
            // made and fills only one that was appended.
            template_t *t = owner.get();
            // Appended before it is filled: whatever fails below goes with the list.
            if (!owner || append_owned(templates, owner) != 0 || parse_template(doc, child, t) != 0)
                return -1;
        }
        return 0;
    });
}

int index_parse_install_dirs(xmlNode *node, disk_usage_t *usage) {
    return catch_no_memory([&] {
        for (xmlNode *child = node->children; child != nullptr; child = child->next) {
            if (!xml_is_element(child, "dir"))
                continue;
            std::unique_ptr<install_dir_t> dir(new install_dir_t);
            dir->path = trim_xml_space(xml_attribute(child, "path"));
            dir->size = size_attribute(child);
            if (append_owned(usage->install_dirs, dir) != 0)
                return -1;
        }
        return 0;
    });
}

// The archive and distribution sizes are overwritten by a later element of the same name and stay
// as they were when absent. Install dirs instead accumulate in one list, so two installation
// elements add to each other.
int index_parse_disk_usage(xmlNode *node, disk_usage_t *usage) {
    return catch_no_memory([&] {
        for (xmlNode *child = node->children; child != nullptr; child = child->next) {
            if (xml_is_element(child, "archive"))
                usage->archive_size = size_attribute(child);
            else if (xml_is_element(child, "distribution"))
                usage->distribution_size = size_attribute(child);
            else if (xml_is_element(child, "installation") &&
                     index_parse_install_dirs(child, usage) != 0)
                return -1;
        }
        return 0;
    });
}

int index_parse_os_distributions(xmlDoc *doc, xmlNode *node, version_t *version) {
    return catch_no_memory([&] {
        for (xmlNode *group = node->children; group != nullptr; group = group->next) {
            if (!xml_is_element(group, "os-group"))
                continue;
            const std::string group_name = xml_attribute(group, "name");
            for (xmlNode *os = group->children; os != nullptr; os = os->next) {
                if (!xml_is_element(os, "os-distribution"))
                    continue;
                std::unique_ptr<os_distribution_t> dist(new os_distribution_t);
                dist->group_name = group_name;
                dist->release = xml_attribute(os, "release");
                // release-file is trimmed as a path, while release-string is kept as written,
                // blanks included; an empty release-string makes index_format_os_list show a blank
                // line for this entry.
                for (xmlNode *child = os->children; child != nullptr; child = child->next) {
                    if (xml_is_element(child, "release-file"))
                        dist->release_file = path_text(doc, child);
                    else if (xml_is_element(child, "release-string"))
                        dist->release_string = element_text(doc, child);
                }
                if (append_owned(version->os_distributions, dist) != 0)
                    return -1;
            }
        }
        return 0;
    });
}

// Each vend_dev text gets a line end, so two elements holding a and b give "a\nb\n". No vend_dev
// at all gives an empty text that still replaces the old one.
int index_parse_hcl(xmlDoc *doc, xmlNode *node, std::string *hcl) {
    return catch_no_memory([&] {
        // The text is built in a local and moved in at the end, so a throw partway through leaves
        // *hcl as it was.
        std::string lines;
        for (xmlNode *child = node->children; child != nullptr; child = child->next) {
            if (xml_is_element(child, "vend_dev"))
                lines += element_text(doc, child) + "\n";
        }
        *hcl = std::move(lines);
        return 0;
    });
}

// Plain texts go through VERSION_TEXTS first, and the structured children each fill their part of
// v. The first -1 stops the walk and leaves what was read so far in v.
int index_parse_distribution(xmlDoc *doc, xmlNode *node, version_t *v) {
    return catch_no_memory([&] {
        for (xmlNode *child = node->children; child != nullptr; child = child->next) {
            if (read_text(doc, child, v, VERSION_TEXTS))
                continue;
            if (xml_is_element(child, "hcl")) {
                if (index_parse_hcl(doc, child, &v->hcl) != 0)
                    return -1;
            } else if (xml_is_element(child, "disk-usage")) {
                if (index_parse_disk_usage(child, &v->disk_usage) != 0)
                    return -1;
            } else if (xml_is_element(child, "os-distributions")) {
                if (index_parse_os_distributions(doc, child, v) != 0)
                    return -1;
            } else if (xml_is_element(child, "templates")) {
                // The last element the schema knows: what follows is any
                // content, validated laxly at most, and never read.
                return index_parse_templates(doc, child, v->templates);
            }
        }
        return 0;
    });
}
