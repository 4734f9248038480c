// Save As: the "Save File(s)" dialog lists every component of the project
// with a check box and a file name made from one prefix, and Save writes
// the checked ones, their data set files and last the project file.
#pragma once

#include <cstdint>
#include <string>

// The rows of the dialog, in its order.
constexpr int kSaveRowCount = 22;

void daSaveAsDialog();
// Forgets the directory Save As last used, so that the next one starts in
// the project's folder again (a program started again in the same process).
void daiForgetSaveDirectory();
// The shell's name for it.
void daSaveFilesDialog();

// The rows' availability and presets from the objects in memory; *counter
// the components that count for the project row. Shows them in the dialog.
bool daiSetUpSaveDialog(int* counter, std::int8_t flags[kSaveRowCount]);
// Name fields, the project row and the data set format after a box changed
// (flags read from the dialog).
void daiUpdateSaveDialog(std::int8_t flags[kSaveRowCount]);
// The names of the checked rows separated by tabs; how many.
int daiListSaveFiles(std::string& out, const std::int8_t flags[kSaveRowCount]);
