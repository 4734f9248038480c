// The MODFLOW model checks: each package's findings from the cells, the
// layer arrays and the stress periods' lists.
#include <algorithm>
#include <new>

#include "data/grid/grid.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/models/modflow/check/modflow_check.h"

namespace {

// The upper end of what counts as zero: 1e-16 is treated as zero, 1e-14 is not.
constexpr double kZero = 1e-15;
// Conductances above this give warning 58, which rivers, drains and general heads share.
constexpr double kLargeConductance = 1e8;

// Negative values are deliberately outside: -1e-20 is negative and not zero. A value therefore
// never gets both the "zero" warning and the "negative" error of the same field.
bool isZero(double v) { return v >= 0.0 && v <= kZero; }
bool isNegative(double v) { return v < 0.0; }
// True for negative values as well, which checkWell relies on to see a pumping well as flowing.
bool isNonZero(double v) { return !isZero(v); }

// Null when the cell, its model data or its MODFLOW values are absent, so callers test one pointer
// instead of three.
const ModflowCellValues* valuesOf(const GridCell* cell) {
    return cell && cell->modelData ? cell->modelData->modflowValues : nullptr;
}
// A negative ibound marks a constant-head cell in MODFLOW and counts as active here; only 0, or a
// cell without values, is inactive.
bool isActive(const GridCell* cell) {
    const ModflowCellValues* m = valuesOf(cell);
    return m && m->ibound != 0;
}

// The layer's type and bottom multiplier; without a BCF package every
// layer is of type 0 with multiplier 1.
int layerType(int k) {
    // Layers are numbered from 1 and stored from 0, so layer k is entry k - 1. A number outside
    // the array is answered like a missing package.
    if (!mfBCF || k < 1 || static_cast<std::size_t>(k) > mfBCF->layers.size()) return 0;
    return mfBCF->layers[static_cast<std::size_t>(k) - 1].laycon;
}
double bottomMultiplier(int k) {
    if (!mfBCF || k < 1 || static_cast<std::size_t>(k) > mfBCF->layers.size()) return 1.0;
    return mfBCF->layers[static_cast<std::size_t>(k) - 1].bot.cnstnt;
}
double topMultiplier(int k) {
    if (!mfBCF || k < 1 || static_cast<std::size_t>(k) > mfBCF->layers.size()) return 1.0;
    return mfBCF->layers[static_cast<std::size_t>(k) - 1].top.cnstnt;
}
// These three tests follow which arrays a BCF layer type uses: types 1 and 3 have a conductivity
// and a bottom, types 2 and 3 a secondary storage and a top, and types 0 and 2 a transmissivity. A
// field is checked only in layers whose type reads it.
bool convertibleTop(int k) { return layerType(k) == 1 || layerType(k) == 3; }
bool typeTwoOrThree(int k) { return layerType(k) == 2 || layerType(k) == 3; }
bool typeZeroOrTwo(int k) { return layerType(k) == 0 || layerType(k) == 2; }
bool steadyState() { return mfBCF && mfBCF->iss != 0; }
// Slots count from 0 within the 25 entries of iunit. A negative slot, or no basic package, means
// the package is off.
bool packageOn(std::int32_t slot) { return mfBasic && slot >= 0 && slot < 25 && mfBasic->iunit[slot] != 0; }
// A solver in use: its slot named and its record made, as a save writes it.
bool solverInUse() {
    const MfIunitSlots& u = mfIunitSlots;
    return (packageOn(u.sip1) && mfSIP) || (packageOn(u.sor1) && mfSSOR) || (packageOn(u.pcg2) && mfPCG2);
}

// A cell bottom (times its layer's multiplier) above a level.
bool bottomAbove(const GridCell* cell, double level) {
    const ModflowCellValues* m = valuesOf(cell);
    // Layers of type 0 and 2 do not use a bottom and so never fail. For a type 1 layer with bottom
    // 10 and multiplier 2, a level of 15 fails because 20 lies above it.
    return m && cell->k >= 1 && convertibleTop(cell->k) && m->bot * bottomMultiplier(cell->k) > level;
}

// Gives 0 when the grid has no cells, so that the loops over layers do not run.
int gridLayers() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return gd3DGrid.cells ? nk : 0;
}

// Collects the findings of all packages in one list. The first record that cannot be added clears
// ok_, and later calls then add nothing, so the checks can run on without testing for failure
// after each record.
class Records {
public:
    explicit Records(std::vector<CheckerError>& records) : records_(records) {}
    void add(int code, int first = -1, int second = -1) {
        if (ok_ && !gnAddErrorData(records_, code, first, second)) ok_ = false;
    }
    std::size_t size() const { return records_.size(); }
    // One layer of a cell test on the shared grouping.
    template <typename Fails>
    void layer(int k, int cellCode, int layerCode, CheckerLayerWalk walk, Fails fails) {
        if (!ok_) return;
        // Sorts a cell into inactive, failing or passing, so the tests passed in see only active
        // cells with values and can read their fields directly.
        auto verdict = [&fails](const GridCell& cell) {
            const ModflowCellValues* m = valuesOf(&cell);
            if (!m || m->ibound == 0) return ccvInactive;
            return fails(cell, *m) ? ccvFails : ccvPasses;
        };
        // Both codes go along: one for single cells, one for a whole layer. The scratch list is
        // reused from call to call, which saves allocating it again for each layer.
        if (!gnGroupLayerFailures(records_, scratch_, k, cellCode, layerCode, walk, verdict)) ok_ = false;
    }
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    void freeScratch() { std::vector<CheckerError>().swap(scratch_); }

private:
    std::vector<CheckerError>& records_;
    std::vector<CheckerError> scratch_;
    bool ok_ = true;
};

// A package's findings: warnings (or -1 when there are none, unless they
// are suppressed), then errors (or -2).
class Section {
public:
    // The size is noted after the heading is added, so the heading itself does not count as a
    // finding.
    Section(Records& out, int heading, bool suppress) : out_(out), suppress_(suppress) {
        out_.add(heading);
        start_ = out_.size();
    }
    bool warnings() const { return !suppress_; }
    // Restarts the count, so that endErrors looks only at what came after the warnings. It has to
    // be called between the two groups, also when warnings are suppressed. A package without
    // findings ends up as its heading, -1 and -2.
    void endWarnings() {
        if (!suppress_ && out_.size() == start_) out_.add(-1);
        start_ = out_.size();
    }
    void endErrors() {
        if (out_.size() == start_) out_.add(-2);
    }
    // The no-cells stop: 59 and -2 when warnings are listed.
    bool noCells(bool empty) {
        // With warnings suppressed this returns false even for an empty list, and the caller goes
        // on with a first period that may be null. The callers therefore use that pointer only
        // inside their warnings() blocks.
        if (!empty || suppress_) return false;
        out_.add(59);
        out_.add(-2);
        return true;
    }

private:
    Records& out_;
    bool suppress_;
    std::size_t start_ = 0;
};

// The periods a boundary package examines: those not reusing the previous
// period's cells, in a steady model too (it solves every period's stresses
// in turn); f(period, number).
template <typename UsePrevious, typename F>
void eachPeriod(UsePrevious usePrevious, F f) {
    int number = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        // Counted before the skip, so the numbers stay those of the full list: if period 2 of
        // three reuses the previous cells, f is called with 1 and 3.
        ++number;
        if (usePrevious(*p)) continue;
        f(*p, number);
    }
}

// Every value of an array with values is zero (an array without values
// has none that fail).
bool allZero(const ArrayControl& a) {
    int rows = 0, columns = 0;
    if (!mfArrayShape(a, &rows, &columns) || rows < 1 || columns < 1) return false;
    for (int j = 1; j <= rows; ++j)
        for (int i = 1; i <= columns; ++i) {
            double v = 0.0;
            // Stops at the first value that is not zero; a negative value ends the search too.
            if (mfGetArrayValue(a, i, j, &v) && !isZero(v)) return false;
        }
    return true;
}

void checkBasic(Records& out, bool suppress) {
    Section s(out, -3, suppress);
    const int nk = gridLayers();
    if (s.warnings())
        for (int k = 1; k <= nk; ++k) {
            int ni = 0, nj = 0, nkk = 0, active = 0, zero = 0;
            gdGet3DGridDimensions(&ni, &nj, &nkk);
            for (int j = 1; j <= nj; ++j)
                for (int i = 1; i <= ni; ++i) {
                    const GridCell* c = gdGet3DGridCell(i, j, k);
                    if (!isActive(c)) continue;
                    ++active;
                    zero += isZero(valuesOf(c)->startingHead);
                }
            // Needs every active cell of the layer to start at zero: 40 of 40 gives one record for
            // the layer, 39 of 40 gives none. The test for active > 0 keeps a wholly inactive
            // layer from passing as all zero.
            if (active > 0 && zero == active) out.add(37, k);
        }
    s.endWarnings();
    int ni = 0, nj = 0, nkk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nkk);
    for (int k = 1; k <= nk; ++k) {
        if (!convertibleTop(k)) continue;
        for (int j = 1; j <= nj; ++j)
            for (int i = 1; i <= ni; ++i) {
                const GridCell* c = gdGet3DGridCell(i, j, k);
                const ModflowCellValues* m = valuesOf(c);
                // Covers only constant-head cells. The same comparison for cells with a positive
                // ibound is made in checkBCF under codes 25 and 26, so a cell is not reported by
                // both.
                if (m && m->ibound < 0 && m->bot * bottomMultiplier(k) > m->startingHead) out.add(32, c->id);
            }
    }
    // Without a solver the program runs without solving; a period of no
    // length or no steps is refused by one release and gives undefined
    // heads in the other.
    if (!solverInUse()) out.add(81);
    int n = 0;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) {
        ++n;
        // Written as a negated comparison so that a NaN length is reported along with zero and
        // negative ones.
        if (!(p->perlen > 0.0)) out.add(84, n);
        if (p->nstp < 1) out.add(85, n);
    }
    s.endErrors();
}

// Whether any time step of the period saves heads (drawdowns) of any layer.
bool savesAnyLayer(const StressPeriod& p, bool heads) {
    // The flags are kept per step and layer; one set flag anywhere in the period is enough.
    for (const TimeStepOutput& step : p.steps)
        for (BYTE flag : heads ? step.hdsv : step.ddsv)
            if (flag) return true;
    return false;
}

void checkOutput(Records& out, bool suppress) {
    Section s(out, -4, suppress);
    if (s.warnings()) {
        // Without output control the period tests have nothing to look at, so the section ends
        // here with 29 and the "no errors" marker.
        if (!packageOn(mfIunitSlots.out1)) {
            out.add(29);
            out.add(-2);
            return;
        }
        int n = 0;
        // The comma raises n for each period before the test, so the number is right whether or
        // not a record is added.
        for (StressPeriod* p = mfStressPeriods; p; p = p->next)
            if (++n, !savesAnyLayer(*p, true)) out.add(30, n);
        // MODFLOW computes drawdown from the starting heads, which it keeps only when ISTRT is
        // set. Without it the missing drawdown output is not reported period by period; a single
        // record 60 is given.
        if (mfBasic->istrt) {
            n = 0;
            for (StressPeriod* p = mfStressPeriods; p; p = p->next)
                if (++n, !savesAnyLayer(*p, false)) out.add(31, n);
        } else {
            out.add(60);
        }
    }
    s.endWarnings();
    // No errors are looked for in this section, so this adds the -2 marker.
    s.endErrors();
}

// Along one axis of the grid, the neighbour cells whose extents differ by
// more than half.
void cellSizes(Records& out) {
    int n[3] = {0, 0, 0};
    gdGet3DGridDimensions(&n[0], &n[1], &n[2]);
    // The codes say which of the three cell sizes belongs to each of i, j and k. A code may be
    // negative, so extent uses its absolute value: 2 and -2 both select s[1].
    const int codes[3] = {gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK};
    for (int axis = 0; axis < 3; ++axis) {
        auto extent = [&](int t) {
            // The sizes are sampled along a single line of cells, with the other two indices held
            // at 1.
            int at[3] = {1, 1, 1};
            at[axis] = t;
            double s[3] = {0.0, 0.0, 0.0};
            gdGet3DGridCellSize(at[0], at[1], at[2], &s[0], &s[1], &s[2]);
            const int c = codes[axis] < 0 ? -codes[axis] : codes[axis];
            return c == 1 ? s[0] : c == 2 ? s[1] : s[2];
        };
        for (int t = 2; t <= n[axis]; ++t) {
            const double a = extent(t - 1), b = extent(t);
            // The larger size is compared with the smaller, so growth and shrinkage count alike.
            // Sizes 10 and 16 are reported; 10 and 15 are not, since the extra 0.00001 lets an
            // exact factor of 1.5 pass despite rounding.
            if (std::max(a, b) > 1.50001 * std::min(a, b)) {
                int at[3] = {1, 1, 1};
                at[axis] = t;
                // The record names the second cell of the pair, with code 55, 56 or 57 for the i,
                // j or k axis.
                if (const GridCell* c = gdGet3DGridCell(at[0], at[1], at[2])) out.add(55 + axis, c->id);
            }
        }
    }
}

// The tops of layer k + 1 above the bottoms of layer k, over the cells
// active in both.
void layerOverlaps(Records& out, int k) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    std::vector<std::pair<int, int>> failing;
    int counted = 0;
    for (int j = 1; j <= nj; ++j)
        for (int i = 1; i <= ni; ++i) {
            const GridCell* upper = gdGet3DGridCell(i, j, k);
            const GridCell* lower = gdGet3DGridCell(i, j, k + 1);
            if (!isActive(upper) || !isActive(lower)) continue;
            ++counted;
            if (valuesOf(lower)->top > valuesOf(upper)->bot) failing.emplace_back(upper->id, lower->id);
        }
    // When all counted pairs fail, a single record 80 names the layer; otherwise each failing pair
    // gets its own 79. So 100 failures out of 100 give one record, 99 out of 100 give 99. The
    // pairs have to be collected first because the choice is known only at the end.
    if (counted > 0 && static_cast<int>(failing.size()) == counted) {
        out.add(80, k);
        return;
    }
    for (const auto& f : failing) out.add(79, f.first, f.second);
}

void checkBCF(Records& out, bool suppress) {
    Section s(out, -5, suppress);
    // Without a BCF package there are no layers to visit, and the section shrinks to its heading
    // and markers.
    const int nk = mfBCF ? gridLayers() : 0;
    const bool transient = !steadyState();
    using M = const ModflowCellValues&;
    using C = const GridCell&;
    if (s.warnings() && nk > 0) {
        for (int k = 1; k <= nk; ++k)
            if (typeZeroOrTwo(k)) out.layer(k, 3, 4, clwJOuter, [](C, M m) { return isZero(m.tran); });
        // vcont links a layer to the one below it, so the bottom layer has none and the loop stops
        // at nk - 1.
        for (int k = 1; k < nk; ++k) out.layer(k, 7, 8, clwJOuter, [](C, M m) { return isZero(m.vcont); });
        for (int k = 1; k <= nk; ++k)
            if (convertibleTop(k)) out.layer(k, 13, 14, clwJOuter, [](C, M m) { return isZero(m.hy); });
        for (int k = 1; k <= nk; ++k)
            if (typeTwoOrThree(k)) out.layer(k, 23, 24, clwJOuter, [](C, M m) { return isZero(m.top); });
        for (int k = 1; k <= nk; ++k)
            if (convertibleTop(k)) out.layer(k, 27, 28, clwJOuter, [](C, M m) { return isZero(m.bot); });
        // Storage plays no part in a steady-state solution, so its arrays are examined only for a
        // transient model, both here and among the errors.
        if (transient) {
            for (int k = 1; k <= nk; ++k) out.layer(k, 17, 18, clwJOuter, [](C, M m) { return isZero(m.sf1); });
            for (int k = 1; k <= nk; ++k)
                if (typeTwoOrThree(k)) out.layer(k, 21, 22, clwJOuter, [](C, M m) { return isZero(m.sf2); });
        }
        cellSizes(out);
    }
    s.endWarnings();
    if (nk > 0) {
        // The errors go through the same fields and layer types as the warnings, now looking for
        // negative values.
        for (int k = 1; k <= nk; ++k)
            if (typeZeroOrTwo(k)) out.layer(k, 1, 2, clwJOuter, [](C, M m) { return isNegative(m.tran); });
        for (int k = 1; k < nk; ++k) out.layer(k, 5, 6, clwJOuter, [](C, M m) { return isNegative(m.vcont); });
        for (int k = 1; k <= nk; ++k)
            if (convertibleTop(k)) out.layer(k, 11, 12, clwJOuter, [](C, M m) { return isNegative(m.hy); });
        for (int k = 1; k <= nk; ++k)
            if (convertibleTop(k)) {
                const double mult = bottomMultiplier(k);
                // The positive ibound leaves constant-head cells to record 32 of checkBasic.
                out.layer(k, 25, 26, clwJOuter,
                          [mult](C, M m) { return m.ibound > 0 && m.bot * mult > m.startingHead; });
            }
        // The comparison needs a bottom in the upper layer and a top in the lower one. Type 1 has
        // a bottom too, but MODFLOW allows it only for the uppermost layer, hence the separate
        // case for k == 1.
        for (int k = 1; k < nk; ++k)
            if ((k == 1 ? convertibleTop(1) : layerType(k) == 3) && typeTwoOrThree(k + 1)) layerOverlaps(out, k);
        // A layer that holds both elevations: a bottom above its own top
        // gives a negative thickness.
        for (int k = 1; k <= nk; ++k)
            if (layerType(k) == 3) {
                const double bottom = bottomMultiplier(k), top = topMultiplier(k);
                // Each elevation is scaled by its own multiplier first: a bottom of 5 with
                // multiplier 2 lies above a top of 8 with multiplier 1.
                out.layer(k, 82, 83, clwJOuter,
                          [bottom, top](C, M m) { return m.bot * bottom > m.top * top; });
            }
        if (transient) {
            for (int k = 1; k <= nk; ++k) out.layer(k, 15, 16, clwJOuter, [](C, M m) { return isNegative(m.sf1); });
            for (int k = 1; k <= nk; ++k)
                if (typeTwoOrThree(k)) out.layer(k, 19, 20, clwJOuter, [](C, M m) { return isNegative(m.sf2); });
        }
    }
    s.endErrors();
}

void checkRecharge(Records& out, bool suppress) {
    Section s(out, -6, suppress);
    if (s.warnings())
        eachPeriod([](const StressPeriod& p) { return p.inrech != 0; }, [&](const StressPeriod& p, int n) {
            // The finding concerns a period and no cell, so the first id is -1 and the period
            // number goes second.
            if (allZero(p.rech)) out.add(38, -1, n);
        });
    s.endWarnings();
    s.endErrors();
}

void checkET(Records& out, bool suppress) {
    Section s(out, -7, suppress);
    if (s.warnings()) {
        // Surface, extinction depth and rate each have their own reuse flag, so a period may be
        // skipped for one array and examined for another.
        eachPeriod([](const StressPeriod& p) { return p.insurf != 0; },
                   [&](const StressPeriod& p, int n) { if (allZero(p.surf)) out.add(39, -1, n); });
        eachPeriod([](const StressPeriod& p) { return p.inexdp != 0; },
                   [&](const StressPeriod& p, int n) { if (allZero(p.exdp)) out.add(40, -1, n); });
        eachPeriod([](const StressPeriod& p) { return p.inevtr != 0; },
                   [&](const StressPeriod& p, int n) { if (allZero(p.evtr)) out.add(41, -1, n); });
    }
    s.endWarnings();
    const int nk = gridLayers();
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (int k = 1; k < nk; ++k) {
            if (!convertibleTop(k)) continue;
            const ArrayControl& surf = p->surf;
            // The surface is one value per column of cells, looked up by the cell's i and j and
            // compared with that cell's bottom. A value that cannot be read does not count as a
            // failure.
            out.layer(k, 9, 10, clwIOuter, [&surf](const GridCell& c, const ModflowCellValues& m) {
                double v = 0.0;
                return mfGetArrayValue(surf, c.i, c.j, &v) && v < m.bot;
            });
        }
    s.endErrors();
}

// The boundary cells of a period's list in an inactive cell: code, display
// switched on.
template <typename Cell>
void inactiveCells(Records& out, const Cell* first, int code) {
    for (const Cell* c = first; c; c = c->next)
        if (c->cell && !isActive(c->cell)) {
            out.add(code, c->cell->id);
            gnShowInactiveCellsForCheck();
        }
}

// A list's cells all zero in one field (a list without cells: none).
template <typename Cell, typename Field>
bool allZeroIn(const Cell* first, Field field) {
    bool any = false;
    for (const Cell* c = first; c; c = c->next) {
        if (!c->cell) continue;
        if (!isZero(field(*c))) return false;
        any = true;
    }
    // Tells a list whose cells are all zero from one without cells, which would otherwise pass the
    // loop in the same way.
    return any;
}

// One pass over the examined periods' cells: code (cell, period) for each
// cell that fails.
template <typename Cell, typename List, typename UsePrevious, typename Fails>
void cellPass(Records& out, List list, UsePrevious usePrevious, int code, Fails fails) {
    // The callers have to name Cell explicitly, because it appears only inside the body and cannot
    // be deduced from the arguments.
    eachPeriod(usePrevious, [&](const StressPeriod& p, int n) {
        for (const Cell* c = list(p); c; c = c->next)
            if (c->cell && fails(*c)) out.add(code, c->cell->id, n);
    });
}

template <typename Cell, typename List, typename UsePrevious, typename Field>
void allZeroPass(Records& out, List list, UsePrevious usePrevious, int code, Field field) {
    eachPeriod(usePrevious, [&](const StressPeriod& p, int n) {
        // Gives at most one record a period, without a cell id. A period with a single nonzero
        // cell gives none.
        if (allZeroIn<Cell>(list(p), field)) out.add(code, -1, n);
    });
}

void checkRiver(Records& out, bool suppress) {
    Section s(out, -8, suppress);
    const StressPeriod* first = mfStressPeriods;
    // Only the first period decides whether the package has cells; later periods are not
    // consulted.
    if (s.noCells(!first || !first->rivers)) return;
    auto list = [](const StressPeriod& p) { return p.rivers; };
    auto reuse = [](const StressPeriod& p) { return p.riverUsePrevious != 0; };
    if (s.warnings()) {
        // Inactive cells are looked for in the first period only, and not when it is flagged as
        // reusing the previous one.
        if (!first->riverUsePrevious) inactiveCells(out, first->rivers, 72);
        allZeroPass<RiverCell>(out, list, reuse, 43, [](const RiverCell& c) { return c.stage; });
        allZeroPass<RiverCell>(out, list, reuse, 45, [](const RiverCell& c) { return c.cond; });
        cellPass<RiverCell>(out, list, reuse, 58, [](const RiverCell& c) { return c.cond > kLargeConductance; });
        allZeroPass<RiverCell>(out, list, reuse, 46, [](const RiverCell& c) { return c.rbot; });
    }
    s.endWarnings();
    cellPass<RiverCell>(out, list, reuse, 42, [](const RiverCell& c) { return c.rbot > c.stage; });
    cellPass<RiverCell>(out, list, reuse, 44, [](const RiverCell& c) { return isNegative(c.cond); });
    // The two tests are independent, so one river cell can get both records. With a cell bottom at
    // 20, a river bottom at 12 and a stage of 15 it gets 35 and 36; with a stage of 25 it gets
    // only 35.
    cellPass<RiverCell>(out, list, reuse, 35, [](const RiverCell& c) { return bottomAbove(c.cell, c.rbot); });
    cellPass<RiverCell>(out, list, reuse, 36, [](const RiverCell& c) { return bottomAbove(c.cell, c.stage); });
    s.endErrors();
}

void checkStream(Records& out, bool suppress) {
    Section s(out, -13, suppress);
    const StressPeriod* first = mfStressPeriods;
    if (s.noCells(!first || !first->streamSegments)) return;
    auto reuse = [](const StressPeriod& p) { return p.streamUsePrevious != 0; };
    // Reaches sit in a container inside linked segments, so cellPass does not fit. This is its
    // counterpart, with the same skipping of reused periods and of reaches without a cell.
    auto reaches = [&](int code, auto fails) {
        eachPeriod(reuse, [&](const StressPeriod& p, int n) {
            for (const StreamSegment* g = p.streamSegments; g; g = g->next)
                for (const StreamReach& r : g->reaches)
                    if (r.cell && fails(r)) out.add(code, r.cell->id, n);
        });
    };
    if (s.warnings()) {
        if (!first->streamUsePrevious)
            for (const StreamSegment* g = first->streamSegments; g; g = g->next)
                for (const StreamReach& r : g->reaches)
                    if (r.cell && !isActive(r.cell)) {
                        out.add(75, r.cell->id);
                        gnShowInactiveCellsForCheck();
                    }
        reaches(62, [](const StreamReach& r) { return isZero(r.stage); });
        reaches(61, [](const StreamReach& r) { return isZero(r.cond); });
        reaches(63, [](const StreamReach& r) { return isZero(r.sbot); });
        reaches(64, [](const StreamReach& r) { return isZero(r.stop); });
        // One full pass per code keeps all records 65 ahead of the records 66.
        for (int code : {65, 66})
            eachPeriod(reuse, [&](const StressPeriod& p, int n) {
                for (const StreamSegment* g = p.streamSegments; g; g = g->next)
                    if (g->iupseg > 0 && (code == 65 ? isZero(g->flow) : isNegative(g->flow))) out.add(code, g->seg, n);
            });
    }
    s.endWarnings();
    reaches(67, [](const StreamReach& r) { return isNegative(r.cond); });
    // Roughness, width and slope must be positive, so zero fails here as well as negative values.
    // For the conductance above, zero is only a warning.
    reaches(68, [](const StreamReach& r) { return r.rough < kZero; });
    reaches(69, [](const StreamReach& r) { return r.width < kZero; });
    reaches(70, [](const StreamReach& r) { return r.slope < kZero; });
    s.endErrors();
}

void checkDrain(Records& out, bool suppress) {
    Section s(out, -9, suppress);
    const StressPeriod* first = mfStressPeriods;
    if (s.noCells(!first || !first->drains)) return;
    auto list = [](const StressPeriod& p) { return p.drains; };
    auto reuse = [](const StressPeriod& p) { return p.drainUsePrevious != 0; };
    if (s.warnings()) {
        if (!first->drainUsePrevious) inactiveCells(out, first->drains, 74);
        allZeroPass<DrainCell>(out, list, reuse, 48, [](const DrainCell& c) { return c.cond; });
        cellPass<DrainCell>(out, list, reuse, 58, [](const DrainCell& c) { return c.cond > kLargeConductance; });
        allZeroPass<DrainCell>(out, list, reuse, 49, [](const DrainCell& c) { return c.elevation; });
    }
    s.endWarnings();
    cellPass<DrainCell>(out, list, reuse, 47, [](const DrainCell& c) { return isNegative(c.cond); });
    // A drain lower than the bottom of its cell is an error, in layers whose type uses a bottom.
    cellPass<DrainCell>(out, list, reuse, 33, [](const DrainCell& c) { return bottomAbove(c.cell, c.elevation); });
    s.endErrors();
}

void checkGeneralHead(Records& out, bool suppress) {
    Section s(out, -10, suppress);
    const StressPeriod* first = mfStressPeriods;
    if (s.noCells(!first || !first->generalHeads)) return;
    auto list = [](const StressPeriod& p) { return p.generalHeads; };
    auto reuse = [](const StressPeriod& p) { return p.ghbUsePrevious != 0; };
    if (s.warnings()) {
        if (!first->ghbUsePrevious) inactiveCells(out, first->generalHeads, 76);
        allZeroPass<GeneralHeadCell>(out, list, reuse, 51, [](const GeneralHeadCell& c) { return c.cond; });
        cellPass<GeneralHeadCell>(out, list, reuse, 58,
                                  [](const GeneralHeadCell& c) { return c.cond > kLargeConductance; });
        allZeroPass<GeneralHeadCell>(out, list, reuse, 52, [](const GeneralHeadCell& c) { return c.bhead; });
    }
    s.endWarnings();
    cellPass<GeneralHeadCell>(out, list, reuse, 50, [](const GeneralHeadCell& c) { return isNegative(c.cond); });
    // The same comparison as for drains, with the boundary head as the level.
    cellPass<GeneralHeadCell>(out, list, reuse, 34,
                              [](const GeneralHeadCell& c) { return bottomAbove(c.cell, c.bhead); });
    s.endErrors();
}

void checkSpecHead(Records& out, bool suppress) {
    Section s(out, -11, suppress);
    const StressPeriod* first = mfStressPeriods;
    if (s.noCells(!first || !first->specHeads)) return;
    if (s.warnings()) {
        if (!first->chdUsePrevious) inactiveCells(out, first->specHeads, 77);
        eachPeriod([](const StressPeriod& p) { return p.chdUsePrevious != 0; },
                   [&](const StressPeriod& p, int n) {
                       // Both the starting and the ending heads have to be zero throughout the
                       // list; one nonzero value in either of them clears the period.
                       if (allZeroIn(p.specHeads, [](const SpecHeadCell& c) { return c.shead; }) &&
                           allZeroIn(p.specHeads, [](const SpecHeadCell& c) { return c.ehead; }))
                           out.add(78, -1, n);
                   });
    }
    s.endWarnings();
    s.endErrors();
}

void checkWell(Records& out, bool suppress) {
    Section s(out, -12, suppress);
    const StressPeriod* first = mfStressPeriods;
    if (s.noCells(!first || !first->wells)) return;
    auto reuse = [](const StressPeriod& p) { return p.wellUsePrevious != 0; };
    if (s.warnings()) {
        if (!first->wellUsePrevious) inactiveCells(out, first->wells, 73);
        // In MODFLOW a positive rate puts water into the aquifer, so this warning picks out
        // injection wells.
        cellPass<WellCell>(out, [](const StressPeriod& p) { return p.wells; }, reuse, 53,
                           [](const WellCell& c) { return c.q > 0.0; });
        // Every period holds the same wells in the same order: one cursor a
        // period walks them in step.
        std::vector<const WellCell*> cursors;
        // Collects the head of the well list of each examined period; periods that reuse the
        // previous wells add no cursor.
        eachPeriod(reuse, [&](const StressPeriod& p, int) { cursors.push_back(p.wells); });
        for (const WellCell* w = first->wells; w; w = w->next) {
            bool flowing = false;
            // There is no early exit once a flow is found: every cursor has to advance for each
            // well, or the lists would fall out of step. A list that ends early leaves its cursor
            // null and is ignored from then on.
            for (const WellCell*& c : cursors) {
                if (c && isNonZero(c->q)) flowing = true;
                if (c) c = c->next;
            }
            // Reported once per well and without a period: rates of 0 and -50 in two periods give
            // nothing, 0 and 0 give one record.
            if (!flowing && w->cell) out.add(54, w->cell->id);
        }
    }
    s.endWarnings();
    s.endErrors();
}

void checkBarrier(Records& out, bool suppress) {
    Section s(out, -14, suppress);
    if (s.noCells(!mfBarrier || mfBarrier->nhfb == 0)) return;
    if (s.warnings() && mfBarrier)
        for (const BarrierLayer* l = mfBarrier->layers; l; l = l->next)
            for (const FlowBarrier* b = l->first; b; b = b->next)
                if (b->cell1 && b->cell2 && isZero(b->hydchr)) out.add(71, b->cell1->id, b->cell2->id);
    s.endWarnings();
    s.endErrors();
}

}  // namespace

int mfCheckModflowModel(std::vector<CheckerError>& records, const ModflowCheckScope& scope) {
    // Drops the old records and their memory before anything can return, so the caller never sees
    // findings of an earlier run.
    std::vector<CheckerError>().swap(records);
    try {
        records.reserve(20);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfRunModflowCheck");
        return 0;
    }
    if (!mfBasic) return 0;
    gnBusyCursor(1);
    Records out(records);
    const bool quiet = scope.suppressWarnings;
    const MfIunitSlots& u = mfIunitSlots;
    // These three run on the scope alone, while the packages further down must also have a unit
    // number in their slot.
    if (scope.basic) checkBasic(out, quiet);
    if (scope.output) checkOutput(out, quiet);
    if (scope.bcf) checkBCF(out, quiet);
    // Of the checks, only the BCF and ET ones use the scratch list, so its memory is released
    // after each of them.
    out.freeScratch();
    if (scope.recharge && packageOn(u.rch1)) checkRecharge(out, quiet);
    if (scope.et && packageOn(u.evt1)) checkET(out, quiet);
    out.freeScratch();
    if (scope.river && packageOn(u.riv1)) checkRiver(out, quiet);
    if (scope.stream && packageOn(u.str1)) checkStream(out, quiet);
    if (scope.drain && packageOn(u.drn1)) checkDrain(out, quiet);
    if (scope.generalHead && packageOn(u.ghb1)) checkGeneralHead(out, quiet);
    if (scope.specHead && packageOn(u.chd1)) checkSpecHead(out, quiet);
    if (scope.well && packageOn(u.wel1)) checkWell(out, quiet);
    if (scope.barrier && packageOn(u.hfb1)) checkBarrier(out, quiet);
    gnBusyCursor(0);
    // Headings and markers are counted too: the basic check alone, without findings, gives 3
    // records (-3, -1, -2), or 2 when warnings are suppressed.
    return static_cast<int>(records.size());
}
