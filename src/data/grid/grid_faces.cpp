/*
 * Turns the 3D grid into triangle lists for drawing, one per material, made of the faces where
 * something visible changes: the grid's border, a hidden neighbour, another material or another
 * scalar state. A build frees the old lists, counts the drawn faces in parallel, allocates to that
 * count, then walks the cells again in order to write the triangles. Vertices, normals and nodal
 * values form one set of arrays that hangs on every list, so freeing has to treat them apart from
 * each list's own triangles. Refreshing rebuilds when the display flag is clear and carries hidden
 * zones over.
 */
#include "data/grid/grid_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/grid/grid_local_frame.h"
#include "foundation/geom3d.h"
#include "foundation/hash.h"
#include "foundation/large_pages.h"
#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "foundation/trilist.h"

namespace {

// Noted in place of a material id for the zone whose material is null, which takes the cells that
// gdCellShowsScalars turns down.
constexpr int kInactiveZoneId = -999;

// Directions come in pairs 0/1, 2/3 and 4/5, so the partner of 4 is 5 and that of 5 is 4.
int oppositeDirection(int d) { return (d % 2 == 0) ? d + 1 : d - 1; }

// A zone being filled: its list and triangle capacity.
struct ZoneBuild {
    MaterialZone* zone;
    int materialId;
    // Counted in triangles, two per face; it must match the allocated size of both tris and
    // triTags.
    int capacity;
};

// The lists of a large grid run to hundreds of megabytes written once:
// large pages spare most of the page faults.
template <typename T>
T* newArray(std::size_t count) {
    // Plain malloc, because growArray resizes these blocks with realloc. The contents are
    // uninitialised and the result may be null, which callers must test.
    T* p = static_cast<T*>(std::malloc(count * sizeof(T)));
    utAdviseLargePages(p, count * sizeof(T));
    return p;
}

// Resizes in either direction. On failure the old block and its pointer stay as they were, so the
// caller can still use or free it; a null result for a count of 0 is not taken as failure.
template <typename T>
bool growArray(T** array, std::size_t count) {
    void* p = std::realloc(*array, count * sizeof(T));
    if (!p && count > 0) return false;
    *array = static_cast<T*>(p);
    utAdviseLargePages(p, count * sizeof(T));
    return true;
}

// Can only widen the box, so it relies on the start values that soInitTriList gives bmin and bmax.
void extendBox(TriList* list, const Mpoint3& p) {
    const double xyz[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
        if (xyz[a] < list->bmin[a]) list->bmin[a] = xyz[a];
        if (xyz[a] > list->bmax[a]) list->bmax[a] = xyz[a];
    }
}

}  // namespace

// Smallest prime not below n, by trial division up to n / 2, starting again at 2 after each step
// up. From 8: 2 divides it, 9 falls to 3, 10 to 2, and 11 passes 2 to 5 and is returned. Values
// below 2 give 2.
int gdNextPrime(int n) {
    if (n < 2) n = 2;
    int divisor = 2;
    while (divisor < n / 2 + 1) {
        if (n % divisor == 0) {
            ++n;
            divisor = 2;
        } else {
            ++divisor;
        }
    }
    return n;
}

// Bit d of the flags stands for face d, so the six directions use bits 0 to 5.
bool gdIsCellFaceDone(std::uint8_t flags, int direction) { return (flags >> direction) & 1; }

void gdSetCellFaceDone(std::uint8_t* flags, int direction) {
    if (!gdIsCellFaceDone(*flags, direction)) *flags = static_cast<std::uint8_t>(*flags | (1 << direction));
}

// The shared face is seen from the other side: face 0 of a cell is face 1 of the neighbour across
// it. A null neighbour is ignored.
void gdMarkNeighborFaceDone(GridCell* cell, int direction) {
    if (cell) gdSetCellFaceDone(&cell->faceFlags, oppositeDirection(direction));
}

// cellCount must not exceed the cell table; null entries are passed over. The build calls this
// before its second walk, because marks left by an earlier build would suppress faces that are now
// drawn.
void gdClearCellFaceFlags(int cellCount) {
    if (!gd3DGrid.cells) return;
    for (int c = 0; c < cellCount; ++c)
        if (gd3DGrid.cells[c]) gd3DGrid.cells[c]->faceFlags = 0;
}

void gdFreeGridBoundaryTrilists(GridHeader* grid) {
    if (!grid) return;
    MaterialZone* first = grid->materialZones;
    // The shared arrays hang on every list: free them once, then keep each
    // list's own free from reaching them again.
    TriList* owner = nullptr;
    // The first zone may have no list, as with the zones that gdRefreshGridBoundaryTrilists keeps
    // for absent materials, so the search goes on until a list turns up.
    for (MaterialZone* z = first; z && !owner; z = z->next) owner = z->triangles;
    if (owner) {
        Mpoint3* verts = owner->verts;
        std::int32_t* ids = owner->vertIds;
        Mpoint3* normals = owner->normals;
        double* scalars = owner->vertScalars;
        Mpoint3* vectors = owner->vertVectors;
        for (MaterialZone* z = first; z; z = z->next) {
            TriList* l = z->triangles;
            // A list with a different vertex array is not part of the sharing and keeps its
            // pointers.
            if (!l || l->verts != verts) continue;
            l->verts = nullptr;
            l->vertIds = nullptr;
            l->normals = nullptr;
            l->vertScalars = nullptr;
            l->vertVectors = nullptr;
        }
        std::free(verts);
        std::free(ids);
        std::free(normals);
        std::free(scalars);
        std::free(vectors);
    }
    mlFreeMaterialzoneList(&grid->materialZones, &grid->materialZoneCount);
}

namespace {

// The neighbour of a cell across a face by index arithmetic over the cell
// array; the grid's general query where the codes do not give the array's
// layout.
struct NeighborFinder {
    // The array layout is taken as known when the three codes, signs aside, are a permutation of
    // 1, 2 and 3, as with 2, -1, 3; a set like 1, 1, 3 leaves fast false. The dimensions are
    // copied here, so a finder must not be used after the grid changes size.
    NeighborFinder() {
        const GridHeader& g = gd3DGrid;
        const int ci = std::abs(g.codeI), cj = std::abs(g.codeJ), ck = std::abs(g.codeK);
        const bool valid = ci >= 1 && ci <= 3 && cj >= 1 && cj <= 3 && ck >= 1 && ck <= 3 && ci != cj &&
                           ci != ck && cj != ck;
        if (!valid) return;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        fast = ni > 0 && nj > 0 && nk > 0;
    }
    GridCell* operator()(const GridCell* cell, int d) const {
        if (!fast) {
            // An answer equal to the cell itself is read as no neighbour, so that both paths
            // report the border as null.
            GridCell* w = gdGet3DGridNeighborCell(cell, d);
            return w == cell ? nullptr : w;
        }
        int i = cell->i, j = cell->j, k = cell->k;
        switch (d) {
            case 0: ++i; break;
            case 1: --i; break;
            case 2: ++j; break;
            case 3: --j; break;
            case 4: ++k; break;
            default: --k; break;
        }
        // Must come before the index is formed: a step past the last j would otherwise land on the
        // first cell of the next i.
        if (i < 1 || i > ni || j < 1 || j > nj || k < 1 || k > nk) return nullptr;
        // Cells are stored with j running fastest, then i, then k, each from 1. With ni = 4 and nj
        // = 3, cell i = 2, j = 3, k = 2 is at (1 * 4 + 1) * 3 + 2 = 17. The entry may be null,
        // which callers treat as no neighbour.
        return gd3DGrid.cells[(static_cast<long long>(k - 1) * ni + (i - 1)) * nj + (j - 1)];
    }
    int ni = 0, nj = 0, nk = 0;
    bool fast = false;
};

// Gives the same answer from either side when both cells are shown, which lets the build settle an
// undrawn face for both at once. A face between two shown cells of different material is drawn
// twice, once for each cell.
bool faceDrawn(const GridCell* cell, const GridCell* w) {
    return !w || !w->shown || w->material != cell->material ||
           gdCellShowsScalars(gd3DGrid, w) != gdCellShowsScalars(gd3DGrid, cell);
}

// Whether two different nodes of the grid can lie within the point table's
// tolerance of each other, so that the table would give them one vertex.
// Otherwise each node is its own vertex and the table can be skipped.
bool nodesMayMerge(const GridHeader& g) {
    double ranges[3] = {g.lengthX, g.lengthY, g.lengthZ};
    for (double& r : ranges)
        if (std::fabs(r) < 0.0001) r = 1.0;
    double largest = std::fmax(ranges[0], std::fmax(ranges[1], ranges[2]));
    if (!(largest > 0.0001)) largest = 1.0;
    // For lengths 1000, 500 and 100 this is about 0.0000978. The final test then needs z steps
    // above about 0.00039 and x and y steps above about 0.00055 before the table is skipped.
    const double tolerance = largest * 0.0001 / 1023.0;
    const double* coords[3] = {g.coordX, g.coordY, g.coordZ};
    const int counts[3] = {g.countX, g.countY, g.countZ};
    double gap[3];
    for (int a = 0; a < 3; ++a) {
        if (!coords[a] || counts[a] < 1) return true;
        gap[a] = HUGE_VAL;
        for (int q = 0; q < counts[a]; ++q) {
            // Each axis holds one more coordinate than it has cells, hence q + 1. A NaN step would
            // fail the comparison with the gap and go unnoticed, so it is caught on its own.
            const double step = std::fabs(coords[a][q + 1] - coords[a][q]);
            if (std::isnan(step)) return true;
            if (step < gap[a]) gap[a] = step;
        }
        if (!std::isfinite(gap[a])) return true;
    }
    // A turn about z keeps at least 1/sqrt(2) of a step in x or y; the
    // factor of four leaves room for the rounding of the world coordinates.
    const double planar = std::fmin(gap[0], gap[1]) / std::sqrt(2.0);
    // Doubtful cases answer true, here and in the early returns: using the table needlessly costs
    // time, while skipping it wrongly would leave coincident nodes as separate vertices.
    return !(std::fmin(planar, gap[2]) > 4.0 * tolerance);
}

}  // namespace

bool gdBuildAllGridBoundaryTrilists() {
    GridHeader& g = gd3DGrid;
    // Set before the work and cleared again on the failure paths below. An empty grid returns
    // false with the flag still at 1, so it is not tried again until something clears the flag.
    gd3DGridDisplayValid = 1;
    gdFreeGridBoundaryTrilists(&g);
    // The first factor is widened so that the whole product is formed in 64 bits.
    const long long n = static_cast<long long>(g.countX) * g.countY * g.countZ;
    if (n <= 0 || !g.cells || !g.nodes) return false;
    const long long nx = g.countX, ny = g.countY, nz = g.countZ;
    const long long nodeCount = (nx + 1) * (ny + 1) * (nz + 1);
    const NeighborFinder neighbor;

    // A first walk counts each material's faces, so that every list is
    // allocated once at its size: growing lists of hundreds of megabytes
    // costs more than the walk.
    struct ZoneCount {
        Material* material;
        long long faces;
    };
    // The walk reads the grid only: its slices are counted on all cores
    // and the sums are the same whoever counted what.
    constexpr long long kSlice = 1 << 16;
    // Rounds up: 150000 cells make 149999 / 65536 + 1 = 3 slices, the last one running from cell
    // 131072 to 149999.
    const long long slices = (n - 1) / kSlice + 1;
    // One count table per slice, written by whoever counts that slice, so the workers need no
    // lock.
    std::vector<std::vector<ZoneCount>> sliceCounts;
    try {
        sliceCounts.resize(static_cast<std::size_t>(slices));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("gdBuildAllGridBoundaryTrilists");
        gd3DGridDisplayValid = 0;
        return false;
    }
    const auto countSlice = [&](long long slice) {
        std::vector<ZoneCount>& counts = sliceCounts[static_cast<std::size_t>(slice)];
        const long long end = std::min(n, (slice + 1) * kSlice);
        for (long long c = slice * kSlice; c < end; ++c) {
            const GridCell* cell = g.cells[c];
            if (!cell || !cell->shown) continue;
            // Must choose the zone exactly as the second walk does, or the lists get the wrong
            // capacity.
            Material* material = gdCellShowsScalars(gd3DGrid, cell) ? cell->material : nullptr;
            ZoneCount* count = nullptr;
            for (int d = 0; d < 6; ++d) {
                // The face flags are left alone here, as marking a neighbour could write to a cell
                // of another slice. Each side of a face is judged afresh instead.
                if (!faceDrawn(cell, neighbor(cell, d))) continue;
                // The table is searched at a cell's first drawn face, so a cell wholly inside a
                // body costs no search.
                if (!count || count->material != material) {
                    count = nullptr;
                    for (ZoneCount& z : counts)
                        if (z.material == material) count = &z;
                    if (!count) {
                        counts.push_back(ZoneCount{material, 0});
                        count = &counts.back();
                    }
                }
                ++count->faces;
            }
        }
    };
    const int workers = static_cast<int>(std::min<long long>(gnThreadCount(), slices));
    // Running out of memory inside a worker is turned into a false return; any result other than
    // done is then handled as a failed count.
    bool countsFailed = gnRunParallel(
        static_cast<int>(slices), 1, workers,
        [&](int, int begin, int end) {
            try {
                for (int slice = begin; slice < end; ++slice) countSlice(slice);
            } catch (const std::bad_alloc&) {
                return false;
            }
            return true;
        },
        nullptr) != GnParallelResult::done;
    std::vector<ZoneCount> counts;
    try {
        for (const std::vector<ZoneCount>& slice : sliceCounts)
            for (const ZoneCount& z : slice) {
                // Zones are matched by material pointer, and the null material forms a zone of its
                // own. The same material may appear in many slices, so its faces are added up.
                auto at = std::find_if(counts.begin(), counts.end(),
                                       [&z](const ZoneCount& c) { return c.material == z.material; });
                if (at == counts.end())
                    counts.push_back(z);
                else
                    at->faces += z.faces;
            }
    } catch (const std::bad_alloc&) {
        countsFailed = true;
    }
    if (countsFailed) {
        gnOutOfMemory("gdBuildAllGridBoundaryTrilists");
        gd3DGridDisplayValid = 0;
        return false;
    }
    const auto facesOf = [&](const Material* material) {
        for (const ZoneCount& z : counts)
            if (z.material == material) return z.faces;
        // The LL suffix gives both returns the same type, which the lambda's deduced return type
        // requires.
        return 0LL;
    };

    const bool useTable = nodesMayMerge(g);
    std::vector<ZoneBuild> zones;
    // A prime near the cell count is the starting size; the walk below copes with the table
    // growing.
    HashTable* table = useTable ? utHashTableInit(gdNextPrime(static_cast<int>(n))) : nullptr;
    Mpoint3* verts = nullptr;
    std::int32_t* nodeIds = nullptr;
    double* scalars = nullptr;
    Mpoint3* vectors = nullptr;
    Mpoint3* normals = nullptr;
    const bool hasScalars = g.scalarDataSets.count > 0;
    const bool hasVectors = g.vectorDataSets.count > 0;
    bool failed = useTable && !table;
    // Without the table each node is at most one vertex.
    const long long vertexRoom = table ? table->capacity : nodeCount;
    // Vertex indices are ints, so more room than an int can count is refused before anything is
    // allocated.
    if (!failed && vertexRoom > 0x7fffffff) failed = true;
    if (!failed) {
        const std::size_t cap = static_cast<std::size_t>(vertexRoom);
        verts = newArray<Mpoint3>(cap);
        nodeIds = newArray<std::int32_t>(cap);
        if (hasScalars) scalars = newArray<double>(cap);
        if (hasVectors) vectors = newArray<Mpoint3>(cap);
        // Six normals serve the whole grid, one per face direction, so a triangle's normal index
        // is simply its direction.
        normals = static_cast<Mpoint3*>(std::malloc(6 * sizeof(Mpoint3)));
        failed = !verts || !nodeIds || (hasScalars && !scalars) || (hasVectors && !vectors) || !normals;
    }
    int vertexCount = 0;
    // Indexed by node id - 1; -1 means that the node has no vertex yet.
    std::vector<int> vertexOfNode;
    if (!failed) {
        try {
            vertexOfNode.assign(static_cast<std::size_t>(nodeCount), -1);
        } catch (...) {
            failed = true;
        }
    }
    if (!failed) {
        double faceNormals[6][3];
        gdGet3DGridFaceNormals(faceNormals);
        for (int f = 0; f < 6; ++f) normals[f] = Mpoint3{faceNormals[f][0], faceNormals[f][1], faceNormals[f][2]};
        gdClearCellFaceFlags(static_cast<int>(n));
        const bool progress = n > 10000;
        if (progress) gnProgress(0.0, "Building display list for grid", 0);
        int lastTenth = 0;
        // Neighbouring cells often share a material, so the zone last used is tried before the
        // list is searched.
        ZoneBuild* current = nullptr;
        for (long long c = 0; c < n && !failed; ++c) {
            if (progress) {
                const int percent = static_cast<int>(c * 100 / n);
                // Reports once per tenth. With 20000 cells, cell 2000 is the first at 10 percent;
                // the cells after it compute 10 too but equal lastTenth.
                if (percent % 10 == 0 && percent != lastTenth) {
                    lastTenth = percent;
                    gnProgress(static_cast<double>(c) / static_cast<double>(n), "Building display list for grid", 1);
                }
            }
            GridCell* cell = g.cells[c];
            if (!cell || !cell->shown) continue;
            for (int d = 0; d < 6 && !failed; ++d) {
                // Set when the neighbour, met earlier in the walk, already found this face
                // undrawn.
                if (gdIsCellFaceDone(cell->faceFlags, d)) continue;
                GridCell* w = neighbor(cell, d);
                if (!faceDrawn(cell, w)) {
                    // Only undrawn faces are marked. A drawn face says nothing about the other
                    // side, which may have to draw it in its own zone.
                    gdMarkNeighborFaceDone(w, d);
                    continue;
                }
                int ids[4];
                gdGet3DGridCellFaceNodeIds(cell, d, ids);
                Material* material = gdCellShowsScalars(gd3DGrid, cell) ? cell->material : nullptr;
                const int materialId = material ? material->id : kInactiveZoneId;
                if (!current || current->zone->material != material) {
                    current = nullptr;
                    for (ZoneBuild& z : zones)
                        if (z.zone->material == material) current = &z;
                }
                if (!current) {
                    std::uint8_t created = 0;
                    MaterialZone* zone = mlNewMaterialzone(&g.materialZones, &g.materialZoneCount, material, &created);
                    // Two triangles per face. The limit keeps the value within an int; a list that
                    // needs more grows during the walk.
                    const long long triangles = 2 * facesOf(material);
                    const int zoneCapacity = static_cast<int>(triangles > 0x3fffffff ? 0x3fffffff : triangles);
                    TriList* list = zone ? soInitTriList() : nullptr;
                    if (!list) {
                        failed = true;
                        break;
                    }
                    // Attached before its arrays are allocated, so that the cleanup after a
                    // failure finds the list through its zone.
                    zone->triangles = list;
                    list->tris = newArray<TriListTriangle>(static_cast<std::size_t>(zoneCapacity));
                    list->triTags = newArray<std::int32_t>(static_cast<std::size_t>(zoneCapacity));
                    if (!list->tris || !list->triTags) {
                        failed = true;
                        break;
                    }
                    zones.push_back(ZoneBuild{zone, materialId, zoneCapacity});
                    // Taken after push_back, which may have moved the elements and left older
                    // pointers into the vector dangling.
                    current = &zones.back();
                }
                TriList* list = current->zone->triangles;
                int corner[4];
                for (int q = 0; q < 4 && !failed; ++q) {
                    // A node met before has its vertex already: the table
                    // would give the same answer for the same point.
                    int& known = vertexOfNode[static_cast<std::size_t>(ids[q] - 1)];
                    if (known >= 0) {
                        corner[q] = known;
                        // The vertex may have been made for another zone, so this list's box still
                        // has to take it in.
                        extendBox(list, verts[known]);
                        continue;
                    }
                    double p[3];
                    gdGet3DGridNodeXYZ(p, ids[q]);
                    int found = 0;
                    int index = vertexCount;
                    if (table) {
                        // The lookup takes the address of verts and can replace that array itself.
                        // A changed capacity is the sign that the arrays running parallel to it
                        // must follow before index is used.
                        const int before = table->capacity;
                        index = utFindOrAddMpoint3(table, &verts, p[0], p[1], p[2], g.lengthX, g.lengthY, g.lengthZ,
                                                   g.originX, g.originY, g.originZ, &found);
                        if (index < 0) {
                            failed = true;
                            break;
                        }
                        if (!found && table->capacity != before) {
                            const std::size_t cap = static_cast<std::size_t>(table->capacity);
                            // If one of these fails, the arrays already grown keep valid pointers,
                            // so freeShared can still release them all.
                            if (!growArray(&nodeIds, cap) || (scalars && !growArray(&scalars, cap)) ||
                                (vectors && !growArray(&vectors, cap))) {
                                failed = true;
                                break;
                            }
                        }
                    } else {
                        verts[index] = Mpoint3{p[0], p[1], p[2]};
                    }
                    // When the table merges nodes, the first one met supplies the vertex's node id
                    // and values; later ones just take over its index.
                    if (!found) {
                        nodeIds[index] = ids[q];
                        // A missing node record still gets a vertex, with zero scalar and vector,
                        // so that the arrays stay parallel.
                        const GridNode* node = g.nodes[ids[q] - 1];
                        if (scalars) scalars[index] = node ? node->value : 0.0;
                        if (vectors)
                            vectors[index] = node ? Mpoint3{node->vector[0], node->vector[1], node->vector[2]}
                                                  : Mpoint3{0, 0, 0};
                        ++vertexCount;
                    }
                    corner[q] = index;
                    known = index;
                    extendBox(list, Mpoint3{p[0], p[1], p[2]});
                }
                if (failed) break;
                // A face needs two free places. With an exact count of 3 faces the capacity is 6,
                // and the third face starts at ntris 4, below 5, so nothing grows.
                if (list->ntris >= current->capacity - 1) {
                    // Only reached when the counting walk and this one
                    // disagree; grown in steps of a tenth.
                    int grown = static_cast<int>(current->capacity * 1.1);
                    // A tenth of a small list rounds away: 6 * 1.1 gives 6 again, so with ntris at
                    // 6 the size is raised to 8.
                    if (grown < list->ntris + 2) grown = list->ntris + 2;
                    if (!growArray(&list->tris, static_cast<std::size_t>(grown)) ||
                        !growArray(&list->triTags, static_cast<std::size_t>(grown))) {
                        failed = true;
                        break;
                    }
                    current->capacity = grown;
                }
                // Splits the quad along the diagonal from corner 0 to corner 2; both halves run
                // round in the same sense, so they face the same way.
                const int order[2][3] = {{corner[0], corner[1], corner[2]}, {corner[2], corner[3], corner[0]}};
                for (int t = 0; t < 2; ++t) {
                    TriListTriangle& tri = list->tris[list->ntris];
                    tri = TriListTriangle{};
                    for (int k = 0; k < 3; ++k) {
                        tri.vertex[k] = order[t][k];
                        tri.vnormal[k] = d;
                        tri.neighbor[k] = 0;
                    }
                    tri.fnormal = d;
                    tri.kind = 1;
                    tri.backface = 1;
                    // Parallel to tris: it leads from a triangle back to the cell it belongs to,
                    // and both triangles of a face carry the same id.
                    list->triTags[list->ntris] = cell->id;
                    ++list->ntris;
                }
            }
        }
        // Reached after a failure as well, since the cell loop ends through its own condition; the
        // progress display gets its closing call either way.
        if (progress) gnProgress(1.0, "Building display list for grid", 2);
    }
    // The table serves the walk alone and goes on success and failure alike; verts stays in use
    // after it.
    if (table) utFreeHashTable(table);
    const auto freeShared = [&] {
        std::free(verts);
        std::free(nodeIds);
        std::free(scalars);
        std::free(vectors);
        std::free(normals);
    };
    if (failed) {
        gnOutOfMemory("gdBuildAllGridBoundaryTrilists");
        freeShared();
        // No reader may see zones without their shared arrays: drop them
        // all and let the next drawing try again.
        for (MaterialZone* z = g.materialZones; z; z = z->next) soFreeTriList(&z->triangles);
        mlFreeMaterialzoneList(&g.materialZones, &g.materialZoneCount);
        gd3DGridDisplayValid = 0;
        return false;
    }
    // Gives back the unused room. The results can be ignored, because a failed shrink leaves the
    // larger block in place with its contents. With no vertices there is nothing worth resizing.
    if (vertexCount > 0) {
        const std::size_t count = static_cast<std::size_t>(vertexCount);
        growArray(&verts, count);
        growArray(&nodeIds, count);
        if (scalars) growArray(&scalars, count);
        if (vectors) growArray(&vectors, count);
    }
    // Does nothing where the count was exact; it trims lists that were grown during the walk.
    for (ZoneBuild& z : zones) {
        TriList* list = z.zone->triangles;
        if (list->ntris > 0 && list->ntris < z.capacity) {
            growArray(&list->tris, static_cast<std::size_t>(list->ntris));
            growArray(&list->triTags, static_cast<std::size_t>(list->ntris));
        }
    }
    for (MaterialZone* z = g.materialZones; z; z = z->next) {
        TriList* list = z->triangles;
        if (!list) continue;
        list->verts = verts;
        list->vertIds = nodeIds;
        list->vertScalars = scalars;
        list->vertVectors = vectors;
        list->normals = normals;
        // The vertex count is that of the shared arrays, not of this zone: a list's triangles may
        // use just a part of them.
        list->nverts = vertexCount;
        list->nnormals = 6;
        // The label sits at the centre of the zone's box, so for a material in separate bodies it
        // can fall between them.
        z->labelX = (list->bmin[0] + list->bmax[0]) / 2.0;
        z->labelY = (list->bmin[1] + list->bmax[1]) / 2.0;
        z->labelZ = (list->bmin[2] + list->bmax[2]) / 2.0;
    }
    if (!g.materialZones) {
        // Every cell hidden: nothing holds the shared arrays.
        freeShared();
    }
    return true;
}

void gdRefreshGridBoundaryTrilists() {
    GridHeader& g = gd3DGrid;
    if (!gd3DGridDisplayValid) {
        struct Hidden {
            Material* material;
            double x, y, z;
        };
        // Copied before the rebuild, which frees the zones. The material pointer identifies a zone
        // afterwards, null included.
        std::vector<Hidden> hidden;
        for (MaterialZone* z = g.materialZones; z; z = z->next)
            if (!z->visible) hidden.push_back(Hidden{z->material, z->labelX, z->labelY, z->labelZ});
        // The result is not needed: after a failure no zones are left, so each remembered zone is
        // put back by the second branch and the hiding survives until the next attempt.
        gdBuildAllGridBoundaryTrilists();
        for (const Hidden& h : hidden) {
            MaterialZone* match = nullptr;
            for (MaterialZone* z = g.materialZones; z && !match; z = z->next)
                if (z->material == h.material) match = z;
            if (match) {
                match->visible = 0;
                continue;
            }
            // The material has no faces now; its zone stays, hidden, so
            // that it is still hidden when its cells come back.
            MaterialZone* keep = new (std::nothrow) MaterialZone{};
            if (!keep) {
                gnOutOfMemory("gdRefreshGridBoundaryTrilists");
                continue;
            }
            // The old label position goes along, as there is no box to compute a new one from.
            keep->material = h.material;
            keep->labelX = h.x;
            keep->labelY = h.y;
            keep->labelZ = h.z;
            // Appended by hand at the end of the list, so the zone count has to be raised here as
            // well.
            MaterialZone** tail = &g.materialZones;
            while (*tail) tail = &(*tail)->next;
            *tail = keep;
            ++g.materialZoneCount;
        }
    }
}
