// The particle tracker's name file (which file stands on which FORTRAN
// unit) and its external unit table, through which the array readers of
// the main data file reach arrays on other units.
#pragma once

#include <string>

#include "data/models/modpath/modpath_data.h"

// Writes the name file and, as it names them, the main data, starting
// locations, time data and particle-tracking forms of the package files
// into mpDirectory, every name written as the file lies there. Each file
// is written whole or not at all; the first that fails ends the save and
// the name file is not written. False after the failing writer's message.
bool mpiExportNameFile(const char* path);
// Reads the name file (relative names beside it) and the
// main data, time data and package files it names. A failing main data or
// time data file ends the reading with false; a failing package file is
// reported and leaves the model's package and its IUNIT entry as they were.
bool mpiImportNameFile(const char* name);

// The lookup of the main data file's array readers: the index of `unit`'s
// entry in mpUnitFiles (reopened when closed), else a new entry for the
// file the user picks; -1 for one of the simulation's own units (after a
// Stop), a cancelled dialog or a file that cannot be opened.
int mpiOpenExternalUnitFile(int unit);
// Closes every file of the table; the entries stay.
void mpCloseExternalUnitFiles();

// A name read from a file: as given when it starts at the root, else in the
// folder of the file that named it (the response file for the name file,
// the name file for what it names; the start directory before either was
// read); backslashes become slashes.
std::string mpiResolveFileName(const std::string& name);
// Takes the folder of `path` (made absolute) as the folder names are
// resolved in, until another file is read.
void mpiSetNamingFolder(const std::string& path);

// The folder of a file being read taken as the naming folder while it
// lives; the one before comes back after.
class MpNamingFolder {
public:
    explicit MpNamingFolder(const std::string& path);
    ~MpNamingFolder();
    MpNamingFolder(const MpNamingFolder&) = delete;
    MpNamingFolder& operator=(const MpNamingFolder&) = delete;

private:
    std::string before_;
};
