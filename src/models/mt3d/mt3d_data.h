// The transport model's records that hold per-layer, per-period and
// per-cell data: the basic transport and dispersion packages with their
// layers, the source/sink mixing package, the point sources and sinks of a
// stress period and the species list. Each package is one record owned
// through its global pointer; null means the package is absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "models/modflow/modflow_values.h"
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
    std::vector<TransportBasicLayer> layers;  // one per layer
};

// One layer of the dispersion package.
struct DispersionLayer {
    double trpt = 1.0;  // horizontal transverse / longitudinal
    double trpv = 1.0;  // vertical transverse / longitudinal
    double dmcoef = 0.0;
    ArrayControl al;  // longitudinal dispersivity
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

extern TransportBasicPackage* mtBasic;
extern DispersionPackage* mtDispersion;
extern SourceSinkMixingPackage* mtSourceSink;
// The current species list (null while none was made).
extern SpeciesList* mtSpecies;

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

void mtFreeBasic();
void mtFreeDispersion();
// Frees the source/sink mixing package, every period's point sources and
// per-species areal arrays.
void mtFreeSourceSink();
// Frees the transport block of every 3D grid cell.
void mtFreeCellData();
