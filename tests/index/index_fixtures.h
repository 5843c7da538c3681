// Paths of the index fixtures and an owner for a loaded catalogue.
#pragma once

#include <memory>
#include <string>

#include "fixtures/testkit.h"
#include "index/catalogue.h"

namespace testkit {

inline std::string index_fixture(const std::string &name) {
    return fixtures_dir() + "/index/" + name;
}

struct versions_free {
    void operator()(ptr_vector_t *v) const { vec_free(v, index_version_free); }
};
using versions_ptr = std::unique_ptr<ptr_vector_t, versions_free>;

}  // namespace testkit
