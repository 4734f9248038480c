/*
 * Builds, counts over and tears down the transport model held in the global package pointers. Each
 * package constructor goes through one allocation helper and fills a record from mtDefaults only
 * when it has just made it, so repeated calls leave an existing record alone. mtInitializeBasic
 * comes first: it sets the mtTrnop flags that mtInitializeTrnopPackages reads, and the other
 * packages cut their file names from the basic one. Cell data live apart from the packages, in a
 * transport block hung on each grid cell's holder. mtDeleteModel takes everything down in an order
 * that matters, because freeing the basic package can also delete stress periods.
 */
#include "data/models/mt3d/mt3d_data.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "data/datasets/inactive_values.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/models/mt3d/source_sink_data.h"
#include "data/models/mt3d/species.h"
#include "data/models/mt3d/unit_files.h"
#include "foundation/messages.h"

TransportBasicPackage* mtBasic = nullptr;
DispersionPackage* mtDispersion = nullptr;
SourceSinkMixingPackage* mtSourceSink = nullptr;
AdvectionPackage* mtAdvection = nullptr;
ChemicalReactionPackage* mtChemical = nullptr;
RT3DReactionPackage* mtrtChemical = nullptr;
TransportOutputControl* mtOutput = nullptr;
// These flags say which packages are wanted, while the pointers say which exist; a flag can be set
// while its record is still null, until mtInitializeTrnopPackages runs. mtDeleteModel clears the
// pointers and leaves the flags.
TransportPackageFlags mtTrnop;
std::int32_t mtModelKind = 0;
std::int32_t mtRT3DReactionType = 0;
BYTE mtAllParametersVariable = 0;
// A fixed buffer: a name may have at most 255 characters plus the terminating null.
char hffFile[256] = "filename.hff";
SpeciesList* mtSpecies = nullptr;
ReactionParameterList* mtParameters = nullptr;

// Recounts by walking the list on each call instead of relying on the stored mobileCount, which is
// refreshed as a side effect. Without a list nothing is stored.
int mtCountMobileSpecies() {
    if (!mtSpecies) return 0;
    int n = 0;
    for (const Species* s = mtSpecies->head; s; s = s->next)
        if (s->mobile) ++n;
    mtSpecies->mobileCount = n;
    return n;
}

// The minimum of one keeps per-species arrays from being empty when there is no species or none is
// mobile. A call also refreshes mobileCount, through mtCountMobileSpecies.
int mtSpeciesArrayCount() {
    const int n = mtCountMobileSpecies();
    return n < 1 ? 1 : n;
}

// Counts immobile species too, unlike mtSpeciesArrayCount: with three species of which one is
// mobile this gives 3 and the other gives 1. The two sizes must not be swapped when arrays are
// allocated or walked.
int mtCellSpeciesCount() {
    const int n = mtSpecies ? mtSpecies->count : 0;
    return n < 1 ? 1 : n;
}

// The matrix is replaced by an empty one without a call to mfFreeArrayValues, so a record that may
// hold values has to be freed first, as mtInitializeArrayControl does. Any kind other than
// kIntegerArray gets the real-number print code.
ArrayControl* mtSetArrayControlDefaults(ArrayControl* ac, int kind) {
    ac->locat = 1;
    ac->cnstnt = 1.0;
    ac->iprn = kind == kIntegerArray ? mtDefaults.integerIprn : mtDefaults.floatIprn;
    ac->values = DoubleMatrix2D();
    return ac;
}

// The block and its arrays come from the C allocator, hence free and not delete. Only the
// transport block goes; the holder stays, since it also carries the flow and particle values.
// Clearing the pointer makes a second call do nothing.
void mtiFreeCellValues(CellModelData* data) {
    if (!data || !data->transportValues) return;
    std::free(data->transportValues->startingConcentrations);
    std::free(data->transportValues->reactionParameterValues);
    std::free(data->transportValues);
    data->transportValues = nullptr;
}

namespace {

// Never negative, because callers cast the result to an unsigned size, where -1 would become a
// huge count.
int gridLayerCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return nk < 0 ? 0 : nk;
}

// Returns 0 when the cell array is missing or a dimension is below 1, so loops bounded by this
// count need no check of the array itself. Single entries can still be null and are tested in the
// loops.
int gridCellCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return 0;
    return static_cast<int>(static_cast<long long>(ni) * nj * nk);
}

// A new record in `*slot` when there is none. False after the report `name`.
template <typename T>
bool allocate(T*& slot, const char* name, bool* made) {
    *made = false;
    // `made` stays false here, which is how a constructor tells an existing record, whose settings
    // must be kept, from a new one that needs its defaults.
    if (slot) return true;
    slot = new (std::nothrow) T;
    if (!slot) {
        gnOutOfMemory(name);
        return false;
    }
    *made = true;
    return true;
}

// The names of the package records are fixed 128-character fields in the
// files that store them.
std::string fittedName(std::string name) {
    // 127 characters leave room for the terminating null in the 128-character field.
    if (name.size() > 127) name.resize(127);
    return name;
}

std::string basicBaseName() {
    const std::string name = mtBasic ? mtBasic->fileName : std::string("filename");
    // A read model's basic file name is a whole path: its directories may
    // hold dots of their own, which must not cut the name.
    const std::size_t slash = name.find_last_of("/\\");
    // The search starts after the last separator of either kind and stops at the first dot there.
    // For "/run.1/site.a.btn" the last slash is at 6, the search from 7 finds the dot at 11, and
    // the result is "/run.1/site".
    const std::size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::string mtiDerivedFileName(const char* extension) { return fittedName(basicBaseName() + extension); }

bool mtInitializeArrayControl(std::vector<ArrayControl>* array, int count, int kind) {
    try {
        // The new records are complete before the old ones are touched, so running out of memory
        // leaves *array as it was. The matrices of the old records are released just before the
        // swap.
        std::vector<ArrayControl> made(static_cast<std::size_t>(count < 0 ? 0 : count));
        for (ArrayControl& a : made) mtSetArrayControlDefaults(&a, kind);
        for (ArrayControl& a : *array) mfFreeArrayValues(&a);
        array->swap(made);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtInitializeArrayControl");
        return false;
    }
    return true;
}

bool mtInitializeCellData(int cellCount) {
    const int available = gridCellCount();
    // A count larger than the grid is cut to the grid, so the loop cannot run past the cell array.
    if (cellCount > available) cellCount = available;
    for (int n = 0; n < cellCount; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        if (!c) continue;
        if (!c->modelData) {
            // Zeroed memory matters: the pointers to the other models' values start as null, which
            // the code here takes to mean that the cell has no such values.
            c->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
            if (!c->modelData) {
                gnOutOfMemory("mtInitializeCellData");
                return false;
            }
        }
        TransportCellData*& t = c->modelData->transportValues;
        // An existing block is kept with its species arrays, but the ICBUND, thickness, porosity
        // and other values set below are reset even then.
        if (!t) {
            t = static_cast<TransportCellData*>(std::calloc(1, sizeof(TransportCellData)));
            if (!t) {
                gnOutOfMemory("mtInitializeCellData");
                return false;
            }
        }
        // IBOUND -1 becomes ICBUND 1, while 0 and positive values are copied unchanged. A cell
        // without flow values falls back to its active flag even when the flow model exists.
        const ModflowCellValues* flow = c->modelData->modflowValues;
        if (modflowPresent && flow)
            t->icbund = flow->ibound < 0 ? 1 : flow->ibound;
        else
            t->icbund = c->active ? 1 : 0;
        t->htop = t->thickness = t->porosity = t->longitudinalDispersivity = 0.0;
    }
    return true;
}

bool mtInitializeBasic() {
    bool made = false;
    if (!allocate(mtBasic, "mtInitializeBasic", &made)) return false;
    if (!made) return true;
    TransportBasicPackage* b = mtBasic;
    b->nlay = gridLayerCount();
    b->tunit = mtDefaults.timeUnits;
    b->lunit = mtDefaults.lengthUnits;
    b->munit = mtDefaults.massUnits;
    b->cinact = mtDefaults.inactiveConcentration;
    // The package flags take their defaults only when the basic record is new, so a later call
    // does not undo the choices made since.
    mtTrnop.advection = mtDefaults.advectionPackage;
    mtTrnop.dispersion = mtDefaults.dispersionPackage;
    mtTrnop.sourceSink = mtDefaults.sourceSinkMixingPackage;
    mtTrnop.reaction = mtDefaults.chemicalReactionPackage;
    // nlay must be set before this call, which sizes the layer records by it. On failure the
    // function returns before mtModelExists is set.
    if (!mtInitializeBasicLayer(&b->layers, b->nlay)) return false;
    mtModelExists = 1;
    return true;
}

bool mtInitializeBasicLayer(std::vector<TransportBasicLayer>* layers, int count) {
    try {
        std::vector<TransportBasicLayer> made(static_cast<std::size_t>(count < 0 ? 0 : count));
        for (std::size_t k = 0; k < made.size(); ++k) {
            TransportBasicLayer& l = made[k];
            // Only a flow LAYCON of exactly 1 carries over: flow layers 1, 3, 0 give 1, 0, 0. The
            // size test comes first so that a grid with more layers than the flow package gets 0
            // for the extra ones. Without that package only the top layer gets 1.
            if (modflowPresent && mfBCF)
                l.laycon = k < mfBCF->layers.size() && mfBCF->layers[k].laycon == 1 ? 1 : 0;
            else
                l.laycon = k == 0 ? 1 : 0;
            mtSetArrayControlDefaults(&l.icbund, kIntegerArray);
            for (ArrayControl* a : {&l.dz, &l.htop, &l.prsity}) mtSetArrayControlDefaults(a, kRealArray);
        }
        layers->swap(made);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtInitializeBasicLayer");
        return false;
    }
    mtAllocateSpeciesArrays();
    // When a particle model is defined its porosities are taken over, so cells having both blocks
    // start with the same porosity in both models. Cells lacking either block are passed over.
    if (mpModelDefined) {
        const int cells = gridCellCount();
        for (int n = 0; n < cells; ++n) {
            const GridCell* c = gd3DGrid.cells[n];
            if (c && c->modelData && c->modelData->transportValues && c->modelData->particleValues)
                c->modelData->transportValues->porosity = c->modelData->particleValues->aquiferPorosity;
        }
    }
    return true;
}

bool mtInitializeAdvection() {
    bool made = false;
    if (!allocate(mtAdvection, "mtInitializeAdvection", &made)) return false;
    if (!made) return true;
    // Fields not assigned below, such as nadvfd, keep the initial values of the struct.
    AdvectionPackage* a = mtAdvection;
    const MtDefaults& d = mtDefaults;
    a->fileName = mtiDerivedFileName(".adv");
    a->mixelm = d.solutionScheme;
    a->trackingOption = d.trackingOption;
    a->wd = d.weightingFactor;
    a->percel = d.numCellsMovePerStep;
    a->mxpart = d.numTotalParticles;
    a->dceps = d.thresholdGradient;
    a->initialPlacement = d.thresholdPlacement;
    a->nplane = d.thresholdPlanes;
    a->npl = d.particlesBelowThreshold;
    a->nph = d.particlesAboveThreshold;
    a->npmin = d.minParticles;
    a->npmax = d.maxParticles;
    a->srmult = d.multiplierAtSourceCells;
    a->sinkPlacement = d.sinkCellPlacement;
    a->nlsink = d.sinkCellPlanes;
    a->npsink = d.sinkCellParticles;
    a->dchmoc = d.relativeGradient;
    return true;
}

bool mtInitializeDispersionLayer(std::vector<DispersionLayer>* layers, int count) {
    try {
        std::vector<DispersionLayer> made(static_cast<std::size_t>(count < 0 ? 0 : count));
        // Only the dispersivity array needs setting; the two ratios and dmcoef already have their
        // values from the struct.
        for (DispersionLayer& l : made) mtSetArrayControlDefaults(&l.al, kRealArray);
        layers->swap(made);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtInitializeDispersionLayer");
        return false;
    }
    return true;
}

bool mtInitializeDispersion() {
    bool made = false;
    if (!allocate(mtDispersion, "mtInitializeDispersion", &made)) return false;
    if (!made) return true;
    mtDispersion->fileName = mtiDerivedFileName(".dsp");
    return mtInitializeDispersionLayer(&mtDispersion->layers, gridLayerCount());
}

// Only the first stress period is counted, and reaches replace rivers instead of adding to them.
// With 4 cells of negative IBOUND, 2 rivers, 3 wells and 1 drain the result is 10; with `streams`
// and two segments of 5 and 7 reaches it is 4 + 12 + 3 + 1 = 20.
int mtCountFlowSourceSinks(bool streams) {
    int count = 0;
    const int cells = gridCellCount();
    for (int n = 0; n < cells; ++n) {
        const GridCell* c = gd3DGrid.cells[n];
        if (c && c->modelData && c->modelData->modflowValues && c->modelData->modflowValues->ibound < 0) ++count;
    }
    const StressPeriod* first = mfStressPeriods;
    // Without stress periods the cells of negative IBOUND are the whole count.
    if (!first) return count;
    if (streams) {
        for (const StreamSegment* s = first->streamSegments; s; s = s->next)
            count += static_cast<int>(s->reaches.size());
    } else {
        for (const RiverCell* r = first->rivers; r; r = r->next) ++count;
    }
    for (const WellCell* w = first->wells; w; w = w->next) ++count;
    for (const GeneralHeadCell* g = first->generalHeads; g; g = g->next) ++count;
    for (const DrainCell* d = first->drains; d; d = d->next) ++count;
    for (const PointSourceSinkCell* e = first->transportPoints; e; e = e->next)
        if (e->type == kPointConstantConcentration) ++count;
    return count;
}

bool mtInitializeSourceSink() {
    bool made = false;
    if (!allocate(mtSourceSink, "mtInitializeSourceSink", &made)) return false;
    if (!made) return true;
    SourceSinkMixingPackage* p = mtSourceSink;
    const MtDefaults& d = mtDefaults;
    p->fileName = mtiDerivedFileName(".ssm");
    // Must be set before mxss, whose count depends on it to choose between stream reaches and
    // rivers.
    p->streamFlag = d.streamSourceSink;
    // With a flow model the flags mirror which flow packages exist at this moment. They are not
    // refreshed by later calls, which return early once the record exists.
    if (modflowPresent) {
        p->fwel = mfWell != nullptr;
        p->fdrn = mfDrain != nullptr;
        p->friv = mfRiver != nullptr;
        p->fghb = mfGeneralHead != nullptr;
        p->frch = mfRecharge != nullptr;
        p->fevt = mfET != nullptr;
        p->mxss = mtCountFlowSourceSinks(p->streamFlag == 1);
    } else {
        p->fwel = d.activeWell;
        p->fdrn = d.activeDrain;
        p->friv = d.activeRiver;
        p->fghb = d.activeGeneralHead;
        p->frch = d.activeRecharge;
        p->fevt = d.activeET;
        p->mxss = d.maxPointSourceSink;
    }
    return true;
}

bool mtInitializeChemical() {
    bool made = false;
    if (!allocate(mtChemical, "mtInitializeChemical", &made)) return false;
    if (!made) return true;
    ChemicalReactionPackage* c = mtChemical;
    c->fileName = mtiDerivedFileName(".rct");
    c->sorption = mtDefaults.sorption;
    c->sorptionType = mtDefaults.sorptionOption;
    c->reaction = mtDefaults.radioactiveBiologic;
    try {
        const std::size_t n = static_cast<std::size_t>(gridLayerCount());
        // Each constant gets one zero per layer, so a three-layer grid gives five vectors of
        // length 3. prsity2 and srconc stay empty here.
        for (std::vector<double>* v : {&c->rhob, &c->sp1, &c->sp2, &c->rc1, &c->rc2}) v->assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtInitializeChemical");
        return false;
    }
    return true;
}

bool mtrtInitializeChemical() {
    bool made = false;
    if (!allocate(mtrtChemical, "mtrtInitializeChemical", &made)) return false;
    if (!made) return true;
    mtrtChemical->fileName = mtiDerivedFileName(".rct");
    try {
        // Only the bulk density is sized here; sorption1 and sorption2 stay empty, so code that
        // indexes them must check their size first.
        mtrtChemical->bulkDensity.assign(static_cast<std::size_t>(gridLayerCount()), 1.6e6);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtrtInitializeChemical");
        return false;
    }
    return true;
}

bool mtInitializeOutput() {
    bool made = false;
    if (!allocate(mtOutput, "mtInitializeOutput", &made)) return false;
    if (!made) return true;
    TransportOutputControl* o = mtOutput;
    const MtDefaults& d = mtDefaults;
    o->outputFile = mtiDerivedFileName(".out");
    // The prefix is the bare base name, because the extension is held in its own field,
    // concentrationExtension.
    o->concentrationPrefix = fittedName(basicBaseName());
    o->massBalanceFile = mtiDerivedFileName(".mas");
    o->ifmtcn = d.printConcentration;
    o->ifmtnp = d.printParticles;
    o->ifmtrf = d.printRetardation;
    o->ifmtdp = d.printDispersion;
    o->printOption = d.printOption;
    o->printInterval = d.printInterval;
    o->savucn = d.saveConcentration;
    o->chkmas = d.saveMassBalance;
    o->printHeadsAndFlow = d.printHeadsAndFlow;
    return true;
}

void mtInitializeTrnopPackages() {
    if (mtTrnop.advection) mtInitializeAdvection();
    if (mtTrnop.dispersion) mtInitializeDispersion();
    if (mtTrnop.sourceSink) mtInitializeSourceSink();
    if (mtTrnop.reaction) {
        // Both kinds of chemical package answer to the same reaction flag; mtModelKind must
        // therefore be settled before this call.
        if (mtModelKind == 1)
            mtrtInitializeChemical();
        else
            mtInitializeChemical();
    }
}

void mtiFreeBasicRecord() {
    if (mtBasic) {
        // The matrices are released through mfFreeArrayValues while the layers still exist, since
        // the records are gone after the delete.
        for (TransportBasicLayer& l : mtBasic->layers) {
            for (ArrayControl* a : {&l.icbund, &l.dz, &l.htop, &l.prsity}) mfFreeArrayValues(a);
            for (ArrayControl& a : l.sconc) mfFreeArrayValues(&a);
        }
        delete mtBasic;
        mtBasic = nullptr;
    }
    mtModelExists = 0;
}

void mtFreeBasic() {
    mtiFreeBasicRecord();
    mfDeleteAllSP(modflowPresent ? 1 : 3);
    // Activity needs restoring only if ICBUND was in charge of it and a flow model is there to
    // supply IBOUND.
    if (!modflowPresent || !mtDisplay.activeInactiveUsingIcbund) return;
    // Without ICBUND the flow model decides again which cells are active.
    mtSetCellActivity(false);
}

void mtSetCellActivity(bool fromIcbund) {
    const int cells = gridCellCount();
    for (int n = 0; n < cells; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        if (!c || !c->modelData) continue;
        // A cell lacking the values asked for keeps its present activity. Any nonzero value counts
        // as active, so a constant-head cell with IBOUND -1 is active.
        if (fromIcbund && c->modelData->transportValues)
            c->active = c->modelData->transportValues->icbund != 0;
        else if (!fromIcbund && c->modelData->modflowValues)
            c->active = c->modelData->modflowValues->ibound != 0;
    }
    // Runs after the loop because the inactive flags depend on the final activity of the cells.
    if (fnInactiveFlagsExist && !fnInactiveValues.empty()) fnFlagInactiveGridCells();
    gd3DGridDisplayValid = 0;
}

void mtFreeAdvection() {
    delete mtAdvection;
    mtAdvection = nullptr;
}

void mtFreeDispersion() {
    // The loop below reads through the pointer, so null must return here; the simpler destructors
    // can rely on delete accepting null.
    if (!mtDispersion) return;
    for (DispersionLayer& l : mtDispersion->layers) mfFreeArrayValues(&l.al);
    delete mtDispersion;
    mtDispersion = nullptr;
}

void mtFreeChemical() {
    delete mtChemical;
    mtChemical = nullptr;
}

void mtrtFreeChemical() {
    delete mtrtChemical;
    mtrtChemical = nullptr;
}

void mtFreeOutput() {
    delete mtOutput;
    mtOutput = nullptr;
}

void mtFreeCellData() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return;
    // The product is formed in 64 bits, so the loop bound does not overflow for large grids. The
    // grid dimensions and cell array must still be in place when this runs.
    for (int n = 0; n < static_cast<long long>(ni) * nj * nk; ++n)
        if (GridCell* c = gd3DGrid.cells[n]) mtiFreeCellValues(c->modelData);
}

void mtDeleteModel() {
    // The periods' transport data go even without the package: the flow
    // model may keep the periods.
    mtFreeSourceSink();
    // Both chemical packages are freed whatever mtModelKind says, since a record of the other kind
    // may remain after a switch.
    mtFreeChemical();
    mtrtFreeChemical();
    mtFreeDispersion();
    mtFreeAdvection();
    mtFreeOutput();
    // The test keeps a call without a transport model from reaching the deletion of stress periods
    // in mtFreeBasic. The flag is checked as well as the pointer so that it is cleared even when
    // no record exists.
    if (mtBasic || mtModelExists) mtFreeBasic();
    mtFreeCellData();
    mtDeleteExternalUnitFiles();
}
