// The MODPATH model checker's checks: the layer scans of the cells' flow
// and particle-tracking values, the layer thicknesses of a rectangular
// grid, and the options and flow model settings a particle run needs.
#include "work/models/modpath/check/modpath_check.h"

#include <algorithm>
#include <new>

#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modpath/modpath_data.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

ModpathCheckerOptions modpathCheckerOptions;

namespace {

enum : int { kNoWarnings = -1, kNoErrors = -2, kHeading = -3 };

constexpr double kZeroTolerance = 1e-15;

bool zero(double v) { return v >= 0.0 && v <= kZeroTolerance; }
bool negative(double v) { return v < 0.0; }

// Appends to the run's records; once growing fails every later append is
// dropped and the run reports the failure.
class Appender {
public:
    explicit Appender(std::vector<CheckerError>& records) : records_(records) {}
    void add(int code, int first = -1) {
        if (ok_ && !gnAddErrorData(records_, code, first)) ok_ = false;
    }
    std::vector<CheckerError>& records() { return records_; }
    void fail() { ok_ = false; }
    bool ok() const { return ok_; }
    // Whether a record of a code the test picks was appended from record
    // `from` on.
    template <typename Pick>
    bool anySince(std::size_t from, Pick pick) const {
        for (std::size_t n = from; n < records_.size(); ++n)
            if (pick(records_[n].code)) return true;
        return false;
    }

private:
    std::vector<CheckerError>& records_;
    bool ok_ = true;
};

// A cell counts when the flow model has it active; a cell without
// particle-tracking values is passed over by the particle tests.
const ModflowCellValues* flowOf(const GridCell& cell) {
    return cell.modelData ? cell.modelData->modflowValues : nullptr;
}
const ModpathCellValues* particleOf(const GridCell& cell) {
    return cell.modelData ? cell.modelData->particleValues : nullptr;
}

// Layer k grouped over the active cells: the verdict of the cell's values.
template <typename Fails>
void scanFlow(Appender& out, std::vector<CheckerError>& scratch, int k, int cellCode, int layerCode, Fails fails) {
    auto verdict = [&fails](const GridCell& cell) {
        const ModflowCellValues* f = flowOf(cell);
        if (!f || f->ibound == 0) return ccvInactive;
        return fails(*f) ? ccvFails : ccvPasses;
    };
    if (out.ok() && !gnGroupLayerFailures(out.records(), scratch, k, cellCode, layerCode, clwJOuter, verdict))
        out.fail();
}

template <typename Fails>
void scanParticle(Appender& out, std::vector<CheckerError>& scratch, int k, int cellCode, int layerCode,
                  Fails fails) {
    auto verdict = [&fails](const GridCell& cell) {
        const ModflowCellValues* f = flowOf(cell);
        const ModpathCellValues* p = particleOf(cell);
        if (!f || f->ibound == 0 || !p) return ccvInactive;
        return fails(*p) ? ccvFails : ccvPasses;
    };
    if (out.ok() && !gnGroupLayerFailures(out.records(), scratch, k, cellCode, layerCode, clwJOuter, verdict))
        out.fail();
}

// Layer data shorter than the grid: a missing entry counts as 0.
std::int32_t bedCode(int k) {
    const ModpathLayerData* d = mpLayerData;
    return d && k >= 1 && static_cast<std::size_t>(k) <= d->bedCodes.size() ? d->bedCodes[k - 1] : 0;
}
double thicknessOf(const std::vector<double> ModpathLayerData::*member, int k) {
    const ModpathLayerData* d = mpLayerData;
    if (!d) return 0.0;
    const std::vector<double>& v = d->*member;
    return k >= 1 && static_cast<std::size_t>(k) <= v.size() ? v[static_cast<std::size_t>(k - 1)] : 0.0;
}

// Without a BCF package layer 1 counts as type 0.
std::int32_t layerOneType() { return mfBCF && !mfBCF->layers.empty() ? mfBCF->layers.front().laycon : 0; }

bool rectangular() { return mpLayerData && mpLayerData->igrid == 1; }

// The layer thicknesses that fail, one record a layer, or the one
// all-layers record when every layer fails. The confining thickness is
// asked only of layers with a confining bed: the others have none.
template <typename Fails>
void thicknesses(Appender& out, int nk, const std::vector<double> ModpathLayerData::*member, int layerCode,
                 int allCode, Fails fails) {
    if (nk < 1) return;
    const bool beds = member == &ModpathLayerData::confiningThickness;
    std::vector<int> failing;
    for (int k = 1; k <= nk; ++k)
        if ((!beds || bedCode(k) == 1) && fails(thicknessOf(member, k))) failing.push_back(k);
    if (static_cast<int>(failing.size()) == nk) {
        out.add(allCode);
        return;
    }
    for (int k : failing) out.add(layerCode, k);
}

// Warnings: the zero elevations and confining porosities, a balance
// tolerance of zero; every other finding is an error.
bool isWarning(int code) { return (code >= 0 && code <= 3) || code == 6 || code == 7 || code == 21; }

// The cells of the starting particles that the flow model has inactive,
// each once, in the order of the list: the particle tracker drops their
// particles, and with none left it stops.
void inactiveStarts(Appender& out) {
    std::vector<int> named;
    for (const StartingParticle* p = mpStartingParticles; p; p = p->next) {
        const GridCell* cell = gdGet3DGridCell(p->i, p->j, p->k);
        const ModflowCellValues* f = cell ? flowOf(*cell) : nullptr;
        if (!f || f->ibound != 0) continue;
        if (std::find(named.begin(), named.end(), cell->id) != named.end()) continue;
        named.push_back(cell->id);
        out.add(31, cell->id);
    }
}

}  // namespace

int mpRunModpathCheck(std::vector<CheckerError>& records) {
    std::vector<CheckerError>().swap(records);
    try {
        records.reserve(50);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mpRunModpathCheck");
        return 0;
    }
    if (!mpModelDefined) return 0;
    gnBusyCursor(1);
    Appender out(records);
    out.add(kHeading);
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    std::vector<CheckerError> scratch;
    const bool suppress = modpathCheckerOptions.suppressWarnings != 0;
    const std::int32_t typeOne = layerOneType();
    const std::size_t start = records.size();
    const auto exactlyZero = [](double v) { return v == 0.0; };
    const auto belowZero = [](double v) { return v < 0.0; };

    if (!suppress && !rectangular()) {
        if (typeOne != 1)
            for (int k = 1; k <= nk; ++k)
                scanFlow(out, scratch, k, 2, 3, [](const ModflowCellValues& f) { return zero(f.top); });
        for (int k = 1; k <= nk; ++k)
            scanFlow(out, scratch, k, 0, 1, [](const ModflowCellValues& f) { return zero(f.bot); });
    }
    // The thickness findings are errors: they stay when warnings are
    // suppressed, in their place among the warnings.
    if (rectangular()) {
        thicknesses(out, nk, &ModpathLayerData::aquiferThickness, 8, 9, exactlyZero);
        if (nk != 1) thicknesses(out, nk, &ModpathLayerData::confiningThickness, 10, 11, exactlyZero);
    }
    if (!suppress) {
        if (nk != 1 || typeOne != 0)
            for (int k = 1; k <= nk; ++k)
                if (bedCode(k) == 1)
                    scanParticle(out, scratch, k, 6, 7,
                                 [](const ModpathCellValues& p) { return zero(p.confiningPorosity); });
        // A zero tolerance asks for no balance the program cannot meet.
        if (mpGeneralOptions && mpGeneralOptions->checkBalance && mpGeneralOptions->balanceTolerance <= 0.0)
            out.add(21);
        if (!out.anySince(start, isWarning)) out.add(kNoWarnings);
    }

    // A particle in a cell of no porosity moves without end.
    for (int k = 1; k <= nk; ++k)
        scanParticle(out, scratch, k, 4, 5, [](const ModpathCellValues& p) { return zero(p.aquiferPorosity); });
    for (int k = 1; k <= nk; ++k)
        scanParticle(out, scratch, k, 12, 13, [](const ModpathCellValues& p) { return negative(p.aquiferPorosity); });
    for (int k = 1; k <= nk; ++k)
        if (bedCode(k) == 1)
            scanParticle(out, scratch, k, 14, 15,
                         [](const ModpathCellValues& p) { return negative(p.confiningPorosity); });
    if (rectangular()) {
        thicknesses(out, nk, &ModpathLayerData::aquiferThickness, 16, 17, belowZero);
        if (nk != 1) thicknesses(out, nk, &ModpathLayerData::confiningThickness, 18, 19, belowZero);
    }
    if (mpStartingParticleCount == 0 && mpOutputOptions && mpOutputOptions->outputMode != 0) out.add(20);
    inactiveStarts(out);
    // The particle tracker holds a zone code with its sign in IBOUND, whose
    // magnitude must stay below 1000.
    for (int k = 1; k <= nk; ++k)
        scanParticle(out, scratch, k, 22, 23,
                     [](const ModpathCellValues& p) { return p.zoneCode < 1 || p.zoneCode > 999; });
    if (mpGeneralOptions && mpGeneralOptions->stopAtMaxTime && mpGeneralOptions->maxTrackingTime <= 0.0)
        out.add(24);
    if (mpOutputOptions && mpOutputOptions->timePointOption == 0 && mpOutputOptions->timeInterval <= 0.0)
        out.add(25);
    const std::int32_t ocSlot = mfIunitSlots.out1;
    if (!mfBasic || mfBasic->iunit[ocSlot] == 0) out.add(28);
    // Option 0 of the budget output writes the cell-by-cell flow file.
    if (mfBCF && mfBCF->cbcOption != 0) out.add(30);
    if (!out.anySince(start, [](int code) { return code >= 0 && !isWarning(code); })) out.add(kNoErrors);

    gnBusyCursor(0);
    if (!out.ok()) {
        // The report went out with the failed growth; no half list is shown.
        std::vector<CheckerError>().swap(records);
        return 0;
    }
    return static_cast<int>(records.size());
}
