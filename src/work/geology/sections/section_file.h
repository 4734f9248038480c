// The cross-section file: "XSECT", then per section BEGX, HIDDEN (when
// hidden), its source (SOLID, MESH with the 3D mesh's node and element
// counts, GRID with the 3D grid's cell counts), per layer BEGL, MAT, the
// triangle-list block (with each vertex's cell or element id for mesh and
// grid sections) and ENDL, then ENDX; oldest section and layer first.
#pragma once

#include <cstdio>

// Writes every cross section; 0, or 1 after the message saying why not.
int daWriteXsectionFile(const char* path);
// Adds the file's sections in front of the list, keeping their order. A
// mesh section is taken when the node count or the element count matches
// the 3D mesh, a grid section only when all three cell counts match the 3D
// grid; a refused one ends the read, keeping those before it. A section
// that does not make sense is dropped with a Warning naming the file and
// line. 1 when reading stopped early, else 0.
int daReadNewXsections(std::FILE* file, const char* name);
