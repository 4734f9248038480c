// Building the arrow lists of each kind of object from its shown value
// points, and the queries the scene and legend make of them.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/types.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "work/display/iso/triangle_normals.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/display/vector_options.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "data/datasets/datum_active.h"
#include "data/tin/tin.h"
#include "toolkit/services/messages.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

bool hasActiveStep(const DataSetList& list) { return list.active && list.active->activeTimeStep; }

// The world image of the view-space direction (0, 0, 1), for the stems.
void storeViewDirection() {
    double d[3] = {0.0, 0.0, 1.0};
    // The matrix is inverted only if there is one, and the point is transformed only if that
    // worked; otherwise the direction stays (0, 0, 1).
    if (vwView.viewMatrix && vwInvertViewMatrix()) vwUntransformPoint(d);
    for (int i = 0; i < 3; ++i) vectorOptions.viewDirection[i] = d[i];
}

// The first rebuild of any kind reads the options and takes its kind's form.
void readOptionsOnce(DataSetList* list, BYTE defaultForm) {
    if (vectorOptions.optionsRead) return;
    arReadVectorOptions(list, nullptr);
    // Set after the read, so the kind's default form has the last word over whatever the read left
    // there.
    vectorOptions.arrowForm = defaultForm;
}

// The gathered (vector, position) pairs of one list.
struct Items {
    // Two parallel flat arrays with three numbers for each arrow: arrow k occupies elements 3k to
    // 3k + 2 in both, so the third arrow starts at 6. Both sizes stay at three times count.
    std::vector<float> vectors;
    std::vector<double> positions;
    int count = 0;

    // Room for the largest possible number; false after the report.
    bool reserve(std::size_t candidates, const char* who) {
        try {
            // Taking all the room here puts a memory failure where it is caught; add() then need
            // not allocate again as long as the caller stays within its candidates. 1000 nodes
            // reserve 3000 floats and 3000 doubles.
            vectors.reserve(3 * candidates);
            positions.reserve(3 * candidates);
            return true;
        } catch (const std::bad_alloc&) {
            gnOutOfMemory(who);
            return false;
        }
    }
    // The numbers are copied, so v may point to a temporary, but it must have three readable
    // floats.
    void add(const float* v, double x, double y, double z) {
        vectors.insert(vectors.end(), {v[0], v[1], v[2]});
        positions.insert(positions.end(), {x, y, z});
        ++count;
    }
};

// Steps 4 and 7 of every builder: a fresh list holding the gathered arrows
// with their face normals and box, or null when nothing was gathered or
// the build failed.
void buildInto(TriList** holder, const Items& items) {
    // The old list goes first, so whichever way the build ends the object never keeps arrows of an
    // earlier time step.
    soFreeTriList(holder);
    if (items.count == 0) return;
    TriList* list = soInitTriList();
    if (!list) return;
    // The triangle count is read only after a successful build; a list that was built but holds no
    // triangles is dropped like a failed one.
    if (!ariCreateArrowTrilist(items.count, list, items.vectors.data(), items.positions.data()) || list->ntris == 0) {
        soFreeTriList(&list);
        return;
    }
    isComputeTriangleNormals(list);
    soComputeTriListBounds(list);
    *holder = list;
    BYTE empty = 0;
    // Arrows can reach beyond the object they belong to, so the scene's extents are worked out
    // again once the new list is in its holder.
    vwComputeSceneExtents(&empty, 0);
}

// The grid header keeps its list as an untyped pointer; the cast gives the builders the address of
// that field itself, so freeing and replacing act on the header and not on a copy.
TriList** gridHolder(GridHeader& g) { return reinterpret_cast<TriList**>(&g.vectorDisplay); }

// Vectors of every cell of a cell-centred grid, read from the active step's
// file with its flags; empty when the file cannot be read (the reader said
// why).
std::vector<float> cellVectors(const GridHeader& g, int cells, std::vector<std::uint8_t>& flags) {
    std::vector<float> values;
    // The caller must have checked hasActiveStep() first, because both the data set and its step
    // are used without a test.
    const DataSet* d = g.vectorDataSets.active;
    if (!fnGetVectorDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, cells, cells, values,
                                       flags) ||
        values.size() < 3 * static_cast<std::size_t>(cells))
        values.clear();
    // The result is either empty or holds at least three floats for each cell, so callers that
    // test for empty may index any cell: 8 cells need 24 floats, and a shorter read is cleared.
    return values;
}

// A cell's arrow: the cell is shown and active, and the step does not flag
// it off.
bool cellShown(const GridCell* cell, const std::vector<std::uint8_t>& flags, int id) {
    // Ids count from 1 and flags from 0, so cell 5 reads flags[4]. No flags at all means every
    // cell is on, but with a list of only 4 flags cell 5 counts as off.
    const std::size_t k = static_cast<std::size_t>(id - 1);
    return cell && cell->active && cell->shown && (flags.empty() || (k < flags.size() && flags[k]));
}

// Meshes carry no activity flags: every node counts as active.
bool meshNodesActive(int module) {
    static const std::uint8_t kOn = 1;
    // A single flag that is on takes the place of the missing ones, and entry 0 is asked for, so
    // one call answers for the whole mesh.
    return gnIsDatumActive(0, &kOn, module) != 0;
}

// Shared by both kinds of mesh. Without an active step the old arrows are freed and nothing else
// happens; otherwise the view direction and the options are set before the build, and each node
// gives one arrow from the vector it carries.
void buildMeshArrows(Mesh& mesh, int module, BYTE defaultForm, const char* who) {
    NodeList& nodes = mesh.nodes;
    if (!hasActiveStep(nodes.vectorDataSets)) {
        soFreeTriList(&mesh.arrowList);
        return;
    }
    storeViewDirection();
    readOptionsOnce(&nodes.vectorDataSets, defaultForm);
    Items items;
    // A negative count is raised to 0 before the cast, since -1 would become an enormous unsigned
    // size. If the room cannot be had, the function ends before buildInto() and the list is not
    // touched.
    if (!items.reserve(static_cast<std::size_t>(nodes.count > 0 ? nodes.count : 0), who)) return;
    if (meshNodesActive(module))
        for (MeshNode* n = nodes.first; n; n = n->next) items.add(n->vector, n->x, n->y, n->z);
    // When the nodes do not count as active, nothing has been gathered, and this call just removes
    // the old arrows.
    buildInto(&mesh.arrowList, items);
}

}  // namespace

// ---- The builders ----------------------------------------------------------------------------

void ariCreateTinArrows() {
    // Each TIN has its own list. One without an active step loses its arrows and the loop goes on,
    // whereas a lack of memory ends the whole loop, and the TINs not yet reached keep the lists
    // they had.
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        VertexList& vertices = tin->vertices;
        if (!hasActiveStep(vertices.vectorDataSets)) {
            soFreeTriList(&tin->displayList);
            continue;
        }
        storeViewDirection();
        readOptionsOnce(&vertices.vectorDataSets, vectorOptions.defaultTinType);
        Items items;
        if (!items.reserve(static_cast<std::size_t>(vertices.count > 0 ? vertices.count : 0), "ariCreateTinArrows"))
            return;
        for (TinVertex* v = vertices.first; v; v = v->next)
            if (v->active) items.add(v->vector, v->x, v->y, v->z);
        buildInto(&tin->displayList, items);
    }
}

void ariCreate2DMeshArrows() {
    buildMeshArrows(me2DMesh, 6, vectorOptions.default2DMeshType, "ariCreate2DMeshArrows");
}

void ariCreate3DMeshArrows() {
    buildMeshArrows(me3DMesh, 9, vectorOptions.default3DMeshType, "ariCreate3DMeshArrows");
}

// Grid type 1 has its vectors at the cells and reads them from the data set's file; any other type
// takes them from the nodes in memory. In both cases the arrays of cells and nodes must exist, or
// the arrows are removed.
void ariCreate2DGridArrows() {
    GridHeader& g = gd2DGrid;
    if (!hasActiveStep(g.vectorDataSets) || !g.cells || !g.nodes) {
        soFreeTriList(gridHolder(g));
        return;
    }
    storeViewDirection();
    readOptionsOnce(&g.vectorDataSets, vectorOptions.default2DGridType);
    int cells = 0, nodes = 0;
    gdGet2DGridCellAndNodeCounts(&cells, &nodes);
    Items items;
    if (!items.reserve(static_cast<std::size_t>(g.type == 1 ? cells : nodes), "ariCreate2DGridArrows")) return;
    if (g.type == 1) {
        std::vector<std::uint8_t> flags;
        const std::vector<float> values = cellVectors(g, cells, flags);
        // After a failed read nothing is gathered, so buildInto() below clears the old arrows
        // instead of leaving them on show.
        if (!values.empty())
            for (int id = 1; id <= cells; ++id) {
                if (!cellShown(g.cells[id - 1], flags, id)) continue;
                const Mpoint3 c = gdGet2DGridCellCenter(id);
                // Values are stored for all cells, hidden ones included, so the place follows from
                // the id and not from the number of arrows so far: cell 5 uses elements 12 to 14.
                items.add(&values[3 * static_cast<std::size_t>(id - 1)], c.x, c.y, c.z);
            }
    } else {
        for (int id = 1; id <= nodes; ++id) {
            const GridNode* n = g.nodes[id - 1];
            // Node slots can be null, and a node has to be both active and shown to get an arrow.
            if (!n || !n->active || !n->shown) continue;
            const Mpoint3 p = gdGet2DGridNodeXYZ(id);
            items.add(n->vector, p.x, p.y, p.z);
        }
    }
    buildInto(gridHolder(g), items);
}

void ariCreate3DGridArrows() {
    GridHeader& g = gd3DGrid;
    if (!hasActiveStep(g.vectorDataSets) || !g.cells || !g.nodes) {
        soFreeTriList(gridHolder(g));
        return;
    }
    storeViewDirection();
    readOptionsOnce(&g.vectorDataSets, vectorOptions.default3DGridType);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // There is one more node than cells along each direction: 4 by 3 by 2 cells make 24 cells and
    // 5 * 4 * 3 = 60 nodes.
    const int cells = ni * nj * nk, nodes = (ni + 1) * (nj + 1) * (nk + 1);
    Items items;
    if (!items.reserve(static_cast<std::size_t>(g.type == 1 ? cells : nodes), "ariCreate3DGridArrows")) return;
    if (g.type == 1) {
        std::vector<std::uint8_t> flags;
        const std::vector<float> values = cellVectors(g, cells, flags);
        if (!values.empty())
            for (int id = 1; id <= cells; ++id) {
                const GridCell* cell = g.cells[id - 1];
                if (!cellShown(cell, flags, id)) continue;
                if (orthoMode) {
                    // In ortho mode only the cells of the displayed slice keep their arrows.
                    // Direction 1 compares k, 2 compares i and any other j, so direction 2 with
                    // slice 4 keeps the cells whose i is 4.
                    const int index = orthoDirection == 1 ? cell->k : orthoDirection == 2 ? cell->i : cell->j;
                    if (index != orthoSlice) continue;
                }
                const Mpoint3 c = gdGet3DGridCellCenter(id);
                items.add(&values[3 * static_cast<std::size_t>(id - 1)], c.x, c.y, c.z);
            }
    } else {
        for (int id = 1; id <= nodes; ++id) {
            const GridNode* n = g.nodes[id - 1];
            if (!n) continue;
            int around[8];
            // A node's arrow depends on the cells around it, eight at most: one cell that is
            // active and shown is enough, and a node with none is skipped.
            const int count = gdGet3DGridNodeCells(id, around);
            bool shown = false;
            // A mesh-centred grid's vector flags play no part.
            const std::vector<std::uint8_t> none;
            // The id is checked against the range before it is used as an index, and the search
            // stops at the first shown cell.
            for (int c = 0; c < count && !shown; ++c)
                shown = around[c] >= 1 && around[c] <= cells && cellShown(g.cells[around[c] - 1], none, around[c]);
            if (!shown) continue;
            double p[3];
            gdGet3DGridNodeXYZ(p, id);
            items.add(n->vector, p[0], p[1], p[2]);
        }
    }
    buildInto(gridHolder(g), items);
}

// The vectors come with the vertices of each section piece, so unlike the other builders this one
// asks for no active time step.
void ariCreateCrossSectionArrows() {
    storeViewDirection();
    if (!vectorOptions.optionsRead) {
        // The options are read through the current module's data set list. In any module but these
        // two nothing is read, and only the arrow form is set.
        if (currentModule == MODULE_3DMESH)
            arReadVectorOptions(&me3DMesh.nodes.vectorDataSets, nullptr);
        else if (currentModule == MODULE_3DGRID)
            arReadVectorOptions(&gd3DGrid.vectorDataSets, nullptr);
        vectorOptions.arrowForm = vectorOptions.defaultXSectionType;
    }
    for (XSection* section = xsectionList; section; section = section->next) {
        // Sections of other kinds are passed over entirely; even an arrow list they already hold
        // is not freed.
        if (section->kind != 1 && section->kind != 2) continue;
        for (XSectionLayer* layer = section->layers; layer; layer = layer->next) {
            const TriList* piece = layer->trilist;
            // A piece that has no vertices or carries no vectors loses its old arrows, so none
            // remain from an earlier data set.
            if (!piece || piece->nverts <= 0 || !piece->vertVectors || !piece->verts) {
                soFreeTriList(&layer->arrowList);
                continue;
            }
            Items items;
            if (!items.reserve(static_cast<std::size_t>(piece->nverts), "ariCreateCrossSectionArrows")) return;
            for (int v = 0; v < piece->nverts; ++v) {
                const Mpoint3& m = piece->vertVectors[v];
                // The gathered vectors are floats while the section stores doubles, hence the
                // narrowing; the positions stay double.
                const float vector[3] = {static_cast<float>(m.x), static_cast<float>(m.y), static_cast<float>(m.z)};
                items.add(vector, piece->verts[v].x, piece->verts[v].y, piece->verts[v].z);
            }
            buildInto(&layer->arrowList, items);
        }
    }
}

void arCreateArrows(int kind) {
    switch (kind) {
        case akTin: ariCreateTinArrows(); break;
        case ak2DMesh: ariCreate2DMeshArrows(); break;
        case ak3DMesh: ariCreate3DMeshArrows(); break;
        case ak2DGrid: ariCreate2DGridArrows(); break;
        case ak3DGrid: ariCreate3DGridArrows(); break;
        case akCrossSections: ariCreateCrossSectionArrows(); break;
        // The order counts when the options have not been read yet: the first kind to read them
        // sets the arrow form for all, so a 3D grid with an active step decides before a TIN does.
        case akAll:
            ariCreate3DGridArrows();
            ariCreate3DMeshArrows();
            ariCreateTinArrows();
            ariCreate2DMeshArrows();
            ariCreate2DGridArrows();
            ariCreateCrossSectionArrows();
            break;
        default: break;
    }
}

// ---- Queries -----------------------------------------------------------------------------------

TriList* gridVectorTriList(int is3D) { return static_cast<TriList*>((is3D ? gd3DGrid : gd2DGrid).vectorDisplay); }

TriList* tinVectorTriList(const Tin* tin) { return tin ? tin->displayList : nullptr; }

// Finds the layer by the address of its piece, not by content. Null means either an unknown piece
// or one without arrows. The list still belongs to the layer, and the next rebuild frees it, so
// callers should not hold on to it.
TriList* arCrossSectionArrowList(const TriList* piece) {
    if (!piece) return nullptr;
    for (XSection* section = xsectionList; section; section = section->next)
        for (XSectionLayer* layer = section->layers; layer; layer = layer->next)
            if (layer->trilist == piece) return layer->arrowList;
    return nullptr;
}

bool hasActiveVectorDataSet(int module) {
    switch (module) {
        // Only the active TIN is asked, although the builder makes arrows for every TIN that has
        // an active step.
        case MODULE_TIN: return tnActiveTin && hasActiveStep(tnActiveTin->vertices.vectorDataSets);
        case MODULE_2DMESH: return hasActiveStep(me2DMesh.nodes.vectorDataSets);
        case MODULE_3DMESH: return hasActiveStep(me3DMesh.nodes.vectorDataSets);
        case MODULE_2DGRID: return hasActiveStep(gd2DGrid.vectorDataSets);
        case MODULE_3DGRID: return hasActiveStep(gd3DGrid.vectorDataSets);
        default: return false;
    }
}

// Both bounds are filled either way; the result only tells whether they are the user's own range
// (true) or come from the active data (false).
bool arGetVectorColorRange(double* minimum, double* maximum) {
    if (vectorOptions.useSpecifiedRange) {
        *minimum = vectorOptions.rangeMin;
        *maximum = vectorOptions.rangeMax;
        return true;
    }
    *maximum = -1e37;
    *minimum = 1e37;
    // The bounds start inverted, so they stay that way if there is no active vector data to narrow
    // them. The maximum is again the first argument.
    fnGetActiveVectorRange(maximum, minimum);
    return false;
}

// The result points into the live object and is not the caller's to free. For a TIN it holds only
// while that TIN exists, so ask again after a change of module or active TIN; null means there is
// no list to work on.
DataSetList* arCurrentVectorList() {
    switch (currentModule) {
        case MODULE_TIN: return tnActiveTin ? &tnActiveTin->vertices.vectorDataSets : nullptr;
        case MODULE_2DMESH: return &me2DMesh.nodes.vectorDataSets;
        case MODULE_3DMESH: return &me3DMesh.nodes.vectorDataSets;
        case MODULE_2DGRID: return &gd2DGrid.vectorDataSets;
        case MODULE_3DGRID: return &gd3DGrid.vectorDataSets;
        default: return nullptr;
    }
}
