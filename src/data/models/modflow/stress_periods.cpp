/*
 * Builds, edits, links, copies and deletes the stress periods of the shared doubly linked list,
 * and converts between simulation time and period, step and fraction. A new period is filled
 * completely before it is linked, so a failed creation leaves the list as it was. Deleting the
 * record alone releases neither its matrices nor its cell lists, so these are freed first. Areal
 * values are copied into matrices that must already exist and have the source's shape. Periods and
 * steps are numbered from 1, and times are running sums of perlen from 0.
 */
#include "data/models/modflow/stress_periods.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/boundary_cells.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/mt3d/mt3d_data.h"
#include "foundation/messages.h"

namespace {

int gridLayers() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return nk < 0 ? 0 : nk;
}

void freeArealArrays(StressPeriod* p) {
    // Must run before the period is deleted, or the matrices are lost. Records without a matrix
    // are accepted, so this also cleans up a period that was only partly filled.
    for (ArrayControl* a : {&p->rech, &p->irch, &p->surf, &p->evtr, &p->exdp, &p->ievt}) mfFreeArrayValues(a);
    for (ArrayControl& a : p->crchArrays) mfFreeArrayValues(&a);
    for (ArrayControl& a : p->cevtArrays) mfFreeArrayValues(&a);
}

// Copies the values of `from` into `to` when both have matrices of one
// shape; false otherwise.
bool copyMatrix(const ArrayControl& from, ArrayControl* to) {
    int rows = 0, columns = 0, toRows = 0, toColumns = 0;
    if (!mfArrayShape(from, &rows, &columns) || !mfArrayShape(*to, &toRows, &toColumns) || rows != toRows ||
        columns != toColumns)
        return false;
    for (int r = 0; r < rows; ++r) {
        // The two matrices may start at different indices: each side is addressed from its own
        // lower bound, and only the sizes have to agree.
        const DoubleVector& source = from.values[from.values.lo() + r];
        const DoubleVector& target = to->values[to->values.lo() + r];
        std::copy_n(&source[source.lo()], columns, &target[target.lo()]);
    }
    return true;
}

// The steps a period gets: `count` of them at the new-step defaults, the
// first `keep` taken over from `old`. Throws std::bad_alloc.
std::vector<TimeStepOutput> makeSteps(int count, const std::vector<TimeStepOutput>& old, std::size_t keep) {
    const int nlay = gridLayers();
    std::vector<TimeStepOutput> steps(static_cast<std::size_t>(count));
    for (std::size_t s = 0; s < steps.size(); ++s) {
        // With keep 0 every step is new. With 3 old steps, keep 3 and count 5, steps 1 to 3 are
        // taken over and steps 4 and 5 get the defaults.
        if (s < keep && s < old.size())
            steps[s] = old[s];
        else
            mfiSetStepDefaults(&steps[s], s == 0, nlay);
    }
    return steps;
}

// The boundaries of a period's steps: bounds[s - 1] is the start of step s
// and bounds[nstp] the period's end. Every time of this module comes from
// these sums, so a time and its step agree to the last bit.
void stepBounds(const StressPeriod* p, double start, double end, std::vector<double>* bounds) {
    // Step lengths grow by the factor tsmult. For start 0, perlen 70, 3 steps and tsmult 2 the sum
    // is 1 + 2 + 4 = 7, the first step lasts 10, and the bounds are 0, 10, 30 and 70. A period
    // without steps (nstp -1) is treated as one step.
    const int nstp = std::max(1, p->nstp);
    double sum = 0.0;
    for (int q = 0; q < nstp; ++q) sum += std::pow(p->tsmult, q);
    // A negative tsmult can bring the sum to zero, as -1 does with 2 steps; the inner bounds then
    // fall on the start instead of coming from a division by zero.
    const double first = sum != 0.0 ? p->perlen / sum : 0.0;
    bounds->assign(static_cast<std::size_t>(nstp) + 1, 0.0);
    double partial = 0.0;
    (*bounds)[0] = start;
    // Only the inner bounds are summed. The last one is set to the given end itself, so rounding
    // cannot separate it from the start of the next period.
    for (int q = 1; q < nstp; ++q) {
        partial += first * std::pow(p->tsmult, q - 1);
        (*bounds)[static_cast<std::size_t>(q)] = start + partial;
    }
    (*bounds)[static_cast<std::size_t>(nstp)] = end;
}

// Period p (1-based) with its start and end times; null when there is none.
const StressPeriod* periodTimes(int p, double* start, double* end) {
    if (p < 1) return nullptr;
    double t = 0.0;
    int n = 1;
    for (const StressPeriod* period = mfStressPeriods; period; period = period->next, ++n) {
        // Start times are accumulated from the list on each call, so no stored time can go stale
        // when a perlen changes. With lengths 10, 20 and 30, period 2 runs from 10 to 30.
        const double next = t + period->perlen;
        if (n == p) {
            *start = t;
            *end = next;
            return period;
        }
        t = next;
    }
    return nullptr;
}

// The start of step s of period p; false where the warning form gives
// -999.0.
bool timeFromIndices(int p, int s, double* time) {
    double start = 0.0, end = 0.0;
    const StressPeriod* period = periodTimes(p, &start, &end);
    if (!period || s < 1) return false;
    const int nstp = std::max(1, period->nstp);
    // A period of one step also accepts step 2, which yields the period's end. With more steps,
    // nstp + 1 is refused.
    if (s > nstp && !(nstp == 1 && s == 2)) return false;
    std::vector<double> bounds;
    stepBounds(period, start, end, &bounds);
    *time = bounds[static_cast<std::size_t>(s) - 1];
    return true;
}

// The target's six cell lists become copies of the source's (empty for a
// null source or an absent package).
void replaceCellLists(const StressPeriod* source, StressPeriod* target) {
    // The target's lists are freed before the source's are read, so the two must be different
    // periods.
    mfiFreeRiverCells(target);
    mfiFreeStreamSegments(target);
    mfiFreeWellCells(target);
    mfiFreeDrainCells(target);
    mfiFreeGeneralHeadCells(target);
    mfiFreeSpecHeadCells(target);
    target->rivers = mfiCopyRiverCells(source);
    target->streamSegments = mfiCopyStreamCells(source);
    target->wells = mfiCopyWellCells(source);
    target->drains = mfiCopyDrainCells(source);
    target->generalHeads = mfiCopyGeneralHeadCells(source);
    target->specHeads = mfiCopySpecHeadCells(source);
}

const char* timeUnitWord(int itmuni) {
    // Each word brings its leading blank because mfGetTimestepTimeText appends it straight to the
    // number; a code outside 0 to 5 adds nothing.
    static const char* const words[] = {" undefined", " seconds", " minutes", " hours", " days", " years"};
    return itmuni >= 0 && itmuni <= 5 ? words[itmuni] : "";
}

}  // namespace

void mfiSetStepDefaults(TimeStepOutput* step, bool first, int nlay) {
    // The first step has no earlier step to reuse, so it carries its own flags; the later ones
    // refer back.
    step->incode = first ? 0 : -1;
    step->ihddfl = 1;
    step->ibudfl = 1;
    step->icbcfl = 0;
    const std::size_t n = static_cast<std::size_t>(nlay < 0 ? 0 : nlay);
    for (std::vector<BYTE>* flags : {&step->hdpr, &step->ddpr, &step->hdsv, &step->ddsv}) flags->assign(n, 1);
}

StressPeriod* mfNewSP() {
    // The result is not linked into the list, and it has matrices only for the packages present.
    // Null comes back when one of them cannot be made, which includes a grid without rows or
    // columns.
    StressPeriod* p = new (std::nothrow) StressPeriod;
    if (!p) {
        gnOutOfMemory("mfNewSP");
        return nullptr;
    }
    for (ArrayControl* a : {&p->rech, &p->irch, &p->surf, &p->evtr, &p->exdp}) mfSetArrayControlDefaults(a, kRealArray);
    mfSetArrayControlDefaults(&p->ievt, kIntegerArray);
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
    bool ok = true;
    if (mfRecharge) {
        p->rech.values = mfNewLayerMatrix(0.0);
        p->irch.values = mfNewLayerMatrix(1.0);
        ok = p->rech.values && p->irch.values;
    }
    if (ok && mfET) {
        p->surf.values = mfNewLayerMatrix(0.0);
        p->evtr.values = mfNewLayerMatrix(0.0);
        p->exdp.values = mfNewLayerMatrix(0.0);
        p->ievt.values = mfNewLayerMatrix(1.0);
        ok = p->surf.values && p->evtr.values && p->exdp.values && p->ievt.values;
    }
    if (ok && mtSourceSink) {
        // The first failure ends the loop. Species not reached still have null handles, so the
        // clean-up below can walk both vectors in full.
        for (std::size_t s = 0; ok && s < p->crchArrays.size(); ++s) {
            p->crchArrays[s].values = mfNewLayerMatrix(0.0);
            p->cevtArrays[s].values = mfNewLayerMatrix(0.0);
            ok = p->crchArrays[s].values && p->cevtArrays[s].values;
        }
    }
    if (!ok) {
        freeArealArrays(p);
        delete p;
        return nullptr;
    }
    return p;
}

// Mode 3 creates a period and links it after `neighbour`, or at the head of the list when that is
// null. Modes 1 and 2 edit `neighbour` itself, from the transport and the flow side. Another mode,
// or a null period to edit, gives null.
StressPeriod* mfInsertSP(StressPeriod* neighbour, double perlen, int nstp, double tsmult, double dt0, int mxstrn,
                         int mode) {
    StressPeriod* p = nullptr;
    if (mode == 3) {
        p = mfNewSP();
    } else if (mode == 1 || mode == 2) {
        p = neighbour;
    }
    if (!p) return nullptr;
    const int oldCount = p->nstp;

    p->perlen = perlen;
    // A period that is new or has no steps takes the caller's count, and so does one under a
    // steady-state BCF package. Otherwise the other model's count wins: if mode 2 asks for 5 steps
    // where the period has 3 and a transport model exists, 3 stay and a warning is shown.
    if (mode == 3 || p->nstp < 1) {
        p->nstp = nstp;
    } else if (mfBCF && mfBCF->iss) {
        p->nstp = nstp;
    } else if (mode == 2 && mtModelExists && nstp != p->nstp) {
        gnMessage(mkWarning,
                  "Time steps in MODFLOW stress period conflict with existing MT3D stress period time steps.  "
                  "Existing MT3D time step data will be used.");
    } else if (mode == 1 && modflowPresent && nstp != p->nstp) {
        gnMessage(mkWarning,
                  "Time steps in MT3D stress period conflict with existing MODFLOW stress period time steps.  "
                  "Existing MODFLOW time step data will be used.");
    } else {
        p->nstp = nstp;
    }
    p->tsmult = tsmult;

    // Each side resets only its own use-previous bytes: mode 1 leaves these alone, and mode 2
    // leaves the transport points' byte below.
    if (mode == 2 || mode == 3) {
        p->riverUsePrevious = p->wellUsePrevious = p->drainUsePrevious = 0;
        p->ghbUsePrevious = p->chdUsePrevious = p->streamUsePrevious = 0;
    }
    if (mode == 3) {
        replaceCellLists(neighbour, p);
        if (neighbour) {
            p->irdflg = neighbour->irdflg;
            p->iptflg = neighbour->iptflg;
        }
    }
    p->dt0 = dt0;
    p->mxstrn = mxstrn;
    if (mode == 1 || mode == 3) {
        p->transportPointsUsePrevious = 0;
        if (mode == 3) p->transportPoints = mtCopyPointSourceSinkCells(neighbour);
    }
    // In mode 2 both arguments are the same period, so these two calls stop at their source ==
    // target test; values are copied only in mode 3.
    if (neighbour && (mode == 2 || mode == 3)) {
        if (mfRecharge) mfiCopyRecharge(neighbour, p);
        if (mfET) mfiCopyET(neighbour, p);
    }
    if (neighbour && (mode == 1 || mode == 3) && mtSourceSink) mtCopyArealSourceSink(neighbour, p);

    // The new step array is made whole before it replaces the old one, so a
    // failure leaves the period with the steps and count it had.
    const int count = std::max(1, p->nstp);
    try {
        // Modes 2 and 3 put every step's output flags back to the defaults. Mode 1 keeps them and
        // rebuilds only when the count differs: going from 5 steps to 3 drops the last two.
        if (mode == 2 || mode == 3) {
            std::vector<TimeStepOutput> fresh = makeSteps(count, p->steps, 0);
            p->steps.swap(fresh);
        } else if (p->steps.size() != static_cast<std::size_t>(count)) {
            std::vector<TimeStepOutput> resized = makeSteps(count, p->steps, p->steps.size());
            p->steps.swap(resized);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfInsertSP");
        // The new period is not linked yet, so its prev and next are null and mfDeleteSP frees it
        // without touching the list.
        if (mode == 3) {
            mfDeleteSP(p);
        } else {
            p->nstp = oldCount;
        }
        return nullptr;
    }
    p->nstp = count;

    // Linking waits until nothing can fail any more. The follower's prev is set before
    // neighbour->next changes, because the follower is reached through that pointer.
    if (mode == 3) {
        if (neighbour) {
            p->prev = neighbour;
            p->next = neighbour->next;
            if (neighbour->next) neighbour->next->prev = p;
            neighbour->next = p;
        } else {
            p->prev = nullptr;
            p->next = mfStressPeriods;
            if (mfStressPeriods) mfStressPeriods->prev = p;
            mfStressPeriods = p;
        }
    }
    return p;
}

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
    if (period->prev) period->prev->next = period->next;
    if (period->next) period->next->prev = period->prev;
    // Moving the head on is what lets the loop in mfDeleteAllSP end. For a period that was never
    // linked, none of the three tests changes the list.
    if (mfStressPeriods == period) mfStressPeriods = period->next;
    delete period;
}

bool mfDeleteAllSP(int code) {
    // Both models share the list, so code 2 is refused while the transport model exists and code 1
    // while modflowPresent is set. Any other code deletes without a check. False means nothing was
    // deleted.
    if (code == 2 && mtModelExists) return false;
    if (code == 1 && modflowPresent) return false;
    while (mfStressPeriods) mfDeleteSP(mfStressPeriods);
    return true;
}

void mfCopySPBoundaryConditions(const StressPeriod* source, StressPeriod* target) {
    if (!target) return;
    replaceCellLists(source, target);
    mfiCopyRecharge(source, target);
    mfiCopyET(source, target);
}

void mfiCopyRecharge(const StressPeriod* source, StressPeriod* target) {
    if (!source || !target || !mfRecharge) return;
    target->inrech = source->inrech;
    target->inirch = source->inirch;
    if (source == target) return;
    int rows = 0, columns = 0;
    // This only tests that both target matrices exist, the sizes being overwritten; copyMatrix
    // compares the shapes.
    const bool shaped = mfArrayShape(target->rech, &rows, &columns) && mfArrayShape(target->irch, &rows, &columns);
    if (!shaped || !copyMatrix(source->rech, &target->rech) || !copyMatrix(source->irch, &target->irch)) {
        tkBeep();
        gnMessage(mkStop, "Error in mfiCopyRecharge");
    }
}

void mfiCopyET(const StressPeriod* source, StressPeriod* target) {
    if (!source || !target || !mfET) return;
    target->insurf = source->insurf;
    target->inevtr = source->inevtr;
    target->inexdp = source->inexdp;
    target->inievt = source->inievt;
    if (source == target) return;
    bool ok = true;
    const ArrayControl* from[] = {&source->surf, &source->evtr, &source->exdp, &source->ievt};
    ArrayControl* to[] = {&target->surf, &target->evtr, &target->exdp, &target->ievt};
    // All four targets are checked before a value is written, so a missing target matrix leaves
    // every array as it was. A mismatch found in the second loop can come after earlier arrays
    // were copied.
    for (int n = 0; n < 4 && ok; ++n) {
        int rows = 0, columns = 0;
        ok = mfArrayShape(*to[n], &rows, &columns);
    }
    for (int n = 0; n < 4 && ok; ++n) ok = copyMatrix(*from[n], to[n]);
    if (!ok) {
        tkBeep();
        gnMessage(mkStop, "Error in mfiCopyET");
    }
}

int mfCountSP() {
    int n = 0;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) ++n;
    return n;
}

int mfGetNumSP() { return mfCountSP(); }

int mfGetNumTimeSteps(int p) {
    // The count is returned as stored: -1 for a period that has no steps yet, 0 when there is no
    // such period.
    const StressPeriod* period = mfGetStressPeriod(p);
    return period ? period->nstp : 0;
}

double mfiGetTimeFromIndices(int p, int s) {
    double time = 0.0;
    if (timeFromIndices(p, s, &time)) return time;
    gnMessage(mkWarning, "Error getting time in mfiGetTimeFromIndices.");
    return -999.0;
}

void mfGetTimestepTimeText(int p, int s, std::string* text) {
    // On a bad index the warning is shown and the text still gets written, as -999.00 with the
    // unit word.
    const double time = mfiGetTimeFromIndices(p, s);
    char number[64];
    std::snprintf(number, sizeof number, "%6.2lf", time);
    *text = number;
    if (mfBasic) *text += timeUnitWord(mfBasic->itmuni);
}

void mfGetTimestepTime(int p, int s, std::string* text) {
    double time = 0.0;
    // Unlike mfGetTimestepTimeText, a bad index leaves *text as it was.
    if (!timeFromIndices(p, s, &time)) {
        gnMessage(mkWarning, "Error in getting timestring in mfGetTimestepTime.");
        return;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%6.2lf", time);
    *text = number;
    *text += ' ';
    if (mtBasic) *text += mtBasic->tunit;
}

double mfGetTimeInTimestep(int p, int s, double fraction) {
    double start = 0.0, end = 0.0;
    const StressPeriod* period = periodTimes(p, &start, &end);
    // Step nstp + 1 is refused here even for a single step, because the step's end, bounds[s], is
    // needed too. No message is shown.
    if (!period || s < 1 || s > std::max(1, period->nstp)) return -999.0;
    std::vector<double> bounds;
    stepBounds(period, start, end, &bounds);
    const double a = bounds[static_cast<std::size_t>(s) - 1], b = bounds[static_cast<std::size_t>(s)];
    // For a step from 10 to 30, fraction 0.25 gives 15. The fraction is not limited to 0 to 1.
    return a + fraction * (b - a);
}

void mfGetTimestepFromTime(double time, int* p, int* s, double* fraction) {
    *p = 0;
    *s = 0;
    *fraction = 0.0;
    if (!mfStressPeriods) return;
    if (std::fabs(time) < 0.0001) {
        *p = 1;
        *s = 1;
        return;
    }
    double start = 0.0;
    int n = 1;
    const StressPeriod* period = mfStressPeriods;
    for (;; period = period->next, ++n) {
        const double end = start + period->perlen;
        // A time equal to a period's end belongs to the next one: with lengths 10 and 20, time 10
        // gives period 2, step 1, fraction 0. At or beyond the end of the last period the answer
        // is its last step with fraction 1.0.
        if (end > time) break;
        if (!period->next) {
            *p = n;
            *s = std::max(1, period->nstp);
            *fraction = 1.0;
            return;
        }
        start = end;
    }
    std::vector<double> bounds;
    stepBounds(period, start, start + period->perlen, &bounds);
    const int nstp = static_cast<int>(bounds.size()) - 1;
    // Within a period, a time on a step boundary stays with the earlier step: for bounds 0, 10, 30
    // and 70, time 10 gives step 1 with fraction 1.0, and time 20 gives step 2 with fraction 0.5.
    int step = 1;
    while (step < nstp && bounds[static_cast<std::size_t>(step)] < time) ++step;
    const double a = bounds[static_cast<std::size_t>(step) - 1], b = bounds[static_cast<std::size_t>(step)];
    *p = n;
    *s = step;
    *fraction = b != a ? (time - a) / (b - a) : 0.0;
}

ArrayControl* mfiGetArealArray(StressPeriod* period, int code) {
    if (!period) return nullptr;
    // The codes do not follow the order of the fields in StressPeriod. The pointer leads into the
    // period itself, so it ends with the period.
    switch (code) {
        case 0: return &period->surf;
        case 1: return &period->exdp;
        case 2: return &period->evtr;
        case 3: return &period->ievt;
        case 4: return &period->rech;
        case 5: return &period->irch;
        default: return nullptr;
    }
}

void mfGetSourceSinkArrayCopy(int code, std::vector<ArrayControl>* copies) {
    copies->clear();
    if (code < 0 || code > 5) return;
    try {
        copies->resize(static_cast<std::size_t>(mfGetNumSP()));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfGetSourceSinkArrayCopy");
        return;
    }
    StressPeriod* period = mfStressPeriods;
    for (std::size_t n = 0; n < copies->size() && period; ++n, period = period->next) {
        ArrayControl& copy = (*copies)[n];
        const ArrayControl* from = mfiGetArealArray(period, code);
        if (!from) break;
        copy = *from;
        // The record copy brought the period's own matrix handle along. It is cleared before any
        // exit, so the copy cannot share that matrix, nor the failure path free it.
        copy.values = DoubleMatrix2D();
        int rows = 0, columns = 0;
        // A period without a matrix ends the copying; the remaining records keep their creation
        // values, and the vector still has one entry per period.
        if (!mfArrayShape(*from, &rows, &columns)) break;
        copy.values = mxDoubleMatrix2D(0, rows - 1, 0, columns - 1);
        if (!copy.values || !copyMatrix(*from, &copy)) {
            mfFreeArrayValues(&copy);
            break;
        }
    }
}

void mfGetSourceSinkCellValues(std::vector<double>* values, int code, int row, int column) {
    try {
        values->assign(static_cast<std::size_t>(mfCountSP()), 0.0);
    } catch (const std::bad_alloc&) {
        values->clear();
        gnOutOfMemory("mfGetSourceSinkCellValues");
        return;
    }
    std::size_t n = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next, ++n) {
        const ArrayControl* a = mfiGetArealArray(p, code);
        // Row and column count from 0 here, while mfGetArrayValue takes the column first and
        // counts from 1. A period with no matrix, or a cell outside it, keeps the 0.0 assigned
        // above.
        if (a) mfGetArrayValue(*a, column + 1, row + 1, &(*values)[n]);
    }
}
