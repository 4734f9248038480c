// The local test of a planar triangulation at one vertex, shared by the
// checks of TINs and meshes: the fan of triangles round the vertex must hold
// each edge once on each side, close unless the vertex is on the boundary,
// and cover the directions round the vertex at most once (exactly once
// inside). Vertices are compared by identity only.
#pragma once

#include <vector>

// One triangle at the vertex, its corners taken counter-clockwise: the
// vertex, then `before`, then `after` (the triangle turns counter-clockwise
// by the exact test; the caller has checked that). It covers the direction
// of +x from the vertex (half-open, from `before` on) exactly when `before`
// lies on or below the vertex and `after` strictly above: it turns by less
// than half a turn, so it cannot reach +x the other way round
// (gmFanCoversEast).
struct GmFanTriangle {
    const void* before;
    const void* after;
    bool coversEast;
};

inline bool gmFanCoversEast(double y, double beforeY, double afterY) { return beforeY <= y && afterY > y; }

enum class GmFanFault { none, repeatedEdge, openBoundary, overlap };

// Checks the fan round a vertex and appends the far ends of its
// boundary edges that leave the vertex (edges to `after` with no triangle
// on their other side) to *leaving when that is given; *interior tells
// whether the fan closes. The fan is reordered.
GmFanFault gmCheckFan(std::vector<GmFanTriangle>& fan, bool* interior,
                      std::vector<const void*>* leaving = nullptr);
