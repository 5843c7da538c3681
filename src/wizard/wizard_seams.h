// What the wizard gives the layers below it: the progress dialog and its
// cancel question as the display of the download driver, the repository
// fetches and the extraction (install_dialog_ops_t), and as the cancel seam
// of the transfer loops (transfer_dialog_ops_t).
//
// Ownership: the operations tables are constants of this file; installing
// them hands the layers pointers to them for the rest of the run.
#pragma once

#include "install/install.h"
#include "transport/progress.h"

extern const install_dialog_ops_t WIZARD_INSTALL_DIALOG_OPS;
extern const transfer_dialog_ops_t WIZARD_TRANSFER_DIALOG_OPS;

// Installs both tables. The transfers then watch the descriptor that curses
// reads the keys from (tui_input_fd).
void wizard_install_seams();
// Takes both tables out again.
void wizard_remove_seams();
