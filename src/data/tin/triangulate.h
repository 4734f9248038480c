// Delaunay triangulation of vertex lists: the three whole-set methods, the
// single insertion and its edge swaps, vertices outside the hull, ear
// clipping of closed rings, and the duplicate count that guards it all.
//
// Only x and y take part; z is carried along. Every triangle made here runs
// clockwise.
#pragma once

#include <cstdint>
#include <vector>

struct DisplayStyle;
struct Tin;
struct TinVertex;
struct TinTriangle;
struct TriangleList;
struct VertexList;

// The drawing of a triangulation while it runs (the display-progress flag),
// and of the triangles a breakline changes (work/tin/breaklines.h), which
// the TIN's interface does; the shell's wiring fills tnDrawHooks when
// it connects (zuvConnectUpkeep). Without it (programs of the data alone)
// nothing is drawn.
struct TnDrawHooks {
    // The pen in the colour of the TIN's material (colour 1 for null).
    void (*setMaterialColor)(const Tin* tin) = nullptr;
    void (*drawTriangle)(const TinTriangle* triangle) = nullptr;
    void (*drawTriangleVertices)(const TinTriangle* triangle) = nullptr;
    void (*drawVertexSymbol)(const TinVertex* vertex, const DisplayStyle* style) = nullptr;
    void (*eraseTriangle)(const VertexList& vertices, const TinTriangle* triangle) = nullptr;
    void (*eraseTrianglesAtVertex)(const TinVertex* vertex) = nullptr;
    // A forced edge in the colour of the active TIN's material, solid.
    void (*drawVertexEdge)(const TinVertex* a, const TinVertex* b) = nullptr;
    // A vertex in the style of locked or unlocked vertices.
    void (*drawVertex)(const TinVertex* vertex) = nullptr;
    void (*redrawTriangle)(const VertexList& vertices, const TinTriangle* triangle) = nullptr;
    void (*redrawTrianglesAtVertex)(const VertexList& vertices, const TinVertex* vertex) = nullptr;
    // What was drawn reaches the screen.
    void (*flush)() = nullptr;
};
extern TnDrawHooks tnDrawHooks;

// The method (0 convex hull, 1 enclosing triangle, 2 enclosing triangle plus
// fill) and the display-progress flag live in tinOptions (tin_options.h).

// Makes the list's chain run in the given order (every vertex of the list,
// each once); the count follows. The triangulation itself rechains the
// vertices it is given this way.
void tnRelinkVertices(VertexList* list, const std::vector<TinVertex*>& order);

// Triangulates every vertex of the list into the empty triangle list. True
// when refused, cancelled or failed; false when it finished (also for fewer
// than three vertices, when nothing is done).
bool tnTriangulate(VertexList* vertices, TriangleList* triangles);

// Inserts a vertex already in the list into the triangle that holds it and
// restores the Delaunay property. False when it could not be inserted (out
// of memory, or it coincides with a corner); the vertex then has no triangles.
bool tnInsertVertex(VertexList* vertices, TriangleList* triangles, TinVertex* vertex, TinTriangle* containing,
                    int draw);
// Joins a vertex outside the triangulation to every hull edge it sees; with
// no triangles and exactly three vertices, makes the first triangle.
void tnAddVertexOutsideHull(VertexList* vertices, TriangleList* triangles, TinVertex* vertex, int draw);
// Ear clipping of the closed ring given in order by the list; the ring's
// vertices stay in the list. False when a whole turn found no ear (the
// ring is degenerate): every vertex is kept and no flat triangle is made.
bool tnTriangulatePolygon(VertexList* ring, TriangleList* triangles, int draw);

// The swap step on the edge of t shared with its neighbour n, and the swaps
// it leads to; *swapped when the first one swapped.
void tniSwapIfNotDelaunay(TinTriangle* t, TinTriangle* n, int draw, std::uint8_t* swapped);
// Repeats swap passes over every edge of every triangle of the chain until
// a pass makes no first-level swap.
void tniSwapAllEdges(TinTriangle* first, int draw);
// Whether the corner k of neighbour n lies in t's circumcircle, with the
// tolerance and the rectangle tie rule.
bool tniInCircumcircle(const TinTriangle* t, const TinTriangle* n, int k);
bool tniIsStrictlyCounterClockwise(const TinVertex* a, const TinVertex* b, const TinVertex* c);
bool tniIsCounterClockwiseOrFurther(const TinVertex* a, const TinVertex* b, const TinVertex* c);

// Vertices that coincide with an earlier one (in plan with planOnly), or -1
// after a warning for an empty or one-vertex list.
int etCountDuplicateVertices(const VertexList* vertices, int planOnly);
