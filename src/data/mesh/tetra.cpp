#include "data/mesh/tetra.h"

namespace {

// [face][i]: the next index, -1 where i is the face itself.
constexpr int kNextCcw[4][4] = {{-1, 2, 3, 1}, {3, -1, 0, 2}, {1, 3, -1, 0}, {2, 0, 1, -1}};
constexpr int kNextCw[4][4] = {{-1, 3, 1, 2}, {2, -1, 3, 0}, {3, 0, -1, 1}, {1, 2, 0, -1}};

// The table's index, or miss for a pair that names none.
int taiLookup(const int (&table)[4][4], int face, int i, int miss) {
    if (face >= 0 && face < 4 && i >= 0 && i < 4 && table[face][i] >= 0) return table[face][i];
    return miss;
}

}  // namespace

int taTetraIndex(const Tetra* tetra, const TinVertex* vertex) {
    for (int i = 0; i < 4; ++i)
        if (tetra->vertices[i] == vertex) return i;
    return 4;
}

int taNextCcwIndex(int face, int i) { return taiLookup(kNextCcw, face, i, -1); }

int taNextCwIndex(int face, int i) { return taiLookup(kNextCw, face, i, -1); }

int taNextCwIndexQuiet(int face, int i) { return taiLookup(kNextCw, face, i, 0); }

bool taGetFaceVertices(const Tetra* tetra, int face, TinVertex** a, TinVertex** b, TinVertex** c) {
    // The clockwise walk from index face + 1, unrolled: this runs for every
    // face of every tetrahedron an insertion touches.
    static constexpr int kFace[4][3] = {{1, 3, 2}, {2, 3, 0}, {3, 1, 0}, {0, 1, 2}};
    const bool valid = face >= 0 && face <= 3;
    if (!valid) face = 0;
    *a = tetra->vertices[kFace[face][0]];
    *b = tetra->vertices[kFace[face][1]];
    *c = tetra->vertices[kFace[face][2]];
    return valid;
}
