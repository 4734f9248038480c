/*
 * Creates the package records of a MODFLOW model, fills them with the user's defaults and frees
 * them again. Each record hangs on a global pointer that is null while the model lacks the
 * package, and a package initialiser that finds a record leaves it as it is and reports success.
 * File names derive from the basic package, so that one comes first. Boundary cells and the
 * recharge and ET arrays live in the stress periods, not in the records, so they have to be
 * released while the period list still exists.
 */
#include "data/models/modflow/modflow_packages.h"

#include <new>
#include <span>
#include <utility>

#include "data/datasets/inactive_values.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/boundary_cells.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/mt3d_options.h"
#include "foundation/messages.h"

BasicPackage* mfBasic = nullptr;
OutputControl* mfOutput = nullptr;
BCFPackage* mfBCF = nullptr;
RiverPackage* mfRiver = nullptr;
RechargePackage* mfRecharge = nullptr;
WellPackage* mfWell = nullptr;
DrainPackage* mfDrain = nullptr;
ETPackage* mfET = nullptr;
GeneralHeadPackage* mfGeneralHead = nullptr;
SpecHeadPackage* mfSpecHead = nullptr;
SIPPackage* mfSIP = nullptr;
SSORPackage* mfSSOR = nullptr;
PCG2Package* mfPCG2 = nullptr;
BarrierPackage* mfBarrier = nullptr;
StreamPackage* mfStream = nullptr;

namespace {

// Gives rows, columns and layers in that order. The zeros keep the values defined even if the grid
// call stores nothing.
void gridDimensions(int* ni, int* nj, int* nk) {
    *ni = *nj = *nk = 0;
    gdGet3DGridDimensions(ni, nj, nk);
}

// Allocates a record into its pointer unless it exists; false after the
// out-of-memory report naming the operation.
template <typename T>
bool allocate(T*& record, const char* owner, bool* made) {
    *made = false;
    // An existing record counts as success with made still false. Callers use that to skip the
    // defaults, which would otherwise overwrite the values already entered.
    if (record) return true;
    record = new (std::nothrow) T;
    if (!record) {
        gnOutOfMemory(owner);
        return false;
    }
    *made = true;
    return true;
}

// The budget output settings of a point package.
template <typename T>
void takeCellByCell(T* record, const MfCellByCell& defaults) {
    record->cbcOption = defaults.cellByCellOption;
    record->cbcUnit = defaults.fileUnit;
}

// A slot of the IUNIT table from the settings; -1 for a slot outside it.
int slot(std::int32_t MfIunitSlots::*key) {
    // The table has 25 entries, so 24, the default of BCF1, is the last valid slot. A setting of
    // 25 or -3 yields -1, and callers must test for that before indexing.
    const std::int32_t n = mfIunitSlots.*key;
    return n >= 0 && n < 25 ? n : -1;
}

// A package is in use when its slot holds a nonzero unit number. A slot outside the table counts
// as unused.
bool slotUsed(const std::int32_t iunit[25], std::int32_t MfIunitSlots::*key) {
    const int n = slot(key);
    return n >= 0 && iunit[n] != 0;
}

// The recharge (ET) arrays of every period: the first period's
// use-previous bytes 0, later ones 1; the controls at their defaults with
// a new matrix each. False, the period's matrices released, when one
// cannot be made.
bool giveArealArrays(bool recharge) {
    // With three periods the use-previous bytes become 0, 1, 1: the first period has nothing
    // before it to reuse. Without any period there is nothing to fill and the result is true.
    bool first = true;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next, first = false) {
        const BYTE later = first ? 0 : 1;
        struct Array {
            ArrayControl* ac;
            int kind;
            double fill;
        };
        // The layer-number array irch starts at 1, the first layer, and the recharge rate at 0.
        // The ET arrays follow the same pattern with ievt.
        const Array rechargeArrays[] = {{&p->rech, kRealArray, 0.0}, {&p->irch, kRealArray, 1.0}};
        const Array etArrays[] = {{&p->surf, kRealArray, 0.0},
                                  {&p->evtr, kRealArray, 0.0},
                                  {&p->exdp, kRealArray, 0.0},
                                  {&p->ievt, kIntegerArray, 1.0}};
        const std::span<const Array> arrays = recharge ? std::span<const Array>(rechargeArrays)
                                                       : std::span<const Array>(etArrays);
        if (recharge) {
            p->inrech = p->inirch = later;
        } else {
            p->insurf = p->inevtr = p->inexdp = p->inievt = later;
        }
        bool ok = true;
        for (const Array& a : arrays) {
            // Released before the defaults are written, so that a matrix the control already holds
            // is not lost.
            mfFreeArrayValues(a.ac);
            mfSetArrayControlDefaults(a.ac, a.kind);
            a.ac->values = mfNewLayerMatrix(a.fill);
            // The loop runs on after a failure, so every control of the period has been reset
            // before the clean-up below goes over all of them.
            ok = ok && a.ac->values;
        }
        if (!ok) {
            // Only this period's matrices go. Earlier periods keep theirs, and the package record
            // stays as well, so mfFreeRecharge or mfFreeET can still release them.
            for (const Array& a : arrays) mfFreeArrayValues(a.ac);
            return false;
        }
    }
    return true;
}

// Each node is unlinked before it is deleted, so the list head stays valid throughout and the
// caller's pointer ends up null.
void freeBarrierLayers(BarrierLayer*& layers) {
    while (BarrierLayer* layer = layers) {
        layers = layer->next;
        while (FlowBarrier* b = layer->first) {
            layer->first = b->next;
            delete b;
        }
        delete layer;
    }
}

}  // namespace

std::string mfiPackageBaseName() {
    if (!mfBasic) return "filename";
    const std::string& name = mfBasic->basFile;
    // Cuts at the first dot: "site.bas" gives "site", and "site.v2.bas" gives "site" too. A name
    // without a dot is kept whole, since substr accepts npos as a length.
    return name.substr(0, name.find('.'));
}

// Works on the pointer it is given, which need not be mfBasic. The grid should exist beforehand,
// because its dimensions set the size of the layer arrays.
int mfInitializeBasic(BasicPackage** basic) {
    bool made = false;
    if (!allocate(*basic, "mfInitializeBasic", &made)) return 0;
    if (!made) return 1;
    BasicPackage* b = *basic;
    int ni, nj, nk;
    gridDimensions(&ni, &nj, &nk);
    b->basFile = "filename.bas";
    b->listFile = "filename.out";
    b->isDefault = 1;
    b->nlay = nk;
    b->nrow = ni;
    b->ncol = nj;
    b->nper = 0;
    b->itmuni = mfDefaults.timeUnits;
    for (std::int32_t& u : b->iunit) u = 0;
    // When two keys share a slot the later value stays.
    const std::pair<std::int32_t MfIunitSlots::*, int> units[] = {
        {&MfIunitSlots::bas1, 1}, {&MfIunitSlots::out1, 10}, {&MfIunitSlots::bcf3, 11}, {&MfIunitSlots::pcg2, 12}};
    // With the default slots this sets iunit[0] to 1, iunit[12] to 10, iunit[1] to 11 and
    // iunit[13] to 12. Keys whose slot lies outside the table are skipped.
    for (const auto& [key, unit] : units)
        if (slot(key) >= 0) b->iunit[slot(key)] = unit;
    b->iapart = mfDefaults.separateBuffRhs;
    b->istrt = mfDefaults.saveStartingHeads;
    if (!mfInitializeArrayControl(&b->iboundArrays, nk, kIntegerArray)) return 0;
    b->hnoflo = mfDefaults.noFlowHead;
    if (!mfInitializeArrayControl(&b->startingHeadArrays, nk, kRealArray)) return 0;
    // Raised only once both sets of layer arrays exist; mfFreeBasic lowers it again.
    modflowPresent = 1;
    return 1;
}

int mfInitializeOutput() {
    bool made = false;
    if (!allocate(mfOutput, "mfInitializeOutput", &made)) return 0;
    if (!made) return 1;
    // Without a basic package the output files are named after "filename".
    const std::string base = mfiPackageBaseName();
    OutputControl* o = mfOutput;
    o->ocFile = base + ".oc";
    o->headFile = base + ".hed";
    o->drawdownFile = base + ".drw";
    o->cbcPrefix = base;
    o->cbcSuffix = "ccf";
    o->isDefault = 1;
    o->ihedfm = mfDefaults.headFormat;
    o->iddnfm = mfDefaults.drawdownFormat;
    o->ihedun = mfDefaults.headFileUnit;
    o->iddnun = mfDefaults.drawdownFileUnit;
    // Covers only the periods and steps present now; those added later do not pass through here.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        bool first = true;
        for (TimeStepOutput& s : p->steps) {
            // In MODFLOW's output control 0 applies one set of flags to all layers, and a negative
            // code reuses the previous step's. A period of three steps therefore gets 0, -1, -1.
            s.incode = first ? 0 : -1;
            s.ihddfl = 1;
            s.ibudfl = 1;
            s.icbcfl = 1;
            // Heads and drawdowns are saved to their files but not printed in the listing.
            for (BYTE& f : s.hdpr) f = 0;
            for (BYTE& f : s.ddpr) f = 0;
            for (BYTE& f : s.hdsv) f = 1;
            for (BYTE& f : s.ddsv) f = 1;
            first = false;
        }
    }
    return 1;
}

int mfInitializeBCFLayer(std::vector<BCFLayer>* layers, int nlay) {
    try {
        // Built aside and swapped in when complete, so running out of memory leaves the caller's
        // layers untouched. A negative count is treated as 0.
        std::vector<BCFLayer> made(static_cast<std::size_t>(nlay < 0 ? 0 : nlay));
        bool top = true;
        for (BCFLayer& l : made) {
            // Three layers get 1, 0, 0: in MODFLOW's codes the top layer is unconfined and those
            // below are confined.
            l.laycon = top ? 1 : 0;
            // A ratio of 1 means the same transmissivity along rows and columns.
            l.trpy = 1.0;
            for (ArrayControl* a : {&l.sf1, &l.tran, &l.hy, &l.bot, &l.vcont, &l.sf2, &l.top, &l.wetdry})
                mfSetArrayControlDefaults(a, kRealArray);
            l.layavg = 0;
            top = false;
        }
        layers->swap(made);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfInitializeBCFLayer");
        return 0;
    }
    return 1;
}

int mfInitializeBCF() {
    bool made = false;
    if (!allocate(mfBCF, "mfInitializeBCF", &made)) return 0;
    if (!made) return 1;
    int ni, nj, nk;
    gridDimensions(&ni, &nj, &nk);
    BCFPackage* b = mfBCF;
    b->bcfFile = mfiPackageBaseName() + ".bcf";
    b->isDefault = 1;
    b->iss = mfDefaults.transientSteadyState;
    takeCellByCell(b, mfDefaults.bcf);
    b->hdry = mfDefaults.dryCellHead;
    b->iwdflg = mfDefaults.allowWetting;
    b->wetfct = mfDefaults.wettingFactor;
    b->iwetit = mfDefaults.wettingIterationInterval;
    b->ihdwet = mfDefaults.wettingEquation;
    // The layer count comes from the grid as it is now, so a grid of no layers leaves the list
    // empty.
    return mfInitializeBCFLayer(&b->layers, nk);
}

// Makes the record only. The river cells belong to the stress periods, as do those of the other
// boundary packages below.
int mfInitializeRiver() {
    bool made = false;
    if (!allocate(mfRiver, "mfInitializeRiver", &made)) return 0;
    if (made) {
        mfRiver->rivFile = mfiPackageBaseName() + ".riv";
        takeCellByCell(mfRiver, mfDefaults.river);
    }
    return 1;
}

int mfInitializeWell() {
    bool made = false;
    if (!allocate(mfWell, "mfInitializeWell", &made)) return 0;
    if (made) {
        mfWell->welFile = mfiPackageBaseName() + ".wel";
        takeCellByCell(mfWell, mfDefaults.well);
    }
    return 1;
}

int mfInitializeDrain() {
    bool made = false;
    if (!allocate(mfDrain, "mfInitializeDrain", &made)) return 0;
    if (made) {
        mfDrain->drnFile = mfiPackageBaseName() + ".drn";
        takeCellByCell(mfDrain, mfDefaults.drain);
    }
    return 1;
}

int mfInitializeGeneralHead() {
    bool made = false;
    if (!allocate(mfGeneralHead, "mfInitializeGeneralHead", &made)) return 0;
    if (made) {
        mfGeneralHead->ghbFile = mfiPackageBaseName() + ".ghb";
        takeCellByCell(mfGeneralHead, mfDefaults.generalHead);
    }
    return 1;
}

int mfInitializeSpecHead() {
    bool made = false;
    if (!allocate(mfSpecHead, "mfInitializeSpecHead", &made)) return 0;
    if (made) mfSpecHead->chdFile = mfiPackageBaseName() + ".chd";
    return 1;
}

int mfInitializeBarrier() {
    bool made = false;
    if (!allocate(mfBarrier, "mfInitializeBarrier", &made)) return 0;
    if (!made) return 1;
    mfBarrier->hfbFile = mfiPackageBaseName() + ".hfb";
    int ni, nj, nk;
    gridDimensions(&ni, &nj, &nk);
    // Points at the link to be filled next, first the list head and then each node's next. This
    // appends without a special case for the first node and keeps the list in layer order, top
    // first.
    BarrierLayer** tail = &mfBarrier->layers;
    for (int k = 0; k < nk; ++k) {
        *tail = new (std::nothrow) BarrierLayer{nullptr, 0, nullptr};
        // The layers made so far stay linked and the list ends in null, so mfFreeBarrier can
        // release them.
        if (!*tail) {
            gnOutOfMemory("mfInitializeBarrier");
            return 0;
        }
        tail = &(*tail)->next;
    }
    return 1;
}

// The segments are kept per stress period and freed through mfFreeStream; only the package-wide
// values are set here.
int mfInitializeStream() {
    bool made = false;
    if (!allocate(mfStream, "mfInitializeStream", &made)) return 0;
    if (made) {
        StreamPackage* s = mfStream;
        s->strFile = mfiPackageBaseName() + ".str";
        s->icalc = mfDefaults.streamComputeStage;
        s->constant = mfDefaults.streamStageConstant;
        takeCellByCell(s, mfDefaults.stream);
        s->outOfReachOption = mfDefaults.streamOutOfReachOption;
        s->outOfReachUnit = mfDefaults.streamOutOfReachUnit;
    }
    return 1;
}

int mfInitializeRecharge() {
    bool made = false;
    if (!allocate(mfRecharge, "mfInitializeRecharge", &made)) return 0;
    if (!made) return 1;
    RechargePackage* r = mfRecharge;
    r->rchFile = mfiPackageBaseName() + ".rch";
    r->nrchop = mfDefaults.rechargeOption;
    r->saveCbc = mfDefaults.rechargeSaveToFile;
    r->cbcUnit = mfDefaults.rechargeFileUnit;
    // This default comes from the MODPATH options, not from mfDefaults, so those must be loaded
    // before the package is made.
    r->itop = mpDefaults.rechargeItop;
    // The result also covers the period arrays: 0 can mean that the record exists but a matrix
    // could not be made.
    return giveArealArrays(true) ? 1 : 0;
}

int mfInitializeET() {
    bool made = false;
    if (!allocate(mfET, "mfInitializeET", &made)) return 0;
    if (!made) return 1;
    ETPackage* e = mfET;
    e->evtFile = mfiPackageBaseName() + ".et";
    e->nevtop = mfDefaults.etOption;
    e->saveCbc = mfDefaults.etSaveToFile;
    e->cbcUnit = mfDefaults.etFileUnit;
    e->itop = mpDefaults.etItop;
    // Selects the four ET arrays instead of the two for recharge.
    return giveArealArrays(false) ? 1 : 0;
}

int mfInitializeSIP() {
    bool made = false;
    if (!allocate(mfSIP, "mfInitializeSIP", &made)) return 0;
    if (made) {
        SIPPackage* s = mfSIP;
        s->sipFile = mfiPackageBaseName() + ".sip";
        s->mxiter = mfDefaults.sipMaxIterations;
        s->nparm = mfDefaults.sipIterationParameters;
        s->accl = mfDefaults.sipAcceleration;
        s->hclose = mfDefaults.sipHeadChange;
        // MODFLOW uses wseed only when ipcalc is 0; with 1 it computes the seed itself.
        s->ipcalc = mfDefaults.sipSeedOption;
        s->wseed = mfDefaults.sipUserSeed;
        s->iprsip = mfDefaults.sipPrintoutInterval;
    }
    return 1;
}

// Fills mfSSOR, which mfFreeSSOR releases.
int mfInitializeSSOP() {
    bool made = false;
    if (!allocate(mfSSOR, "mfInitializeSSOP", &made)) return 0;
    if (made) {
        SSORPackage* s = mfSSOR;
        s->sorFile = mfiPackageBaseName() + ".sso";
        s->mxiter = mfDefaults.ssorMaxIterations;
        s->accl = mfDefaults.ssorAcceleration;
        s->hclose = mfDefaults.ssorHeadChange;
        s->iprsor = mfDefaults.ssorPrintoutInterval;
    }
    return 1;
}

int mfInitializePCG2() {
    bool made = false;
    if (!allocate(mfPCG2, "mfInitializePCG2", &made)) return 0;
    if (made) {
        PCG2Package* s = mfPCG2;
        s->pcgFile = mfiPackageBaseName() + ".pcg";
        // mxiter limits the outer iterations and iteri the inner ones within each. The built-in
        // defaults of 25 and 50 allow at most 1250 inner iterations per solution.
        s->mxiter = mfDefaults.pcgMaxOuter;
        s->iteri = mfDefaults.pcgMaxInner;
        s->npcond = mfDefaults.pcgPreconditioning;
        s->hclose = mfDefaults.pcgHeadChange;
        s->rclose = mfDefaults.pcgResidual;
        // MODFLOW reads relax for the Cholesky preconditioner, npcond 1, and nbpol for the
        // polynomial one, npcond 2. Both are filled so that switching the method finds a usable
        // value.
        s->relax = mfDefaults.pcgRelaxation;
        s->nbpol = mfDefaults.pcgEigenvalueOption;
        s->iprpcg = mfDefaults.pcgPrintoutInterval;
        s->mutpcg = mfDefaults.pcgPrintingControls;
        s->ipcgcd = mfDefaults.pcgSameDecomposition;
    }
    return 1;
}

void mfFreeBasic(BasicPackage** basic) {
    if (!basic || !*basic) return;
    // The matrices are released one by one before the record that holds their controls is deleted.
    for (ArrayControl& a : (*basic)->iboundArrays) mfFreeArrayValues(&a);
    for (ArrayControl& a : (*basic)->startingHeadArrays) mfFreeArrayValues(&a);
    delete *basic;
    *basic = nullptr;
    modflowPresent = 0;
    // Period data of the other packages must be gone by now, since their free functions walk this
    // list.
    mfDeleteAllSP(mtModelExists ? 2 : 3);
    // The transport model now decides which cells are active.
    if (mtModelExists && !mtDisplay.activeInactiveUsingIcbund) {
        int ni, nj, nk;
        gridDimensions(&ni, &nj, &nk);
        // The product is formed in 64 bits so that it cannot overflow on the way, but the total
        // still has to fit an int. Without a cell array the count is 0 and the loop is skipped.
        const int cells = gd3DGrid.cells ? static_cast<int>(static_cast<long long>(ni) * nj * nk) : 0;
        for (int n = 0; n < cells; ++n) {
            // A cell without transport values keeps its active flag. Any nonzero icbund makes a
            // cell active, including the negative values that MT3D uses for constant
            // concentration.
            GridCell* c = gd3DGrid.cells[n];
            if (c && c->modelData && c->modelData->transportValues)
                c->active = c->modelData->transportValues->icbund != 0 ? 1 : 0;
        }
        if (fnInactiveFlagsExist && !fnInactiveValues.empty()) fnFlagInactiveGridCells();
        // Records that the switch has been made, so a later call does not repeat it.
        mtDisplay.activeInactiveUsingIcbund = 1;
        // The active flags may have changed, so the grid display has to be rebuilt.
        gd3DGridDisplayValid = 0;
    }
}

void mfFreeOutput() {
    // Deleting a null pointer does nothing, so no test is needed.
    delete mfOutput;
    mfOutput = nullptr;
}

void mfFreeBCF(BCFPackage** bcf) {
    if (!bcf || !*bcf) return;
    // Goes over the same eight arrays that mfInitializeBCFLayer sets up. An array added to
    // BCFLayer belongs in both lists.
    for (BCFLayer& l : (*bcf)->layers)
        for (ArrayControl* a : {&l.sf1, &l.tran, &l.hy, &l.bot, &l.vcont, &l.sf2, &l.top, &l.wetdry})
            mfFreeArrayValues(a);
    delete *bcf;
    *bcf = nullptr;
}

namespace {

template <typename T>
void freeListPackage(T*& record, void (*freeCells)(StressPeriod*)) {
    // A null record returns at once and leaves the periods alone. Otherwise the cells of every
    // period go first and the record last.
    if (!record) return;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) freeCells(p);
    delete record;
    record = nullptr;
}

}  // namespace

void mfFreeRiver() { freeListPackage(mfRiver, mfiFreeRiverCells); }
void mfFreeWell() { freeListPackage(mfWell, mfiFreeWellCells); }
void mfFreeDrain() { freeListPackage(mfDrain, mfiFreeDrainCells); }
void mfFreeGeneralHead() { freeListPackage(mfGeneralHead, mfiFreeGeneralHeadCells); }
void mfFreeSpecHead() { freeListPackage(mfSpecHead, mfiFreeSpecHeadCells); }
void mfFreeStream() { freeListPackage(mfStream, mfiFreeStreamSegments); }

void mfFreeBarrier() {
    if (!mfBarrier) return;
    // The layers are plain linked nodes that deleting the record would not be relied on to
    // release, so they are freed first.
    freeBarrierLayers(mfBarrier->layers);
    delete mfBarrier;
    mfBarrier = nullptr;
}

// Cells are compared by address and in either order, so the pair (a, b) finds a barrier stored as
// (b, a). The barrier returned still belongs to its layer; the result is null when there is no
// match or no barrier package.
FlowBarrier* mfFindBarrier(const GridCell* a, const GridCell* b) {
    for (BarrierLayer* layer = mfBarrier ? mfBarrier->layers : nullptr; layer; layer = layer->next) {
        int n = 0;
        // Stops at the layer's count or at the end of the list, whichever comes first.
        for (FlowBarrier* f = layer->first; f && n < layer->count; f = f->next, ++n)
            if ((f->cell1 == a && f->cell2 == b) || (f->cell1 == b && f->cell2 == a)) return f;
    }
    return nullptr;
}

bool mfBarrierExists(const GridCell* a, const GridCell* b) { return mfFindBarrier(a, b) != nullptr; }

void mfFreeRecharge() {
    if (!mfRecharge) return;
    // Releases only the recharge matrices; the periods themselves stay for the other packages.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        mfFreeArrayValues(&p->rech);
        mfFreeArrayValues(&p->irch);
    }
    delete mfRecharge;
    mfRecharge = nullptr;
}

void mfFreeET() {
    if (!mfET) return;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (ArrayControl* a : {&p->surf, &p->evtr, &p->exdp, &p->ievt}) mfFreeArrayValues(a);
    delete mfET;
    mfET = nullptr;
}

void mfFreeSIP() {
    delete mfSIP;
    mfSIP = nullptr;
}

void mfFreeSSOR() {
    delete mfSSOR;
    mfSSOR = nullptr;
}

void mfFreePCG2() {
    delete mfPCG2;
    mfPCG2 = nullptr;
}

int mfInitializeFromIUNIT(const std::int32_t iunit[25]) {
    using S = MfIunitSlots;
    // Each result is combined with &=, so one failure turns the total to 0 but the remaining
    // packages are still tried.
    int ok = 1;
    // The three BCF versions share one record, so any of their slots creates it.
    if (slotUsed(iunit, &S::bcf1) || slotUsed(iunit, &S::bcf2) || slotUsed(iunit, &S::bcf3))
        ok &= mfInitializeBCF();
    // With WEL1 at slot 2, a nonzero iunit[2] calls mfInitializeWell. The stress periods should
    // exist by now, because recharge, ET and output control fill the ones they find.
    const std::pair<std::int32_t S::*, int (*)()> packages[] = {
        {&S::wel1, mfInitializeWell},       {&S::drn1, mfInitializeDrain},    {&S::riv1, mfInitializeRiver},
        {&S::evt1, mfInitializeET},         {&S::ghb1, mfInitializeGeneralHead}, {&S::chd1, mfInitializeSpecHead},
        {&S::hfb1, mfInitializeBarrier},    {&S::rch1, mfInitializeRecharge}, {&S::sip1, mfInitializeSIP},
        {&S::sor1, mfInitializeSSOP},       {&S::out1, mfInitializeOutput},   {&S::pcg2, mfInitializePCG2},
        {&S::str1, mfInitializeStream},
    };
    for (const auto& [key, create] : packages)
        if (slotUsed(iunit, key)) ok &= create();
    return ok;
}

void mfDeleteModel() {
    // The packages that keep data in the stress periods come before the basic package, because
    // freeing that one deletes periods.
    mfFreeRiver();
    mfFreeStream();
    mfFreeWell();
    mfFreeDrain();
    mfFreeGeneralHead();
    mfFreeSpecHead();
    mfFreeBarrier();
    mfFreeET();
    mfFreeRecharge();
    mfFreeSIP();
    mfFreeSSOR();
    mfFreePCG2();
    mfFreeOutput();
    mfFreeBCF(&mfBCF);
    mfFreeBasic(&mfBasic);
    mfFreeCellData();
    // Also closes the external files that are still open and forgets their units, so the next
    // model asks for its own.
    mfFreeExternalUnitFiles();
}
