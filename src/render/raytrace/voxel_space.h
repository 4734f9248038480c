// The voxel space: the ray-traced scene between its conversion and the end
// of the picture, sorted into a uniform grid of n x n x n cells so that a
// ray tests only the primitives of the cells it passes.
//
// It owns the nodes, the primitives, the geometry arrays, the vertices and
// normals that the triangles share, the scene's bounds and the cell lists.
// The cell lists are one flat array: cell c lists the primitive indices
// items[offsets[c]] .. items[offsets[c + 1] - 1], latest primitive first;
// cell (i, j, k) is c = i n n + j n + k, and cell n n n is the extra list
// of the primitives whose node is always tested.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>

#include "foundation/types.h"
#include "render/raytrace/rt_scene.h"

// What vxStoreNode reads of an object's material.
struct RtNodeAttributes {
    const char* name = "";
    int colorIndex = 0;  // palette entry
    double opacity = 1.0;
    const TexMap* textureMaps = nullptr;  // the object's map list, referred to when the texture flag is set
};

// The walk's copy of one cell list entry: the primitive, its node and, for
// a type 0 triangle, its box rounded outwards to floats, so that most
// entries are passed over without reading the primitive's own records.
struct RtCastItem {
    float box[6];  // low x, y, z, high x, y, z
    std::int32_t prim;
    std::int32_t node;  // -1 when the entry has no box filter
};

// What the entries of one cell list reach together.
struct RtCastReach {
    float box[6];  // low x, y, z, high x, y, z
};

// A triangle's face normal, corner 0, box, barycentric rows and projection
// together, as the walk's triangle test reads them.
struct RtCastTriangle {
    double normal[3];
    double corner[3];
    double box[6];
    double rows[6];
    std::int32_t projection;
    std::int32_t geometry;  // the RtTriangle it copies
};

// The float next to f towards plus (up) or minus infinity, without a call:
// f is finite, or the infinity it leaves.
inline float vxiFloatStep(float f, bool up) {
    if (f == 0.0f) return up ? std::numeric_limits<float>::denorm_min() : -std::numeric_limits<float>::denorm_min();
    std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    // Away from zero adds one to the magnitude's bits, towards zero takes one.
    bits = (up == (f > 0.0f)) ? bits + 1 : bits - 1;
    return std::bit_cast<float>(bits);
}

// Rounded towards minus or plus infinity: a float box built or compared
// with these holds the double box it stands for. Not a number stays so.
inline float vxFloatDown(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) > x) f = vxiFloatStep(f, false);
    return f;
}
inline float vxFloatUp(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) < x) f = vxiFloatStep(f, true);
    return f;
}

struct RtCellLists {
    const std::int64_t* offsets = nullptr;  // n n n + 2 entries
    const std::int32_t* items = nullptr;
    // Beside items, entry for entry (null when there was no memory for
    // them: the walk then reads the primitives themselves).
    const RtCastItem* castItems = nullptr;
    const RtCastTriangle* castTriangles = nullptr;  // by primitive; set for the triangle types
    // By cell: the float box holding the boxes of every entry of its list
    // (lows above highs for an empty list), so that a segment that misses
    // it passes the whole list over; an entry without a box filter makes
    // it infinite.
    const RtCastReach* castReach = nullptr;
    // Bit c % 64 of word c / 64 is set when cell c lists something (null
    // when there was no memory: the walk then reads the offsets), so that
    // the walk passes empty cells without touching the offsets.
    const std::uint64_t* occupied = nullptr;
    // The same for blocks of 4 x 4 x 4 cells (blocks a side, the last
    // ones cut by the grid's end), so that the walk crosses an empty block
    // in one go; null without memory.
    const std::uint64_t* blocksOccupied = nullptr;
    int blocks = 0;
};

// Starts an empty space for about count primitives: 0, or 1 after the
// out-of-memory report.
int vxReinitSpace(int count);
void vxSetSpaceBounds(const double minimum[3], const double maximum[3]);
// The index of the new node, or -1 after the out-of-memory report or, for
// a transform that cannot be inverted, the Stop naming the node. color
// null takes the palette colour of the attributes; a set texture flag makes
// the node refer to the attributes' map list.
int vxStoreNode(const char* name, int type, const RtNodeAttributes* attributes, const double* color,
                const Mtx4x4 transform, int textureFlag);
// 0 when the primitive was appended; 1 for a type that is not stored (with
// the Stop message for an unknown one) or after the out-of-memory report.
int vxiStorePrim(int type, int geometry, int node);
// Sorts the primitives into the cells, on every core: 0, or 1 after the
// out-of-memory report (no cells then).
int vxGenerateVoxel();
// Frees the walk's copies of the cell lists and triangles; later casts
// read the records themselves and find the same hits (more slowly).
void vxFreeCastCopies();
// The cell where the ray enters the grid (its own when it starts inside),
// or miss 1.
void vxEnterGrid(const double origin[3], const double direction[3], int cell[3], int* miss);
int vxFreeSpace();

int vxGetNodes(RtNode** nodes);
int vxGetPrims(RtPrim** prims);
int vxGetTriangles(RtTriangle** triangles);
int vxGetParallelograms(RtParallelogram** parallelograms);
int vxGetCylinders(RtCylinder** cylinders);
int vxGetSpheres(RtSphere** spheres);
int vxGetSegmentSets(RtSegmentSet** sets);
int vxGetVolumeGrids(RtVolumeGrid** grids);
// The vertices and normals the triangles index.
int vxGetVertices(Mpoint3** vertices);
int vxGetNormals(Mpoint3** normals);
// Replace an array and its count; the space owns the new array (std::malloc).
void vxSetNodes(RtNode* nodes, int count);
void vxSetPrims(RtPrim* prims, int count);
void vxSetTriangles(RtTriangle* triangles, int count);
// Parallelograms, cylinders and spheres appended by callers that build
// them (std::malloc'd arrays, owned by the space).
void vxSetParallelograms(RtParallelogram* parallelograms, int count);
void vxSetCylinders(RtCylinder* cylinders, int count);
void vxSetSpheres(RtSphere* spheres, int count);
void vxSetSegmentSets(RtSegmentSet* sets, int count);
void vxGetGridParams(double cellSize[3], double minimum[3], double maximum[3], int* resolution);
const RtCellLists* vxGetCells();
int vxIsGenerated();
// The bounds as stored (before vxGenerateVoxel pads them).
void vxGetSpaceBounds(double minimum[3], double maximum[3]);

// ---- Geometry ------------------------------------------------------------------------------

// The next triangle of a TIN: its three corners (x, y, z each, z not yet
// magnified) into corners; false at the end of the list.
using RtTinCorners = std::function<bool(double corners[9])>;
// The same with the corners' texture coordinates (u, v of each corner into
// uv; left as they are, the previous triangle's stay).
using RtTinTexturedCorners = std::function<bool(double corners[9], double uv[6])>;

// count triangles of a TIN, as the scene's magnified, transformed
// triangles of node: 0, or 1 on failure (after its report).
int vxConvertTinTriangle(int count, const RtTinCorners& next, int node, const Mtx4x4 transform);
int vxConvertTinTriangle(int count, const RtTinTexturedCorners& next, int node, const Mtx4x4 transform);
struct TriList;
// Every list of the chain; a list with texture coordinates gives its
// triangles their corners' coordinates.
int vxConvertTriangles(const TriList* first, int node, const Mtx4x4 transform);
// The 3D grid as one volume primitive of node; the space takes the
// description over, also when it refuses it: 0, or 1 on failure.
int vxStoreVolumeGrid(RtVolumeDescription* description, int node, const Mtx4x4 transform);
