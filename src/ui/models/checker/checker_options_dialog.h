// The part every model checker's options dialog shares.
#pragma once

#include <cstdint>

// Runs a checker's options dialog after the caller bound its check boxes:
// the repeated-message mode on the radio group, the maximum (1 to 1000) on
// the edit, which is enabled only while "display specified maximum" (1) is
// chosen, and so is the edit's label when one is given (0 for none).
// Closes the window; true on OK.
bool gnRunCheckerOptionsDialog(int window, int modeGroup, int maximumEdit, std::int32_t* mode,
                               std::int32_t* maximum, int maximumLabel = 0);
