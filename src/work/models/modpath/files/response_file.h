// The particle tracker's response file: the answers to its interactive
// questions, each after its question and help-label lines. Writing it
// writes the name file and everything that names; reading it rebuilds the
// whole simulation from it and the files it names.
#pragma once

#include <string>

// False after "Error opening file: " (or a write error); the old file stays
// unless the new one was written whole.
bool mpiExportResponseFile(const char* path);
// True when the whole simulation was read. A failure from the name file on
// deletes the simulation; when the file cannot be opened, its first line or
// the name file answer is missing, the default simulation stays defined.
bool mpiImportResponseFile(const char* path);
// False when the file's first line says it is an endpoint file of the
// particle tracker (or the file cannot be opened, after the message).
bool mpiIsStartingLocationsFile(const char* name);
// Names the files still "__NO_NAME_DEFINED__" after the main data file; an
// unnamed main data file after the name file.
void mpiCompleteFileNames();

// The name given as a file prefix: the file-name part of `name` cut at its
// first ".", the folder kept ("../data/demo-s.mp" -> "../data/demo-s").
std::string mpiCutExtension(const std::string& name);
