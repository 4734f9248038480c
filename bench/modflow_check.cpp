// The whole MODFLOW model check on a 200 x 200 x 25 grid (a million cells)
// with 12 transient stress periods, each holding 50,000 wells and 50,000
// rivers: every package's layer scans over the cells and every list walk
// over the periods, the wells' zero-rate test among them. Target: the
// check in 1.5 s at most.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/models/modflow/cell_data.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "foundation/messages.h"
#include "data/common/pool.h"
#include "work/models/modflow/check/modflow_check.h"

namespace {

constexpr int kSide = 200;
constexpr int kLayers = 25;
constexpr int kPeriods = 12;
constexpr int kWells = 50000;
constexpr int kRivers = 50000;

// Builds the model from the bottom up: the grid, the packages, the cell values, then the periods.
// Cell data has to exist before the loop writes through modelData, and the cells before wells and
// rivers can point to them.
void buildModel() {
    gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
    gd3DGrid = GridHeader{};
    gd3DGrid.type = 1;
    gd3DGrid.codeI = -2, gd3DGrid.codeJ = 1, gd3DGrid.codeK = -3;
    GridCreationParams p{};
    // With a bias of 1.0 the cells are uniform: 10,000 / 200 = 50 wide and 250 / 25 = 10 high.
    p.lengthX = p.lengthY = 10000, p.lengthZ = 250;
    p.biasX = p.biasY = p.biasZ = 1.0;
    p.numCellsX = p.numCellsY = kSide, p.numCellsZ = kLayers;
    fdiBuild3DGrid(&p, 1, nullptr, nullptr, nullptr, false);
    mfInitializeBasic(&mfBasic);
    mfInitializeBCF();
    mfInitializeBCFLayer(&mfBCF->layers, kLayers);
    // In MODFLOW's terms the top layer is unconfined and the others are convertible; iss = 0 below
    // makes the run transient.
    for (std::size_t k = 0; k < mfBCF->layers.size(); ++k) mfBCF->layers[k].laycon = k == 0 ? 1 : 3;
    mfBCF->iss = 0;
    const int cells = kSide * kSide * kLayers;
    mfInitializeCellData(cells);
    for (int n = 0; n < cells; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        ModflowCellValues& m = *c->modelData->modflowValues;
        // Every 37th cell has a constant head, 27,028 of the million.
        m.ibound = (n % 37 == 0) ? -1 : 1;
        m.startingHead = 240.0;
        m.sf1 = m.sf2 = 0.1;
        m.tran = m.hy = 10.0;
        m.vcont = 1.0;
        // k counts from 1, so layer 1 spans 250 to 240 and layer 25 spans 10 to 0, in step with
        // the grid's layers.
        m.top = 250.0 - 10.0 * (c->k - 1);
        m.bot = m.top - 10.0;
    }
    const MfIunitSlots& s = mfIunitSlots;
    // A positive entry is how MODFLOW marks a package as in use.
    for (std::int32_t slot : {s.out1, s.rch1, s.evt1, s.riv1, s.drn1, s.ghb1, s.wel1, s.chd1, s.hfb1, s.str1})
        mfBasic->iunit[slot] = 1;
    StressPeriod* prev = nullptr;
    for (int q = 0; q < kPeriods; ++q) {
        StressPeriod* period = mfNewSP();
        period->perlen = 1.0;
        period->prev = prev;
        (prev ? prev->next : mfStressPeriods) = period;
        prev = period;
        period->rech.values = mfNewLayerMatrix(0.001);
        period->surf.values = mfNewLayerMatrix(245.0);
        period->exdp.values = mfNewLayerMatrix(5.0);
        period->evtr.values = mfNewLayerMatrix(0.001);
        // Spread over the top layer; most wells pump, one in a hundred is
        // idle in every period.
        for (int w = kWells - 1; w >= 0; --w) {
            // 7 shares no factor with 40,000, so the first 40,000 wells take each cell of the
            // layer once and the other 10,000 double up: w = 40,001 gives 7, the same cell as w =
            // 1.
            GridCell* c = gd3DGrid.cells[(w * 7) % (kSide * kSide)];
            // Each well is put at the head while w counts down, so the finished list runs from w =
            // 0 upward. 500 wells per period have a zero rate.
            period->wells = new WellCell{period->wells, c, w % 100 == 0 ? 0.0 : -50.0, 0, {}, {}};
        }
        for (int r = kRivers - 1; r >= 0; --r) {
            GridCell* c = gd3DGrid.cells[(r * 11) % (kSide * kSide)];
            // 245 and 242 both lie within layer 1, which spans 240 to 250.
            period->rivers = new RiverCell{period->rivers, c, 245.0, 100.0, 242.0, 0};
        }
    }
    mfInitializeBarrier();
}

// Takes things down in reverse: the periods, whose wells and rivers point to cells, go before the
// cell data and the grid, and the pools go last.
void releaseModel() {
    mfDeleteAllSP(3);
    mfFreeBarrier();
    mfFreeCellData();
    mfFreeBCF(&mfBCF);
    mfFreeBasic(&mfBasic);
    gdiReleaseGridStorage(true);
    gmFreeAllPools();
}

void BM_ModflowCheck200x200x25(benchmark::State& state) {
    buildModel();
    std::size_t found = 0;
    for (auto _ : state) {
        // A new vector for each pass, so found is the count of one check and not a running sum.
        // Its release falls within the measured time.
        std::vector<CheckerError> records;
        mfCheckModflowModel(records, ModflowCheckScope());
        found = records.size();
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["records"] = static_cast<double>(found);
    releaseModel();
}

}  // namespace

// With the iterations fixed at three, the costly model is built once for all of them.
BENCHMARK(BM_ModflowCheck200x200x25)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
