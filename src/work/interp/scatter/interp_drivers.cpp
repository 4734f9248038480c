// The interpolation drivers: the active scalar data set of the active
// scatter set interpolated onto the active TIN, a mesh's nodes or a grid's
// cells or nodes, stored there as a new scalar data set. Also the three
// helpers the jackknife shares: the active-point copy, the scatter point
// table and the kriging loan between time steps.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/values.h"
#include "data/datasets/dataset.h"
#include "data/datasets/dataset_objects.h"
#include "foundation/hash.h"
#include "foundation/parallel.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"
#include "data/interp/kriging/kriging.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/interp_object.h"
#include "work/interp/scatter/interp_table.h"
#include "data/interp/scatter_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/tetra.h"
#include "data/tin/tin.h"
#include "data/tin/triangulate.h"
#include "foundation/messages.h"
#include "foundation/numeric.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

// Default name is written here before the dialog opens, and the new data set takes its name from
// here. A script run skips that default, so the value must be set before the driver is called.
std::string interpolatedDataSetName;
// Set by each run that opens the dialog: 0 for targets 9 and 10, 1 for the rest, matching
// mapNewElevations, which maps elevations for targets 3, 6 and 7 only.
std::uint8_t scMapElevationsOffered = 1;
int saveSettingsToScript = 0;
int scriptCreateReplace = 0;
std::string scriptFileName = "filename.srp";
ScInterpHooks scInterpHooks;

// Passes the question on to the connected interface. Setting the cancel flag when there is none
// makes runDriver return before it has touched the scatter set.
void sciInterpolateToObjectDialog(const char* title, std::uint8_t* cancelled) {
    if (scInterpHooks.scInterpolateToObjectDialog) return scInterpHooks.scInterpolateToObjectDialog(title, cancelled);
    // Without the interface nothing can be asked: the run does not start.
    std::fprintf(stderr, "zuv: the interpolation cannot ask for its options: the interface is not connected\n");
    *cancelled = 1;
}

// Unlike the dialog, this reports nothing back to its caller: runDriver returns after the call
// whether or not a script was written.
void sciWriteInterpolationScript(std::uint8_t is2D, std::uint8_t allTimeSteps, double time, int target) {
    if (scInterpHooks.scWriteInterpolationScript)
        return scInterpHooks.scWriteInterpolationScript(is2D, allTimeSteps, time, target);
    std::fprintf(stderr, "zuv: the interpolation script cannot be written: the interface is not connected\n");
}

ScatterSet* sciActiveScatterSet(int module) {
    return scListOfModule(module)->active;
}

int sciScatterSetId(const ScatterSet* set) {
    return set ? static_cast<int>(set->id) : 0;
}

// Builds the name offered for the result. For a source "head" with one step it gives
// "head_interp"; with several steps, "head_all" when all are run, or "head_2.50_interp" when the
// active step is at 2.5. The remembered time is nonzero only in that last case, and a null pointer
// for it is accepted.
std::string sciDefaultInterpolatedName(const DataSet* source, bool allSteps, double* rememberedTime) {
    if (rememberedTime) *rememberedTime = 0.0;
    if (!source) return "_interp";
    if (source->numTimeSteps <= 1) return source->name + "_interp";
    if (allSteps) return source->name + "_all";
    const double time = source->activeTimeStep ? source->activeTimeStep->time : 0.0;
    if (rememberedTime) *rememberedTime = time;
    return gnFormatText("%s_%.2f_interp", source->name.c_str(), time);
}

// ---- Active-point copy ----------------------------------------------------------------

namespace {

// Owns one open file, so the early failure returns in sciMakeActivePointCopy close it. close()
// nulls the pointer, which keeps the destructor from closing the same file twice.
class FileCloser {
public:
    explicit FileCloser(std::FILE* f) : f_(f) {}
    ~FileCloser() {
        if (f_) std::fclose(f_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    std::FILE* get() const { return f_; }
    void close() {
        if (f_) std::fclose(f_);
        f_ = nullptr;
    }

private:
    std::FILE* f_;
};

// The nested structures of the kriging data, in their order; null after
// the out-of-memory report.
KrigingData* copyNestedStructures(const KrigingData* from) {
    // Deep copy: the result has its own KrigingData and its own chain of records, so the copied
    // step does not point at the source's chain.
    KrigingData* copy = ikNewKrigingDataType();
    if (!copy) return nullptr;
    std::vector<const NestedStructure*> order;
    for (const NestedStructure* s = from->nestedStructures; s; s = s->next) order.push_back(s);
    // New records go in front, so the oldest is made first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        NestedStructure* made = ikNewNestedStructure(copy);
        if (!made) {
            ikFreeKrigingData(copy);
            return nullptr;
        }
        // The whole-record assignment below would overwrite the link and id that
        // ikNewNestedStructure has just set, leaving the new record chained into the source's
        // list. Both are saved here and put back after it. For a source chain A, B, C the records
        // are made C, B, A and end up chained A, B, C.
        NestedStructure* next = made->next;
        const std::int32_t id = made->id;
        *made = **it;
        made->next = next;
        made->id = id;
    }
    return copy;
}

}  // namespace

// Fills the copy with the active vertices of the set and, if there is an active scalar data set,
// with a copy of that data set over those vertices, written to a file of its own. On failure the
// copy has been freed and false is returned, so the caller must not free it again.
bool sciMakeActivePointCopy(ScatterSet* set, VertexList* copy, int module) {
    vrInitTempVertexList(copy);
    for (TinVertex* p = set->vertices.first; p; p = p->next) {
        if (!p->active) continue;
        TinVertex* v = nullptr;
        vrNewVertex(copy, &v);
        if (!v) {
            vrFreeVertexList(copy);
            return false;
        }
        v->x = p->x;
        v->y = p->y;
        v->z = p->z;
        v->value = p->value;
        // Keeps the source id, which is the only way back from a copied vertex to its place in the
        // source's value arrays. With source ids 1 to 5 and vertex 3 inactive, the copies 1, 2, 3,
        // 4 carry labels 1, 2, 4, 5.
        v->secondMark = p->id;  // the labelId of the copy
    }
    DataSet* source = set->vertices.scalarDataSets.active;
    // No active data set is not a failure: the copy then has the points with the values copied
    // above and no data set. runDriver rules this case out before it calls.
    if (!source) return true;

    // From here on the copy's list owns a data set too, so each failure goes through this one
    // exit, which frees the list as a whole.
    auto fail = [&]() {
        vrFreeVertexList(copy);
        return false;
    };
    DataSet* data = fnNewFunction(&copy->scalarDataSets);
    if (!data) return fail();
    data->name = source->name;
    copy->scalarDataSets.active = data;
    // Two sizes are in play: the source file holds one value per vertex of the set, active or not,
    // while the copy's file holds one per active vertex.
    const int sourceCount = set->vertices.count;
    const int m = copy->count;
    FileCloser file(fnInitializeBinaryFile(3000, module == 11 ? dok3DScatter : dok2DScatter, data->fileName.c_str()));
    if (!file.get()) return fail();
    if (fnWriteScalarInfoToBinaryFile(m, m, sciScatterSetId(set), source->name.c_str(), file.get()) == 0)
        return fail();

    std::vector<const DataSetTimeStep*> steps;
    for (const DataSetTimeStep* s = source->timeSteps; s; s = s->next) steps.push_back(s);
    std::vector<float> read, values(static_cast<std::size_t>(m));
    std::vector<std::uint8_t> flags, copiedFlags;
    // Steps go in front of the chain, so the last is made first and the
    // copy's chain keeps the source's order.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const DataSetTimeStep* s = *it;
        if (!fnGetScalarDataFromBinaryFile(source->fileName.c_str(), s->fileOffset, sourceCount, sourceCount, read,
                                           flags))
            return fail();
        // An empty flag array from the reader means the step has no activity flags, and the copy
        // then gets none either. Otherwise every flag starts at 1 and is overwritten vertex by
        // vertex below.
        copiedFlags.assign(flags.empty() ? 0 : static_cast<std::size_t>(m), 1);
        DataSetTimeStep* t = fniNewFunctionTimeStep(data);
        if (!t) return fail();
        t->time = s->time;
        for (TinVertex* v = copy->first; v; v = v->next) {
            // The label picks the source value and the copy's own id the slot it goes to. A copied
            // vertex with id 3 and label 4 takes read[3] and stores it in values[2]. A label
            // beyond the values read gives 0.
            const int label = v->secondMark;
            const std::size_t k = static_cast<std::size_t>(v->id - 1);
            const float value =
                label >= 1 && static_cast<std::size_t>(label) <= read.size() ? read[static_cast<std::size_t>(label - 1)]
                                                                             : 0.0f;
            values[k] = value;
            if (!copiedFlags.empty() && static_cast<std::size_t>(label) <= flags.size())
                copiedFlags[k] = flags[static_cast<std::size_t>(label - 1)];
            // The range is recomputed over the copied vertices, since the extreme values of the
            // source step may sit on inactive ones.
            if (value < t->min) t->min = value;
            if (value > t->max) t->max = value;
        }
        if (t->min < data->min) data->min = t->min;
        if (t->max > data->max) data->max = t->max;
        t->fileOffset = fnWriteScalarTimeStepToBinaryFile(m, m, copiedFlags.empty() ? nullptr : copiedFlags.data(),
                                                          values.data(), s->time, file.get());
        // A returned offset of 0 means the write failed, so a step without stored values is never
        // kept.
        if (t->fileOffset == 0) return fail();
        if (s->variograms) {
            t->variograms = copyNestedStructures(s->variograms);
            if (!t->variograms) return fail();
        }
        // Steps are matched by address while both chains are walked in the same order, so the
        // copy's active step is the counterpart of the source's.
        if (s == source->activeTimeStep) data->activeTimeStep = t;
    }
    // The source may have no active step. The first one is then taken, so that a copy with steps
    // has an active one, which runDriver relies on to find the step to run.
    if (!data->activeTimeStep) data->activeTimeStep = data->timeSteps;
    // Closing flushes the buffered steps to disk before the active step's values are loaded; the
    // destructor of the closer then has nothing left to do.
    file.close();
    vrLoadActiveDataSetValues(copy);
    return true;
}

// ---- Kriging loan ---------------------------------------------------------------------

struct SciKrigingLoan {
    std::vector<std::uint8_t> hadOwn;
    bool lent = false;
};

// Gives steps without variograms those of the nearest earlier step that has some, or of the first
// such step when none comes earlier. Steps with none, A, none, B, none become A, A, A, B, B. The
// pointers are shared, not copied, so sciResetTemporaryKrigingPointers must take them back before
// the data set is freed. Null means out of memory.
SciKrigingLoan* sciSetTemporaryKrigingPointers(DataSet* dataSet) {
    SciKrigingLoan* loan = new (std::nothrow) SciKrigingLoan;
    if (!loan) {
        gnOutOfMemory("sciSetTemporaryKrigingPointers");
        return nullptr;
    }
    if (!dataSet) return loan;
    bool some = false, lacking = false;
    for (const DataSetTimeStep* s = dataSet->timeSteps; s; s = s->next) {
        loan->hadOwn.push_back(s->variograms ? 1 : 0);
        (s->variograms ? some : lacking) = true;
    }
    // When all steps have variograms there is nothing to lend, and when none has there is nothing
    // to lend from. The loan is still returned and must still be given back, as that is what
    // deletes it.
    if (!some || !lacking) return loan;
    KrigingData* first = nullptr;
    for (const DataSetTimeStep* s = dataSet->timeSteps; s; s = s->next)
        if (s->variograms) {
            first = s->variograms;
            break;
        }
    KrigingData* last = first;
    for (DataSetTimeStep* s = dataSet->timeSteps; s; s = s->next) {
        if (s->variograms)
            last = s->variograms;
        else
            s->variograms = last;
    }
    loan->lent = true;
    return loan;
}

// Clears the borrowed pointers by position and deletes the loan. The chain must have the same
// steps in the same order as when the loan was made, because hadOwn is matched by counting. A null
// loan is accepted, and the caller's pointer is nulled, so a second call does nothing.
void sciResetTemporaryKrigingPointers(DataSet* dataSet, SciKrigingLoan** loan) {
    if (!loan || !*loan) return;
    if ((*loan)->lent && dataSet) {
        std::size_t k = 0;
        for (DataSetTimeStep* s = dataSet->timeSteps; s && k < (*loan)->hadOwn.size(); s = s->next, ++k)
            if (!(*loan)->hadOwn[k]) s->variograms = nullptr;
    }
    delete *loan;
    *loan = nullptr;
}

// ---- Scatter point table --------------------------------------------------------------

ScatterPointTable::~ScatterPointTable() { release(); }

// Can be called repeatedly, as each pointer is nulled once freed. build() starts with it, so one
// table object can be filled again.
void ScatterPointTable::release() {
    if (table) utFreeHashTable(table);
    table = nullptr;
    std::free(points);
    points = nullptr;
    values.clear();
}

// Enters the scatter points with their values, so that targets looked up later in the same table
// meet them. A target at the place of a scatter point then finds that point's entry and its value.
bool ScatterPointTable::build(const VertexList& copy, bool is2D, bool* coincidenceShown, int targets) {
    release();
    // Room for the targets as well, so that the run never regrows it.
    const long long room = static_cast<long long>(copy.count) + (targets > 0 ? targets : 0);
    // The sum is formed in 64 bits, so it cannot overflow an int: 200 points and 1000 targets ask
    // for 1200 entries. From two thousand million up, only the scatter points are counted, and an
    // empty copy still asks for one entry.
    table = utHashTableInit(room > 0 && room < 2000000000 ? static_cast<int>(room) : (copy.count > 0 ? copy.count : 1));
    if (!table) return false;
    points = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(table->capacity)));
    if (!points) {
        gnOutOfMemory("sciBuildScatterPointTable");
        release();
        return false;
    }
    values.assign(static_cast<std::size_t>(table->capacity), 0.0f);
    // The limits start inverted, so the first vertex sets both ends. Without vertices they would
    // stay inverted, hence the reset to 0 below.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const TinVertex* v = copy.first; v; v = v->next) {
        const double c[3] = {v->x, v->y, v->z};
        for (int a = 0; a < 3; ++a) {
            if (c[a] < lo[a]) lo[a] = c[a];
            if (c[a] > hi[a]) hi[a] = c[a];
        }
    }
    if (!copy.first) lo[0] = lo[1] = lo[2] = hi[0] = hi[1] = hi[2] = 0.0;
    for (int a = 0; a < 3; ++a) {
        origin[a] = lo[a];
        range[a] = hi[a] - lo[a];
    }
    // In 2D the z range handed to the hash is fixed, so it does not depend on the elevations of
    // the scatter points, which may all be equal.
    if (is2D) range[2] = 1.0;
    // Origin and range must be final before this first lookup, because every lookup passes them to
    // the hash and later ones have to be measured the same way. Of two points in one place with
    // values 3 and 7, the entry keeps 3.
    for (const TinVertex* v = copy.first; v; v = v->next) {
        int found = 0;
        const int index = lookup(v->x, v->y, v->z, &found);
        if (index < 0) return false;
        if (found) {
            // Two scatter points in one place: the first one's value holds.
            if (coincidenceShown && !*coincidenceShown) {
                gnMessage(mkStop, "Serious problem here!");
                *coincidenceShown = true;
            }
            continue;
        }
        values[static_cast<std::size_t>(index)] = v->value;
    }
    return true;
}

// Finds the entry for a place or adds one, and reports which through found. A new entry has the
// value 0 until the caller stores one. The call takes the address of points, so the array may move
// and no pointer into it should be held across lookups. Returns -1 on failure.
int ScatterPointTable::lookup(double x, double y, double z, int* found) {
    const int index = utFindOrAddMpoint3(table, &points, x, y, z, range[0], range[1], range[2], origin[0], origin[1],
                                         origin[2], found);
    if (index < 0) return -1;
    // Keeps values as long as the table's capacity if the table has grown, so a returned index can
    // be used on values directly.
    if (static_cast<std::size_t>(index) >= values.size()) values.resize(static_cast<std::size_t>(table->capacity), 0.0f);
    return index;
}

// ---- Targets --------------------------------------------------------------------------

namespace {

struct TargetPoint {
    int index;  // id - 1
    double x, y, z;
    bool active;
};

// valueCount is the length of the value arrays and pointCount the number of targets visited. They
// differ for a mesh whose ids have gaps: nodes 1, 2 and 5 give 5 values and 3 points, and the
// values at ids 3 and 4 stay 0.
struct TargetSpec {
    int module = 0;
    int valueCount = 0;
    int pointCount = 0;  // targets visited (TIN vertices, mesh nodes, grid values)
    int objectKind = 0;
    int objectId = 0;
    bool grid = false;
    DataSetList* list = nullptr;
    const char* title = "";
    const char* driverName = "";
};

// Turns a target code into the sizes, kind and data set list the run needs. False means there is
// nothing to interpolate to, such as no active TIN or a grid without values, and runDriver then
// returns without a message.
bool describeTarget(int target, TargetSpec* spec) {
    spec->module = target;
    switch (target) {
    case 3:
        if (!tnActiveTin) return false;
        spec->valueCount = spec->pointCount = tnActiveTin->vertices.count;
        spec->objectKind = dokTin;
        spec->objectId = tnActiveTin->id;
        spec->list = &tnActiveTin->vertices.scalarDataSets;
        spec->title = "Interpolate to Tin";
        spec->driverName = "scInterpolateFromScatteredDataToActiveTin";
        return true;
    case 6:
    case 9: {
        Mesh& mesh = target == 6 ? me2DMesh : me3DMesh;
        spec->valueCount = mesh.nodes.maxId;
        spec->pointCount = mesh.nodes.count;
        spec->objectKind = target == 6 ? dok2DMesh : dok3DMesh;
        spec->list = &mesh.nodes.scalarDataSets;
        spec->title = target == 6 ? "Interpolate to 2D Mesh" : "Interpolate to 3D Mesh";
        spec->driverName = "scInterpolateFromScatteredDataToNodelist";
        return true;
    }
    case 7:
    case 10: {
        GridHeader& grid = target == 7 ? gd2DGrid : gd3DGrid;
        const FnDataSetObject object = fnDataSetObjectOfKind(target == 7 ? dok2DGrid : dok3DGrid);
        if (!object.scalars) return false;
        spec->valueCount = spec->pointCount = object.valueCount;
        spec->grid = true;
        spec->objectKind = target == 7 ? dok2DGrid : dok3DGrid;
        spec->list = &grid.scalarDataSets;
        spec->title = target == 7 ? "Interpolate to 2D Grid" : "Interpolate to 3D Grid";
        spec->driverName = "scInterpolateFromScatteredDataToGrid";
        return spec->valueCount > 0 && (grid.type == 1 ? grid.cells != nullptr : grid.nodes != nullptr);
    }
    default:
        return false;
    }
}

// Calls f for every target point in list order (grids: id 1 up); false
// when f stopped the walk.
template <class F>
bool forEachTarget(const TargetSpec& spec, F&& f) {
    switch (spec.module) {
    case 3:
        for (const TinVertex* v = tnActiveTin->vertices.first; v; v = v->next)
            if (!f(TargetPoint{v->id - 1, v->x, v->y, v->z, true})) return false;
        return true;
    case 6:
    case 9:
        for (const MeshNode* n = (spec.module == 6 ? me2DMesh : me3DMesh).nodes.first; n; n = n->next)
            if (!f(TargetPoint{n->id - 1, n->x, n->y, n->z, true})) return false;
        return true;
    case 7:
    case 10: {
        const bool is2D = spec.module == 7;
        const GridHeader& grid = is2D ? gd2DGrid : gd3DGrid;
        const bool cellCentred = grid.type == 1;
        // Inactive cells and nodes are also handed to f, with zero coordinates, because the caller
        // has to write a flag for them. Their position must not be used.
        for (int id = 1; id <= spec.valueCount; ++id) {
            Mpoint3 p{0.0, 0.0, 0.0};
            bool active = false;
            if (cellCentred) {
                const GridCell* cell = grid.cells[id - 1];
                active = cell && cell->active;
                if (active) p = is2D ? gdGet2DGridCellCenter(id) : gdGet3DGridCellCenter(id);
            } else {
                const GridNode* node = grid.nodes[id - 1];
                active = node && node->active;
                if (active) {
                    if (is2D) {
                        p = gdGet2DGridNodeXYZ(id);
                    } else {
                        double xyz[3];
                        gdGet3DGridNodeXYZ(xyz, id);
                        p = Mpoint3{xyz[0], xyz[1], xyz[2]};
                    }
                }
            }
            if (!f(TargetPoint{id - 1, p.x, p.y, p.z, active})) return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// Whether the target's elevations were edited since they were last mapped,
// with the question that offers to keep them.
void offerEditedElevations(int target) {
    unsigned char answer = 0;
    switch (target) {
    case 3:
        if (!tnActiveTin->vertices.elevationsEdited) return;
        tnActiveTin->vertices.elevationsEdited = 0;
        gnInquiryYesNo(mkInquiry,
                       gnFormatText("The TIN, %s, mapped elevation data set was edited.  Do you wish to save "
                                    "changes as a dataset?",
                                    tnActiveTin->name)
                           .c_str(),
                       &answer);
        if (answer) vrSaveEditedElevations(&tnActiveTin->vertices);
        return;
    case 6:
        if (!me2DMesh.nodes.elevationsEdited) return;
        me2DMesh.nodes.elevationsEdited = 0;
        gnInquiryYesNo(mkInquiry,
                       "Two D mesh mapped elevations were edited.  Do you wish to save changes as a dataset?", &answer);
        if (answer) noStoreMeshElevationsInFunction(&me2DMesh.nodes, 6);
        return;
    case 7:
        if (!gd2DGrid.elevationsEdited) return;
        gd2DGrid.elevationsEdited = 0;
        gnInquiryYesNo(mkInquiry,
                       "Two D grid mapped elevations were edited.  Do you wish to save changes as a dataset?", &answer);
        if (answer) noStoreGridElevationsInFunction();
        return;
    default:
        return;
    }
}

void mapNewElevations(int target, DataSet* made) {
    if (target != 3 && target != 6 && target != 7) return;
    // The offer has to come first: the calls below replace the elevations with the new data set,
    // and edits not saved by then would be lost.
    offerEditedElevations(target);
    switch (target) {
    case 3:
        tnActiveTin->vertices.scalarDataSets.mapped = made;
        vrSetElevationsFromDataSet(made);
        break;
    case 6:
        me2DMesh.nodes.scalarDataSets.mapped = made;
        noMapFunctionToMeshElevations(made);
        break;
    case 7:
        gd2DGrid.scalarDataSets.mapped = made;
        noMapFunctionToGridElevations(made);
        break;
    default:
        break;
    }
}

// The new data set of a run, made at the first step that succeeds and
// deleted unless the whole run does.
class NewDataSet {
public:
    // Only a reference to the spec is held, so the spec must outlive this object.
    explicit NewDataSet(const TargetSpec& spec) : spec_(spec) {}
    ~NewDataSet() { discard(); }
    NewDataSet(const NewDataSet&) = delete;
    NewDataSet& operator=(const NewDataSet&) = delete;

    // Writes one step and creates the data set and its file on the first call, so a run that fails
    // earlier leaves the target's list untouched. After a false return the data set may be half
    // made, and the caller must go on to discard() rather than add more steps.
    bool addStep(const std::vector<float>& values, const std::vector<std::uint8_t>& flags, double time, double min,
                 double max, bool active) {
        if (!data_ && !create()) return false;
        DataSetTimeStep* step = fniNewFunctionTimeStep(data_);
        if (!step) return false;
        if (active) data_->activeTimeStep = step;
        step->time = time;
        step->min = min;
        step->max = max;
        if (min < data_->min) data_->min = min;
        if (max > data_->max) data_->max = max;
        step->fileOffset = fnWriteScalarTimeStepToBinaryFile(spec_.valueCount, spec_.valueCount,
                                                             flags.empty() ? nullptr : flags.data(), values.data(),
                                                             time, file_);
        return step->fileOffset != 0;
    }
    // Keeps the data set: steps by time, file closed.
    DataSet* keep() {
        // Ownership passes to the target's list: data_ is nulled, so the destructor deletes
        // nothing. Returns null when no step was added.
        DataSet* made = data_;
        if (made) {
            // New steps go in front of the chain, so after the loop they stand in reverse. Sorting
            // comes before the choice of the first step as the fallback active one.
            fnSortFunctionTimeSteps(made);
            if (!made->activeTimeStep) made->activeTimeStep = made->timeSteps;
        }
        closeFile();
        data_ = nullptr;
        return made;
    }
    void discard() {
        // The file is closed before the data set it belongs to is deleted.
        closeFile();
        if (data_) fnDeleteFunction(spec_.list, &data_);
        data_ = nullptr;
    }

private:
    bool create() {
        data_ = fnNewFunction(spec_.list);
        if (!data_) return false;
        file_ = fnInitializeBinaryFile(3000, spec_.objectKind, data_->fileName.c_str());
        if (!file_) return false;
        if (fnWriteScalarInfoToBinaryFile(spec_.valueCount, spec_.valueCount, spec_.objectId,
                                          interpolatedDataSetName.c_str(), file_) == 0)
            return false;
        data_->deleteFile = 1;
        data_->name = interpolatedDataSetName;
        spec_.list->active = data_;
        return true;
    }
    void closeFile() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    const TargetSpec& spec_;
    DataSet* data_ = nullptr;
    std::FILE* file_ = nullptr;
};

// A value the method had none for is the default extrapolation value:
// without a word, a grid's nodes beyond the data's hull would read as data
// (a spike at that value, contours dragged towards it).
void tellExtrapolated(const TargetSpec& spec, const std::vector<std::uint8_t>& tookDefault, std::size_t interpolated) {
    // The marks are per target and not per step, so a node that took the default in three time
    // steps counts once.
    const long long count = std::count(tookDefault.begin(), tookDefault.end(), std::uint8_t{1});
    if (count == 0) return;
    const char* what = spec.module == 3                    ? "TIN vertices"
                       : spec.grid && (spec.module == 7 ? gd2DGrid.type : gd3DGrid.type) == 1 ? "grid cells"
                       : spec.grid                                                           ? "grid nodes"
                                                                                             : "mesh nodes";
    gnMessage(mkWarning,
              gnFormatText("%lld of the %zu %s lie outside the scatter points' hull and took the default "
                           "extrapolation value, %s (set in the interpolation options).",
                           count, interpolated, what, gnShortestText(inOptions2D.defaultExtrapolationValue).c_str())
                  .c_str());
}

bool isKriging(bool is2D) { return is2D ? inOptions2D.method == 4 : inOptions3D.method == 2; }

// Runs one interpolation from start to end. The scatter set's vertex list is exchanged for a copy
// of its active points, each wanted time step is interpolated and written to a new data set, and
// the set's own list is put back. A failure in any step drops the whole data set, including steps
// already written.
void runDriver(bool fromScript, int target) {
    // Module 11 selects the 3D scatter set and its options. Any other current module runs with the
    // 2D ones.
    const int module = ModuleCode == 11 ? 11 : 8;
    const bool is2D = module == 8;
    ScatterSet* set = sciActiveScatterSet(module);
    if (!set) return;
    TargetSpec spec;
    if (!describeTarget(target, &spec)) return;
    DataSet* source = set->vertices.scalarDataSets.active;
    if (!source || !source->timeSteps) {
        gnMessage(mkStop, "The active scatter point set has no data set to interpolate.");
        return;
    }
    const bool allSteps = (is2D ? interpolateAllTimeSteps2D : interpolateAllTimeSteps3D) != 0;
    const bool kriging = isKriging(is2D);

    double rememberedTime = 0.0;
    if (!fromScript) {
        interpolatedDataSetName = sciDefaultInterpolatedName(source, allSteps, &rememberedTime);
        scMapElevationsOffered = (target == 9 || target == 10) ? 0 : 1;
        std::uint8_t cancelled = 0;
        sciInterpolateToObjectDialog(spec.title, &cancelled);
        if (cancelled) return;
        // Saving the settings to a script takes the place of the run: nothing is interpolated.
        if (saveSettingsToScript == 1) {
            sciWriteInterpolationScript(is2D ? 1 : 0, allSteps ? 1 : 0, rememberedTime, target);
            return;
        }
    }

    gnBusyCursor(1);
    if (target == 7 || target == 10) layerContoursValid = 0;

    VertexList copy;
    if (!sciMakeActivePointCopy(set, &copy, module)) {
        gnBusyCursor(0);
        return;
    }
    // The set itself now carries the active points, while its full list, inactive points included,
    // waits in copy. From here every way out must go through restore(), or the set would be left
    // with the working list.
    std::swap(set->vertices, copy);  // copy now holds the set's own list
    VertexList& points = set->vertices;
    TriangleList& triangles = set->triangles;
    trInitTriangleList(&triangles);
    TetraList& tetrahedra = set->tetrahedra;
    tetrahedra = TetraList{0, nullptr};

    // Swaps the lists back, so that copy holds the working points again and these are the ones
    // freed. It must run exactly once, as a second call would exchange the lists again.
    auto restore = [&]() {
        std::swap(set->vertices, copy);
        vrClearTriangleLinks(&copy);
        vrFreeVertexList(&copy);
        if (is2D)
            inFreeInterpolate2D();
        else
            inFreeInterpolate3D();
        gnBusyCursor(0);
    };

    const bool initialised = is2D ? inInitializeInterpolate2D() : inInitializeInterpolate3D();
    if (!initialised || !(is2D ? inCheckMinimumPoints2D(points) : inCheckMinimumPoints3D(points))) {
        restore();
        return;
    }
    std::vector<float> values;
    try {
        values.assign(static_cast<std::size_t>(spec.valueCount), 0.0f);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(target == 7 || target == 10 ? "scInterpolateFromScatteredDataTo3DGrid" : spec.driverName);
        restore();
        return;
    }
    // Only the working copy is scaled, so the set's own elevations need no scaling back.
    if (!is2D)
        for (TinVertex* v = points.first; v; v = v->next) v->z *= inOptions3D.zScaleEffective;

    DataSet* copyData = points.scalarDataSets.active;
    DataSetTimeStep* activeStep = copyData->activeTimeStep;
    // A loan is needed only when several steps are kriged. It is made on the working copy, so the
    // source data set's steps keep their pointers.
    SciKrigingLoan* loan = allSteps && kriging ? sciSetTemporaryKrigingPointers(copyData) : nullptr;

    // The stop state is reset before the loop, since gnUserStopped is asked below whether this
    // run's preparation was stopped.
    gnForgetUserStop();
    NewDataSet made(spec);
    // The targets (by index) that took the extrapolation value in any step,
    // of those interpolated.
    std::vector<std::uint8_t> tookDefault;
    std::size_t interpolated = 0;
    bool failed = false;
    bool stopped = false;  // by the user, at a progress bar
    bool coincidenceShown = false;
    std::vector<std::uint8_t> flags;
    // A triangulation rechains the points; each step starts again from the
    // copy's own order, so that points at equal distances are taken as in a
    // run of that step alone.
    std::vector<TinVertex*> chain;
    try {
        for (TinVertex* v = points.first; v; v = v->next) chain.push_back(v);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("scInterpolateFromScatteredDataToGrid");
        failed = true;
    }
    for (DataSetTimeStep* step = copyData->timeSteps; step && !failed; step = step->next) {
        // Without the all-steps option only the step that was active in the source is run. Steps
        // are compared by address, as copyData->activeTimeStep itself changes in the loop.
        if (!allSteps && step != activeStep) continue;
        std::fill(values.begin(), values.end(), 0.0f);
        flags.clear();
        // The preparation works on the values held in the vertices, so the step is made active and
        // its values are loaded first.
        copyData->activeTimeStep = step;
        vrLoadActiveDataSetValues(&points);
        const bool prepared = is2D ? inPrepareInterpolate2D(&points, &triangles, target)
                                   : inPrepareInterpolate3D(&points, &tetrahedra, target);
        // A failed preparation may leave partial triangles or tetrahedra, so the step is ended and
        // the points relinked just as after a full step. A stop by the user is noted here to
        // choose the message after the loop.
        if (!prepared) {
            stopped = gnUserStopped();
            if (is2D)
                inEndInterpolate2D(&triangles, &points);
            else
                inEndInterpolate3D(&tetrahedra, &points);
            tnRelinkVertices(&points, chain);
            failed = true;
            break;
        }
        const std::string title = gnFormatText("Interpolating timestep : %.2f", step->time);
        gnProgress(0.0, title.c_str(), 0);
        double minimum = 1e37, maximum = -1e37;
        ScatterPointTable table;
        if (!table.build(points, is2D, &coincidenceShown, spec.pointCount)) failed = true;
        const double zScale = is2D ? 1.0 : inOptions3D.zScaleEffective;
        // First the targets in order: inactive ones flagged, coincident ones
        // sharing one entry of the table; then the distinct points evaluated
        // on every core the method allows; then the values in target order.
        std::vector<std::pair<int, int>> placed;  // target index, table entry
        std::vector<InTarget> distinct;
        std::vector<int> entryOf;  // per distinct point, its table entry
        if (!failed) {
            try {
                forEachTarget(spec, [&](const TargetPoint& t) {
                    // Ids outside the value array are skipped without failing the run.
                    if (t.index < 0 || t.index >= spec.valueCount) return true;
                    if (!t.active) {
                        // Inactive cells and nodes are not interpolated: 0 with flag 0.
                        if (flags.empty()) flags.assign(static_cast<std::size_t>(spec.valueCount), 1);
                        flags[static_cast<std::size_t>(t.index)] = 0;
                        return true;
                    }
                    // The scatter points in the table were scaled before, so targets need the same
                    // factor to be comparable: with a factor of 10 a target at z 2.5 is looked up
                    // and evaluated at 25.
                    const double z = t.z * zScale;
                    int found = 0;
                    const int entry = table.lookup(t.x, t.y, z, &found);
                    if (entry < 0) {
                        failed = true;
                        return false;
                    }
                    // Only a place the table did not know is evaluated. Say scatter point S has
                    // entry 0, the first target lies on S, and the second and third share a new
                    // place. Then placed holds (0,0), (1,1), (2,1) and distinct holds one point.
                    // The first target gets the value of S unchanged.
                    if (!found) {
                        distinct.push_back(InTarget{t.x, t.y, z});
                        entryOf.push_back(entry);
                    }
                    placed.emplace_back(t.index, entry);
                    return true;
                });
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("scInterpolateFromScatteredDataToGrid");
                failed = true;
            }
        }
        std::vector<double> evaluated;
        std::vector<std::uint8_t> extrapolated;
        if (!failed) {
            try {
                evaluated.assign(distinct.size(), 0.0);
                extrapolated.assign(distinct.size(), 0);
                // Sized once and kept over all steps, so the marks gather over the whole run.
                if (tookDefault.empty()) tookDefault.assign(static_cast<std::size_t>(spec.valueCount), 0);
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("scInterpolateFromScatteredDataToGrid");
                failed = true;
            }
        }
        if (!failed) {
            // The callback goes on while gnProgress returns nonzero. Any result but done fails the
            // run, and a stop is remembered as well so that the user gets a message.
            const GnParallelResult run = inInterpolateMany(
                is2D, distinct.data(), static_cast<int>(distinct.size()), evaluated.data(), &points, &triangles,
                &tetrahedra, [&](double share) { return gnProgress(share, title.c_str(), 1) != 0; },
                extrapolated.data());
            if (run != GnParallelResult::done) failed = true;
            if (run == GnParallelResult::stopped) stopped = true;
        }
        if (!failed) {
            // Entries of scatter points keep 0 here, so a target that took its value straight from
            // a scatter point is not counted as extrapolated.
            std::vector<std::uint8_t> entryExtrapolated(table.values.size(), 0);
            for (std::size_t i = 0; i < distinct.size(); ++i) {
                table.values[static_cast<std::size_t>(entryOf[i])] = static_cast<float>(evaluated[i]);
                entryExtrapolated[static_cast<std::size_t>(entryOf[i])] = extrapolated[i];
            }
            interpolated = placed.size();
            // Values are spread from table entries to targets, several of which may share an
            // entry. The range covers interpolated targets only, so the 0 stored for inactive
            // cells does not enter it.
            for (const auto& [index, entry] : placed) {
                if (entryExtrapolated[static_cast<std::size_t>(entry)]) tookDefault[static_cast<std::size_t>(index)] = 1;
                const float value = table.values[static_cast<std::size_t>(entry)];
                values[static_cast<std::size_t>(index)] = value;
                if (value < minimum) minimum = value;
                if (value > maximum) maximum = value;
            }
        }
        gnProgress(1.0, title.c_str(), 2);
        if (is2D)
            inEndInterpolate2D(&triangles, &points);
        else
            inEndInterpolate3D(&tetrahedra, &points);
        // Relinking follows the end of the step, so the next one starts from the order saved in
        // chain.
        tnRelinkVertices(&points, chain);
        table.release();
        // The step is written only after its cleanup. A failed write ends the loop through its
        // condition, and the steps written before it are dropped below.
        if (!failed && !made.addStep(values, flags, step->time, minimum, maximum, step == activeStep)) failed = true;
    }
    // The data set is deleted before the message that nothing was changed appears.
    if (failed) made.discard();
    if (failed && stopped) gnMessage(mkInformation, "Interpolation stopped; nothing was changed.");

    // The loop left the last step run as the active one. The original step and its values are put
    // back.
    copyData->activeTimeStep = activeStep;
    vrLoadActiveDataSetValues(&points);
    // The loan must be returned while the copy still exists, since restore() frees the list that
    // holds copyData.
    sciResetTemporaryKrigingPointers(copyData, &loan);

    if (!failed) {
        // keep() closes the file, so the new data set is complete on disk before it is mapped to
        // elevations or refreshed as the active one.
        DataSet* result = made.keep();
        values.clear();
        values.shrink_to_fit();
        if (mapInterpolation && result) mapNewElevations(target, result);
        fnRefreshActiveFunction(false, target);
    }
    restore();
    // Reported after restore(), when the busy cursor is off and the scatter set has its own points
    // again.
    if (!failed) tellExtrapolated(spec, tookDefault, interpolated);
}

}  // namespace

void scInterpolateFromScatteredDataToActiveTin(bool fromScript) { runDriver(fromScript, 3); }

// Any target other than the two meshes is ignored, so a wrong code does not start a run on another
// kind of object.
void scInterpolateFromScatteredDataToNodelist(bool fromScript, int target) {
    if (target == 6 || target == 9) runDriver(fromScript, target);
}

void scInterpolateFromScatteredDataToGrid(bool fromScript, int target) {
    if (target == 7 || target == 10) runDriver(fromScript, target);
}
