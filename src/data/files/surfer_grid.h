// Importing a grid in the ASCII form of the Surfer contouring program
// ("DSAA") as the 2D grid, with its node values as the data set "Z".
#pragma once

// Asks before an existing 2D grid is replaced, reads and checks the whole
// file, and only then replaces the grid. Everything it reports goes to the
// user.
void daiImportSurferAsciiGridFile(const char* path);
