/*
 * Converts between a version's components set and the marks of the versions list and the template
 * dialog, and formats the total line. Each function maps its arguments alone; nothing is shared.
 */
#include "wizard/version_sets.h"

#include "core/util.h"
#include "index/catalogue.h"

namespace {

constexpr size_t TOTAL_LINE_MAX = 99;

}  // namespace

int scr_versions_mark_of(int set) { return set == COMPONENTS_CUSTOM ? COMPONENTS_DEFAULT : set; }

components_set_t scr_versions_set_of_mark(int mark, int foreign_platform) {
    // The marks stand in the order of the sets that they show.
    constexpr components_set_t SETS[] = {COMPONENTS_NONE, COMPONENTS_DEFAULT, COMPONENTS_FULL};
    // For example, mark 1 gives Default, which becomes Full for a foreign platform; a mark outside
    // 0..2 gives None.
    const components_set_t set = mark >= 0 && mark < 3 ? SETS[mark] : COMPONENTS_NONE;
    if (foreign_platform != 0 && set == COMPONENTS_DEFAULT)
        return COMPONENTS_FULL;
    return set;
}

int scr_templates_set_from_marks(int set, int marked, int unmarked) {
    if (marked == 0 && unmarked > 0)
        return set == COMPONENTS_NONE ? COMPONENTS_NONE : COMPONENTS_CUSTOM;
    if (marked > 0 && unmarked == 0)
        return COMPONENTS_FULL;
    // Some of each, or a version without templates.
    return COMPONENTS_CUSTOM;
}

std::string scr_versions_total_line(int64_t total) {
    // The label, 46 spaces and the formatted size, cut to 99 characters.
    std::string line = "     Total:" + std::string(46, ' ') + util_format_size(total, 0, "");
    return line.substr(0, TOTAL_LINE_MAX);
}
