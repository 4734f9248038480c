// Tetrahedra and the index algebra of their faces.
//
// Face i is the face opposite vertex i. Seen from outside, the face
// vertices in orientation order are: face 0 (v1, v3, v2), face 1
// (v2, v3, v0), face 2 (v3, v1, v0), face 3 (v0, v1, v2), each running
// clockwise on a well-oriented tetrahedron.
#pragma once

#include <cstdint>

#include "tin/tin.h"

struct Tetra;

// Link i of a tetrahedron sits in the incident-tetrahedron chain of its
// vertex i.
struct TetraVertexLink {
    Tetra* tetra;  // always the owning tetrahedron
    TetraVertexLink* next;
};

struct Tetra {
    Tetra* next;
    std::int32_t mark;
    std::int32_t id;
    TinVertex* vertices[4];
    Tetra* neighbors[4];  // across face i; null on the hull
    std::int32_t faceMarks[4];
    TetraVertexLink vertexLinks[4];
    double centerX, centerY, centerZ;
    double radiusSquared;
};

struct TetraList {
    std::int32_t count;
    Tetra* first;
};

// The index 0..3 of the vertex in the tetrahedron; 4 after a Warning when
// it is not one of them.
int taTetraIndex(const Tetra* tetra, const TinVertex* vertex);

// The vertex index that follows index i on face f, counter-clockwise or
// clockwise seen from outside; 0 after a Warning for a bad pair.
int taNextCcwIndex(int face, int i);
int taNextCwIndex(int face, int i);

// The clockwise table without the message, for pairs known to be valid.
int taNextCwIndexQuiet(int face, int i);

// The vertices of face f in orientation order.
void taGetFaceVertices(const Tetra* tetra, int face, TinVertex** a, TinVertex** b, TinVertex** c);
