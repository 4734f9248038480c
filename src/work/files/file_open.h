// File Open: any file the program knows, recognised by its content and
// handed to the reader of its kind. The File menu's Open command, the files
// named on the command line and the project file reader all come here.
#pragma once

#include <cstdio>

#include "data/files/card_file.h"

// The File Open command: asks for a file, identifies and reads it. 1 when
// the user cancelled or the file was not recognised or not read (nothing
// to redraw), else 0 (also when the file could not be opened).
int daOpenFile();

// Splits path into its name and directory and dispatches the file, as
// daOpenFileByType.
int daOpenFileByPath(int code, DaFile& file, const char* path);

// Reads the identified file (code from daIdentifyFileType) with the reader
// of its kind. file is positioned after its identifier; a reader that reads
// by path or closes the file itself leaves file empty. 1 when the file was
// not recognised, could not be read by this build, or a reader stopped;
// 0 when it was read, and when the user declined to replace an object.
int daOpenFileByType(int code, DaFile& file, const char* name, const char* directory, const char* path);

// The single objects: ask before an existing one is replaced, then read the
// file in its place. *declined tells the caller that the user kept the old
// object (nothing was read). 1 when reading stopped.
int daiOpen2DMeshFile(DaFile& file, const char* name, bool* declined);
int daiOpen3DMeshFile(DaFile& file, const char* name, bool* declined);
int daiOpen2DGridFile(DaFile& file, const char* name, bool* declined);
int daiOpen3DGridFile(DaFile& file, const char* name, bool* declined);

// The Warning that this build has no reader for the file's kind. 1.
int daiReportNoReader(const char* name, const char* kind);
