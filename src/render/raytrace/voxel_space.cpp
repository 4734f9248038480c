/*
 * Holds the ray tracer's scene in one global space and sorts its primitives into a uniform grid,
 * so that a ray tests only what lies near its path. vxReinitSpace empties the space, vxStoreNode
 * and vxiStorePrim append to it, and vxGenerateVoxel then turns the primitives and the scene
 * bounds into cell lists. Those lists lie end to end in one item array cut up by offsets, with one
 * extra list after the last cell for primitives of nodes marked alwaysTest. Compact copies and
 * occupancy bits are added for the walk where memory allows. A ray finds its first cell with
 * vxEnterGrid and reads the lists through vxGetCells, and both refuse until a generation has
 * succeeded.
 */
#include "render/raytrace/voxel_space.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/hash.h"
#include "foundation/heap.h"
#include "foundation/large_pages.h"
#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "foundation/transform.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/voxel_space_internal.h"
#include "toolkit/drawing/draw.h"

// The functions here share this one object without locking it, so a rebuild or a free must not
// overlap with rays that are still reading the grid.
VxSpace vxSpace;

namespace {

// Takes the pointer and both counts by reference, so the fields of the space themselves are reset.
// A second call then frees null, which does nothing.
template <class T>
void vxiFreeArray(T*& array, int& count, int& capacity) {
    std::free(array);
    array = nullptr;
    count = 0;
    capacity = 0;
}

// The three copies go together because the walk has either all of them or none. The pointers in
// s.cells are not touched here: vxiFreeCells clears that struct itself.
void vxiFreeCastCopies() {
    VxSpace& s = vxSpace;
    std::free(s.castItems);
    std::free(s.castTriangles);
    std::free(s.castReach);
    s.castItems = nullptr;
    s.castTriangles = nullptr;
    s.castReach = nullptr;
}

// Takes the space back to the state before generation while nodes, primitives and shapes stay.
// s.cells only borrows the arrays freed here, so it is emptied too, and generated = 0 makes
// vxGetCells return null and vxEnterGrid report a miss.
void vxiFreeCells() {
    VxSpace& s = vxSpace;
    std::free(s.offsets);
    std::free(s.items);
    vxiFreeCastCopies();
    std::free(s.occupied);
    std::free(s.blocksOccupied);
    s.offsets = nullptr;
    s.occupied = nullptr;
    s.blocksOccupied = nullptr;
    s.blocks = 0;
    s.items = nullptr;
    s.cells = {};
    s.resolution = 0;
    s.resolution2 = 0;
    s.resolution3 = 0;
    s.generated = 0;
}

// While a table lives, the number of vertices or normals is kept in the table, so it is saved to
// the space before the table goes. When the tables are already gone the saved counts are left as
// they are, which makes a repeated call harmless.
void vxiFreeTables() {
    if (vxSpace.vertexTable) vxSpace.vertexCount = vxSpace.vertexTable->count;
    if (vxSpace.normalTable) vxSpace.normalCount = vxSpace.normalTable->count;
    utFreeHashTable(vxSpace.vertexTable);
    utFreeHashTable(vxSpace.normalTable);
    vxSpace.vertexTable = nullptr;
    vxSpace.normalTable = nullptr;
}


// The box of a primitive by its node's type; false when it has none.
bool vxiPrimBox(const RtPrim& prim, double lo[3], double hi[3]) {
    // prim.geometry is an index into a different array for each node type, so each case checks it
    // against its own count. A false result gives the primitive an empty cell range in
    // vxGenerateVoxel.
    const VxSpace& s = vxSpace;
    if (prim.node < 0 || prim.node >= s.nodeCount) return false;
    const RtNode& node = s.nodes[prim.node];
    // The box starts inside out so that the first point sets both ends. fmin and fmax pass over a
    // NaN coordinate, and if no number arrives at all the inverted box ends as an empty range in
    // vxiAxisRange.
    for (int a = 0; a < 3; ++a) {
        lo[a] = DBL_MAX;
        hi[a] = -DBL_MAX;
    }
    auto take = [&](const double* p) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::fmin(lo[a], p[a]);
            hi[a] = std::fmax(hi[a], p[a]);
        }
    };
    const int g = prim.geometry;
    switch (node.type) {
    case 1: {
        if (g < 0 || g >= s.parallelogramCount) return false;
        const RtParallelogram& q = s.parallelograms[g];
        for (int a = 0; a < 3; ++a) {
            // Only the positive parts of the edges can raise the upper bound and only the negative
            // parts can lower the other. With corner 2 and edges 3 and -1 along an axis, the box
            // runs from 1 to 5.
            hi[a] = q.corner[a] + std::fmax(q.edge1[a], 0.0) + std::fmax(q.edge2[a], 0.0);
            lo[a] = q.corner[a] + std::fmin(q.edge1[a], 0.0) + std::fmin(q.edge2[a], 0.0);
        }
        return true;
    }
    case 2: {
        if (g < 0 || g >= s.sphereCount) return false;
        const RtSphere& sp = s.spheres[g];
        for (int a = 0; a < 3; ++a) {
            lo[a] = sp.center[a] - sp.radius;
            hi[a] = sp.center[a] + sp.radius;
        }
        return true;
    }
    case 3: {
        if (g < 0 || g >= s.cylinderCount) return false;
        const RtCylinder& c = s.cylinders[g];
        for (const double* end : {c.base, c.top})
            for (const double* across : {c.uAxis, c.vAxis})
                for (double sign : {1.0, -1.0}) {
                    const double p[3] = {end[0] + sign * c.radius * across[0], end[1] + sign * c.radius * across[1],
                                         end[2] + sign * c.radius * across[2]};
                    take(p);
                }
        return true;
    }
    case 11:
    case 12: {
        if (g < 0 || g >= s.segmentSetCount) return false;
        const RtSegmentSet& set = s.segmentSets[g];
        if (!set.records) return false;
        // There is one more record each way than the counts say: countA 4 and countB 2 give 5 * 3
        // = 15 points.
        const long n = static_cast<long>(set.countA + 1) * static_cast<long>(set.countB + 1);
        for (long i = 0; i < n; ++i) take(set.records[i].point);
        return n > 0;
    }
    case 32: {
        if (g < 0 || g >= s.volumeGridCount) return false;
        const RtVolumeGrid& v = s.volumeGrids[g];
        if (!v.points) return false;
        const Mpoint3& a = v.points[v.lowNode];
        const Mpoint3& b = v.points[v.highNode];
        // The bits of corner choose the x, y and z ends, so corner 5 (binary 101) takes x and z
        // from b and y from a. All eight are transformed, since after a rotation any of them may
        // be the outermost, and a box around the two end nodes alone could come out too small.
        for (int corner = 0; corner < 8; ++corner) {
            double p[3] = {(corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z};
            utMtxTransformPoint(p, node.transform);
            take(p);
        }
        return true;
    }
    // These types have no box here, so such a primitive enters no cell and can be listed only
    // through its node's alwaysTest flag.
    case 7:
    case 8:
    case 30:
    case 33:
        return false;
    // Any type not named above is read as a triangle over the shared vertex array.
    default: {
        if (g < 0 || g >= s.triangleCount || !s.vertices) return false;
        const RtTriangle& t = s.triangles[g];
        for (int k = 0; k < 3; ++k) {
            const Mpoint3& p = s.vertices[t.vertex[k]];
            const double q[3] = {p.x, p.y, p.z};
            take(q);
        }
        return true;
    }
    }
}

// The cell range of a box along one axis, held to the grid.
void vxiAxisRange(double lo, double hi, double minimum, double size, int n, std::int32_t* first, std::int32_t* last) {
    // With minimum 0, size 0.5 and n 4, a box from 0.7 to 1.2 gives floor(1.4) = 1 and floor(2.4)
    // = 2, so cells 1 to 2. A box wholly below the grid ends as 0 to -1 and one wholly above as n
    // to n - 1, both empty for a loop that runs from first to last. The limits are applied while
    // the values are still doubles, because casting a double that does not fit an int is
    // undefined.
    const double a = std::floor((lo - minimum) / size), b = std::floor((hi - minimum) / size);
    if (!(a <= b)) {  // also NaN
        *first = 1;
        *last = 0;
        return;
    }
    *first = a < 0.0 ? 0 : (a > n ? n : static_cast<std::int32_t>(a));
    *last = b > n - 1 ? n - 1 : (b < -1.0 ? -1 : static_cast<std::int32_t>(b));
}

// The heads of the chosen resolution: n n n + 2 offsets (the extra list
// and its end). Falls back to 4, then 1, when the memory is refused.
bool vxiAllocateOffsets(int requested) {
    // For n = 4 there are 64 cells and 66 entries: entry 64 is the start of the extra list and
    // entry 65 its end. The entries must start at zero, because vxGenerateVoxel counts straight
    // into this block.
    VxSpace& s = vxSpace;
    // An empty scene asks for the cube root of nothing.
    if (requested < 1) requested = 1;
    for (long long n : {static_cast<long long>(requested), 4LL, 1LL}) {
        const long long cells = n * n * n;
        // The limit is 268435454 cells, so a resolution of 645 still passes, while 646 is skipped
        // and 4 is tried next.
        if (cells > 0x7FFFFFF0LL / static_cast<long long>(sizeof(std::int64_t))) continue;
        void* block = utCalloc(static_cast<std::size_t>(cells + 2), sizeof(std::int64_t));
        if (!block) continue;
        utAdviseLargePages(block, static_cast<std::size_t>(cells + 2) * sizeof(std::int64_t));
        s.offsets = static_cast<std::int64_t*>(block);
        s.resolution = static_cast<int>(n);
        s.resolution2 = n * n;
        s.resolution3 = cells;
        // The resolution really used is written back to the options, so after a fallback the next
        // generation starts from the smaller value.
        rtGetRayTraceOptions()->sampling.voxelResolution = static_cast<int>(n);
        return true;
    }
    return false;
}

// The walk's copies of the cell lists and triangles (RtCastItem,
// RtCastTriangle). Without memory for them the walk reads the records
// themselves, which gives the same hits more slowly: no report.
void vxiMakeCastCopies(std::int64_t total, int workers) {
    // Must run after the items are sorted and the offsets are final, since it copies the lists in
    // that order. It reports no failure: on any refusal the copies are dropped together and the
    // pointers stay null.
    VxSpace& s = vxSpace;
    const std::size_t items = static_cast<std::size_t>(total > 0 ? total : 1);
    s.castItems = static_cast<RtCastItem*>(utAllocateLarge(sizeof(RtCastItem) * items));
    s.castTriangles = static_cast<RtCastTriangle*>(
        utAllocateLarge(sizeof(RtCastTriangle) * static_cast<std::size_t>(s.primCount > 0 ? s.primCount : 1)));
    s.castReach = static_cast<RtCastReach*>(
        utAllocateLarge(sizeof(RtCastReach) * static_cast<std::size_t>(s.resolution3 > 0 ? s.resolution3 : 1)));
    if (!s.castItems || !s.castTriangles || !s.castReach) {
        vxiFreeCastCopies();
        return;
    }
    auto keep = [](double) { return true; };
    // A primitive the walk tests as a triangle: a stored type kept as a
    // triangle, with its records in range.
    auto triangleOf = [&](const RtPrim& p) -> const RtTriangle* {
        if (p.node < 0 || p.node >= s.nodeCount) return nullptr;
        const int type = s.nodes[p.node].type;
        if (rtiPrimGeometry(type) != 0 || rtiPrimStorage(type) != RtPrimStorage::stored) return nullptr;
        if (p.geometry < 0 || p.geometry >= s.triangleCount) return nullptr;
        const RtTriangle& t = s.triangles[p.geometry];
        // Only the first vertex is checked because only that corner is copied below. The counts
        // are valid here because vxGenerateVoxel has already closed the tables through
        // vxiFreeTables.
        if (t.fnormal < 0 || t.fnormal >= s.normalCount || t.vertex[0] < 0 || t.vertex[0] >= s.vertexCount)
            return nullptr;
        return &t;
    };
    // Each primitive's entry once, then copied to every cell that lists it.
    std::vector<RtCastItem> entries;
    try {
        // The vector throws where the allocations above return null, so the exception is turned
        // into the same quiet fallback.
        entries.resize(static_cast<std::size_t>(s.primCount > 0 ? s.primCount : 1));
    } catch (const std::bad_alloc&) {
        vxiFreeCastCopies();
        return;
    }
    gnRunParallel(s.primCount, 4096, workers,
                  [&](int, int begin, int end) {
                      for (int i = begin; i < end; ++i) {
                          const RtPrim& prim = s.prims[i];
                          const RtTriangle* t = triangleOf(prim);
                          RtCastTriangle& c = s.castTriangles[i];
                          RtCastItem& entry = entries[static_cast<std::size_t>(i)];
                          entry.prim = i;
                          // Only type 0 triangles are filtered by their box.
                          const bool filtered = t && s.nodes[prim.node].type == rtTriangle;
                          // A node of -1 goes with a box that is infinite on all sides, so an
                          // unfiltered entry passes any box test and is never lost to it.
                          entry.node = filtered ? prim.node : -1;
                          for (int a = 0; a < 3; ++a) {
                              // The record's box is in doubles and the copy in floats. Lower
                              // bounds go through vxFloatDown and upper ones through vxFloatUp
                              // because the conversion must not shrink the box, or a ray touching
                              // the triangle's edge could be filtered out.
                              entry.box[a] = filtered ? vxFloatDown(t->box[a]) : -INFINITY;
                              entry.box[a + 3] = filtered ? vxFloatUp(t->box[a + 3]) : INFINITY;
                          }
                          if (!t) {
                              // castTriangles is indexed by primitive number, so primitives that
                              // are not triangles still need a defined entry. Geometry -1 marks it
                              // as one that holds no triangle.
                              c = RtCastTriangle{};
                              c.geometry = -1;
                              continue;
                          }
                          const Mpoint3& n = s.normals[t->fnormal];
                          const Mpoint3& p0 = s.vertices[t->vertex[0]];
                          c.normal[0] = n.x, c.normal[1] = n.y, c.normal[2] = n.z;
                          c.corner[0] = p0.x, c.corner[1] = p0.y, c.corner[2] = p0.z;
                          for (int k = 0; k < 6; ++k) {
                              c.box[k] = t->box[k];
                              c.rows[k] = t->rows[k];
                          }
                          c.projection = t->projection;
                          c.geometry = prim.geometry;
                      }
                      return true;
                  },
                  keep);
    // The total is 64 bits wide but the run is counted in ints, so the work is handed out in
    // blocks of 65536 items. A total of 150000 makes 3 blocks, and the last one is cut at 150000
    // instead of 196608.
    const int chunk = 1 << 16;
    gnRunParallel(static_cast<int>((total + chunk - 1) / chunk), 1, workers,
                  [&](int, int begin, int end) {
                      const std::int64_t last = std::min<std::int64_t>(total, static_cast<std::int64_t>(end) * chunk);
                      // Entries are repeated for every listing, so a cell's entries lie side by
                      // side in memory in the same order as its items.
                      for (std::int64_t k = static_cast<std::int64_t>(begin) * chunk; k < last; ++k)
                          s.castItems[k] = entries[static_cast<std::size_t>(s.items[k])];
                      return true;
                  },
                  keep);
    const int cellChunk = 4096;
    gnRunParallel(static_cast<int>((s.resolution3 + cellChunk - 1) / cellChunk), 1, workers,
                  [&](int, int begin, int end) {
                      const long long last = std::min<long long>(s.resolution3, static_cast<long long>(end) * cellChunk);
                      // The reach of a cell is the union of the boxes of its entries. An empty
                      // cell keeps the inside-out box, which nothing can meet, and a single
                      // unfiltered entry makes the reach infinite. The extra list gets no reach.
                      for (long long c = static_cast<long long>(begin) * cellChunk; c < last; ++c) {
                          float* r = s.castReach[c].box;
                          for (int a = 0; a < 3; ++a) {
                              r[a] = INFINITY;
                              r[a + 3] = -INFINITY;
                          }
                          for (std::int64_t k = s.offsets[c]; k < s.offsets[c + 1]; ++k) {
                              const float* box = s.castItems[k].box;
                              // A bound that is not a number is passed over: the
                              // walk's comparisons never let such an entry through.
                              for (int a = 0; a < 3; ++a) {
                                  r[a] = box[a] < r[a] ? box[a] : r[a];
                                  r[a + 3] = box[a + 3] > r[a + 3] ? box[a + 3] : r[a + 3];
                              }
                          }
                      }
                      return true;
                  },
                  keep);
}

// The occupancy bits of the cells (not of the extra list). Without memory
// for them the walk reads the offsets: no report.
void vxiMarkOccupiedCells() {
    VxSpace& s = vxSpace;
    const std::size_t words = static_cast<std::size_t>((s.resolution3 + 63) / 64);
    s.occupied = static_cast<std::uint64_t*>(std::calloc(words > 0 ? words : 1, sizeof(std::uint64_t)));
    if (!s.occupied) return;
    // Cell c is bit c & 63 of word c >> 6, so cell 130 is bit 2 of word 2. A cell is occupied when
    // its start and end offsets differ.
    for (long long c = 0; c < s.resolution3; ++c)
        if (s.offsets[c + 1] > s.offsets[c]) s.occupied[c >> 6] |= std::uint64_t{1} << (c & 63);
    // A second, coarser level holds one bit for each block of 4 x 4 x 4 cells. The division rounds
    // up so that a partial block at the far side counts too: a resolution of 10 gives 3 blocks
    // along each axis.
    const int n = s.resolution, b = (n + 3) / 4;
    const long long blockCount = static_cast<long long>(b) * b * b;
    s.blocksOccupied =
        static_cast<std::uint64_t*>(std::calloc(static_cast<std::size_t>((blockCount + 63) / 64), sizeof(std::uint64_t)));
    if (!s.blocksOccupied) return;
    // Set only once the block bits exist, so a block count above zero means that the array is
    // there.
    s.blocks = b;
    for (long long c = 0; c < s.resolution3; ++c) {
        if (s.offsets[c + 1] == s.offsets[c]) continue;
        // Undoes the cell index x * n * n + y * n + z. With n = 10, cell 357 is (3, 5, 7), which
        // lies in block (0, 1, 1), and with b = 3 that is bit 4.
        const long long x = c / s.resolution2, y = (c / n) % n, z = c % n;
        const long long k = ((x / 4) * b + y / 4) * b + z / 4;
        s.blocksOccupied[k >> 6] |= std::uint64_t{1} << (k & 63);
    }
}

// Gives back whatever the failed generation had allocated and returns 1, so that vxGenerateVoxel
// can return the call directly. The scene records stay.
int vxiFailGeneration() {
    gnOutOfMemory("vxGenerateVoxel");
    vxiFreeCells();
    return 1;
}

}  // namespace

// Frees the description with the arrays and the chain of materials it owns, and accepts null. The
// next pointer is read before its material is freed.
void vxiFreeVolumeDescription(RtVolumeDescription* d) {
    if (!d) return;
    std::free(d->states);
    std::free(d->values);
    std::free(d->points);
    for (RtVolumeMaterial* m = d->materials; m;) {
        RtVolumeMaterial* next = m->next;
        std::free(m);
        m = next;
    }
    std::free(d);
}

// Starts a new scene with room for count primitives, and returns 0, or 1 when memory is short. The
// tables are closed first because vxiFreeTables writes the counts that are zeroed just after.
// Vertices and normals are freed here because vxFreeSpace leaves them alone.
int vxReinitSpace(int count) {
    rtSetVoxelGridStale(1);
    VxSpace& s = vxSpace;
    vxiFreeTables();
    std::free(s.vertices);
    std::free(s.normals);
    s.vertices = nullptr;
    s.normals = nullptr;
    s.vertexCount = 0;
    s.normalCount = 0;
    vxFreeSpace();
    if (count < 1) count = 1;
    // Doubling any count above 0x3FFFFFFF would overflow an int, so the size is held at the
    // largest int instead.
    const int tableSize = count > 0x3FFFFFFF ? 0x7FFFFFFF : 2 * count;
    s.vertexTable = utHashTableInit(tableSize);
    s.normalTable = utHashTableInit(tableSize);
    if (s.vertexTable && s.normalTable) {
        // The arrays are sized by the capacity of the tables, not by count, so each table slot has
        // a place in its array.
        s.vertices = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(s.vertexTable->capacity)));
        s.normals = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(s.normalTable->capacity)));
    }
    s.prims = static_cast<RtPrim*>(utMalloc(sizeof(RtPrim) * static_cast<std::size_t>(count)));
    if (!s.vertexTable || !s.normalTable || !s.vertices || !s.normals || !s.prims) {
        gnOutOfMemory("vxReinitSpace");
        vxiFreeTables();
        std::free(s.vertices);
        std::free(s.normals);
        s.vertices = nullptr;
        s.normals = nullptr;
        std::free(s.prims);
        s.prims = nullptr;
        return 1;
    }
    utAdviseLargePages(s.prims, sizeof(RtPrim) * static_cast<std::size_t>(count));
    s.primCount = 0;
    s.primCapacity = count;
    // Inside-out bounds stand for an empty scene. If nothing replaces them, vxGenerateVoxel finds
    // hi < lo and uses a tiny grid around the origin.
    for (int a = 0; a < 3; ++a) {
        s.minimum[a] = DBL_MAX;
        s.maximum[a] = -DBL_MAX;
    }
    s.volumeMet = 0;
    return 0;
}

// These are the bare scene bounds, read by the next vxGenerateVoxel. A grid that already exists
// keeps its own padded bounds, the ones vxGetGridParams returns.
void vxSetSpaceBounds(const double minimum[3], const double maximum[3]) {
    for (int a = 0; a < 3; ++a) {
        vxSpace.minimum[a] = minimum[a];
        vxSpace.maximum[a] = maximum[a];
    }
}

void vxGetSpaceBounds(double minimum[3], double maximum[3]) {
    for (int a = 0; a < 3; ++a) {
        minimum[a] = vxSpace.minimum[a];
        maximum[a] = vxSpace.maximum[a];
    }
}

// Appends a node and returns its index, or -1 with nothing added. Growing may move the array, so a
// pointer taken earlier from vxGetNodes must be fetched again after this call.
int vxStoreNode(const char* name, int type, const RtNodeAttributes* attributes, const double* color,
                const Mtx4x4 transform, int textureFlag) {
    VxSpace& s = vxSpace;
    if (s.nodeCount >= s.nodeCapacity) {
        RtNode* grown = static_cast<RtNode*>(utRealloc(s.nodes, sizeof(RtNode) * static_cast<std::size_t>(s.nodeCapacity + 10)));
        if (!grown) {
            gnOutOfMemory("vxStoreNode");
            return -1;
        }
        s.nodes = grown;
        s.nodeCapacity += 10;
    }
    // The node owns this copy and vxFreeSpace releases it. Names are cut to 79 characters and the
    // terminator.
    char* copy = static_cast<char*>(utMalloc(80));
    if (!copy) {
        gnOutOfMemory("vxStoreNode");
        return -1;
    }
    std::snprintf(copy, 80, "%s", name ? name : "");
    RtNodeAttributes none;
    const RtNodeAttributes& at = attributes ? *attributes : none;
    RtNode& n = s.nodes[s.nodeCount];
    std::memset(&n, 0, sizeof n);
    n.type = static_cast<std::int16_t>(type);
    n.alwaysTest = 0;
    n.name = copy;
    std::snprintf(n.material, sizeof n.material, "%s", at.name ? at.name : "");
    if (color) {
        for (int a = 0; a < 3; ++a) n.color[a] = color[a];
    } else {
        drGetPaletteColor(at.colorIndex, &n.color[0], &n.color[1], &n.color[2]);
    }
    n.ambient = n.diffuse = n.specular = 1.0;
    n.reflectivity = 0.0;
    n.transparency = 1.0 - at.opacity;
    // Reflectivity is 0 at this point, so the limit acts only when the opacity is below 0: an
    // opacity of -0.5 gives 1.5, which is brought back to 1.
    if (n.reflectivity + n.transparency > 1.0) n.transparency = 1.0 - n.reflectivity;
    n.refractiveIndex = 1.0;
    n.specularExponent = 6;
    n.metallic = 0;
    // The texture maps are shared with the caller's attributes and not owned by the node:
    // vxFreeSpace frees only the name.
    n.texture = textureFlag ? at.textureMaps : nullptr;
    // A volume grid is made fully transparent whatever opacity its attributes carry.
    if (type == rtVolumeGridType) {
        n.refractiveIndex = 1.0;
        n.transparency = 1.0;
    }
    std::memcpy(n.transform, transform, sizeof(Mtx4x4));
    // Rays are taken into the node's own frame through the inverse: a frame
    // that flattens space has none, and an identity in its place would test
    // the object where it is not. The node is refused whole.
    if (utMtxInvert4x4(n.transform, n.inverse) != 0) {
        // The count has not been raised yet, so clearing the slot is enough to undo the node, and
        // the next one stored takes the same place.
        std::free(copy);
        std::memset(&n, 0, sizeof n);
        const char* shown = name && *name ? name : "An object";
        gnMessage(mkStop, gnFormatText("%s cannot be ray traced: its placement flattens it.", shown).c_str());
        return -1;
    }
    return s.nodeCount++;
}

// Appends a primitive and returns 0, or 1 when its type is refused or memory is short. geometry is
// the index of its shape in the array that belongs to the type, and node is the index that
// vxStoreNode returned.
int vxiStorePrim(int type, int geometry, int node) {
    switch (rtiPrimStorage(type)) {
    case RtPrimStorage::refusedSilently:
        return 1;
    case RtPrimStorage::refusedWithMessage:
        gnMessage(mkStop, "Unknown primitive type encountered. Primitive will be ignored.");
        return 1;
    case RtPrimStorage::stored:
        break;
    }
    VxSpace& s = vxSpace;
    if (s.primCount >= s.primCapacity) {
        RtPrim* grown = static_cast<RtPrim*>(utRealloc(s.prims, sizeof(RtPrim) * static_cast<std::size_t>(s.primCapacity + 1000)));
        if (!grown) {
            gnOutOfMemory("vxiStorePrim");
            return 1;
        }
        utAdviseLargePages(grown, sizeof(RtPrim) * static_cast<std::size_t>(s.primCapacity + 1000));
        s.prims = grown;
        // The capacity follows only after the larger block is in hand, so a refused growth leaves
        // the old array and its count usable.
        s.primCapacity += 1000;
    }
    RtPrim& p = s.prims[s.primCount++];
    p.geometry = geometry;
    p.node = node;
    p.rayStamp = 0;
    // Zeros are only a start value: as a range they would mean cell 0, not no cell.
    // vxGenerateVoxel writes the real ranges before it reads them.
    for (std::int32_t& c : p.cells) c = 0;
    return 0;
}

// Builds the grid in two passes over the primitives, one that counts the items of each cell and
// one that places them, so all lists fit exactly into a single array. Returns 0, or 1 with no grid
// left. It can be run again on the same primitives, since it first drops the earlier cells.
int vxGenerateVoxel() {
    // Rays must not walk the cells of an earlier space.
    rtSetVoxelGridStale(1);
    VxSpace& s = vxSpace;
    vxiFreeTables();
    vxiFreeCells();
    for (int i = 0; i < s.primCount; ++i) s.prims[i].rayStamp = 0;

    if (!vxiAllocateOffsets(rtGetRayTraceOptions()->sampling.voxelResolution)) return vxiFailGeneration();
    const int n = s.resolution;

    for (int a = 0; a < 3; ++a) {
        double& lo = s.gridMinimum[a];
        double& hi = s.gridMaximum[a];
        lo = s.minimum[a];
        hi = s.maximum[a];
        // An empty or flat extent would make the cell size 0 and the division in vxiAxisRange
        // meaningless, so it is widened first. Then 1% is added at each end to keep the scene off
        // the outer faces: bounds 0 to 10 become -0.1 to 10.1, and a resolution of 10 gives cells
        // of 1.02.
        if (hi < lo) lo = hi = 0.0;
        if (hi == lo) {
            hi += 0.01;
            lo -= 0.01;
        }
        const double e = hi - lo;
        hi += e * 0.01;
        lo -= e * 0.01;
        s.cellSize[a] = (hi - lo) / n;
    }

    // Each primitive's cell range, and how many primitives each cell gets.
    std::int64_t* counts = s.offsets + 1;  // counts[c], later turned into offsets
    // The extra list is treated as one more cell behind the last real one, so the sums, the fill
    // and the sort below cover it without a special case.
    const long long extra = s.resolution3;
    const int workers = gnThreadCount();
    auto keep = [](double) { return true; };
    // Threads share the counters because primitives of different threads can reach the same cell,
    // hence the atomic adds. Relaxed order is enough, as only the sums matter and they are read
    // after the run.
    gnRunParallel(s.primCount, 4096, workers,
                  [&](int, int begin, int end) {
                      for (int i = begin; i < end; ++i) {
                          RtPrim& p = s.prims[i];
                          double lo[3], hi[3];
                          if (!vxiPrimBox(p, lo, hi)) {
                              // An x range of 1 to 0 is empty, so both passes skip the cells of a
                              // primitive without a box.
                              p.cells[0] = 1;
                              p.cells[3] = 0;
                              p.cells[1] = p.cells[2] = p.cells[4] = p.cells[5] = 0;
                          } else {
                              for (int a = 0; a < 3; ++a)
                                  vxiAxisRange(lo[a], hi[a], s.gridMinimum[a], s.cellSize[a], n, &p.cells[a],
                                               &p.cells[a + 3]);
                          }
                          const std::int32_t* c = p.cells;
                          if (c[0] <= c[3] && c[1] <= c[4] && c[2] <= c[5])
                              for (int x = c[0]; x <= c[3]; ++x)
                                  for (int y = c[1]; y <= c[4]; ++y)
                                      for (int z = c[2]; z <= c[5]; ++z)
                                          std::atomic_ref<std::int64_t>(counts[x * s.resolution2 + y * n + z])
                                              .fetch_add(1, std::memory_order_relaxed);
                          // This comes on top of the cells: a primitive of such a node is listed
                          // in the extra list as well as in each cell its box covers.
                          if (s.nodes[p.node].alwaysTest)
                              std::atomic_ref<std::int64_t>(counts[extra]).fetch_add(1, std::memory_order_relaxed);
                      }
                      return true;
                  },
                  keep);

    // counts -> offsets: offsets[c] is where cell c starts.
    std::int64_t total = 0;
    // Counts of 2, 0 and 3 become the starts 0, 2 and 2 with a total of 5. They sit one place late
    // in offsets, and the fill then moves each start on to its cell's end.
    for (long long c = 0; c <= extra; ++c) {
        const std::int64_t k = counts[c];
        counts[c] = total;  // offsets[c + 1] holds the start of c for now
        total += k;
    }
    // Above 536870908 items the array would pass the size limit, and the whole generation fails
    // instead of leaving out primitives.
    if (total > 0x7FFFFFF0LL / static_cast<long long>(sizeof(std::int32_t))) return vxiFailGeneration();
    s.items = static_cast<std::int32_t*>(utMalloc(sizeof(std::int32_t) * static_cast<std::size_t>(total > 0 ? total : 1)));
    if (!s.items) return vxiFailGeneration();
    utAdviseLargePages(s.items, sizeof(std::int32_t) * static_cast<std::size_t>(total > 0 ? total : 1));

    // Fill: each item slot is claimed by the cursor of its cell, which
    // advances offsets[c + 1] from the start of c to its end.
    gnRunParallel(s.primCount, 4096, workers,
                  [&](int, int begin, int end) {
                      // This pass must visit the same cells as the counting pass, which is why the
                      // ranges were stored in the primitive. One more visit than was counted would
                      // write into the next cell's items.
                      for (int i = begin; i < end; ++i) {
                          const RtPrim& p = s.prims[i];
                          const std::int32_t* c = p.cells;
                          if (c[0] <= c[3] && c[1] <= c[4] && c[2] <= c[5])
                              for (int x = c[0]; x <= c[3]; ++x)
                                  for (int y = c[1]; y <= c[4]; ++y)
                                      for (int z = c[2]; z <= c[5]; ++z) {
                                          const std::int64_t at =
                                              std::atomic_ref<std::int64_t>(counts[x * s.resolution2 + y * n + z])
                                                  .fetch_add(1, std::memory_order_relaxed);
                                          s.items[at] = i;
                                      }
                          if (s.nodes[p.node].alwaysTest) {
                              const std::int64_t at =
                                  std::atomic_ref<std::int64_t>(counts[extra]).fetch_add(1, std::memory_order_relaxed);
                              s.items[at] = i;
                          }
                      }
                      return true;
                  },
                  keep);
    // The cursors have now stopped at the ends: the starts 0, 2, 2 have become 2, 2, 5. With a 0
    // in front, offsets reads 0, 2, 2, 5, and cell c runs from offsets[c] to offsets[c + 1].
    s.offsets[0] = 0;

    // Threads fill a cell in any order: latest primitive first, as a list
    // built by putting each primitive at its head would hold them.
    const long long cellCount = extra + 1;
    const int cellChunk = 8192;
    gnRunParallel(static_cast<int>((cellCount + cellChunk - 1) / cellChunk), 1, workers,
                  [&](int, int begin, int end) {
                      for (long long c = static_cast<long long>(begin) * cellChunk;
                           c < std::min(cellCount, static_cast<long long>(end) * cellChunk); ++c) {
                          // Sorting also makes the lists the same from run to run, whatever the
                          // number of threads.
                          std::int32_t* first = s.items + s.offsets[c];
                          std::int32_t* last = s.items + s.offsets[c + 1];
                          if (last - first > 1) std::sort(first, last, [](int a, int b) { return a > b; });
                      }
                      return true;
                  },
                  keep);

    // Both steps read the finished lists and may fail quietly. Their pointers are then null when
    // s.cells takes them over below.
    vxiMakeCastCopies(total, workers);
    vxiMarkOccupiedCells();
    s.cells.offsets = s.offsets;
    s.cells.items = s.items;
    s.cells.castItems = s.castItems;
    s.cells.castTriangles = s.castTriangles;
    s.cells.castReach = s.castReach;
    s.cells.occupied = s.occupied;
    s.cells.blocksOccupied = s.blocksOccupied;
    s.cells.blocks = s.blocks;
    // Set last, so that vxGetCells cannot hand out lists that are still being built.
    s.generated = 1;
    return 0;
}

// Gives up the copies while the grid itself stays generated, with its offsets, items and occupancy
// bits. The pointers in s.cells are cleared too, because the walk reads them through that struct.
void vxFreeCastCopies() {
    VxSpace& s = vxSpace;
    rtSetVoxelGridStale(1);
    std::free(s.castItems);
    std::free(s.castTriangles);
    std::free(s.castReach);
    s.castItems = nullptr;
    s.castTriangles = nullptr;
    s.castReach = nullptr;
    s.cells.castItems = nullptr;
    s.cells.castTriangles = nullptr;
    s.cells.castReach = nullptr;
}

// Finds the cell where a ray starts its walk. cell is written only when *miss is 0, so the caller
// must look at *miss first.
void vxEnterGrid(const double origin[3], const double direction[3], int cell[3], int* miss) {
    const VxSpace& s = vxSpace;
    *miss = 0;
    // No grid, or a ray that is not made of numbers, enters nowhere.
    bool usable = s.generated != 0;
    for (int a = 0; a < 3; ++a) usable = usable && std::isfinite(origin[a]) && std::isfinite(direction[a]);
    if (!usable) {
        *miss = 1;
        return;
    }
    double tEnter = -DBL_MAX, tExit = DBL_MAX;
    // Each axis gives the stretch of the ray between its two grid faces, and the ray is inside
    // from the latest entry to the earliest exit. For a grid from 0 to 10, an origin at -5 and a
    // direction of 1, that is 5 to 15. The faces swap roles when the direction is negative.
    for (int a = 0; a < 3; ++a) {
        const double m = s.gridMinimum[a], M = s.gridMaximum[a], o = origin[a], d = direction[a];
        double t0, t1;
        if (d > 0.0) {
            t0 = (m - o) / d;
            t1 = (M - o) / d;
        } else if (d < 0.0) {
            t0 = (M - o) / d;
            t1 = (m - o) / d;
        } else {
            // A ray parallel to these faces, with a direction of 0.0 or -0.0, is either outside
            // for its whole length or not limited by this axis, and dividing by zero is avoided.
            if (o < m || o > M) {
                *miss = 1;
                return;
            }
            continue;
        }
        tEnter = rtiMax(tEnter, t0);
        tExit = rtiMin(tExit, t1);
    }
    // A ray that leaves within 0.001 of entering only grazes a corner or an edge and counts as a
    // miss, and so does a grid that lies wholly behind the origin.
    if (tEnter + 0.001 >= tExit || tExit < 0.0) {
        *miss = 1;
        return;
    }
    for (int a = 0; a < 3; ++a) {
        // An origin inside the grid gives its own cell. Otherwise the point is taken 0.001 past
        // the entry, because a point right on the face could round to the outside. That step is
        // measured in lengths of the direction vector.
        const double p = tEnter < 0.0 ? origin[a] : origin[a] + (tEnter + 0.001) * direction[a];
        int c = static_cast<int>((p - s.gridMinimum[a]) / s.cellSize[a]);
        // The step past the entry can round onto the far face.
        if (c > s.resolution - 1) c = s.resolution - 1;
        if (c < 0) c = 0;
        cell[a] = c;
    }
}

// Frees the scene and its grid but not the vertices, the normals or their tables, which belong to
// vxReinitSpace. Arrays owned by a record are freed before the array of records, since their
// pointers would be lost with it.
int vxFreeSpace() {
    rtSetVoxelGridStale(1);
    VxSpace& s = vxSpace;
    rtiFreeLights();
    vxiFreeArray(s.prims, s.primCount, s.primCapacity);
    for (int i = 0; i < s.nodeCount; ++i) std::free(s.nodes[i].name);
    vxiFreeArray(s.nodes, s.nodeCount, s.nodeCapacity);
    vxiFreeArray(s.cylinders, s.cylinderCount, s.cylinderCapacity);
    vxiFreeArray(s.spheres, s.sphereCount, s.sphereCapacity);
    vxiFreeArray(s.triangles, s.triangleCount, s.triangleCapacity);
    vxiFreeArray(s.parallelograms, s.parallelogramCount, s.parallelogramCapacity);
    for (int i = 0; i < s.segmentSetCount; ++i) {
        RtSegmentSet& set = s.segmentSets[i];
        if (set.records) {
            std::free(set.records);
            std::free(set.extra);
        }
    }
    vxiFreeArray(s.segmentSets, s.segmentSetCount, s.segmentSetCapacity);
    // A grid half built (its record appended, its primitive refused) is
    // freed here too: the count covers every record that owns arrays.
    for (int i = 0; i < s.volumeGridRecords; ++i) {
        RtVolumeGrid& g = s.volumeGrids[i];
        vxiFreeVolumeDescription(g.description);
        std::free(g.points);
        std::free(g.values);
        std::free(g.transferValues);
        std::free(g.transferOpacities);
        std::free(g.transferColors);
    }
    vxiFreeArray(s.volumeGrids, s.volumeGridCount, s.volumeGridCapacity);
    s.volumeGridRecords = 0;
    vxiFreeCells();
    rtiForgetSceneArrays();
    return 0;
}

// This and the getters below hand out the space's own arrays, not copies. A pointer holds until
// that array grows, is replaced or is freed.
int vxGetNodes(RtNode** nodes) {
    *nodes = vxSpace.nodes;
    return vxSpace.nodeCount;
}
int vxGetPrims(RtPrim** prims) {
    *prims = vxSpace.prims;
    return vxSpace.primCount;
}
int vxGetTriangles(RtTriangle** triangles) {
    *triangles = vxSpace.triangles;
    return vxSpace.triangleCount;
}
int vxGetParallelograms(RtParallelogram** parallelograms) {
    *parallelograms = vxSpace.parallelograms;
    return vxSpace.parallelogramCount;
}
int vxGetCylinders(RtCylinder** cylinders) {
    *cylinders = vxSpace.cylinders;
    return vxSpace.cylinderCount;
}
int vxGetSpheres(RtSphere** spheres) {
    *spheres = vxSpace.spheres;
    return vxSpace.sphereCount;
}
int vxGetSegmentSets(RtSegmentSet** sets) {
    *sets = vxSpace.segmentSets;
    return vxSpace.segmentSetCount;
}
int vxGetVolumeGrids(RtVolumeGrid** grids) {
    *grids = vxSpace.volumeGrids;
    return vxSpace.volumeGridCount;
}
int vxGetVertices(Mpoint3** vertices) {
    *vertices = vxSpace.vertices;
    // Until vxiFreeTables runs the table has the current number and vertexCount lags behind, so
    // the table is asked first. vxGetNormals does the same.
    return vxSpace.vertexTable ? vxSpace.vertexTable->count : vxSpace.vertexCount;
}
int vxGetNormals(Mpoint3** normals) {
    *normals = vxSpace.normals;
    return vxSpace.normalTable ? vxSpace.normalTable->count : vxSpace.normalCount;
}

void vxSetNodes(RtNode* nodes, int count) {
    vxSpace.nodes = nodes;
    vxSpace.nodeCount = count;
}
void vxSetPrims(RtPrim* prims, int count) {
    vxSpace.prims = prims;
    vxSpace.primCount = count;
}
void vxSetTriangles(RtTriangle* triangles, int count) {
    vxSpace.triangles = triangles;
    vxSpace.triangleCount = count;
}
// The space takes over the new array and later releases it with std::free, so it must come from
// malloc and must not be the array already held, which is freed first. The same holds for the
// cylinder, sphere and segment set setters below.
void vxSetParallelograms(RtParallelogram* parallelograms, int count) {
    std::free(vxSpace.parallelograms);
    vxSpace.parallelograms = parallelograms;
    vxSpace.parallelogramCount = vxSpace.parallelogramCapacity = count;
}
void vxSetCylinders(RtCylinder* cylinders, int count) {
    std::free(vxSpace.cylinders);
    vxSpace.cylinders = cylinders;
    vxSpace.cylinderCount = vxSpace.cylinderCapacity = count;
}
void vxSetSpheres(RtSphere* spheres, int count) {
    std::free(vxSpace.spheres);
    vxSpace.spheres = spheres;
    vxSpace.sphereCount = vxSpace.sphereCapacity = count;
}
// Only the outer array is freed. The records and extra arrays inside the old sets are left alone,
// so the new array can carry them on, and vxFreeSpace frees them from there.
void vxSetSegmentSets(RtSegmentSet* sets, int count) {
    std::free(vxSpace.segmentSets);
    vxSpace.segmentSets = sets;
    vxSpace.segmentSetCount = vxSpace.segmentSetCapacity = count;
}

// Returns the padded grid bounds, not the scene bounds of vxGetSpaceBounds. Without a grid the
// resolution is 0, while the other values may still be those of an earlier one, so the resolution
// or vxIsGenerated should be checked first.
void vxGetGridParams(double cellSize[3], double minimum[3], double maximum[3], int* resolution) {
    for (int a = 0; a < 3; ++a) {
        cellSize[a] = vxSpace.cellSize[a];
        minimum[a] = vxSpace.gridMinimum[a];
        maximum[a] = vxSpace.gridMaximum[a];
    }
    *resolution = vxSpace.resolution;
}

// The struct is part of vxSpace and stays in place, but the arrays it points to are replaced by
// each generation, so pointers copied out of it do not outlive a rebuild.
const RtCellLists* vxGetCells() { return vxSpace.generated ? &vxSpace.cells : nullptr; }

int vxIsGenerated() { return vxSpace.generated; }
