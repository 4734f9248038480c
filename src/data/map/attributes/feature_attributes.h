// Model attributes of the map's feature objects: the attribute records held
// inline in arcs (ArcAtts), in nodes and points (FpointAtts) and in
// polygons (FpolyAtts), the parts they point at, the observation settings of
// an observation coverage, and the eighteen series lists that transient
// values refer to.
//
// A record holds the kind the user chose and one pointer per part; a part
// exists only while it is needed, and an object may hold several. Parts are
// named by bits of a mask, the same bit naming different parts in polygons
// (16, 32, 64). Every create, free and copy works on the parts a mask names,
// in increasing bit order.
//
// A time-varying value is a triple: a constant flag (nonzero: the constant
// applies), the constant, and a series of the quantity's list used while
// the flag is 0. Records refer to series and never own them.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "data/series/observation/observation.h"

struct Coverage;
struct DataSet;
struct Material;
struct TimeSeries;
struct TimeSeriesList;

using AttPartMask = std::int32_t;

// Part bits of arcs and points.
constexpr AttPartMask apSpecHead = 1;
constexpr AttPartMask apSpecConc = 2;
constexpr AttPartMask apGenHead = 4;
constexpr AttPartMask apDrain = 8;
constexpr AttPartMask apRiver = 16;
constexpr AttPartMask apStream = 32;
constexpr AttPartMask apBarrier = 64;
constexpr AttPartMask apWell = 128;    // points only
constexpr AttPartMask apRefine = 256;  // points only
constexpr AttPartMask apObservation = 512;
// Part bits of polygons (1 to 8 as above).
constexpr AttPartMask ppMatProps = 16;
constexpr AttPartMask ppRecharge = 32;
constexpr AttPartMask ppEt = 64;
constexpr AttPartMask kAllAttParts = 1023;
constexpr AttPartMask kAllPolyParts = 127;

// The kind an object's attributes were given.
enum AttKind : std::uint8_t {
    akNone = 0,  // a polygon: variable head
    akSpecHead = 1,
    akSpecConc = 2,
    akGenHead = 3,
    akDrain = 4,
    akRiver = 5,
    akStream = 6,
    akBarrier = 7,
    akWell = 8,
    akObservation = 10,
};

// ---- Parts ----------------------------------------------------------------------------------
// The member initialisers are the values a part is created with.

struct SpecHeadAtts {
    std::int32_t headConstant = 1;
    double head = 0.0;
    TimeSeries* headSeries = nullptr;
    std::int32_t concConstant = 1;
    double conc = 0.0;
    TimeSeries* concSeries = nullptr;
};

struct SpecConcAtts {
    double conc = 0.0;
    std::int32_t concConstant = 1;
    TimeSeries* concSeries = nullptr;
};

struct GenHeadAtts {
    std::int32_t headConstant = 1;
    double head = 0.0;
    TimeSeries* headSeries = nullptr;
    std::int32_t concConstant = 1;
    double conc = 0.0;
    TimeSeries* concSeries = nullptr;
    double conductance = 0.0;
};

struct DrainAtts {
    double conductance = 0.0;
    double elevation = 0.0;
};

struct RiverAtts {
    std::int32_t stageConstant = 1;
    double stage = 0.0;
    TimeSeries* stageSeries = nullptr;
    std::int32_t concConstant = 1;
    double conc = 0.0;
    TimeSeries* concSeries = nullptr;
    double conductance = 0.0;
    double elevation = 0.0;  // river bottom
};

// A node's part carries the values at the node (stage, concentration,
// streambed top and bottom), an arc's the values of its reach.
struct StreamAtts {
    std::int32_t segment = 0;  // filled by the conversion to the flow model
    std::int32_t stageConstant = 1;
    double stage = 0.0;
    TimeSeries* stageSeries = nullptr;
    double top = 0.0;     // streambed top
    double bottom = 0.0;  // streambed bottom
    std::int32_t flowConstant = 1;
    double flow = -1.0;
    TimeSeries* flowSeries = nullptr;
    std::int32_t concConstant = 1;
    double conc = 0.0;
    TimeSeries* concSeries = nullptr;
    double width = 0.0;
    double roughness = 0.0;
    double sinuosity = 0.0;  // 1.0 when created in an arc
    double slope = 0.0;
    BYTE diversion = 0;
    double conductance = 0.0;
};

struct BarrierAtts {
    double characteristic = 0.0;  // hydraulic characteristic
};

struct WellAtts {
    std::int32_t fluxConstant = 1;
    double flux = 0.0;
    TimeSeries* fluxSeries = nullptr;
    std::int32_t concConstant = 1;
    double conc = 0.0;
    TimeSeries* concSeries = nullptr;
};

struct RefinePointAtts {
    BYTE refineX = 0;
    BYTE refineY = 0;
    double xBaseSize = 10.0;
    double xBias = 1.1;
    double xMaxSize = 20.0;
    std::int32_t xCellCentre = 1;  // 1 a cell centre at the point, 0 a cell boundary
    double yBaseSize = 10.0;
    double yBias = 1.1;
    double yMaxSize = 20.0;
    std::int32_t yCellCentre = 1;
};

// An observation point: one measurement per measurement type of its
// coverage.
struct ObservationAtts {
    char name[255] = "Observation Point";
    std::int32_t colorIndex = 1;
    std::int32_t useLayer = 1;  // 1 the layer below, 0 the layer of the point's z
    std::int32_t layer = 1;
    std::int32_t measurementCount = 0;
    ObservationMeasurement* measurements = nullptr;  // measurementCount records (utCalloc), owned
};

struct MaterialPropAtts {
    double hydraulicConductivity = 0.0;
    double transmissivity = 0.0;
    double primaryStorage = 0.0;
    double secondaryStorage = 0.0;
    double topElevation = 0.0;
    double bottomElevation = 0.0;
    double leakance = 0.0;
    std::int32_t wetDryFlag = 0;
    double aquiferPorosity = 0.0;
    double confiningPorosity = 0.0;
    double longDispersivity = 0.0;
    double thickness = 0.0;
    std::int32_t zoneCode = 0;
    BYTE used[13] = {};  // per value above: the polygon sets it
};

struct RechargeAtts {
    std::int32_t rateConstant = 1;
    double rate = 0.0;
    TimeSeries* rateSeries = nullptr;
    std::int32_t concConstant = 1;
    double conc = 0.0;
    TimeSeries* concSeries = nullptr;
};

struct EtAtts {
    std::int32_t rateConstant = 1;  // maximum rate
    double rate = 0.0;
    TimeSeries* rateSeries = nullptr;
    std::int32_t elevConstant = 1;  // surface elevation
    double elevation = 0.0;
    TimeSeries* elevSeries = nullptr;
    std::int32_t extinctConstant = 1;
    double extinctionDepth = 0.0;
    TimeSeries* extinctSeries = nullptr;
    std::int32_t concConstant = 1;
    double conc = 0.0;
    TimeSeries* concSeries = nullptr;
};

// ---- Records --------------------------------------------------------------------------------

struct ArcAtts {
    BYTE kind = akNone;
    std::int32_t beginLayer = 0;
    std::int32_t endLayer = 0;
    SpecHeadAtts* specHead = nullptr;
    SpecConcAtts* specConc = nullptr;
    GenHeadAtts* genHead = nullptr;
    DrainAtts* drain = nullptr;
    RiverAtts* river = nullptr;
    StreamAtts* stream = nullptr;
    BarrierAtts* barrier = nullptr;
    std::int32_t* observation = nullptr;  // the profile's colour index, 1 when created
};

struct FpointAtts {
    BYTE kind = akNone;
    std::int32_t beginLayer = 0;
    std::int32_t endLayer = 0;
    SpecHeadAtts* specHead = nullptr;
    SpecConcAtts* specConc = nullptr;
    GenHeadAtts* genHead = nullptr;
    DrainAtts* drain = nullptr;
    RiverAtts* river = nullptr;
    StreamAtts* stream = nullptr;
    BarrierAtts* barrier = nullptr;
    WellAtts* well = nullptr;
    RefinePointAtts* refine = nullptr;
    ObservationAtts* observation = nullptr;
};

struct FpolyAtts {
    BYTE kind = akNone;
    std::int32_t beginLayer = 0;
    std::int32_t endLayer = 0;
    SpecHeadAtts* specHead = nullptr;
    SpecConcAtts* specConc = nullptr;
    GenHeadAtts* genHead = nullptr;
    DrainAtts* drain = nullptr;
    MaterialPropAtts* matProps = nullptr;
    EtAtts* et = nullptr;
    RechargeAtts* recharge = nullptr;
    // Not parts: no part operation touches these.
    Material* material = nullptr;  // a 2D grid or 2D mesh coverage's polygon material
    double topElevation = 0.0;     // "MHTP" in the map file
    BYTE hasTopElevation = 0;
};

// ---- Observation coverages ------------------------------------------------------------------

// What an observation coverage compares and its measurement types; owned by
// the coverage.
struct ObservationSettings {
    std::int32_t objectKind = 0;  // 0 2D mesh, 1 2D grid, 2 3D mesh, 3 3D grid
    std::int32_t interpolateInTime = 0;
    BYTE interpolateFlag = 0;
    std::int32_t typeCount = 0;
    std::int32_t activeType = 0;
    std::int32_t* typeFlags = nullptr;      // typeCount flags (utCalloc): 1 values may be transient
    char (*typeNames)[255] = nullptr;       // typeCount names (utCalloc)
    // The compared data set: the object's active one (0) or `dataSet` (1).
    std::int32_t useSelectedDataSet = 0;
    // Per member of the object's scalar list, in list order: shown in the
    // plots over data sets, and the step a profile uses (malloc, owned).
    std::int32_t dataSetCount = 0;
    BYTE* dataSetShown = nullptr;
    std::int32_t* dataSetTimeStep = nullptr;
    DataSet* dataSet = nullptr;  // a member of the object's scalar list, or null
    std::int32_t obts = 0;       // the compared step of `dataSet`
};

// Frees the settings with their arrays; the pointer becomes null.
void feFreeObservationSettings(ObservationSettings*& settings);
// The settings of the current coverage, or null.
const ObservationSettings* feCurrentObservationSettings();

// ---- The attribute series lists -------------------------------------------------------------

// The numbers of the eighteen lists.
enum AttSeriesList : int {
    aslSpecHeadHead = 1,
    aslSpecHeadConc = 2,
    aslGenHeadHead = 3,
    aslGenHeadConc = 4,
    aslRiverStage = 5,
    aslRiverConc = 6,
    aslStreamStage = 7,
    aslStreamFlow = 8,
    aslStreamConc = 9,
    aslWellFlux = 10,
    aslWellConc = 11,
    aslRechargeRate = 12,
    aslRechargeConc = 13,
    aslEtRate = 14,
    aslEtElevation = 15,
    aslEtExtinction = 16,
    aslEtConc = 17,
    aslObservation = 18,
};
constexpr int kAttSeriesListCount = 18;

// The lists, created with the map's data; a null entry is a list that does
// not exist.
struct AttributeSeriesLists {
    TimeSeriesList* lists[kAttSeriesListCount] = {};
};
extern AttributeSeriesLists feAttSeriesLists;
// List `number` (1 to 18), or null.
TimeSeriesList* feGetAttSeriesList(int number);
// Empty attribute series lists, freeing any there were.
bool feInitFeatureSeriesLists();
bool feFreeFeatureSeriesLists();
bool feInitFeatureData();
bool feFreeFeatureData();

// ---- Part operations ------------------------------------------------------------------------

// Create every part the mask names, with its creation values (callers name
// only parts the record lacks). The arc version sets the kind of each part
// it creates. False after the out-of-memory report; the parts this call
// made are freed again and the record is as it was.
bool feCreateArcAtts(ArcAtts* atts, AttPartMask mask);
bool feCreateFpointAtts(FpointAtts* atts, AttPartMask mask);
bool feCreateFpolyAtts(FpolyAtts* atts, AttPartMask mask);
// Free every part the mask names (the arc version also sets the kind to
// none). True.
bool feFreeArcAtts(ArcAtts* atts, AttPartMask mask);
bool feFreeFpointAtts(FpointAtts* atts, AttPartMask mask);
bool feFreeFpolyAtts(FpolyAtts* atts, AttPartMask mask);
// Copy the parts the mask names into parts the destination already has; a
// part the source lacks is reset to its creation values. True only when
// every named part was on both sides. The kind, the layers and the polygon's
// plain fields are not copied. A point's observation measurements are sized
// by the coverage's measurement types.
bool feCopyArcAtts(ArcAtts* to, const ArcAtts* from, AttPartMask mask);
bool feCopyFpointAtts(FpointAtts* to, const FpointAtts* from, const Coverage* coverage, AttPartMask mask);
bool feCopyFpolyAtts(FpolyAtts* to, const FpolyAtts* from, AttPartMask mask);

// ---- Interpolation and series upkeep --------------------------------------------------------

// Fills the parts that a and b both hold into r, at fraction t (clamped to
// 0..1) from a to b; transient values blend into new series of their lists.
// False when r lacks one of those parts (the others are still filled).
bool feInterpolateFpointAtts(const FpointAtts* a, const FpointAtts* b, FpointAtts* r, double t);
// True when a Warning was shown that series of the flow (transport)
// quantities do not span the stress periods.
bool feCheckModflowSeriesTimes();
bool feCheckMt3dSeriesTimes();
// Transient values whose series is no longer in its list become constants;
// the number of values changed, told in a Stop message when above 0.
BYTE feRepairMissingAttSeries();
// Before a conversion makes temporary series: marks every series of lists
// 1 to 17 kept; afterwards the unkept ones are deleted.
bool feMarkAttSeriesKept();
bool feDeleteUnkeptAttSeries();
// Transport point sources of one stress period on the same cell and of the
// same type are merged into the first, its first value the mean of theirs.
bool feAverageDuplicateSourceEntries();
