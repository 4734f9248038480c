// Saving data sets as files: DATASET text files and version-3000 binary
// files in three scopes (one data set, the current object's data sets, the
// data sets of every TIN or scatter point set), and giving the data sets
// that read their values from a user's file a name of their own for it
// before the file is replaced.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/datasets/dataset.h"

// selector: 1000 scalar, 2000 vector (3000 both for the list writers).
// Each writes a new file beside path that replaces it only when all of it
// was written; true then. False after the message: nothing to save, a step
// that could not be read, or a file that could not be made or written (the
// file at path, if any, is then left as it was).
bool fnWriteFunctionToAsciiFile(const char* path, DataSet* dataSet, int kind, int selector, bool allSteps);
bool fnWriteObjectFunctionsToAsciiFile(const char* path, int kind, int selector);
bool fnWriteAllObjectsFunctionsToAsciiFile(const char* path, int kind, int selector);

bool fnWriteFunctionToBinaryFile(const char* path, DataSet* dataSet, int kind, int selector, bool allSteps);
bool fnWriteObjectFunctionsToBinaryFile(const char* path, int kind, int selector);
bool fnWriteAllObjectsFunctionsToBinaryFile(const char* path, int kind, int selector);

// Before path is written: every data set that reads its values from that
// very file (compared by device and inode) is pointed at a copy of the file
// as it is, which it then owns. False, after a Stop naming the file, when no
// copy could be had: the caller must not write over it.
bool fnReleaseFunctionFiles(const char* path);
// Gives the data set's file a second, unique ".tmp" name (a link in its own
// folder, else a copy in the temporary directory); the new path in out. The
// file itself stays where it is. False when neither could be made.
// True when another data set of any object reads from the same file (a
// moved file that several data sets share goes with the last of them).
bool fnFileUsedByOtherDataSet(const DataSet* dataSet);
bool fnMoveFunctionFileToTemp(DataSet* dataSet, std::string& out);

// Card writers of the binary files; each returns the position of its card
// (true for card 210), 0 / false after the message.
std::int64_t fnWriteActiveTimeStepCard(std::FILE* file, double time);
std::int64_t fnWriteMappedTimeStepCard(std::FILE* file, double time);
bool fnWriteEndOfFunctionCard(std::FILE* file);
// Card 300 and the binary variogram block; nothing when the data is empty.
bool fnWriteVariogramsToBinaryFile(std::FILE* file, const KrigingData* data);

// Offered before an object's data sets are saved: stores edited mapped
// elevations when the user says Yes; the edited flag is cleared either way.
void fniOfferEditedElevations(int kind);
// The name a data set is saved under: cut before " (active".
std::string fniSaveName(const DataSet* dataSet);
