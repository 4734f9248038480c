// MT3D defaults for new packages and the MT3D display options.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "foundation/display_style.h"

struct StBlock;

struct MtDefaults {
    // Basic package.
    char timeUnits[128] = "hr";
    char lengthUnits[128] = "m";
    char massUnits[128] = "kg";
    float inactiveConcentration = -999.0f;
    BYTE advectionPackage = 0;
    BYTE dispersionPackage = 0;
    BYTE sourceSinkMixingPackage = 0;
    BYTE chemicalReactionPackage = 0;
    // Advection package.
    std::int32_t solutionScheme = 1;  // upstream FD, MOC, MMOC, hybrid
    std::int32_t trackingOption = 0;
    double weightingFactor = 0.5;
    double numCellsMovePerStep = 1.0;
    std::int32_t numTotalParticles = 75000;
    double thresholdGradient = 1e-5;
    std::int32_t thresholdPlacement = 0;
    std::int32_t thresholdPlanes = 2;
    std::int32_t particlesBelowThreshold = 0;
    std::int32_t particlesAboveThreshold = 16;
    std::int32_t minParticles = 2;
    std::int32_t maxParticles = 32;
    double multiplierAtSourceCells = 1.0;
    std::int32_t sinkCellPlacement = 0;
    std::int32_t sinkCellPlanes = 2;
    std::int32_t sinkCellParticles = 16;
    double relativeGradient = 0.001;
    // Source/sink mixing package.
    BYTE activeWell = 0;
    BYTE activeDrain = 0;
    BYTE activeRiver = 0;
    BYTE activeGeneralHead = 0;
    BYTE activeRecharge = 0;
    BYTE activeET = 0;
    std::int32_t maxPointSourceSink = 50;
    // Chemical reaction package.
    BYTE sorption = 0;
    std::int32_t sorptionOption = 0;  // linear, Freundlich, Langmuir
    BYTE radioactiveBiologic = 0;
    // Output control.
    std::int32_t printConcentration = 0;
    std::int32_t printParticles = 0;
    std::int32_t printRetardation = 0;
    std::int32_t printDispersion = 0;
    std::int32_t printOption = 2;
    std::int32_t printInterval = 1;
    BYTE saveConcentration = 1;
    BYTE saveMassBalance = 1;
    BYTE printHeadsAndFlow = 1;
    std::int32_t integerIprn = 0;
    std::int32_t floatIprn = 0;
    std::int32_t streamSourceSink = 0;
};

struct TransportDisplayOptions {
    DisplayStyle pointSourcesSinks;
    DisplayStyle constantConcentration;
    BYTE displaySymbolLegend = 0;
    std::int32_t layerContourValue = 0;  // 0 starting concentration .. 6 evapotranspiration
    std::int32_t activeInactiveUsingIcbund = 1;
    // Stress periods whose values contour choices 5 and 6 show.
    std::int32_t rechargeStressPeriod = 1;
    std::int32_t etStressPeriod = 1;
    // The species (from 0) whose values the display shows.
    std::int32_t currentSpecies = 0;
};

extern MtDefaults mtDefaults;
extern TransportDisplayOptions mtDisplay;
extern char mtSaveDirectory[256];

void mtReadDisplayOptions(const char* file);
// Tells the data sets' loader which array decides the 3D grid cells'
// activity: ICBUND, or IBOUND as the display options' choice may say
// (fnRefreshHooks.mtActiveByIcbund).
void mtConnectDisplay();
const StBlock& mtDisplayDefaultsBlock();
