// The starting locations file (one particle position and release time a
// line) and the time data file (the time points at which positions are
// recorded) of the particle-tracking simulation.
#pragma once

#include <string>
#include <vector>

#include "data/models/modpath/starting_particles.h"

// Both writers: false after "Error opening file: " (or a write error);
// the old file stays unless the new one was written whole.
bool mpiExportStartingLocationsFile(const char* path);
bool mpiExportTimeDataFile(const char* path);
// Adds a particle for each line; returns the number of starting particles
// afterwards, -1 when the file failed (reported; then none are left), so
// that a file of no particles is not taken for a failure.
int mpiImportStartingLocationsFile(const char* path);
// Replaces the time points; false when the file failed.
bool mpiImportTimeDataFile(const char* path);

// The blank-, tab- or comma-separated values of a free-format line.
std::vector<std::string> mpiSplitFields(const std::string& line);
// A finite real, with a FORTRAN D exponent taken as E; false for anything
// else (value unchanged).
bool mpiParseReal(std::string token, double* value);

// The shortest text that reads back as the same double.
std::string mpiFormatReal(double value);
