// The chemical reaction package file (*.rct) in its two forms: the MT3D
// form (sorption isotherm, first-order reaction, five per-layer constants)
// and the RT3D form (sorption per mobile species, solver tolerances per
// species and the parameters of the RT3D reaction, constant or varying
// from cell to cell).
#pragma once

// The writers return false after the Stop "Error opening file: " or
// "Error writing file: " with the path.
bool mtExportChemical(const char* path);
bool mtExportRT3DChemical(const char* path);

// The readers return false after their read error and leave a default
// package. With takeReaction the file's reaction code becomes the current
// one; without it the file must have the current code.
bool mtImportChemical(const char* path);
bool mtImportRT3DChemical(const char* path, bool takeReaction);
