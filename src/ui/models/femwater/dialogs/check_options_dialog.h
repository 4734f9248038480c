// The FEMWATER model checker's options dialog.
#pragma once

// Dialog 183 on a copy of the options: OK keeps the copy, Cancel drops it.
void fwCheckOptionsDialog();
