// MODFLOW defaults for new packages, the IUNIT slots and the MODFLOW
// display options.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "foundation/display_style.h"

struct StBlock;

struct MfCellByCell {
    std::int32_t cellByCellOption = 0;
    std::int32_t fileUnit = 40;
};

struct MfDefaults {
    // Basic package.
    std::int32_t timeUnits = 2;  // 0 undefined, 1 s, 2 min, 3 h, 4 d, 5 years
    float noFlowHead = -999.0f;
    BYTE separateBuffRhs = 0;
    BYTE saveStartingHeads = 0;
    // Stress period set-up.
    std::int32_t numberOfStressPeriods = 10;
    double stressPeriodLength = 1.0;
    std::int32_t numberOfTimesteps = 10;
    double timestepMultiplier = 1.0;
    double transportStepSize = 0.0;
    std::int32_t maxTransportSteps = 1000;
    // Block-centred flow package.
    std::int32_t transientSteadyState = 0;
    MfCellByCell bcf;
    float dryCellHead = -888.0f;
    BYTE allowWetting = 0;
    double wettingFactor = 1.0;
    std::int32_t wettingIterationInterval = 1;
    std::int32_t wettingEquation = 0;
    std::int32_t integerOutputFormat = 0;
    std::int32_t floatOutputFormat = 0;
    // Boundary-condition packages.
    MfCellByCell river;
    std::int32_t streamComputeStage = 1;
    double streamStageConstant = 1.486;
    MfCellByCell stream;
    std::int32_t streamOutOfReachOption = 1;
    std::int32_t streamOutOfReachUnit = 50;
    MfCellByCell drain;
    MfCellByCell generalHead;
    MfCellByCell well;
    std::int32_t rechargeOption = 1;
    BYTE rechargeSaveToFile = 1;
    std::int32_t rechargeFileUnit = 40;
    std::int32_t etOption = 1;
    BYTE etSaveToFile = 1;
    std::int32_t etFileUnit = 40;
    // SIP solver.
    std::int32_t sipMaxIterations = 50;
    std::int32_t sipIterationParameters = 5;
    double sipAcceleration = 1.0;
    double sipHeadChange = 0.001;
    std::int32_t sipPrintoutInterval = 0;
    std::int32_t sipSeedOption = 1;
    double sipUserSeed = 0.0;
    // PCG2 solver.
    std::int32_t pcgMaxOuter = 25;
    std::int32_t pcgMaxInner = 50;
    std::int32_t pcgPreconditioning = 1;
    double pcgRelaxation = 1.0;
    std::int32_t pcgSameDecomposition = 0;
    std::int32_t pcgEigenvalueOption = 0;
    double pcgHeadChange = 0.01;
    double pcgResidual = 0.01;
    std::int32_t pcgPrintoutInterval = 0;
    std::int32_t pcgPrintingControls = 0;
    // SSOR solver.
    std::int32_t ssorMaxIterations = 50;
    double ssorAcceleration = 1.0;
    double ssorHeadChange = 0.001;
    std::int32_t ssorPrintoutInterval = 0;
    // Output control.
    std::int32_t headFileUnit = 30;
    std::int32_t headFormat = 0;
    std::int32_t drawdownFileUnit = 35;
    std::int32_t drawdownFormat = 0;
};

// The IUNIT slot of each package.
struct MfIunitSlots {
    std::int32_t bas1 = 0, bcf3 = 1, wel1 = 2, drn1 = 3, riv1 = 4, evt1 = 5, ghb1 = 7, rch1 = 8, sip1 = 9;
    std::int32_t sor1 = 11, out1 = 12, pcg2 = 13, gfd1 = 15, hfb1 = 16, str1 = 18, chd1 = 20, bcf2 = 23, bcf1 = 24;
};

struct BCDisplaySettings {
    DisplayStyle wells;
    DisplayStyle drains;
    DisplayStyle rivers;
    DisplayStyle streams;
    DisplayStyle generalHeads;
    DisplayStyle constantHeads;
    DisplayStyle transientHeads;
    DisplayStyle dryCells;
    DisplayStyle barrier;
    BYTE showSymbolLegend = 0;
    std::int32_t layerContourArray = 0;  // 0 transmissivity .. 8 recharge
    std::int32_t layerContourPeriod = 1;  // 1 whenever the settings are read
};

// What the basic package import collects.
struct MfBasicImportValues {
    std::int32_t count = 0;
    std::vector<double> values;
};

extern MfDefaults mfDefaults;
extern MfIunitSlots mfIunitSlots;
extern BCDisplaySettings mfDisplay;
extern MfBasicImportValues mfBasicImportValues;
extern char mfSaveDirectory[256];

void mfReadDisplayOptions(const char* file);
const StBlock& mfDisplayDefaultsBlock();
// Reads the slot of every package from "MODFLOW IUNIT set up" (null: the
// default settings file); a key that is missing or does not parse keeps its
// default slot. Returns the success of the last read.
int mfReadIUNITSetUp(const char* file);
// The same keys in the writer's order.
const StBlock& mfIunitWriteBlock();
