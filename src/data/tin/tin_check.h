// The check every whole-set triangulation passes before it is reported as
// done, and that tests use to judge any triangulation: a broken result
// becomes a failure with a message instead of a success.
#pragma once

#include <string>
#include <vector>

struct TinVertex;
struct VertexList;
struct TriangleList;

struct TinCheckOptions {
    // Every vertex of the list is a corner of some triangle, except those
    // set aside (duplicates the triangulation left out).
    bool everyVertexUsed = true;
    std::vector<const TinVertex*> setAside;
    // The triangles cover the convex hull of the list once: their boundary
    // is one convex loop that turns round once, and they form a disc.
    bool convexHull = false;
};

// What is wrong with the triangles of the list, or an empty string when
// they form a sound triangulation: every triangle has three distinct
// corners turning clockwise by the exact orientation test; each corner's
// chain holds exactly its triangles; no directed edge belongs to two
// triangles (so every edge has at most one triangle on each side); the
// triangles round an interior vertex wind round it exactly once and those
// round a boundary vertex at most once (nothing folds over); and what the
// options ask. Linear in the size of the triangulation, with a sort per
// vertex fan, spread over every core; the fault named is the first in list
// order whatever the number of threads. It uses the triangles' work marks
// (0 again when it finds nothing wrong).
std::string tnCheckTriangulation(const VertexList* vertices, TriangleList* triangles,
                                 const TinCheckOptions& options = {});

// What a run that changed a few places of a sound triangulation knows of
// the rest, for tnCheckTriangulationNear: every vertex whose chain or
// whose triangles' corners it changed, and every vertex that was on the
// boundary before; how many triangles have no corner among them and how
// many vertices outside them are in a triangle. The triangles elsewhere
// are as they were, so the fans of the vertices outside are too: closed,
// winding once.
struct TinCheckNear {
    std::vector<const TinVertex*> vertices;
    long trianglesElsewhere = 0;
    long usedElsewhere = 0;
};

// Whether the triangles pass tnCheckTriangulation, by checking only the
// fans of near.vertices and their triangles: with the fans elsewhere
// closed, every boundary edge has both ends among those vertices, and the
// counts of the rest give the whole triangulation's for the test of one
// piece without holes. False says only that this check could not tell
// (tnCheckTriangulation names what is wrong). It uses the work marks of
// the triangles it looks at as the whole check does.
bool tnCheckTriangulationNear(TriangleList* triangles, const TinCheckOptions& options, const TinCheckNear& near);
