// Reading data set files: the SCALAR, VECTOR and DATASET text formats, the
// binary versions 1000, 2000 and 3000, the variogram blocks inside them,
// and the two entry points that find out a file's format and hand it to its
// reader.
#pragma once

#include <cstdio>
#include <string>

#include "data/files/card_file.h"

struct KrigingData;

// ---- Variogram blocks ---------------------------------------------------------------
// After "BEGVAR": reads up to and including "ENDVAR", adding one to
// *lineCount per line read. Null on an error (after the message) or when
// the block holds no variogram.
KrigingData* daReadSamplevariogramData(std::FILE* file, const char* fileName, int* lineCount);
// After card 300: reads up to and including card 435. *error is set when
// reading failed (after the message); null then, or when the block is empty.
KrigingData* daReadBinarySamplevariogramData(std::FILE* file, bool swapped, bool* error);
// The ASCII block; nothing when both lists are empty. False on a write error.
bool daWriteSamplevariogramData(std::FILE* file, const KrigingData* data);
// 1 "begexp" ... 25 "endvar", 26 any other word or none.
int daiLookupVariogramCard(DaLine& line);
// Kind 1: "Invalid datatype for", kind 0: "not initialized". Returns 1.
int daiReportVariogramCardError(const char* fileName, int line, const char* objectWord, int kind);
// Reverses n bytes in place (n at most 52; more does nothing).
void daReverseBytes(void* bytes, int n);

// ---- Readers ------------------------------------------------------------------------
// Each gets the open file positioned at its start and the name used in
// messages and for the data sets' names. The binary readers also need the
// file's absolute path: the data sets read from it keep reading their
// values from it.
void daReadAsciiScalarFile(std::FILE* file, const char* fileName);
void daReadAsciiVectorFile(std::FILE* file, const char* fileName);
// importFlag: the target is preselected from the current module.
void daReadAsciiDatasetFile(std::FILE* file, const char* fileName, int importFlag);
void daReadBinaryScalarFile(std::FILE* file, const char* path);
void daReadBinaryVectorFile(std::FILE* file, const char* path);
// noRefresh: the active data sets' display is not refreshed at the end.
// True when the file was read to its end.
bool daReadBinaryDatasetFile(std::FILE* file, const char* path, int noRefresh);

// ---- Entry points -------------------------------------------------------------------
// The data set import mode: 0 this system's files, 1 MODFLOW heads or
// drawdowns, 2 GIS files, 3 MODFLOW cell-to-cell flows.
extern int daDataSetImportMode;
// Reads a data set file of any format into the objects in memory.
void daReadDataSetFile(const char* path);
// The same as an import does it: importFlag as the readers take it;
// expected 1000 refuses vector files and 2000 scalar files (a Stop names
// the file), 0 takes either.
void daReadDataSetFileOfKind(const char* path, int importFlag, int expected);
