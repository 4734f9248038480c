// The parameters of the XY Series Editor's two curve generators, a damped
// simple harmonic and an exponential growth or decay, kept from one use of
// their dialogs to the next and, through the settings file, from one run to
// the next. The fields the dialogs set from the series at hand (time
// offset, displacement, Append or Replace) are not stored: every read sets
// them to 0.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct XyGrowthDecaySettings {
    double timeOffset = 0.0;         // x of the curve's start
    double curveLength = 1.0;        // x extent of one cycle
    double timeConstant = 0.2;       // tau
    double asymptoteDistance = 1.0;  // K
    double displacement = 0.0;       // Xo
    BYTE repeatCycle = 0;
    std::int32_t decayOrGrowth = 0;    // 0 decay, 1 growth
    std::int32_t appendOrReplace = 0;  // 0 append, 1 replace
    std::int32_t numberOfPoints = 8;   // intervals of one cycle
    std::int32_t numberOfRepetitions = 1;
};

struct XySimpleHarmonicSettings {
    double timeOffset = 0.0;
    double numberOfPeriods = 1.0;  // length of one cycle
    double displacement = 0.0;     // Xo
    double magnitude = 1.0;        // Xm
    // The period T or the angular frequency w, as xyPeriodOrAngularFrequency
    // says; in the copy a dialog hands its caller, always w.
    double frequency = 1.0;
    double phaseConstant = 0.0;  // phi, in multiples of pi
    double dampingFactor = 0.5;  // K
    std::int32_t appendOrReplace = 0;
    BYTE repeatHarmonic = 0;
    BYTE dampHarmonic = 0;
    std::int32_t pointDensity = 4;  // points per quarter period
    std::int32_t numberOfRepetitions = 1;
};

extern XyGrowthDecaySettings xyGrowthDecaySettings;
extern XySimpleHarmonicSettings xySimpleHarmonicSettings;
// 0: the harmonic's `frequency` is the period T; 1: the angular frequency w.
extern std::int32_t xyPeriodOrAngularFrequency;

// Both records from the sections "XY Growth/Decay" and "XY Simple
// Harmonic" of the settings file; a key that is missing, does not parse or
// is out of its range gives its default.
void xyReadGeneratorDefaults(const char* iniPath);
// Both sections, the values as they are.
void xySaveGeneratorDefaults(const char* iniPath);
