// The material file (first card "MAT"): id, name, fill pattern, opacity and
// colour of every material of the global material list.
#pragma once

#include <cstdio>

// Writes the material list to path; on failure to open the file sets
// *error to 1 after the Stop message. Blanks in names become underscores,
// in the materials too.
void daiWriteMaterialData(int* error, const char* path);
// Reads the cards of an open material file into the global material list,
// creating materials of ids it does not hold. name is not used. Returns 0.
int daiReadMaterialData(std::FILE* file, const char* name);
