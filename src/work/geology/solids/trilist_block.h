// The triangle-list block that the solid and cross-section files share: a
// "VERT n" line and n vertex lines (x, y, z and, for sections cut from the
// mesh or the grid, the source id), then a "TRI m" line and m lines of
// three vertex indices and the kind code.
#pragma once

#include <cstdio>
#include <string>

#include "data/files/card_file.h"

struct TriList;

// Writes the block; ids adds each vertex's id (0 where the list has none).
void daWriteTrilistData(std::FILE* file, const TriList* list, bool ids);

// Reading one block part, line by line from the file. The arrays grow with
// the lines actually read, never by the count alone. Each returns an empty
// text on success, else why it failed (the file ended inside the block, a
// number was refused, an index or kind out of range); *lineNumber follows
// the lines read. The list gets its arrays only on success.
struct DaBlockReader {
    std::FILE* file;
    DaLine* line;
    int* lineNumber;
};
// n vertex lines: x, y, z, further numbers ignored.
std::string daiReadSVertexData(const DaBlockReader& in, TriList* list, int n);
// n vertex lines of a section layer; with ids a fourth number per line into
// the id array. The second per-vertex array is filled with -1.
std::string daiReadXVertexData(const DaBlockReader& in, TriList* list, int n, bool ids);
// m triangle lines: indices within the list's vertices, kind 0 to 4.
std::string daReadTrilistData(const DaBlockReader& in, TriList* list, int m);
