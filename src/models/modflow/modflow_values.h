// The model values kept on the 3D grid's cells and in the stress periods,
// as far as the grid display reads them: the flow model's cell values and
// layer types, its recharge, the transport model's cell values, packages
// and stress-period concentrations, and the particle-tracking model's
// cell values and confining beds.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/matrix.h"
#include "platform/types.h"

// The flow model's values of one cell (the `modflow` block of its
// CellModelData).
struct ModflowCellValues {
    std::int32_t ibound;  // 0 inactive, positive variable head, negative constant head
    double startingHead;
    double sf1;    // primary storage coefficient
    double tran;   // transmissivity
    double hy;     // hydraulic conductivity
    double bot;    // bottom elevation
    double vcont;  // leakance to the layer below
    double sf2;    // secondary storage coefficient
    double top;    // top elevation
    double wetdry;
};

// The transport model's values of one cell (the `mt3d` block).
struct Mt3dCellValues {
    std::int32_t icbund;
    double* startingConcentrations;  // one per species; owned elsewhere
    double htop;
    double thickness;
    double porosity;
    double longitudinalDispersivity;
};

// The particle-tracking model's values of one cell (the `modpath` block).
struct ModpathCellValues {
    std::int32_t zoneCode;
    double porosity;
    double confiningPorosity;
};

// One layer array of the flow or transport model: its value matrix runs
// over rows 0..nj-1 and columns 0..ni-1 (cell (i, j) at [j-1][i-1]); no
// matrix while the array is held as a constant.
struct ArrayControl {
    std::int32_t locat = 1;
    double cnstnt = 1.0;
    std::int32_t iprn = 0;
    DoubleMatrix2D values;
};

// One stress period of the list shared by the flow and transport models:
// its recharge array and, per species, the transport recharge and
// evapotranspiration concentration arrays.
struct StressPeriod {
    StressPeriod* next = nullptr;
    StressPeriod* prev = nullptr;
    ArrayControl rech;
    std::vector<ArrayControl> crch;
    std::vector<ArrayControl> cevt;
};

// The stress period list (null when the models have none).
extern StressPeriod* mfStressPeriods;

// Layer types of the flow package (0 confined, 1 unconfined, 2 and 3
// convertible; index k - 1) and its steady-state flag.
struct FlowPackageData {
    std::vector<std::int32_t> layerType;
    BYTE steadyState = 1;
};
extern FlowPackageData mfFlowPackage;

struct RechargePackage {
    BYTE inUse = 0;
    BYTE hasData = 0;
};
extern RechargePackage mfRechargePackage;

// Which transport packages exist and are in use, and the species.
struct Mt3dPackages {
    BYTE dispersionExists = 0;
    BYTE dispersionInUse = 0;
    BYTE mixingExists = 0;  // source/sink mixing
    BYTE mixingInUse = 0;
    BYTE mixingHasRecharge = 0;
    BYTE mixingHasEvapotranspiration = 0;
    std::int32_t speciesCount = 1;
};
extern Mt3dPackages mtPackages;
// The species the display shows (from 0).
extern std::int32_t mtCurrentSpecies;

// Per layer (index k - 1): the layer has a confining bed below it.
extern std::vector<std::uint8_t> modpathConfiningBed;

// The stress period `number` (from 1) of the list, or null when the list is
// shorter or the number is below 1.
StressPeriod* mfGetStressPeriod(int number);
// The value of cell (i, j) of an array: false when it has no matrix or the
// cell lies outside it.
bool mfGetArrayValue(const ArrayControl& array, int i, int j, double* value);
