// The flow model's package records that hold per-layer or per-period
// data: basic, block-centred flow, recharge and evapotranspiration. Each is
// one record owned through its global pointer; null means the package is
// absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "models/modflow/modflow_values.h"
#include "platform/types.h"

struct BasicPackage {
    std::string basFile = "filename.bas";
    std::string listFile = "filename.out";
    BYTE isDefault = 1;
    std::string heading1;
    std::string heading2;
    std::int32_t nlay = 0;
    std::int32_t nrow = 0;
    std::int32_t ncol = 0;
    std::int32_t nper = 0;
    std::int32_t itmuni = 0;
    std::int32_t iunit[25] = {};
    BYTE iapart = 0;
    BYTE istrt = 0;
    std::vector<ArrayControl> iboundArrays;  // one per layer, integer kind
    float hnoflo = -999.0f;
    std::vector<ArrayControl> startingHeadArrays;  // one per layer, real kind
};

// One layer of the block-centred flow package.
struct BCFLayer {
    std::int32_t laycon = 0;  // layer type
    double trpy = 1.0;        // row/column anisotropy
    ArrayControl sf1, tran, hy, bot, vcont, sf2, top, wetdry;
    std::int32_t layavg = 0;
};

struct BCFPackage {
    std::string fileName;
    BYTE isDefault = 1;
    std::int32_t iss = 0;
    std::int32_t cbcOption = 0;
    std::int32_t cbcUnit = 0;
    std::vector<BCFLayer> layers;  // one per layer
    float hdry = -888.0f;
    BYTE iwdflg = 0;
    double wetfct = 1.0;
    std::int32_t iwetit = 1;
    std::int32_t ihdwet = 0;
};

// The recharge and evapotranspiration packages; their arrays live in the
// stress periods.
struct RechargePackage {
    std::string fileName;
    BYTE isDefault = 1;
    std::int32_t nrchop = 1;
    BYTE saveCbc = 1;
    std::int32_t cbcUnit = 40;
    std::int32_t itop = 1;
};

struct ETPackage {
    std::string fileName;
    BYTE isDefault = 1;
    std::int32_t nevtop = 1;
    BYTE saveCbc = 1;
    std::int32_t cbcUnit = 40;
    std::int32_t itop = 1;
};

extern BasicPackage* mfBasic;
extern BCFPackage* mfBCF;
extern RechargePackage* mfRecharge;
extern ETPackage* mfET;

// A BCF layer at its creation values: layer type 1 for the top layer
// (`first`), else 0; anisotropy 1.0; real-kind controls; layavg 0.
void mfSetBCFLayerDefaults(BCFLayer* layer, bool first);

// Release the record with the matrices it owns and null its pointer. The
// recharge and evapotranspiration releases free their matrices in every
// stress period.
void mfFreeBasic(BasicPackage** basic);
void mfFreeBCF(BCFPackage** bcf);
void mfFreeRecharge();
void mfFreeET();

// Releases the flow model's values of every 3D grid cell (the holders and
// the other models' values stay).
void mfFreeCellData();
