// The model values kept on the 3D grid's cells and in the stress periods:
// the per-cell values of the flow, transport and particle-tracking models,
// the array-control records of the layer arrays, the boundary-condition
// cell records, and the stress period with its time steps.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/matrix.h"
#include "platform/types.h"

struct GridCell;
struct Material;
struct PointSourceSinkCell;

// The flow model's values of one cell (the `modflowValues` of its
// CellModelData).
struct ModflowCellValues {
    std::int32_t ibound;  // 0 inactive, positive variable head, negative constant head
    double startingHead;
    double sf1;    // primary storage coefficient
    double tran;   // transmissivity
    double hy;     // hydraulic conductivity
    double bot;    // bottom elevation
    double vcont;  // leakance to the layer below
    double sf2;    // secondary storage coefficient (specific yield)
    double top;    // top elevation
    double wetdry;
};

// The transport model's values of one cell (the `transportValues`).
struct TransportCellData {
    std::int32_t icbund;
    double* startingConcentrations;  // one per species, at least one; malloc'd, owned by the block
    double htop;
    double thickness;
    double porosity;
    double longitudinalDispersivity;
    // One per reaction parameter, by the parameter's position in the list
    // (not its id: ids may leave gaps); malloc'd, owned by the block.
    double* reactionParameterValues;
};

// The particle-tracking model's values of one cell (the `particleValues`).
struct ModpathCellValues {
    std::int32_t zoneCode;
    double aquiferPorosity;
    double confiningPorosity;
    // The cell's own material while the zone codes are shown (the cell then
    // carries its zone's material); null otherwise.
    Material* savedMaterial;
};

// One layer array of the flow or transport model: where it is read from
// (0 a constant held in `cnstnt`, a positive unit for formatted values, a
// negative one for binary), its multiplier and print code, and its value
// matrix over rows 0..nj-1 and columns 0..ni-1 (cell (i, j) at
// [j-1][i-1]); no matrix while the array lives in the cells. Integer arrays
// keep their values in the same matrix.
struct ArrayControl {
    std::int32_t locat = 1;
    double cnstnt = 1.0;
    std::int32_t iprn = 0;
    DoubleMatrix2D values;
};

// Array kinds, which choose the print code.
constexpr int kIntegerArray = 1;
constexpr int kRealArray = 2;

// Sets a record to its creation values: read from unit 1, multiplier 1.0,
// the flow model's print code of the kind, no matrix (a matrix it had is
// not freed). Returns the record.
ArrayControl* mfSetArrayControlDefaults(ArrayControl* ac, int kind);
// Frees the record's matrix, when it has one, and leaves it without.
ArrayControl* mfFreeArrayValues(ArrayControl* ac);
// The number of rows (nj) and columns (ni) of the record's matrix; false
// when it has none.
bool mfArrayShape(const ArrayControl& ac, int* rows, int* columns);
// A new matrix of the 3D grid's rows (nj) and columns (ni) holding `fill`;
// a null handle when the grid has no cells or memory ran out.
DoubleMatrix2D mfNewLayerMatrix(double fill);
// A value truncated toward zero to an int; values beyond an int's range
// stop at its ends and NaN gives 0, so no file value can overflow.
std::int32_t mfTruncateToInt(double value);

// ---- Boundary-condition cells -----------------------------------------------------------

// Point boundary conditions of one stress period: singly linked, each on
// one 3D grid cell. `iface` is the particle tracker's face code plus 1.
struct RiverCell {
    RiverCell* next;
    GridCell* cell;
    double stage;
    double cond;
    double rbot;
    std::int32_t iface;
};

struct DrainCell {
    DrainCell* next;
    GridCell* cell;
    double elevation;
    double cond;
    std::int32_t iface;
};

struct GeneralHeadCell {
    GeneralHeadCell* next;
    GridCell* cell;
    double bhead;
    double cond;
    std::int32_t iface;
};

struct WellCell {
    WellCell* next;
    GridCell* cell;
    double q;
    std::int32_t iface;
    BYTE faceUsed[6];
    double faceFraction[6];
};

struct SpecHeadCell {
    SpecHeadCell* next;
    GridCell* cell;
    double shead;  // head at the period's start
    double ehead;  // head at its end
};

struct StreamReach {
    GridCell* cell = nullptr;
    double width = 0.0, slope = 0.0, rough = 0.0, stage = 0.0, cond = 0.0, sbot = 0.0, stop = 0.0;
    std::int32_t iface = 7;
};

// One stream segment of a period; the tributary numbers and the reaches
// are held in their own arrays (their lengths are the segment's ntrib and
// nreach).
struct StreamSegment {
    StreamSegment* next = nullptr;
    std::int32_t seg = 0;
    double flow = -1.0;
    std::vector<std::int32_t> itrib;
    std::int32_t iupseg = 0;
    std::vector<StreamReach> reaches;
};

// A horizontal flow barrier between two neighbouring cells of one layer.
struct FlowBarrier {
    FlowBarrier* next;
    GridCell* cell1;
    GridCell* cell2;
    double hydchr;
};

// The barriers of one layer; the barrier package holds one per grid layer.
struct BarrierLayer {
    BarrierLayer* next;
    std::int32_t count;
    FlowBarrier* first;
};

// ---- Stress periods -----------------------------------------------------------------------

// The output control of one time step: what is printed and saved, with
// per-layer flags (one byte per grid layer each).
struct TimeStepOutput {
    std::int32_t incode = 0;  // 0 flags given for this step, -1 reuse the previous step's
    BYTE ihddfl = 1;
    BYTE ibudfl = 1;
    BYTE icbcfl = 0;
    std::vector<BYTE> hdpr;
    std::vector<BYTE> ddpr;
    std::vector<BYTE> hdsv;
    std::vector<BYTE> ddsv;
};

// One stress period of the list shared by the flow and transport models:
// its time steps, the flow model's cell lists and areal arrays, and the
// transport model's point sources and per-species concentration arrays.
struct StressPeriod {
    StressPeriod* next = nullptr;
    StressPeriod* prev = nullptr;
    double perlen = 0.0;
    std::int32_t nstp = -1;  // -1 while the period has no steps
    double tsmult = 1.0;
    std::vector<TimeStepOutput> steps;  // nstp of them once made
    BYTE riverUsePrevious = 0;
    RiverCell* rivers = nullptr;
    BYTE wellUsePrevious = 0;
    WellCell* wells = nullptr;
    BYTE drainUsePrevious = 0;
    DrainCell* drains = nullptr;
    BYTE ghbUsePrevious = 0;
    GeneralHeadCell* generalHeads = nullptr;
    BYTE chdUsePrevious = 0;
    SpecHeadCell* specHeads = nullptr;
    BYTE streamUsePrevious = 0;
    std::int32_t irdflg = 0;
    std::int32_t iptflg = 0;
    StreamSegment* streamSegments = nullptr;
    BYTE inrech = 0, inirch = 0;
    ArrayControl rech;
    ArrayControl irch;
    BYTE insurf = 0, inevtr = 0, inexdp = 0, inievt = 0;
    ArrayControl surf;
    ArrayControl evtr;
    ArrayControl exdp;
    ArrayControl ievt;
    double dt0 = 0.0;
    std::int32_t mxstrn = 0;
    // The transport model's step growth and largest step (TTSMULT, TTSMAX),
    // kept as its basic file gives them.
    double ttsmult = 0.0;
    double ttsmax = 0.0;
    BYTE transportPointsUsePrevious = 0;
    PointSourceSinkCell* transportPoints = nullptr;
    BYTE incrch = 0, incevt = 0;
    // One per mobile species, at least one.
    std::vector<ArrayControl> crchArrays;
    std::vector<ArrayControl> cevtArrays;
};

// The stress period list (null when the models have none).
extern StressPeriod* mfStressPeriods;

// The stress period `number` (from 1) of the list, or null when the list is
// shorter or the number is below 1.
StressPeriod* mfGetStressPeriod(int number);
// The value of cell (i, j) of an array: false when it has no matrix or the
// cell lies outside it.
bool mfGetArrayValue(const ArrayControl& array, int i, int j, double* value);

