// SCRATCH STUB (wz-try only): stands in until the pager lands.
#pragma once
#include "tui/widget.h"
struct tui_pager_t : tui_widget_t {};
int tui_pager_run(tui_pager_t *pager, const int *keys);
