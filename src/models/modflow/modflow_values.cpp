/*
 * Keeps the stress periods in a doubly linked list and manages the matrices behind their array
 * controls. A new period gets matrices only for the packages that exist at that moment, sized to
 * the rows and columns of the 3D grid. Deleting a period frees its matrices and cell lists, then
 * unlinks it. Array controls hold bare handles, so whoever resets or drops one has to call
 * mfFreeArrayValues first.
 */
#include "models/modflow/modflow_values.h"

#include <new>

#include "grid/grid.h"
#include "models/model_flags.h"
#include "models/modflow/modflow_options.h"
#include "models/modflow/modflow_packages.h"
#include "models/mt3d/mt3d_data.h"
#include "toolkit/services/messages.h"

StressPeriod* mfStressPeriods = nullptr;
FlowPackageData mfFlowPackage;
RechargeUse mfRechargePackage;
Mt3dPackages mtPackages;
std::int32_t mtCurrentSpecies = 0;
std::vector<std::uint8_t> modpathConfiningBed;

// Periods count from 1, the head of the list. Number 3 follows two links; a number below 1 or past
// the end gives null.
StressPeriod* mfGetStressPeriod(int number) {
    if (number < 1) return nullptr;
    StressPeriod* period = mfStressPeriods;
    for (int step = 1; period && step < number; ++step) period = period->next;
    return period;
}

bool mfGetArrayValue(const ArrayControl& array, int i, int j, double* value) {
    const DoubleMatrix2D& m = array.values;
    // i and j count from 1 and the matrix is indexed by row first, so i = 3, j = 2 reads
    // values[1][2]. Outside the bounds, or on a null row, *value stays as it was.
    if (!m || j - 1 < m.lo() || j - 1 > m.hi()) return false;
    const DoubleVector& row = m[j - 1];
    if (!row || i - 1 < row.lo() || i - 1 > row.hi()) return false;
    *value = row[i - 1];
    return true;
}

// Overwrites the handle without freeing its matrix, so it suits new controls or ones already
// freed. The kind only chooses the output format.
ArrayControl* mfSetArrayControlDefaults(ArrayControl* ac, int kind) {
    ac->locat = 1;
    ac->cnstnt = 1.0;
    ac->iprn = kind == kIntegerArray ? mfDefaults.integerOutputFormat : mfDefaults.floatOutputFormat;
    ac->values = DoubleMatrix2D();
    return ac;
}

// Counts from the bounds, so rows 0 to 4 give 5. The width is that of the first row, or 0 if that
// row is null; on false neither output is written.
bool mfArrayShape(const ArrayControl& ac, int* rows, int* columns) {
    if (!ac.values || ac.values.hi() < ac.values.lo()) return false;
    *rows = ac.values.hi() - ac.values.lo() + 1;
    const DoubleVector& first = ac.values[ac.values.lo()];
    *columns = first ? first.hi() - first.lo() + 1 : 0;
    return true;
}

ArrayControl* mfFreeArrayValues(ArrayControl* ac) {
    if (ac->values) {
        const DoubleMatrix2D m = ac->values;
        // The column bounds are taken from the first row, so all rows must share them. A null
        // first row gives the empty range 0 to -1.
        const int cl = m[m.lo()] ? m[m.lo()].lo() : 0, ch = m[m.lo()] ? m[m.lo()].hi() : -1;
        mxFreeDoubleMatrix2D(m, m.lo(), m.hi(), cl, ch);
    }
    // Emptying the handle lets a later release pass over this control.
    ac->values = DoubleMatrix2D();
    return ac;
}

namespace {

template <typename T>
void freeList(T*& head) {
    // The link is read before its record is deleted, and the caller's head ends up null.
    while (T* e = head) {
        head = e->next;
        delete e;
    }
}

// A matrix of the 3D grid's rows and columns holding `fill`, or a null
// handle after the matrix module's report.
DoubleMatrix2D arealMatrix(double fill) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // Without a grid the null handle comes back before anything is allocated.
    if (ni < 1 || nj < 1) return DoubleMatrix2D();
    DoubleMatrix2D m = mxDoubleMatrix2D(0, nj - 1, 0, ni - 1);
    if (m)
        for (int r = 0; r < nj; ++r)
            for (int c = 0; c < ni; ++c) m[r][c] = fill;
    return m;
}

void freeArealArrays(StressPeriod* p) {
    for (ArrayControl* a : {&p->rech, &p->irch, &p->surf, &p->evtr, &p->exdp, &p->ievt}) mfFreeArrayValues(a);
    for (ArrayControl& a : p->crchArrays) mfFreeArrayValues(&a);
    for (ArrayControl& a : p->cevtArrays) mfFreeArrayValues(&a);
}

}  // namespace

void mfiFreeRiverCells(StressPeriod* period) {
    if (period) freeList(period->rivers);
}
void mfiFreeWellCells(StressPeriod* period) {
    if (period) freeList(period->wells);
}
void mfiFreeDrainCells(StressPeriod* period) {
    if (period) freeList(period->drains);
}
void mfiFreeGeneralHeadCells(StressPeriod* period) {
    if (period) freeList(period->generalHeads);
}
void mfiFreeSpecHeadCells(StressPeriod* period) {
    if (period) freeList(period->specHeads);
}
void mfiFreeStreamSegments(StressPeriod* period) {
    if (period) freeList(period->streamSegments);
}

// Returns a period that is not yet linked into mfStressPeriods, or null with everything it had
// allocated released again.
StressPeriod* mfNewSP() {
    StressPeriod* p = new (std::nothrow) StressPeriod;
    if (!p) {
        gnOutOfMemory("mfNewSP");
        return nullptr;
    }
    // The defaults come first because they clear the handles; run after the matrices were made,
    // they would lose them.
    for (ArrayControl* a : {&p->rech, &p->irch, &p->surf, &p->evtr, &p->exdp}) mfSetArrayControlDefaults(a, kRealArray);
    mfSetArrayControlDefaults(&p->ievt, kIntegerArray);
    bool ok = true;
    try {
        const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
        p->crchArrays.resize(n);
        p->cevtArrays.resize(n);
    } catch (const std::bad_alloc&) {
        delete p;
        gnOutOfMemory("mfGetSourceSinkArrayCopy");
        return nullptr;
    }
    for (ArrayControl& a : p->crchArrays) mtSetArrayControlDefaults(&a, kRealArray);
    for (ArrayControl& a : p->cevtArrays) mtSetArrayControlDefaults(&a, kRealArray);
    if (mfRecharge) {
        p->rech.values = arealMatrix(0.0);
        p->irch.values = arealMatrix(1.0);
        // Once one package fails, the later ones are skipped. A missing grid also ends here, so no
        // period is made when a package needs matrices.
        ok = ok && p->rech.values && p->irch.values;
    }
    if (ok && mfET) {
        p->surf.values = arealMatrix(0.0);
        p->evtr.values = arealMatrix(0.0);
        p->exdp.values = arealMatrix(0.0);
        p->ievt.values = arealMatrix(1.0);
        ok = p->surf.values && p->evtr.values && p->exdp.values && p->ievt.values;
    }
    if (ok && mtSourceSink) {
        for (std::size_t s = 0; ok && s < p->crchArrays.size(); ++s) {
            p->crchArrays[s].values = arealMatrix(0.0);
            p->cevtArrays[s].values = arealMatrix(0.0);
            ok = p->crchArrays[s].values && p->cevtArrays[s].values;
        }
    }
    if (!ok) {
        // Deals with a half-filled period, since mfFreeArrayValues passes over handles that are
        // still null.
        freeArealArrays(p);
        delete p;
        return nullptr;
    }
    return p;
}

// Accepts null and works for a period inside or outside the list.
void mfDeleteSP(StressPeriod* period) {
    if (!period) return;
    freeArealArrays(period);
    mfiFreeRiverCells(period);
    mfiFreeStreamSegments(period);
    mfiFreeWellCells(period);
    mfiFreeDrainCells(period);
    mfiFreeGeneralHeadCells(period);
    mfiFreeSpecHeadCells(period);
    mtFreePointSourceSinkCells(period);
    // Both neighbours and the head are mended before the delete, because the links are read from
    // the period itself.
    if (period->prev) period->prev->next = period->next;
    if (period->next) period->next->prev = period->prev;
    if (mfStressPeriods == period) mfStressPeriods = period->next;
    delete period;
}

// Code 2 is refused while mtModelExists is set and code 1 while mfModelExists is set; other codes
// delete at once. The loop ends because each mfDeleteSP moves the head on to the next period.
bool mfDeleteAllSP(int code) {
    if (code == 2 && mtModelExists) return false;
    if (code == 1 && mfModelExists) return false;
    while (mfStressPeriods) mfDeleteSP(mfStressPeriods);
    return true;
}
