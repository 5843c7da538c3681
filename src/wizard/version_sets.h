// The rules by which the versions screen and the template dialog turn the
// marks of their lists into a version's components set, kept apart from the
// screens so that they read as tables.
#pragma once

#include <cstdint>
#include <string>

#include "index/catalogue.h"  // components_set_t

// The versions list's mark of a set: a Custom set shows the Default mark.
int scr_versions_mark_of(int set);
// The set that a versions list mark stands for; a version of another
// platform than the host's goes from none to full, never to default.
components_set_t scr_versions_set_of_mark(int mark, int foreign_platform);
// The set that the template dialog's Ok leaves, from the set before it and
// the rows marked and unmarked; never Default.
int scr_templates_set_from_marks(int set, int marked, int unmarked);
// The first line of the versions screen's information box: the total
// download size of the chosen versions.
std::string scr_versions_total_line(int64_t total);
