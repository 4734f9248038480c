// The scatter modules' Display Options dialog.
#pragma once

// Edits the display options of the current scatter module's dimension and
// the active set's symbol; true after OK. Without a set, a warning and no
// dialog.
bool scScatterDisplayOptionsDialog();
// The dialog's four samples, drawn again.
void scDrawScatterDisplaySamples();
