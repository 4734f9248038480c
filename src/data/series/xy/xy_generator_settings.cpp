/*
 * Holds the parameters of the two curve generators as shared globals and moves them between memory
 * and the settings file. Reading goes through small helpers that turn a failed read, and for
 * counts a value below 1, into a fallback, so each stored field ends up with a value whatever the
 * file contains. Saving writes the globals unchecked under the same sections and keys; limits are
 * applied on the next read. A read overwrites both records completely, so edits not yet saved are
 * lost.
 */
#include "data/series/xy/xy_generator_settings.h"

#include "foundation/settings_file.h"

// Until the first read these hold the initial values from the header, which match the fallbacks
// passed in xyReadGeneratorDefaults. A default changed in one place has to change in the other.
XyGrowthDecaySettings xyGrowthDecaySettings;
XySimpleHarmonicSettings xySimpleHarmonicSettings;
std::int32_t xyPeriodOrAngularFrequency = 0;

namespace {

// Reading and saving share these section names; changing one leaves the settings already stored
// under the old name unread.
constexpr const char* kGrowthDecay = "XY Growth/Decay";
constexpr const char* kHarmonic = "XY Simple Harmonic";

// Applies no range: a number that was read is returned as it is, and a caller that needs limits
// tests it afterwards.
double readDouble(const char* section, const char* key, double fallback, const char* file) {
    double v = 0.0;
    return stReadDouble(section, key, &v, file) ? v : fallback;
}

// An integer of at least 1, else the fallback.
std::int32_t readCount(const char* section, const char* key, std::int32_t fallback, const char* file) {
    // A stored 0 or negative count gives the fallback, so a Number Of Points of 0 comes back as 8.
    std::int32_t v = 0;
    return stReadInt(section, key, &v, file) && v >= 1 ? v : fallback;
}

BYTE readFlag(const char* section, const char* key, const char* file) {
    BYTE v = 0;
    return stReadBool(section, key, &v, file) ? v : 0;
}

}  // namespace

void xyReadGeneratorDefaults(const char* file) {
    XyGrowthDecaySettings& g = xyGrowthDecaySettings;
    g.displacement = 0.0;
    g.timeOffset = 0.0;
    g.appendOrReplace = 0;
    std::int32_t kind = 0;
    // Only 0 and 1 are accepted; a stored 2 becomes 0, decay.
    g.decayOrGrowth = stReadInt(kGrowthDecay, "Decay Or Growth", &kind, file) && kind >= 0 && kind <= 1 ? kind : 0;
    g.curveLength = readDouble(kGrowthDecay, "Curve Length", 1.0, file);
    g.timeConstant = readDouble(kGrowthDecay, "Time Constant", 0.2, file);
    g.asymptoteDistance = readDouble(kGrowthDecay, "Asymptote Distance", 1.0, file);
    g.numberOfPoints = readCount(kGrowthDecay, "Number Of Points", 8, file);
    g.repeatCycle = readFlag(kGrowthDecay, "Repeat Cycle", file);
    g.numberOfRepetitions = readCount(kGrowthDecay, "Number Of Repetitions", 1, file);

    XySimpleHarmonicSettings& h = xySimpleHarmonicSettings;
    h.timeOffset = 0.0;
    h.appendOrReplace = 0;
    h.displacement = 0.0;
    const double periods = readDouble(kHarmonic, "Number Of Periods", 1.0, file);
    // Written so that a NaN fails the comparisons as well and gives 1.0, like zero, negative and
    // huge values.
    h.numberOfPeriods = periods >= 1e-9 && periods <= 1e37 ? periods : 1.0;
    h.magnitude = readDouble(kHarmonic, "Magnitude", 1.0, file);
    h.phaseConstant = readDouble(kHarmonic, "Phase Constant", 0.0, file);
    std::int32_t choice = 0;
    xyPeriodOrAngularFrequency = stReadInt(kHarmonic, "Period Or Angular Frequency", &choice, file) ? choice : 0;
    h.pointDensity = readCount(kHarmonic, "Point Density", 4, file);
    // Read without regard to the choice above, which alone decides whether the number is a period
    // or an angular frequency; the two belong together.
    h.frequency = readDouble(kHarmonic, "Frequency", 1.0, file);
    h.dampHarmonic = readFlag(kHarmonic, "Damp Harmonic", file);
    h.dampingFactor = readDouble(kHarmonic, "Damping Factor", 0.5, file);
    h.repeatHarmonic = readFlag(kHarmonic, "Repeat Harmonic", file);
    h.numberOfRepetitions = readCount(kHarmonic, "Number Of Repetitions", 1, file);
}

// The key texts must match those in xyReadGeneratorDefaults exactly, or a saved value is not found
// again.
void xySaveGeneratorDefaults(const char* file) {
    const XyGrowthDecaySettings& g = xyGrowthDecaySettings;
    stWriteInt(kGrowthDecay, "Decay Or Growth", g.decayOrGrowth, file);
    stWriteDouble(kGrowthDecay, "Curve Length", g.curveLength, file);
    stWriteDouble(kGrowthDecay, "Time Constant", g.timeConstant, file);
    stWriteDouble(kGrowthDecay, "Asymptote Distance", g.asymptoteDistance, file);
    stWriteInt(kGrowthDecay, "Number Of Points", g.numberOfPoints, file);
    stWriteBool(kGrowthDecay, "Repeat Cycle", g.repeatCycle, file);
    stWriteInt(kGrowthDecay, "Number Of Repetitions", g.numberOfRepetitions, file);

    const XySimpleHarmonicSettings& h = xySimpleHarmonicSettings;
    stWriteDouble(kHarmonic, "Number Of Periods", h.numberOfPeriods, file);
    stWriteDouble(kHarmonic, "Magnitude", h.magnitude, file);
    stWriteDouble(kHarmonic, "Phase Constant", h.phaseConstant, file);
    stWriteInt(kHarmonic, "Period Or Angular Frequency", xyPeriodOrAngularFrequency, file);
    stWriteInt(kHarmonic, "Point Density", h.pointDensity, file);
    stWriteDouble(kHarmonic, "Frequency", h.frequency, file);
    stWriteBool(kHarmonic, "Damp Harmonic", h.dampHarmonic, file);
    stWriteDouble(kHarmonic, "Damping Factor", h.dampingFactor, file);
    stWriteBool(kHarmonic, "Repeat Harmonic", h.repeatHarmonic, file);
    stWriteInt(kHarmonic, "Number Of Repetitions", h.numberOfRepetitions, file);
}
