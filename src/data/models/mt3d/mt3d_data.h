// The transport model in memory: one record per package (basic transport,
// advection, dispersion, source/sink mixing, the chemical reaction package
// of either model kind, output control) with the per-layer records of two
// of them, the point sources and sinks of a stress period, the species and
// reaction-parameter lists, and the constructors and destructors. Each
// package is one record owned through its global pointer; null means the
// package is absent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/models/modflow/modflow_values.h"
#include "platform/types.h"

struct CellModelData;

// One layer of the basic transport package.
struct TransportBasicLayer {
    std::int32_t laycon = 0;
    ArrayControl icbund;                // integer kind
    std::vector<ArrayControl> sconc;    // starting concentrations, one per species
    ArrayControl dz;                    // thickness
    ArrayControl htop;                  // top elevation
    ArrayControl prsity;                // porosity
};

struct TransportBasicPackage {
    std::string fileName = "filename.btn";
    BYTE isDefault = 1;
    std::string heading1;
    std::string heading2;
    std::int32_t nlay = 0;
    std::int32_t nper = 0;
    std::string tunit;
    std::string lunit;
    std::string munit;
    double cinact = -999.0;
    double thkmin = 0.0;  // the thinnest saturated fraction of a cell (THKMIN), as the file gives it
    std::vector<TransportBasicLayer> layers;  // one per layer
};

// One layer of the dispersion package.
struct DispersionLayer {
    double trpt = 1.0;  // horizontal transverse / longitudinal
    double trpv = 1.0;  // vertical transverse / longitudinal
    double dmcoef = 0.0;
    ArrayControl al;  // longitudinal dispersivity
};

struct AdvectionPackage {
    std::string fileName;
    BYTE isDefault = 1;
    std::int32_t mixelm = 0;         // solution scheme -1 (TVD), 0..3
    std::int32_t nadvfd = 0;         // the weighting of the finite-difference scheme (NADVFD), as read
    std::int32_t trackingOption = 0;  // 0..2, written as ITRACK 1..3
    double wd = 0.5;
    double percel = 1.0;
    std::int32_t mxpart = 0;
    double dceps = 0.0;
    std::int32_t initialPlacement = 0;  // 0 random, other fixed
    std::int32_t nplane = 0;
    std::int32_t npl = 0;
    std::int32_t nph = 0;
    std::int32_t npmin = 0;
    std::int32_t npmax = 0;
    double srmult = 1.0;
    std::int32_t sinkPlacement = 0;  // 0 random, other fixed
    std::int32_t nlsink = 0;
    std::int32_t npsink = 0;
    double dchmoc = 0.0;
};

struct DispersionPackage {
    std::string fileName;
    BYTE isDefault = 1;
    std::vector<DispersionLayer> layers;  // one per layer
};

struct SourceSinkMixingPackage {
    std::string fileName;
    BYTE isDefault = 1;
    BYTE fwel = 0, fdrn = 0, friv = 0, fghb = 0, frch = 0, fevt = 0;
    std::int32_t mxss = 50;
    std::int32_t streamFlag = 0;
};

// The MT3D chemical reaction package; the five constants hold one value
// per layer.
struct ChemicalReactionPackage {
    std::string fileName;
    BYTE isDefault = 1;
    BYTE sorption = 0;
    std::int32_t sorptionType = 0;  // 0 linear, 1 Freundlich, 2 Langmuir; 3..5 the kinetic and dual-domain forms (ISOTHM 4..6)
    BYTE reaction = 0;              // IREACT
    // How the file gives the quantities (IRCTOP: below 2 one value per
    // layer, else a layer array per layer) and whether it gives starting
    // sorbed concentrations (IGETSC), kept as read.
    std::int32_t irctop = 0;
    std::int32_t igetsc = 0;
    std::vector<double> rhob, sp1, sp2, rc1, rc2;
    std::vector<double> prsity2;  // ISOTHM 5 and 6
    std::vector<double> srconc;   // IGETSC > 0
};

// The RT3D chemical reaction package. The sorption constants hold, per
// layer, one value per mobile species once a reader or dialog makes them.
struct RT3DReactionPackage {
    std::string fileName;
    BYTE isDefault = 1;
    BYTE sorption = 0;
    std::int32_t sorptionType = 0;
    BYTE solverOn = 1;
    std::vector<double> bulkDensity;  // one per layer
    std::vector<std::vector<double>> sorption1;
    std::vector<std::vector<double>> sorption2;
};

struct TransportOutputControl {
    std::string outputFile;
    std::string concentrationPrefix;
    std::string concentrationExtension = "con";
    std::string massBalanceFile;
    BYTE isDefault = 1;
    std::int32_t ifmtcn = 0, ifmtnp = 0, ifmtrf = 0, ifmtdp = 0;  // 0 wrap, 1 strip, 2 no print
    // The print codes as the file gave them (IFMTCN, IFMTNP, IFMTRF,
    // IFMTDP: the format as well as the form), written back while the form
    // above is still theirs.
    std::array<std::int32_t, 4> fileCodes{0, 0, 0, 0};
    std::int32_t printOption = 2;  // 0 at given times, 1 at the end only, 2 at an interval
    std::vector<double> printTimes;
    std::int32_t printInterval = 1;
    BYTE savucn = 1;
    // The observation points (layer, row, column) and how often they and
    // the mass budget are written (NPROBS, NPRMAS), kept as the basic file
    // gives them.
    std::vector<std::array<std::int32_t, 3>> observationPoints;
    std::int32_t nprobs = 0;
    std::int32_t nprmas = 0;
    BYTE chkmas = 1;
    BYTE printHeadsAndFlow = 1;
};

// Which optional packages the model uses (the TRNOP array).
struct TransportPackageFlags {
    BYTE advection = 0;
    BYTE dispersion = 0;
    BYTE sourceSink = 0;
    BYTE reaction = 0;
};

// One point source or sink of a stress period.
struct PointSourceSinkCell {
    PointSourceSinkCell* next;
    GridCell* cell;
    std::int32_t type;  // 0 constant head, 1 well, 2 river (or stream), 3 general head
    double* concentrations;  // one per mobile species, at least one; malloc'd
};

struct Species {
    Species* next = nullptr;
    Species* twin = nullptr;
    std::string name = "new species";
    std::int32_t id = 1;
    std::int32_t position = 0;
    BYTE mobile = 1;
    double atol = 1e-10;
    double rtol = 1e-9;
};

struct SpeciesList {
    Species* head = nullptr;
    std::int32_t count = 0;
    std::int32_t mobileCount = 0;
};

struct ReactionParameter {
    ReactionParameter* next = nullptr;
    ReactionParameter* twin = nullptr;
    std::string name = "new parameter";
    std::int32_t id = 0;
    std::int32_t position = 0;
    BYTE spatiallyVariable = 0;
    double constantValue = 0.0;
    std::vector<ArrayControl> layers;  // one per grid layer while spatially variable
};

struct ReactionParameterList {
    ReactionParameter* head = nullptr;
    std::int32_t count = 0;
};

extern TransportBasicPackage* mtBasic;
extern DispersionPackage* mtDispersion;
extern SourceSinkMixingPackage* mtSourceSink;
extern AdvectionPackage* mtAdvection;
extern ChemicalReactionPackage* mtChemical;
extern RT3DReactionPackage* mtrtChemical;
extern TransportOutputControl* mtOutput;
extern TransportPackageFlags mtTrnop;
// 0 MT3D, 1 RT3D.
extern std::int32_t mtModelKind;
extern std::int32_t mtRT3DReactionType;
// Every reaction parameter is spatially variable (reaction types other than
// 0, 10 and 11).
extern BYTE mtAllParametersVariable;
// The head-and-flow file the transport model reads; the flow model's super
// file reads and writes the same name.
extern char hffFile[256];
// The current species and reaction-parameter lists (null only before
// start-up and after the final clean-up).
extern SpeciesList* mtSpecies;
extern ReactionParameterList* mtParameters;

// Stores the number of mobile species in the current list (0 for an empty
// list or none) and returns it.
int mtCountMobileSpecies();
// The number of per-species arrays a period or point source holds: the
// mobile species, at least one.
int mtSpeciesArrayCount();

// The number of starting concentrations a cell's transport values hold:
// the species of the list, at least one.
int mtCellSpeciesCount();

// Sets a record to the transport defaults: unit 1, multiplier 1.0, the
// transport print code of the kind, no matrix. Returns the record.
ArrayControl* mtSetArrayControlDefaults(ArrayControl* ac, int kind);

// Frees every point source/sink of the period with its concentrations.
void mtFreePointSourceSinkCells(StressPeriod* period);
// A new list with a copy of every point source/sink of the period (own
// concentration arrays); none for a null period or an empty list, and after
// the out-of-memory report "mtCopyPointSourceSinkCells".
PointSourceSinkCell* mtCopyPointSourceSinkCells(const StressPeriod* period);
// With a source and the source/sink mixing package: copies the source's
// recharge and ET concentration use-previous bytes and gives the target
// new per-species arrays at the transport defaults holding the source's
// values. The new arrays are made before the target's old ones are freed,
// so a period may be its own source. A missing source matrix gives the
// Stop message "Error in mtCopyArealSourceSink" and the target keeps its
// arrays.
void mtCopyArealSourceSink(const StressPeriod* source, StressPeriod* target);

// Frees the transport block of a cell holder with its species arrays.
void mtiFreeCellValues(CellModelData* data);

// `count` records at the transport defaults of the kind in place of what
// *array held; false after the out-of-memory report
// "mtInitializeArrayControl".
bool mtInitializeArrayControl(std::vector<ArrayControl>* array, int count, int kind);
// A package's default file name: the basic transport file name cut at its
// first "." with `extension` appended ("filename" without a basic package).
std::string mtiDerivedFileName(const char* extension);

// Gives each of the first cellCount 3D grid cells a holder and a transport
// block when it has none and sets the block to its initial values (ICBUND
// from IBOUND with negative values made 1 when the flow model exists, else
// from the cell's activity). False after the report "mtInitializeCellData".
bool mtInitializeCellData(int cellCount);
// Constructors: each returns true at once when its record exists, builds it
// from the transport defaults otherwise, and reports its own name and
// returns false when memory runs out. All but the basic package take their
// file names from the basic package's.
bool mtInitializeBasic();
bool mtInitializeBasicLayer(std::vector<TransportBasicLayer>* layers, int count);
bool mtInitializeAdvection();
bool mtInitializeDispersion();
bool mtInitializeDispersionLayer(std::vector<DispersionLayer>* layers, int count);
bool mtInitializeSourceSink();
bool mtInitializeChemical();
bool mtrtInitializeChemical();
bool mtInitializeOutput();
// Makes the packages the TRNOP flags ask for that do not exist yet (the
// chemical package of the current model kind).
void mtInitializeTrnopPackages();

// MXSS from the flow model: the cells with a negative IBOUND plus the first
// stress period's river records (its stream reaches when `streams`), wells,
// general heads and drains, and its constant-concentration points, which
// the transport program counts among its sources too.
int mtCountFlowSourceSinks(bool streams);

// Frees the basic package and clears the transport-model flag; the stress
// periods go unless the flow model keeps them, and with the flow model and
// the ICBUND display option the cells' activity comes from IBOUND again.
void mtFreeBasic();
// Every grid cell that has the values is active exactly when its ICBUND
// (fromIcbund) or its flow-model IBOUND is not 0; the data sets' inactive
// values are applied again and the grid display is rebuilt.
void mtSetCellActivity(bool fromIcbund);
// Frees the basic package record with its arrays and clears the
// transport-model flag; the stress periods and the cells stay.
void mtiFreeBasicRecord();
void mtFreeAdvection();
void mtFreeDispersion();
void mtFreeChemical();
void mtrtFreeChemical();
void mtFreeOutput();
// Frees the source/sink mixing package, every period's point sources and
// per-species areal arrays.
void mtFreeSourceSink();
// Frees the transport block of every 3D grid cell.
void mtFreeCellData();
// Drops the whole transport model: every package, the periods' transport
// data, the cells' transport blocks and the unit-file table. The species
// and parameter lists, the TRNOP flags and the model kind stay.
void mtDeleteModel();
