// The MODPATH model checker's options dialog.
#pragma once

// Dialog 244 on working copies of the suppress flag and the message
// display: OK stores them, Cancel stores nothing.
void mpCheckerOptionsDialog();
