// The advection package file (*.adv: the solution scheme of advection and
// its particle-tracking settings) and the dispersion package file (*.dsp:
// the longitudinal dispersivity of every cell and three constants of each
// layer).
#pragma once

// Each writer returns false after the Stop "Error opening file: " or
// "Error writing file: " with the path.
bool mtExportAdvection(const char* path);
bool mtExportDispersion(const char* path);

// Each reader returns false after its read error; the package is then a
// default one again, never a half-read one.
bool mtImportAdvection(const char* path);
bool mtImportDispersion(const char* path);
