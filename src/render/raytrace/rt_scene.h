// The ray tracer's scene: one node per object (surface attributes and
// local frame), one primitive reference per piece of geometry, the
// geometry records in one array per kind, the tracer's lights, and the
// per-thread state of the rays in flight.
//
// The voxel space owns every array; the tracer only reads them. While rays
// run the records stay read-only: what a ray must remember (which
// primitives it has tested, the parameters of its last detailed hit, the
// cylinder part it hit) lives in that thread's RtRayContext, so every core
// can trace at once.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/types.h"

// Inline comparisons that, like fmin and fmax, pass over a NaN for the
// other value: every ray takes several, and the library's are calls.
inline double rtiMin(double a, double b) { return (b < a || a != a) ? b : a; }
inline double rtiMax(double a, double b) { return (b > a || a != a) ? b : a; }
// Held to 0..1, a NaN to 0, as fmin(1, fmax(0, v)) holds it.
inline double rtiUnitClamp(double v) { return rtiMin(1.0, rtiMax(0.0, v)); }

struct TexMap;

// Primitive type codes (RtNode::type).
enum RtPrimType : std::int16_t {
    rtTriangle = 0,
    rtParallelogram = 1,
    rtSphere = 2,
    rtCylinder = 3,
    rtSegmentSetA = 11,
    rtSegmentSetB = 12,
    rtVolumeGridType = 32,
    rtLastPrimType = 34,
};

// What the voxel space does with a primitive of a type.
enum class RtPrimStorage { stored, refusedSilently, refusedWithMessage };
RtPrimStorage rtiPrimStorage(int type);
// The geometry a type is kept as: 0 triangle, 1 parallelogram, 2 sphere,
// 3 cylinder, 11 segment set, 32 volume grid, -1 none.
int rtiPrimGeometry(int type);

struct RtNode {
    std::int16_t type;
    std::int16_t alwaysTest;  // also listed in the extra cell every primary ray tests first
    char* name;               // 80-byte heap buffer
    double color[3];
    double ambient, diffuse, specular;
    double reflectivity;
    double transparency;
    double refractiveIndex;
    std::int16_t specularExponent;
    std::int16_t metallic;
    const TexMap* texture;  // the object's map list, not owned; null when untextured
    Mtx4x4 transform;       // local to world
    Mtx4x4 inverse;
    char material[80];
};

struct RtPrim {
    std::int32_t geometry;  // index into the array of the node's type
    std::int32_t node;
    std::int32_t rayStamp;  // cleared when the voxels are made; rays keep theirs in RtRayContext
    // The cell range of the primitive's box (low x, y, z, high x, y, z),
    // found when the voxels are made; low above high: no cell.
    std::int32_t cells[6];
};

struct RtTriangle {
    std::int32_t vertex[3];   // into the voxel space's vertices
    std::int32_t vnormal[3];  // into its normals
    double tex[6];            // (u, v) of vertex 0, 1, 2
    std::int32_t fnormal;
    std::int32_t projection;  // 0 keeps (y, z), 1 (z, x), 2 (x, y)
    double rows[6];           // barycentric weight of vertex 0, then of vertex 1
    double box[6];            // xmin, ymin, zmin, xmax, ymax, zmax
};

struct RtParallelogram {
    double corner[3];
    double edge1[3], edge2[3];  // corner + s edge1 + t edge2, s and t in 0..1
    double spare[3];
    double normal[3];
    std::int32_t projection;  // 0 (y, z), 1 (z, x), 2 (x, y)
    double map[6];            // s and t from the two kept coordinates
};

struct RtSphere {
    double center[3];
    double radius, inverseRadius, radiusSquared;
};

struct RtCylinder {
    std::int16_t capped;
    std::int16_t lastPart;  // not written by the tracer: RtRayContext keeps it
    double base[3], top[3];
    double planeOffset0, planeOffset1;  // end planes axis . X + offset = 0
    double radius;
    double axis[3];
    double uAxis[3];
    double uOffset;
    double vAxis[3];
    double vOffset;
};

// A 32-byte record of a segment set's point grid.
struct RtSegmentRecord {
    double point[3];
    double value;
};

struct RtSegmentSet {
    RtSegmentRecord* records;  // (countA + 1) x (countB + 1)
    std::int16_t countA, countB;
    double* extra;  // the set's second array, freed with it
};

struct RtVolumeMaterial {
    RtVolumeMaterial* next;
    char name[80];
    std::uint8_t display;
};

struct RtVolumeDescription {
    std::int32_t nodeCountX, nodeCountY, nodeCountZ;
    std::int32_t lowI, lowJ, lowK;
    std::int32_t highI, highJ, highK;
    std::int16_t* states;  // one per node slot, a cell's at its lowest corner
    double* values;        // x fastest, then y, then z
    Mpoint3* points;
    RtVolumeMaterial* materials;
};

struct RtVolumeGrid {
    Mpoint3* points;  // taken over from the description
    // 32-bit: a layer of 200 x 200 nodes already overflows 16 bits.
    std::int32_t rowStride;
    std::int32_t layerStride;
    std::int32_t lowNode, highNode;
    double* values;  // normalised to 0..1
    std::int32_t transferCount;
    double* transferValues;  // normalised like the values
    double* transferOpacities;
    double* transferColors;  // r, g, b per entry
    double diagonal;
    double unit;  // 1.0
    std::int16_t entryFace;
    std::int32_t cell[3];
    RtVolumeDescription* description;
};

struct RtLight {
    std::int16_t kind;  // 0 point, 1 directional, 2 spot
    double position[3];
    double direction[3];  // directional: towards the light; spot: where it shines
    double color[3];
    double intensity;
    double spotExponent;
    std::int16_t enabled;
};

// What one worker's rays remember; one per thread. Every ray writes its
// counters: a cache line of its own keeps the workers' contexts, which lie
// side by side in one array, from handing lines back and forth.
struct alignas(64) RtRayContext {
    std::int32_t rayNumber = 0;
    std::vector<std::int32_t> stamps;  // per RtPrim: the last ray that tested it
    double hitParams[2] = {0.0, 0.0};  // triangle b0, b1 or parallelogram s, t of the last detailed hit
    std::int16_t lastPart = 0;         // 1, 2, 3: end plane 0, side, end plane 1 of the last cylinder hit

    // The volume the current ray entered: the sample that traced the ray
    // reads it and clears volumeMet.
    bool volumeMet = false;
    double volumeEntry[3] = {0.0, 0.0, 0.0};  // in the grid's frame
    RtVolumeGrid* volumeGrid = nullptr;
    int volumeNode = -1;
    // Where the last ray entered the volume: -1 inside, 0..5 the low-x,
    // high-x, low-y, high-y, low-z, high-z face; and the cell it entered.
    std::int16_t volumeEntryFace = -1;
    std::int32_t volumeCell[3] = {0, 0, 0};

    std::int64_t intersectionTests = 0;  // every intersection routine called, for tests and benches
    std::vector<std::int32_t>* visitedCells = nullptr;  // when set, the cells the walk enters, in order
    // A primitive of a type the tracer cannot test was met; the caller
    // reports it once, after the picture (workers never show messages).
    bool unknownTypeMet = false;

    // Sized for the scene's primitives, every stamp clear.
    void reset(int primCount);
    // A fresh ray number (stamps are cleared when the counter would wrap).
    std::int32_t nextRay();
    // True when the current ray has tested the primitive already; else it
    // is marked as tested.
    bool testedBefore(int prim) {
        std::int32_t& s = stamps[static_cast<std::size_t>(prim)];
        if (s == rayNumber) return true;
        s = rayNumber;
        return false;
    }
};

// ---- Lights ----------------------------------------------------------------------------------

struct RtSceneLight;

// Appends the tracer's light for a scene light: 0, or 1 (no light given,
// an unknown kind, or memory).
int rtiConvertLight(const RtSceneLight* light);
// Frees the old table and converts every scene light in order; the first
// failure ends it with 1.
int rtiConvertLights();
void rtiFreeLights();
// The ambient colour (the lighting's "Ambient Light") and the light-group
// count for the next image.
int rtiPrecomputePrimInfo();

RtLight* const* rtGetLights(int* count);
// ceil(lights / 8): shadow results travel eight lights to a byte.
int rtGetLightGroupCount();
const double* rtGetAmbientColor();
void rtiClearAmbientColor();

// ---- The tracer's references to the scene arrays -------------------------------------------------

struct RtSceneArrays {
    const RtTriangle* triangles = nullptr;
    const RtParallelogram* parallelograms = nullptr;
    const RtCylinder* cylinders = nullptr;
    const RtSphere* spheres = nullptr;
    RtVolumeGrid* volumeGrids = nullptr;
    const RtNode* nodes = nullptr;
    int nodeCount = 0;
    const Mpoint3* vertices = nullptr;  // what the triangles index
    const Mpoint3* normals = nullptr;
    bool gridStale = true;  // the grid parameters must be fetched again
};

void rtiFetchSceneArrays();
void rtiForgetSceneArrays();
RtSceneArrays& rtGetSceneArrays();
