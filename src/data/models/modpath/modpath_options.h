// MODPATH defaults for new models and the MODPATH display options.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

struct StBlock;

struct MpDefaults {
    // File numbers.
    std::int32_t mainFile = 10;
    std::int32_t startingLocationFile = 71;
    std::int32_t timeDataFile = 72;
    std::int32_t cbfFile = 70;
    std::int32_t endpointFile = 75;
    std::int32_t pathlineFile = 76;
    std::int32_t timeSeriesFile = 77;
    std::int32_t summaryFile = 97;
    // General options.
    std::int32_t maxsiz = 0;
    std::int32_t npart = 0;
    std::int32_t trackingAlgorithm = 0;
    BYTE terminate = 0;
    std::int32_t makeNewFile = 1;
    BYTE performBalanceCheck = 1;
    double balanceTolerance = 0.001;
    // Layer data.
    std::int32_t elevationOption = 0;
    double layerBottomElevation = 0.0;
    // Output options.
    std::int32_t outputCode = 0;
    BYTE recordSpecifiedTimes = 0;
    std::int32_t fileFormat = 1;
    BYTE useGnn = 0;
    std::int32_t timepointOption = 0;
    double constantStepsize = 1.0;
    std::int32_t maxTimePoints = 10;
    // Particle options.
    std::int32_t weakSinkOption = 0;
    double fraction = 0.0;
    BYTE terminateParticles = 0;
    std::int32_t zoneCode = 1;
    std::int32_t recordEndpointOption = 1;
    BYTE useExistingFile = 0;
    // ITOP of new recharge and evapotranspiration packages.
    std::int32_t rechargeItop = 1;
    std::int32_t etItop = 1;
};

struct MpDisplayOptions {
    DisplayStyle startingLocations;
    BYTE displayZoneCodes = 0;
    BYTE displayZoneLegend = 0;
    std::int32_t layerContourValue = 0;  // 0 aquifer porosity .. 3 bottom elevations
};

extern MpDefaults mpDefaults;
extern MpDisplayOptions mpDisplay;
// Whether particles are drawn at all ("Display Particles").
extern BYTE ptDisplayParticles;
extern char mpDirectory[256];

// Reads "MODPATH Display Options" from file (null: the default settings
// file).
void mpReadDisplaySettings(const char* file);
const StBlock& mpDisplayDefaultsBlock();
