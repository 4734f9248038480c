// Saving and reading the particle-tracking simulation: the save dialog with
// its file names, prefixes and unit dialogs, and the choice of a response
// file to read.
#pragma once

#include <string>

// The save dialog; always true.
bool mpWriteModel();
// Asks for a response file and reads it; false when cancelled or when the
// reading failed.
bool mpReadModel();
// The unit numbers of the simulation's own files.
void mpiModpathUnitsDialog();
// The unit numbers of the flow model's files that the tracker reads.
void mpiModflowUnitsDialog();

// The "Check ... name." text of a name the tracker cannot take, or empty:
// its answers and name file are read as blank-, comma- and
// quote-separated words.
std::string mpiFileNameFault(const char* name, const char* check);
