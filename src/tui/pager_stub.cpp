/*
 * Defines a tui_pager_run that reads no key, draws nothing and returns -1 for every call.
 */
#include "tui/pager.h"
int tui_pager_run(tui_pager_t *, const int *) { return -1; }
