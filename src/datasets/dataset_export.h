// Saving data sets as files: DATASET text files and version-3000 binary
// files in three scopes (one data set, the current object's data sets, the
// data sets of every TIN or scatter point set), and moving aside a user's
// file that data sets read their values from before it is written over.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "datasets/dataset.h"

// selector: 1000 scalar, 2000 vector (3000 both for the list writers).
void fnWriteFunctionToAsciiFile(const char* path, DataSet* dataSet, int kind, int selector, bool allSteps);
void fnWriteObjectFunctionsToAsciiFile(const char* path, int kind, int selector);
void fnWriteAllObjectsFunctionsToAsciiFile(const char* path, int kind, int selector);

void fnWriteFunctionToBinaryFile(const char* path, DataSet* dataSet, int kind, int selector, bool allSteps);
void fnWriteObjectFunctionsToBinaryFile(const char* path, int kind, int selector);
void fnWriteAllObjectsFunctionsToBinaryFile(const char* path, int kind, int selector);

// Before path is written: every data set that reads its values from that
// very file (compared by device and inode) is pointed at a moved copy that
// it then owns. False, after a Stop naming the file, when the file could
// not be moved: the caller must not write over it.
bool fnReleaseFunctionFiles(const char* path);
// Moves the data set's file to a new unique ".tmp" name (its own folder,
// else the temporary directory); the new path in out. False when it could
// not be moved.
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
// Removes what a failed writer left at path, when it is a plain file.
void fniRemovePartialFile(const char* path);
// The name a data set is saved under: cut before " (active".
std::string fniSaveName(const DataSet* dataSet);
