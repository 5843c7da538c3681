// A string list of the toolkit as a vector, for comparing in tests.
#pragma once

#include <string>
#include <vector>

namespace testkit {

inline std::vector<std::string> entries(char *const *list) {
    std::vector<std::string> out;
    for (int i = 0; list != nullptr && list[i] != nullptr; ++i)
        out.emplace_back(list[i]);
    return out;
}

}  // namespace testkit
