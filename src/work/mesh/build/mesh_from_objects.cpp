// The conversions of the active TIN, the grids and the active scatter sets
// into the one 2D or 3D mesh.
#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/datasets/values.h"
#include "data/grid/grid.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_options.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/build/mesh_build.h"

namespace {

constexpr const char* kConvertTitle = "Building mesh ...";
// Runs this long show a progress bar.
constexpr int kProgressFrom = 20000;

// The progress bar of a long conversion, shown in twentieths.
class BuildProgress {
public:
    // Whether the bar shows is settled once, here, from the total, so the opening, updating and
    // closing calls (last argument 0, 1 and 2) always come as a set or not at all.
    explicit BuildProgress(int total) : total_(total), shown_(total >= kProgressFrom) {
        if (shown_) gnProgress(0.0, kConvertTitle, 0);
    }
    // Runs on every way out of a conversion, failures included, so no return path has to close the
    // bar itself.
    ~BuildProgress() {
        if (shown_) gnProgress(1.0, kConvertTitle, 2);
    }
    // A copy would close the same bar a second time from its own destructor.
    BuildProgress(const BuildProgress&) = delete;
    BuildProgress& operator=(const BuildProgress&) = delete;
    // Redraws only when at least a twentieth of the total has passed since the last redraw. With a
    // total of 40000 the first update comes at done = 2000 and shows 0.05; calls in between return
    // at once, so callers may step for every record.
    void step(int done) {
        if (!shown_ || done - last_ < total_ / 20) return;
        last_ = done;
        gnProgress(static_cast<double>(done) / total_, kConvertTitle, 1);
    }

private:
    int total_;
    bool shown_;
    int last_ = 0;
};

// The busy cursor for the length of a conversion.
struct BusyCursor {
    // Tied to scope so that the early returns of a conversion also give the normal cursor back.
    BusyCursor() { gnBusyCursor(1); }
    ~BusyCursor() { gnBusyCursor(0); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Takes away everything in the mesh: a failed conversion leaves it empty.
void bmiEmptyMesh(Mesh* mesh) {
    // The order matters: nodes are linked to elements and elements point at nodes. The links go
    // first, then the elements, then the nodes, so no step follows a pointer into records already
    // freed.
    noClearNodeElementLinks(&mesh->nodes);
    elFreeElementList(&mesh->elements);
    noFreeNodeList(&mesh->nodes);
    // The freed list is set up again so that the next build can add nodes to it straight away.
    noInitNodeListWithElevation(&mesh->nodes);
    mlFreeMaterialzoneList(&mesh->materialZones, &mesh->zoneCount);
    mdiMeshListsChanged(&mesh->nodes);
}

// Last step of a successful TIN or grid conversion, after the data sets are in place. The scatter
// conversion does not come through here and sets the two flags itself.
void bmiMarkRebuilt(Mesh* mesh) {
    mesh->nodes.elevationStale = 0;
    mesh->nodes.dataSetsCurrent = 1;
    mdiMeshListsChanged(&mesh->nodes);
}

// The grid conversions call this again and again with the same material, and with null where a
// cell has no record. The flag the call fills in is not needed here.
void bmiAddZone(Mesh* mesh, Material* material) {
    std::uint8_t created = 0;
    mlNewMaterialzone(&mesh->materialZones, &mesh->zoneCount, material, &created);
}

// The caller chooses the id, and nothing here touches the list's highest id, so each conversion
// sets or updates maxId once its nodes are made. On null the caller empties the mesh and gives up.
MeshNode* bmiNewNode(NodeList* list, int id, double x, double y, double z) {
    MeshNode* n = nullptr;
    noNewNode(list, &n);
    if (!n) return nullptr;
    n->id = id;
    n->x = x;
    n->y = y;
    n->z = z;
    n->midside = 0;
    return n;
}

// An element with its nodes, linked, with its centroid; null on failure.
Element* bmiNewElement(ElementList* list, Material* material, std::initializer_list<MeshNode*> nodes) {
    Element* e = nullptr;
    elNewElement(list, &e, material, static_cast<int>(nodes.size()));
    if (!e) return nullptr;
    int k = 0;
    // The nodes go in before the linking and the centroid, since both work from them. Their order
    // is the element's orientation, so callers must pass the corners already turned the right way.
    for (MeshNode* n : nodes) e->nodes[k++] = n;
    noLinkElementToNodes(e);
    elComputeCentroid(e);
    return e;
}

// Copies the source's scalar and vector data sets onto the mesh's nodes;
// a failed copy leaves the mesh without those data sets, after the
// warning. `what` names the new object in the warnings.
struct CopyWarnings {
    const char* scalar;
    const char* vector;
};
constexpr CopyWarnings k2DMeshWarnings{
    "Error copying scalar data set(s) to new 2D mesh. (2D mesh created without scalar data sets)",
    "Error copying vector data set(s) to new 2D mesh. (2D mesh created without vector data sets)"};
constexpr CopyWarnings k3DNodeWarnings{
    "Error copying scalar data set(s) to new 3D mesh nodes. (3D mesh nodes created without scalar data sets)",
    "Error copying vector data set(s) to new 3D mesh nodes. (3D mesh nodes created without vector data sets)"};

// The mesh's old scalar sets go before the copy, so afterwards the list may lack an elevation set
// whether the copy worked or not; callers follow up with bmiEnsureElevation. A false result does
// not fail the conversion: the mesh stays, without the copied data.
bool bmiCopyScalars(NodeList* nodes, DataSetList* src, int valueCount, int cellCount, int srcKind, int dstKind,
                    const char* warning) {
    fnDeleteAllFunctions(&nodes->scalarDataSets);
    if (fnCopyScalarFunctionList(&nodes->scalarDataSets, src, valueCount, cellCount, srcKind, dstKind)) return true;
    tkBeep();
    gnMessage(mkWarning, warning);
    return false;
}

// Works like bmiCopyScalars, but no substitute set is built after a failure. The grid conversion
// uses the result to decide whether there are vectors to load onto the nodes.
bool bmiCopyVectors(NodeList* nodes, DataSetList* src, int valueCount, int cellCount, int srcKind, int dstKind,
                    const char* warning) {
    fnDeleteAllFunctions(&nodes->vectorDataSets);
    if (fnCopyVectorFunctionList(&nodes->vectorDataSets, src, valueCount, cellCount, srcKind, dstKind)) return true;
    tkBeep();
    gnMessage(mkWarning, warning);
    return false;
}

// The mesh's own elevation data set when a copy left it without one; the
// data set that was active stays so.
void bmiEnsureElevation(NodeList* nodes, int module) {
    DataSetList& list = nodes->scalarDataSets;
    // A mapped set that has time steps already serves as the elevation, so calling this again
    // after it has succeeded costs nothing. The conversions rely on that and call it both after
    // the copy and at the end.
    if (list.mapped && list.mapped->timeSteps) return;
    DataSet* active = list.active;
    // The active set is put back only if it is not the old mapped one, because building the
    // elevation may replace that one and leave the pointer stale.
    const bool keep = active && active != list.mapped;
    noBuildNodeElevationFunction(nodes, module);
    if (keep) list.active = active;
}

// The cell-centred 2D grid's data sets onto the mesh of its cell centres:
// the values go over one to one (node id = cell id); a step's cell flags
// become element flags, an element active where its four cells are.
bool bmiCopyCellCentredList(DataSetList* dst, DataSetList* src, int ni, int nj, bool vector) {
    // The lambda takes its own copies of the two codes and of ni and nj, so it does not depend on
    // this function's locals when the copy calls it.
    const int codeI = gd2DGrid.codeI, codeJ = gd2DGrid.codeJ;
    // One flag per element, not per cell: 4 by 3 cells give 3 * 2 = 6 flags. A single inactive
    // cell in the interior switches off the four elements that use its centre.
    FnFlagMap elementFlags{(ni - 1) * (nj - 1), [=](const std::vector<std::uint8_t>& cells,
                                                    std::vector<std::uint8_t>* flags) {
                               auto on = [&](int i, int j) {
                                   const int at = gdGet2DGridCellId(i, j, codeI, codeJ) - 1;
                                   // A cell id beyond the flags that were supplied counts as
                                   // inactive instead of being read out of range.
                                   return at >= 0 && at < static_cast<int>(cells.size()) &&
                                          cells[static_cast<std::size_t>(at)] != 0;
                               };
                               // In the order the elements were made: i outer, j inner.
                               for (int i = 1; i < ni; ++i)
                                   for (int j = 1; j < nj; ++j)
                                       flags->push_back(on(i, j) && on(i + 1, j) && on(i + 1, j + 1) && on(i, j + 1));
                           }};
    // Both counts are ni * nj because in a cell-centred grid the values as well as the flags come
    // one per cell.
    return fnCopyFunctionListMappingFlags(dst, src, ni * nj, ni * nj, dok2DGrid, dok2DMesh, vector, elementFlags);
}

// True when the vertex ids are 1..n, each once: the TIN's data sets then
// hold one value per node in id order.
bool bmiIdsArePermutation(const std::vector<int>& sorted) {
    // Needs ascending input. 1, 2, 3 passes; 1, 2, 4 fails at the third place, and 1, 1, 2 at the
    // second, so gaps and repeats are both caught. An empty list passes.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i) + 1) return false;
    return true;
}

// Both node list and element list were built by putting each new record
// first; this puts them in ascending id order.
template <typename T>
T* bmiReverseChain(T* first) {
    T* previous = nullptr;
    while (first) {
        // The successor is saved first, since the next line overwrites the only link to the rest
        // of the chain. A chain 3, 2, 1 comes out as 1, 2, 3.
        T* next = first->next;
        first->next = previous;
        // What used to follow a record now stands before it. The old last record gets null here,
        // which is right for the new first one that is returned.
        first->prev = next;
        previous = first;
        first = next;
    }
    return previous;
}

}  // namespace

// Works in passes: collect the ids, make the nodes, make the triangles through a vertex-to-node
// table, then bring over the data sets. Without an active TIN it returns before the mesh is
// touched.
bool bmBuild2DMeshFromTIN() {
    Tin* tin = tnActiveTin;
    if (!tin) return false;
    Mesh& mesh = me2DMesh;
    BusyCursor busy;
    Material* material = tin->material;
    noFreeNodeList(&mesh.nodes);
    noInitNodeListWithElevation(&mesh.nodes);
    elFreeElementList(&mesh.elements);

    // Vertex ids need not be 1..n: deletions leave gaps and additions may
    // repeat an id, so the nodes are found through the vertices themselves.
    std::vector<int> ids;
    try {
        // The lower bound of zero keeps a negative count from turning into a huge unsigned size.
        ids.reserve(static_cast<std::size_t>(std::max(tin->vertices.count, 0)));
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) ids.push_back(v->id);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bmBuild2DMeshFromTIN");
        // Nothing needs taking away here or at the next allocation failure: the mesh was just
        // emptied and no node has been made yet.
        return false;
    }
    const int count = static_cast<int>(ids.size());
    std::sort(ids.begin(), ids.end());
    // Ids must also be above zero to be kept. 3, 5, 9 stay as they are; 3, 5, 5 and 0, 1, 2 are
    // both replaced by 1, 2, 3. The empty test keeps front() from being called on an empty vector.
    const bool unique = std::adjacent_find(ids.begin(), ids.end()) == ids.end() && (ids.empty() || ids.front() > 0);
    // Stricter than unique: with ids 3, 5, 9 the nodes keep their ids, but the data sets are not
    // copied because the values cannot be matched by position.
    const bool permutation = unique && bmiIdsArePermutation(ids);

    std::unordered_map<const TinVertex*, MeshNode*> nodeOf;
    try {
        nodeOf.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bmBuild2DMeshFromTIN");
        return false;
    }
    // One bar covers both passes: vertices count up to `count`, and triangles carry on from there.
    BuildProgress progress(count + tin->triangles.count);
    int index = 0;
    for (const TinVertex* v = tin->vertices.first; v; v = v->next, ++index) {
        MeshNode* n = bmiNewNode(&mesh.nodes, unique ? v->id : index + 1, v->x, v->y, v->z);
        if (!n) {
            bmiEmptyMesh(&mesh);
            return false;
        }
        try {
            nodeOf.emplace(v, n);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("bmBuild2DMeshFromTIN");
            bmiEmptyMesh(&mesh);
            return false;
        }
        progress.step(index);
    }
    int made = 0;
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
        // Swapping the last two corners reverses the turn: (0,0), (0,1), (1,0) runs clockwise and
        // becomes (0,0), (1,0), (0,1), which runs counter-clockwise.
        MeshNode* c[3];
        for (int k = 0; k < 3; ++k) {
            const auto at = nodeOf.find(t->corners[k]);
            // A triangle whose corner is not in the TIN's vertex list fails the whole conversion;
            // skipping it would leave a hole in the mesh.
            if (at == nodeOf.end()) {
                bmiEmptyMesh(&mesh);
                return false;
            }
            c[k] = at->second;
        }
        // TIN triangles run clockwise, elements counter-clockwise.
        if (!bmiNewElement(&mesh.elements, material, {c[0], c[2], c[1]})) {
            bmiEmptyMesh(&mesh);
            return false;
        }
        progress.step(count + ++made);
    }
    // Kept ids may have gaps, so the highest can exceed the number of nodes: ids 3, 5, 9 have a
    // count of 3 but a maximum of 9.
    noUpdateMaxNodeId(&mesh.nodes);
    mesh.elements.maxId = made;

    VertexList& vertices = tin->vertices;
    if (vertices.scalarDataSets.first) {
        if (!permutation) {
            // The TIN's values are kept by vertex id; with ids out of step
            // no value can be matched to its node.
            tkBeep();
            gnMessage(mkWarning, k2DMeshWarnings.scalar);
            fnDeleteAllFunctions(&mesh.nodes.scalarDataSets);
        } else {
            bmiCopyScalars(&mesh.nodes, &vertices.scalarDataSets, count, tin->triangles.count, dokTin, dok2DMesh,
                           k2DMeshWarnings.scalar);
        }
        // Needed on both paths above, since each clears the mesh's scalar sets first. It comes
        // before the refresh so that the refresh finds an elevation set in the list.
        bmiEnsureElevation(&mesh.nodes, MODULE_2DMESH);
        fnRefreshActiveFunction(false, MODULE_2DMESH);
    }
    if (vertices.vectorDataSets.first) {
        if (!permutation) {
            tkBeep();
            gnMessage(mkWarning, k2DMeshWarnings.vector);
        } else {
            bmiCopyVectors(&mesh.nodes, &vertices.vectorDataSets, count, tin->triangles.count, dokTin, dok2DMesh,
                           k2DMeshWarnings.vector);
        }
        fnRefreshActiveFunction(true, MODULE_2DMESH);
    }
    // Serves a TIN without scalar data sets, for which the branch above was skipped.
    bmiEnsureElevation(&mesh.nodes, MODULE_2DMESH);
    // One zone is enough, as every triangle got the TIN's single material.
    bmiAddZone(&mesh, material);
    bmiMarkRebuilt(&mesh);
    return true;
}

bool bmiIsGridLeftHanded() {
    // Turns an axis code into a unit vector: 1 to 3 stand for x, y and z, and a minus sign
    // reverses the direction, so -2 gives (0, -1, 0). Any other code gives the zero vector.
    auto unit = [](int code, double u[3]) {
        u[0] = u[1] = u[2] = 0.0;
        const int axis = code < 0 ? -code : code;
        if (axis >= 1 && axis <= 3) u[axis - 1] = code < 0 ? -1.0 : 1.0;
    };
    double ui[3], uj[3];
    unit(gd2DGrid.codeI, ui);
    unit(gd2DGrid.codeJ, uj);
    // The cross product of the i and j directions. For codes 1 and -2 it is (0, 0, -1); the
    // remaining axis is 3 and its component is negative, so the grid is left handed. Codes 1 and 3
    // give (0, -1, 0) and are left handed too.
    const double n[3] = {ui[1] * uj[2] - ui[2] * uj[1], ui[2] * uj[0] - ui[0] * uj[2], ui[0] * uj[1] - ui[1] * uj[0]};
    const int a = gd2DGrid.codeI < 0 ? -gd2DGrid.codeI : gd2DGrid.codeI;
    const int b = gd2DGrid.codeJ < 0 ? -gd2DGrid.codeJ : gd2DGrid.codeJ;
    // The three axis numbers add up to 6, so taking away the two in use leaves the third.
    const int other = 6 - a - b;  // the remaining axis, 1 to 3
    // Must come before the index below. Equal axes need their own test, because 2 and 2 leave 2,
    // which is in range although the two directions span no plane. Such codes count as not left
    // handed.
    if (other < 1 || other > 3 || a == b) return false;
    return n[other - 1] < 0.0;
}

bool bmBuild2DMeshFromCellCenters() {
    Mesh& mesh = me2DMesh;
    int ni = 0, nj = 0;
    if (!gdGet2DGridDimensions(&ni, &nj) || !gd2DGrid.cells) return false;
    // An element needs centres from two neighbouring rows and two neighbouring columns, so a grid
    // one cell wide has nothing to build from.
    if (ni == 1 || nj == 1) {
        gnMessage(mkStop, "Single row or column of cells exist.  Unable to convert to 2D mesh.");
        return false;
    }
    BusyCursor busy;
    const int cells = ni * nj;
    std::vector<MeshNode*> nodeOf;
    try {
        // One slot more than there are cells, so that the table is indexed directly by ids that
        // start at 1; slot 0 stays empty.
        nodeOf.resize(static_cast<std::size_t>(cells) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BuildProgress progress(2 * cells);
    for (int c = 1; c <= cells; ++c) {
        const Mpoint3 p = gdGet2DGridCellCenter(c);
        // Giving the node its cell's id is what later lets the cell values go over one to one and
        // lets a node lead back to its cell.
        MeshNode* n = bmiNewNode(&mesh.nodes, c, p.x, p.y, p.z);
        if (!n) {
            bmiEmptyMesh(&mesh);
            return false;
        }
        nodeOf[static_cast<std::size_t>(c)] = n;
        progress.step(c);
    }
    const bool left = bmiIsGridLeftHanded();
    const int codeI = gd2DGrid.codeI, codeJ = gd2DGrid.codeJ;
    for (int i = 1; i < ni; ++i) {
        for (int j = 1; j < nj; ++j) {
            // The four centres go round the square: (i, j), (i+1, j), (i+1, j+1), (i, j+1).
            // Stopping i and j one short of the last keeps the +1 neighbours inside the grid.
            MeshNode* a = nodeOf[static_cast<std::size_t>(gdGet2DGridCellId(i, j, codeI, codeJ))];
            MeshNode* b = nodeOf[static_cast<std::size_t>(gdGet2DGridCellId(i + 1, j, codeI, codeJ))];
            MeshNode* c = nodeOf[static_cast<std::size_t>(gdGet2DGridCellId(i + 1, j + 1, codeI, codeJ))];
            MeshNode* d = nodeOf[static_cast<std::size_t>(gdGet2DGridCellId(i, j + 1, codeI, codeJ))];
            // The element takes the material of its (i, j) cell, reached through the node id.
            // Cells in the last row or column therefore give no element their material.
            const GridCell* cell = gd2DGrid.cells[a->id - 1];
            Material* material = cell ? cell->material : nullptr;
            // On a left-handed grid the round a, b, c, d runs clockwise, so it is walked the other
            // way from the same starting corner.
            Element* e = left ? bmiNewElement(&mesh.elements, material, {a, d, c, b})
                              : bmiNewElement(&mesh.elements, material, {a, b, c, d});
            if (!e) {
                bmiEmptyMesh(&mesh);
                return false;
            }
            bmiAddZone(&mesh, material);
        }
        progress.step(cells + i * nj);
    }
    mesh.nodes.maxId = cells;
    // A grid of 4 by 3 cells gives 12 nodes and 3 * 2 = 6 elements.
    mesh.elements.maxId = (ni - 1) * (nj - 1);
    // The grid's values are one per cell, each the value of its centre node.
    if (gd2DGrid.scalarDataSets.first) {
        // Cleared here because bmiCopyCellCentredList, unlike bmiCopyScalars, does not empty the
        // target list itself.
        fnDeleteAllFunctions(&mesh.nodes.scalarDataSets);
        if (!bmiCopyCellCentredList(&mesh.nodes.scalarDataSets, &gd2DGrid.scalarDataSets, ni, nj, false)) {
            tkBeep();
            gnMessage(mkWarning, k2DMeshWarnings.scalar);
        }
        bmiEnsureElevation(&mesh.nodes, MODULE_2DMESH);
        noLoadNodeScalarValues(&mesh.nodes, &mesh.elements);
    }
    if (gd2DGrid.vectorDataSets.first) {
        fnDeleteAllFunctions(&mesh.nodes.vectorDataSets);
        if (bmiCopyCellCentredList(&mesh.nodes.vectorDataSets, &gd2DGrid.vectorDataSets, ni, nj, true)) {
            noLoadNodeVectorValues(&mesh.nodes, &mesh.elements);
        } else {
            tkBeep();
            gnMessage(mkWarning, k2DMeshWarnings.vector);
        }
    }
    bmiEnsureElevation(&mesh.nodes, MODULE_2DMESH);
    bmiMarkRebuilt(&mesh);
    return true;
}

// Nodes are made on demand while walking the cells, so neighbouring elements share them. For 2 by
// 2 cells the middle node is made by the first cell and found in the table by the other three.
bool bmBuild2DMeshFromMeshCenteredGrid(bool copyDataSets) {
    Mesh& mesh = me2DMesh;
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    if (cells <= 0 || !gd2DGrid.cells) return false;
    BusyCursor busy;
    std::vector<MeshNode*> nodeOf;
    try {
        nodeOf.resize(static_cast<std::size_t>(nodes) + 1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bmBuild2DMeshFromMeshCenteredGrid");
        return false;
    }
    BuildProgress progress(cells);
    for (int c = 1; c <= cells; ++c) {
        const GridCell* cell = gd2DGrid.cells[c - 1];
        Material* material = cell ? cell->material : nullptr;
        int ids[4];
        // The corner ids are used as the element's order just as they come, so this conversion
        // needs no handedness test of its own.
        gdGet2DGridCellNodeIdsCCW(c, ids);
        MeshNode* corner[4];
        for (int k = 0; k < 4; ++k) {
            // Checked before the table is indexed; one id outside 1..nodes fails the whole
            // conversion.
            if (ids[k] < 1 || ids[k] > nodes) {
                bmiEmptyMesh(&mesh);
                return false;
            }
            // A reference to the slot itself, so assigning the new node below also enters it in
            // the table for later cells.
            MeshNode*& n = nodeOf[static_cast<std::size_t>(ids[k])];
            if (!n) {
                const Mpoint3 p = gdGet2DGridNodeXYZ(ids[k]);
                n = bmiNewNode(&mesh.nodes, ids[k], p.x, p.y, p.z);
                if (!n) {
                    bmiEmptyMesh(&mesh);
                    return false;
                }
            }
            corner[k] = n;
        }
        if (!bmiNewElement(&mesh.elements, material, {corner[0], corner[1], corner[2], corner[3]})) {
            bmiEmptyMesh(&mesh);
            return false;
        }
        bmiAddZone(&mesh, material);
        progress.step(c);
    }
    mesh.nodes.maxId = nodes;
    mesh.elements.maxId = cells;
    if (copyDataSets && gd2DGrid.scalarDataSets.first) {
        bmiCopyScalars(&mesh.nodes, &gd2DGrid.scalarDataSets, nodes, cells, dok2DGrid, dok2DMesh,
                       k2DMeshWarnings.scalar);
        bmiEnsureElevation(&mesh.nodes, MODULE_2DMESH);
        noLoadNodeScalarValues(&mesh.nodes, &mesh.elements);
    }
    if (copyDataSets && gd2DGrid.vectorDataSets.first) {
        if (bmiCopyVectors(&mesh.nodes, &gd2DGrid.vectorDataSets, nodes, cells, dok2DGrid, dok2DMesh,
                           k2DMeshWarnings.vector))
            noLoadNodeVectorValues(&mesh.nodes, &mesh.elements);
    }
    // Without copied data sets this builds the elevation; after a scalar copy it finds one in
    // place and returns.
    bmiEnsureElevation(&mesh.nodes, MODULE_2DMESH);
    bmiMarkRebuilt(&mesh);
    return true;
}

namespace {

// The active scatter set of the list as nodes of the mesh, with its data
// sets; no elements.
bool bmiScatterToNodes(ScatterSetList* list, Mesh* mesh, int srcKind, int dstKind, int module,
                       const CopyWarnings& warnings, bool elevation) {
    // Without an active set the mesh is left as it was.
    ScatterSet* set = list->active;
    if (!set) return false;
    BusyCursor busy;
    BuildProgress progress(set->vertices.count);
    int done = 0;
    for (const TinVertex* v = set->vertices.first; v; v = v->next) {
        MeshNode* n = bmiNewNode(&mesh->nodes, v->id, v->x, v->y, v->z);
        if (!n) {
            bmiEmptyMesh(mesh);
            return false;
        }
        // The point's current value and vector are carried over directly, so the nodes have them
        // even if the set holds no data sets.
        n->value = v->value;
        std::copy(v->vector, v->vector + 3, n->vector);
        progress.step(++done);
    }
    noUpdateMaxNodeId(&mesh->nodes);
    const int count = set->vertices.count;
    if (set->vertices.scalarDataSets.first) {
        bmiCopyScalars(&mesh->nodes, &set->vertices.scalarDataSets, count, count, srcKind, dstKind, warnings.scalar);
        // Only the 2D caller asks for this; nodes made for the 3D mesh get no elevation set of
        // their own here.
        if (elevation) bmiEnsureElevation(&mesh->nodes, module);
        // The flags are set before the refresh. The vector branch sets them again because a set
        // may hold only vector data.
        mesh->nodes.elevationStale = 1;
        mesh->nodes.dataSetsCurrent = 1;
        fnRefreshActiveFunction(false, module);
        // Nodes without elements are passed over by the refresh.
        noLoadNodeScalarValues(&mesh->nodes, &mesh->elements);
    }
    if (set->vertices.vectorDataSets.first) {
        bmiCopyVectors(&mesh->nodes, &set->vertices.vectorDataSets, count, count, srcKind, dstKind, warnings.vector);
        mesh->nodes.elevationStale = 1;
        mesh->nodes.dataSetsCurrent = 1;
        fnRefreshActiveFunction(true, module);
        noLoadNodeVectorValues(&mesh->nodes, &mesh->elements);
    }
    return true;
}

}  // namespace

bool bmBuild2DMeshNodesFromScatter() {
    return bmiScatterToNodes(&sc2DScatterSets, &me2DMesh, dok2DScatter, dok2DMesh, MODULE_2DMESH, k2DMeshWarnings,
                             true);
}

bool bmBuild3DMeshNodesFromScatter() {
    if (!bmiScatterToNodes(&sc3DScatterSets, &me3DMesh, dok3DScatter, dok3DMesh, MODULE_3DMESH, k3DNodeWarnings,
                           false))
        return false;
    // Changed only after success, so a failed conversion leaves the display setting alone.
    elementDisplayMethod = 0;
    return true;
}

namespace {

// The cell next door across each face of a cell's hexahedron, as steps of
// i, j and k: the same for every cell, read from the first one. False when
// the grid does not give each face one step of its own.
bool bmiHexFaceSteps(const GridHeader& grid, int steps[6][3]) {
    // The first cell serves as the pattern for all. It must not be null; the caller tests that
    // before coming here.
    const GridCell* cell = grid.cells[0];
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // A grid has one more node than cells along each axis: 2 by 2 by 1 cells have 3 * 3 * 2 = 18
    // nodes. Ids are held against this before the node table is read.
    const long nodeCount = (static_cast<long>(ni) + 1) * (nj + 1) * (nk + 1);
    for (int f = 0; f < 6; ++f) {
        int ids[4];
        gdGet3DGridCellHexFaceNodeIds(cell, f, ids);
        // The limits start far outside every possible offset, so the first node always replaces
        // them.
        int low[3] = {1 << 30, 1 << 30, 1 << 30}, high[3] = {-(1 << 30), -(1 << 30), -(1 << 30)};
        for (int id : ids) {
            if (id < 1 || id > nodeCount || !grid.nodes[id - 1]) return false;
            const GridNode* n = grid.nodes[id - 1];
            // Offsets from the cell's own indices. A face with (0,0,0), (0,1,0), (0,1,1) and
            // (0,0,1) has low (0,0,0) and high (0,1,1): i stays at 0, so the step is (-1,0,0).
            const int at[3] = {n->i - cell->i, n->j - cell->j, n->k - cell->k};
            for (int d = 0; d < 3; ++d) low[d] = std::min(low[d], at[d]), high[d] = std::max(high[d], at[d]);
        }
        // The face lies where one index stays put: at the cell's low side
        // (0) or its high side (1).
        int fixed = -1;
        for (int d = 0; d < 3; ++d)
            if (low[d] == high[d]) {
                // Two constant indices would make an edge, not a face, and a constant other than 0
                // or 1 does not lie on this cell. Either way the pattern is unusable.
                if (fixed >= 0 || (low[d] != 0 && low[d] != 1)) return false;
                fixed = d;
            }
        if (fixed < 0) return false;
        for (int d = 0; d < 3; ++d) steps[f][d] = d == fixed ? (low[d] == 0 ? -1 : 1) : 0;
    }
    // There are only six single steps along the axes, so six that all differ cover each direction
    // exactly once.
    for (int f = 0; f < 6; ++f)
        for (int g = f + 1; g < 6; ++g)
            if (steps[f][0] == steps[g][0] && steps[f][1] == steps[g][1] && steps[f][2] == steps[g][2]) return false;
    return true;
}

// The grid knows which cells meet: the element of the cell next door
// across each face, for the boundary lists that end the build.
class BmiGridFaceNeighbors final : public ElKnownFaceNeighbors {
public:
    // elementOf: the element of each cell, by cell id - 1.
    BmiGridFaceNeighbors(const GridHeader& grid, const std::vector<Element*>& elementOf)
        : grid_(grid), elementOf_(elementOf) {
        gdGet3DGridDimensions(&ni_, &nj_, &nk_);
        // The tests run from left to right, and bmiHexFaceSteps comes last because it reads
        // cells[0] and the node table unchecked. An element table that is empty, as after a failed
        // allocation, or does not match the grid's dimensions makes every call of across() answer
        // false.
        usable_ = !elementOf.empty() && grid.cells && grid.nodes && grid.cells[0] &&
                  static_cast<std::size_t>(ni_) * nj_ * nk_ == elementOf.size() && bmiHexFaceSteps(grid, steps_);
    }

    // Cells side by side share the corner nodes of the face between them
    // (one node a grid node id), so their elements lie across it.
    bool vouched() const override { return true; }

    // False means the grid cannot answer for this element. True with a null entry means that the
    // face lies on the outside of the grid.
    bool across(const Element* element, int faces, Element* neighbors[6]) const override {
        if (!usable_ || faces != 6 || element->id < 1 || static_cast<std::size_t>(element->id) > elementOf_.size())
            return false;
        // Relies on the build giving each element its cell's id. The pointer comparison that
        // follows rejects an element from elsewhere that merely has an id in range.
        const auto at = static_cast<std::size_t>(element->id) - 1;
        const GridCell* cell = grid_.cells[at];
        if (elementOf_[at] != element || !cell) return false;
        for (int f = 0; f < 6; ++f) {
            const int i = cell->i + steps_[f][0], j = cell->j + steps_[f][1], k = cell->k + steps_[f][2];
            // Must be settled before the index is formed. With ni = 4 and nj = 3, cell (2, 3, 2)
            // is at ((2-1)*4 + 1)*3 + 2 = 17; one step past the end in j gives 18, which is a real
            // slot but belongs to cell (3, 1, 2).
            const bool inside = i >= 1 && i <= ni_ && j >= 1 && j <= nj_ && k >= 1 && k <= nk_;
            // The grid's cells lie by k, then i, then j (gdGet3DGridCell).
            neighbors[f] = inside ? elementOf_[((static_cast<std::size_t>(k) - 1) * ni_ + (i - 1)) * nj_ + (j - 1)]
                                  : nullptr;
        }
        return true;
    }

private:
    // Only references are kept, so the grid and the element table must outlive this object.
    const GridHeader& grid_;
    const std::vector<Element*>& elementOf_;
    int ni_ = 0, nj_ = 0, nk_ = 0;
    int steps_[6][3] = {};
    bool usable_ = false;
};

}  // namespace

// Makes all nodes first, then the elements, then links and orders the lists, and only then copies
// data sets and builds the boundary lists, which need the finished mesh.
bool bmBuild3DMeshFromGrid() {
    Mesh& mesh = me3DMesh;
    GridHeader& grid = gd3DGrid;
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    if (cells <= 0 || !grid.cells || !grid.nodes) return false;
    BusyCursor busy;
    noFreeNodeList(&mesh.nodes);
    noInitNodeListWithElevation(&mesh.nodes);
    elFreeElementList(&mesh.elements);
    std::vector<MeshNode*> nodeOf;
    try {
        nodeOf.resize(static_cast<std::size_t>(nodes) + 1);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("bmBuild3DMeshFromGrid");
        return false;
    }
    BuildProgress progress(nodes + cells);
    for (int n = 1; n <= nodes; ++n) {
        double p[3];
        gdGet3DGridNodeXYZ(p, n);
        MeshNode* node = bmiNewNode(&mesh.nodes, n, p[0], p[1], p[2]);
        if (!node) {
            bmiEmptyMesh(&mesh);
            return false;
        }
        nodeOf[static_cast<std::size_t>(n)] = node;
        progress.step(n);
    }
    mesh.nodes.maxId = nodes;
    // Null is also a possible material, which is why the loop below asks for a zone at the first
    // cell regardless of this starting value.
    Material* lastZone = nullptr;
    std::vector<Element*> elementOf;
    bool listing = true;
    try {
        // Reserving everything here means the push_back in the loop cannot run out of memory
        // halfway through the build.
        elementOf.reserve(static_cast<std::size_t>(cells));
    } catch (const std::bad_alloc&) {
        // Only slower: the boundary lists search for the neighbours.
        listing = false;
    }
    for (int c = 1; c <= cells; ++c) {
        const GridCell* cell = grid.cells[c - 1];
        Material* material = cell ? cell->material : nullptr;
        int ids[8];
        gdGet3DGridCellHexNodeIds(c, ids);
        Element* e = nullptr;
        elNewElement(&mesh.elements, &e, material, 8);
        if (!e) {
            bmiEmptyMesh(&mesh);
            return false;
        }
        e->id = c;
        if (listing) elementOf.push_back(e);
        for (int k = 0; k < 8; ++k) {
            if (ids[k] < 1 || ids[k] > nodes) {
                // The slots not yet filled are cleared so that freeing the element meets no unset
                // pointer; those before k already hold valid nodes.
                for (int m = k; m < 8; ++m) e->nodes[m] = nullptr;
                elFreeElement(&mesh.elements, &e);
                bmiEmptyMesh(&mesh);
                return false;
            }
            e->nodes[k] = nodeOf[static_cast<std::size_t>(ids[k])];
        }
        // Neighbouring cells mostly share a material: ask for its zone once
        // per run of cells.
        if (c == 1 || material != lastZone) bmiAddZone(&mesh, material);
        lastZone = material;
        progress.step(nodes + c);
    }
    mesh.elements.maxId = cells;
    for (Element* e = mesh.elements.first; e; e = e->next) elComputeCentroid(e);
    for (Element* e = mesh.elements.first; e; e = e->next) noLinkElementToNodes(e);
    // Only the next and prev pointers change, so the element links made above stay valid. The
    // steps below then meet both lists in ascending id order.
    mesh.nodes.first = bmiReverseChain(mesh.nodes.first);
    mesh.elements.first = bmiReverseChain(mesh.elements.first);

    noBuildGridNodeElevationFunction(&grid, MODULE_3DGRID);
    if (grid.scalarDataSets.first) {
        // Type 1 is the cell-centred grid, whose values come one per cell while the mesh has a
        // node per grid node, so they do not fit.
        if (grid.type == 1) {
            // A grid whose only set is its elevation, both active and mapped, loses nothing worth
            // telling, since the mesh gets its own elevation below; the warning is then left out.
            const bool onlyElevation = grid.scalarDataSets.count == 1 &&
                                       grid.scalarDataSets.first == grid.scalarDataSets.active &&
                                       grid.scalarDataSets.first == grid.scalarDataSets.mapped;
            if (!onlyElevation) {
                tkBeep();
                gnMessage(mkWarning, "Warning: Cell centered grid is defined. Data sets can not be copied to the new 3D mesh");
            }
        } else {
            bmiCopyScalars(&mesh.nodes, &grid.scalarDataSets, nodes, cells, dok3DGrid, dok3DMesh,
                           "Error copying scalar data set(s) to new 3D mesh. (3D mesh created without scalar data sets)");
        }
        bmiEnsureElevation(&mesh.nodes, MODULE_3DMESH);
        noLoadNodeScalarValues(&mesh.nodes, &mesh.elements);
    }
    // Vector sets of a cell-centred grid are passed over without a message of their own.
    if (grid.vectorDataSets.first && grid.type != 1) {
        if (bmiCopyVectors(&mesh.nodes, &grid.vectorDataSets, nodes, cells, dok3DGrid, dok3DMesh,
                           "Error copying vector data set(s) to new 3D mesh. (3D mesh created without vector data sets)"))
            noLoadNodeVectorValues(&mesh.nodes, &mesh.elements);
    }
    bmiEnsureElevation(&mesh.nodes, MODULE_3DMESH);
    fnMeshDisplayChanged(MODULE_3DMESH);
    {
        // The block limits the loan to the two boundary builds. `lent` is declared after `known`
        // and so is destroyed first, while the object it points at still exists.
        const BmiGridFaceNeighbors known(grid, elementOf);
        ElLentFaceNeighbors lent(&known);
        bdBuildAllMeshboundaryTrilists();
        bdBuildMeshboundaryList(&mesh.boundaryNodes, &mesh.boundaryFaces, 0);
    }
    mlComputeMaterialzoneCentroids(&mesh.elements, &mesh.materialZones, &mesh.zoneCount);
    bmiMarkRebuilt(&mesh);
    return true;
}
