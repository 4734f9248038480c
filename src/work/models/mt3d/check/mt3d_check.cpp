// The MT3D model checker's checks: the layer scans of the cells' transport
// values and the tests of the advection and source/sink mixing packages.
#include "work/models/mt3d/check/mt3d_check.h"

#include <new>

#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

TransportCheckOptions transportCheckOptions;

namespace {

// Headings and summary lines.
enum : int {
    kNoWarnings = -1,
    kNoErrors = -2,
    kBasicHeading = -3,
    kAdvectionHeading = -4,
    kDispersionHeading = -5,
    kSourceSinkHeading = -6,
    kChemicalHeading = -7,
};

constexpr double kTiny = 1e-15;

// A cell-array value or an areal concentration.
bool arrayZero(double v) { return v >= 0.0 && v <= kTiny; }
// A point source/sink concentration.
bool pointZero(double v) { return v >= 0.0 && v < kTiny; }
// Written so that an undefined value counts as negative too.
bool negative(double v) { return !(v >= 0.0); }

bool suppressed() { return transportCheckOptions.suppressWarnings != 0; }

// Appends to the run's records; once growing fails every later append is
// dropped and the run reports the failure.
class Appender {
public:
    explicit Appender(std::vector<CheckerError>& records) : records_(records) {}
    void add(int code, int first = -1, int second = -1) {
        if (ok_ && !gnAddErrorData(records_, code, first, second)) ok_ = false;
    }
    std::vector<CheckerError>& records() { return records_; }
    void fail() { ok_ = false; }
    std::size_t size() const { return records_.size(); }
    bool ok() const { return ok_; }

private:
    std::vector<CheckerError>& records_;
    bool ok_ = true;
};

const TransportCellData* transportOf(const GridCell* cell) {
    return cell && cell->modelData ? cell->modelData->transportValues : nullptr;
}

using CellTest = bool (*)(const TransportCellData&);

// Each layer from firstLayer to lastLayer, cells by j then i, active
// (ICBUND not 0) cells only: a layer whose active cells all fail gets one
// layer record, else each failing cell gets its own.
void layerScan(Appender& out, int firstLayer, int lastLayer, int cellCode, int layerCode, CellTest fails) {
    std::vector<CheckerError> scratch;
    auto verdict = [fails](const GridCell& cell) {
        const TransportCellData* t = transportOf(&cell);
        if (!t || t->icbund == 0) return ccvInactive;
        return fails(*t) ? ccvFails : ccvPasses;
    };
    for (int k = firstLayer; k <= lastLayer && out.ok(); ++k)
        if (!gnGroupLayerFailures(out.records(), scratch, k, cellCode, layerCode, clwJOuter, verdict)) out.fail();
}

int layerCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return nk;
}

bool anyConstantHead() {
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    for (int n = 0; gd3DGrid.cells && n < cells; ++n) {
        const GridCell* c = gd3DGrid.cells[n];
        if (c && c->modelData && c->modelData->modflowValues && c->modelData->modflowValues->ibound < 0) return true;
    }
    return false;
}

// Calls f with every value an areal array holds: its matrix, or its
// constant when it is read as one and has no matrix.
template <typename F>
void eachValue(const ArrayControl& a, F f) {
    int rows = 0, columns = 0;
    if (mfArrayShape(a, &rows, &columns)) {
        for (int j = 1; j <= rows; ++j)
            for (int i = 1; i <= columns; ++i) {
                double v = 0.0;
                if (mfGetArrayValue(a, i, j, &v)) f(v);
            }
    } else if (a.locat == 0) {
        f(a.cnstnt);
    }
}

// Whether the mobile species' arrays hold values and all are zero; false
// when they hold none (so an empty species list never reports).
bool arealAllZero(const std::vector<ArrayControl>& arrays, int mobile) {
    bool any = false, allZero = true;
    for (int s = 0; s < mobile && static_cast<std::size_t>(s) < arrays.size(); ++s)
        eachValue(arrays[static_cast<std::size_t>(s)], [&](double v) {
            any = true;
            if (!arrayZero(v)) allZero = false;
        });
    return any && allZero;
}

bool arealHasNegative(const std::vector<ArrayControl>& arrays, int mobile) {
    bool found = false;
    for (int s = 0; s < mobile && static_cast<std::size_t>(s) < arrays.size(); ++s)
        eachValue(arrays[static_cast<std::size_t>(s)], [&](double v) {
            if (negative(v)) found = true;
        });
    return found;
}

int mobileSpecies() { return mtSpecies ? mtCountMobileSpecies() : 0; }

// The point kinds the package checks, with their flag and codes.
struct PointKind {
    int type;
    BYTE SourceSinkMixingPackage::*flag;
    int zeroCode, negativeCode, noneCode;
};
constexpr PointKind kPointKinds[] = {
    {kPointWell, &SourceSinkMixingPackage::fwel, 17, 18, 19},
    {kPointRiver, &SourceSinkMixingPackage::friv, 20, 21, 22},
    {kPointGeneralHead, &SourceSinkMixingPackage::fghb, 26, 27, 28},
};

// Every point of the type in the periods that hold their own list, with
// its period number (from 1); the number of points visited.
template <typename F>
int eachOwnPoint(int type, F f) {
    int counted = 0, number = 0;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) {
        ++number;
        if (p->transportPointsUsePrevious) continue;
        for (const PointSourceSinkCell* e = p->transportPoints; e; e = e->next) {
            if (e->type != type || !e->cell) continue;
            ++counted;
            f(*e, number);
        }
    }
    return counted;
}

void pointConcentrations(Appender& out, const PointKind& kind, int mobile, bool (*test)(double), int code) {
    eachOwnPoint(kind.type, [&](const PointSourceSinkCell& e, int period) {
        for (int s = 0; e.concentrations && s < mobile; ++s)
            if (test(e.concentrations[s])) out.add(code, e.cell->id, period);
    });
}

template <typename Test>
void arealPeriods(Appender& out, bool recharge, Test test, int code) {
    int number = 0;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next) {
        ++number;
        if (recharge ? p->incrch : p->incevt) continue;
        if (test(recharge ? p->crchArrays : p->cevtArrays)) out.add(code, number);
    }
}

}  // namespace

bool mtiCheckBasicPackage(std::vector<CheckerError>& records) {
    Appender out(records);
    out.add(kBasicHeading);
    const int nk = layerCount();
    if (!suppressed()) {
        const std::size_t before = out.size();
        layerScan(out, 1, 1, 0, 1, [](const TransportCellData& t) { return arrayZero(t.htop); });
        if (!mtOutput || !mtOutput->savucn) out.add(6);
        if (out.size() == before) out.add(kNoWarnings);
    }
    const std::size_t before = out.size();
    // The transport program makes a cell of no thickness or porosity
    // inactive: with them all so it ends having computed nothing.
    layerScan(out, 1, nk, 2, 3, [](const TransportCellData& t) { return arrayZero(t.thickness); });
    layerScan(out, 1, nk, 4, 5, [](const TransportCellData& t) { return arrayZero(t.porosity); });
    layerScan(out, 1, nk, 7, 8, [](const TransportCellData& t) { return negative(t.thickness); });
    layerScan(out, 1, nk, 9, 10, [](const TransportCellData& t) { return negative(t.porosity); });
    int number = 0;
    for (const StressPeriod* p = mfStressPeriods; p; p = p->next)
        if (++number, !(p->perlen > 0.0)) out.add(40, number);
    if (modflowPresent) {
        const bool flowSources = mfWell || mfRiver || mfGeneralHead || mfRecharge || anyConstantHead();
        if (flowSources && !mtTrnop.sourceSink) out.add(39);
    }
    if (out.size() == before) out.add(kNoErrors);
    return out.ok();
}

bool mtiCheckAdvectionPackage(std::vector<CheckerError>& records) {
    Appender out(records);
    out.add(kAdvectionHeading);
    // The finite-difference scheme is implicit and takes any PERCEL; the
    // writer still writes 1 above it.
    if (!suppressed()) out.add(mtAdvection && mtAdvection->mixelm == 0 && mtAdvection->percel > 1.0 ? 11 : kNoWarnings);
    out.add(kNoErrors);
    return out.ok();
}

bool mtiCheckDispersionPackage(std::vector<CheckerError>& records) {
    Appender out(records);
    out.add(kDispersionHeading);
    const int nk = layerCount();
    if (!suppressed()) {
        const std::size_t before = out.size();
        layerScan(out, 1, nk, 12, 13, [](const TransportCellData& t) { return arrayZero(t.longitudinalDispersivity); });
        if (out.size() == before) out.add(kNoWarnings);
    }
    const std::size_t before = out.size();
    layerScan(out, 1, nk, 14, 15, [](const TransportCellData& t) { return negative(t.longitudinalDispersivity); });
    if (out.size() == before) out.add(kNoErrors);
    return out.ok();
}

bool mtiCheckSourceSinkPackage(std::vector<CheckerError>& records) {
    Appender out(records);
    out.add(kSourceSinkHeading);
    const SourceSinkMixingPackage none;
    const SourceSinkMixingPackage& p = mtSourceSink ? *mtSourceSink : none;
    const int mobile = mobileSpecies();
    if (!suppressed()) {
        const std::size_t before = out.size();
        if (!p.fwel && !p.fdrn && !p.friv && !p.fghb && !p.frch && !p.fevt) out.add(16);
        for (const PointKind& kind : kPointKinds) {
            if (!(p.*kind.flag)) continue;
            const int counted = eachOwnPoint(kind.type, [&](const PointSourceSinkCell& e, int period) {
                for (int s = 0; e.concentrations && s < mobile; ++s)
                    if (pointZero(e.concentrations[s])) out.add(kind.zeroCode, e.cell->id, period);
            });
            if (counted == 0) out.add(kind.noneCode);
        }
        auto allZero = [mobile](const std::vector<ArrayControl>& a) { return arealAllZero(a, mobile); };
        if (p.frch) arealPeriods(out, true, allZero, 29);
        if (p.fevt) arealPeriods(out, false, allZero, 31);
        if (out.size() == before) out.add(kNoWarnings);
    }
    const std::size_t before = out.size();
    for (const PointKind& kind : kPointKinds)
        if (p.*kind.flag) pointConcentrations(out, kind, mobile, negative, kind.negativeCode);
    auto hasNegative = [mobile](const std::vector<ArrayControl>& a) { return arealHasNegative(a, mobile); };
    if (p.frch) arealPeriods(out, true, hasNegative, 30);
    if (p.fevt) arealPeriods(out, false, hasNegative, 32);
    if (modflowPresent) {
        if (mfWell && !p.fwel) out.add(33);
        if (mfRiver && !p.friv) out.add(35);
        if (mfDrain && !p.fdrn) out.add(34);
        if (mfGeneralHead && !p.fghb) out.add(36);
        if (mfRecharge && !p.frch) out.add(37);
        if (mfET && !p.fevt) out.add(38);
    }
    if (out.size() == before) out.add(kNoErrors);
    return out.ok();
}

bool mtiCheckChemicalPackage(std::vector<CheckerError>& records) {
    Appender out(records);
    out.add(kChemicalHeading);
    if (!suppressed()) out.add(kNoWarnings);
    out.add(kNoErrors);
    return out.ok();
}

// Nothing is checked under "others" yet; the option only keeps its place.
bool mtiCheckOthers(std::vector<CheckerError>&) { return true; }

int mtRunMt3dCheck(std::vector<CheckerError>& records) {
    std::vector<CheckerError>().swap(records);
    try {
        records.reserve(50);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mtRunMt3dCheck");
        return 0;
    }
    if (!mtBasic) return 0;
    const TransportCheckOptions& o = transportCheckOptions;
    gnBusyCursor(1);
    bool ok = true;
    if (ok && o.basic) ok = mtiCheckBasicPackage(records);
    if (ok && o.advection && mtTrnop.advection) ok = mtiCheckAdvectionPackage(records);
    if (ok && o.dispersion && mtTrnop.dispersion) ok = mtiCheckDispersionPackage(records);
    if (ok && o.sourceSink && mtTrnop.sourceSink) ok = mtiCheckSourceSinkPackage(records);
    if (ok && o.chemical && mtTrnop.reaction) ok = mtiCheckChemicalPackage(records);
    if (ok && o.others) ok = mtiCheckOthers(records);
    gnBusyCursor(0);
    if (!ok) {
        // The report went out with the failed growth; no half list is shown.
        std::vector<CheckerError>().swap(records);
        return 0;
    }
    return static_cast<int>(records.size());
}
