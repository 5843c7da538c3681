// The index reader: checks the format version of the repository index,
// validates it against the built-in schema and walks it into version_t
// records (index/catalogue.h).
//
// Ownership: index_load gives a new vector of owned versions, freed with
// vec_free(v, index_version_free); on failure it leaves nothing allocated.
// The libxml2 handles live in the owners of index/xml_owners.h for the time
// of one parse. The error stream is borrowed: the library writes its own
// messages there while a parse runs, and nowhere afterwards.
//
// Memory running out while the records are made fails the load with the
// memory message; the walk asks libxml2 for none (index/xml_nodes.h). Inside
// the library's own parse or validation it fails that step, with the
// library's messages and the step's line.
#pragma once

#include <libxml/tree.h>

#include <cstdio>
#include <string>

#include "core/vector.h"
#include "index/catalogue.h"

// The only accepted value of the root's xmlversion attribute.
extern const char *const INDEX_XML_VERSION;
extern const char INDEX_SCHEMA[];
extern const size_t INDEX_SCHEMA_SIZE;

// Highest version first; none on any failure (the log says which). A null
// error stream means the log's stream.
ptr_vector_t *index_load(const char *path, FILE *err);

// 0 when the versions were appended; 1 for a file that can't be read, a
// refused format version, a schema that can't be loaded or memory running
// out; otherwise the validator's code. The versions appended before a failure
// stay in the vector.
int index_parse_file(const char *path, ptr_vector_t *versions, FILE *err);

// The walk below the root. Each gives 0, or -1 when memory ran out (what was
// already made stays in its record and goes with it).
int index_parse_distribution(xmlDoc *doc, xmlNode *node, version_t *version);
int index_parse_templates(xmlDoc *doc, xmlNode *node, ptr_vector_t *templates);
int index_parse_disk_usage(xmlNode *node, disk_usage_t *usage);
int index_parse_install_dirs(xmlNode *node, disk_usage_t *usage);
int index_parse_os_distributions(xmlDoc *doc, xmlNode *node, version_t *version);
int index_parse_hcl(xmlDoc *doc, xmlNode *node, std::string *hcl);

// A version that can't be given a directory of its own or whose archive has
// no usable file name; such a version is left out of the catalogue.
bool index_version_is_unsafe(const version_t *version);
