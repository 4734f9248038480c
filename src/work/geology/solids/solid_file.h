// The solid file: "SOLID", then per solid BEGS, HIDDEN (when hidden), MAT,
// SNAM, the triangle-list block and ENDS, oldest solid first.
#pragma once

#include <cstdio>

// Writes every solid; 0, or 1 after the message saying why not.
int daWriteSolidFile(const char* path);
// Adds the file's solids in front of the list, keeping their order. A
// solid that does not make sense is dropped with a Warning naming the file
// and line; those before it stay. 1 when reading stopped early, else 0.
int daReadNewSolids(std::FILE* file, const char* name);
