// The curve generators' settings in the settings file: every fallback of
// the reader, the unstored fields zeroed, and the two sections written key
// by key as they are and read back.
#include <gtest/gtest.h>

#include <string>

#include "data/series/xy/xy_generator_settings.h"
#include "platform/system/profile.h"
#include "support/scratch.h"

namespace xy_generator_settings_test {
namespace {

// Each test leaves the records as it found them.
struct KeptSettings {
    XyGrowthDecaySettings g = xyGrowthDecaySettings;
    XySimpleHarmonicSettings h = xySimpleHarmonicSettings;
    std::int32_t choice = xyPeriodOrAngularFrequency;
    ~KeptSettings() {
        xyGrowthDecaySettings = g;
        xySimpleHarmonicSettings = h;
        xyPeriodOrAngularFrequency = choice;
    }
};

// Records full of values no read gives, so that every field is seen set.
void scramble() {
    XyGrowthDecaySettings& g = xyGrowthDecaySettings;
    g = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    XySimpleHarmonicSettings& h = xySimpleHarmonicSettings;
    h = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    xyPeriodOrAngularFrequency = 99;
}

TEST(XyGeneratorSettings, AFileWithoutTheSectionsGivesTheDefaults) {
    KeptSettings kept;
    zuvtest::ScratchDir dir;
    const std::string file = dir.write("empty.ini", "[Other]\nKey=1\n");
    scramble();
    xyReadGeneratorDefaults(file.c_str());
    const XyGrowthDecaySettings& g = xyGrowthDecaySettings;
    EXPECT_EQ(g.timeOffset, 0.0);
    EXPECT_EQ(g.curveLength, 1.0);
    EXPECT_EQ(g.timeConstant, 0.2);
    EXPECT_EQ(g.asymptoteDistance, 1.0);
    EXPECT_EQ(g.displacement, 0.0);
    EXPECT_EQ(g.repeatCycle, 0);
    EXPECT_EQ(g.decayOrGrowth, 0);
    EXPECT_EQ(g.appendOrReplace, 0);
    EXPECT_EQ(g.numberOfPoints, 8);
    EXPECT_EQ(g.numberOfRepetitions, 1);
    const XySimpleHarmonicSettings& h = xySimpleHarmonicSettings;
    EXPECT_EQ(h.timeOffset, 0.0);
    EXPECT_EQ(h.numberOfPeriods, 1.0);
    EXPECT_EQ(h.displacement, 0.0);
    EXPECT_EQ(h.magnitude, 1.0);
    EXPECT_EQ(h.frequency, 1.0);
    EXPECT_EQ(h.phaseConstant, 0.0);
    EXPECT_EQ(h.dampingFactor, 0.5);
    EXPECT_EQ(h.appendOrReplace, 0);
    EXPECT_EQ(h.repeatHarmonic, 0);
    EXPECT_EQ(h.dampHarmonic, 0);
    EXPECT_EQ(h.pointDensity, 4);
    EXPECT_EQ(h.numberOfRepetitions, 1);
    EXPECT_EQ(xyPeriodOrAngularFrequency, 0);
}

TEST(XyGeneratorSettings, ValuesOutOfTheirRangeOrUnreadableTakeTheirDefaults) {
    struct Case {
        const char* section;
        const char* key;
        const char* text;
        double expected;
    };
    const char* gd = "XY Growth/Decay";
    const char* sh = "XY Simple Harmonic";
    const Case cases[] = {
        {gd, "Decay Or Growth", "2", 0},
        {gd, "Decay Or Growth", "-1", 0},
        {gd, "Decay Or Growth", "1", 1},
        {gd, "Number Of Points", "0", 8},
        {gd, "Number Of Points", "many", 8},
        {gd, "Number Of Points", "30", 30},
        {gd, "Time Constant", "0", 0},  // readable: the dialogs refuse it
        {gd, "Time Constant", "abc", 0.2},
        {gd, "Curve Length", "nan", 1.0},
        {gd, "Number Of Repetitions", "-4", 1},
        {sh, "Point Density", "-3", 4},
        {sh, "Number Of Periods", "0", 1.0},
        {sh, "Number Of Periods", "1e38", 1.0},
        {sh, "Number Of Periods", "1e-9", 1e-9},
        {sh, "Number Of Periods", "9.99e-10", 1.0},
        {sh, "Period Or Angular Frequency", "7", 7},
        {sh, "Period Or Angular Frequency", "x", 0},
        {sh, "Damping Factor", "", 0.5},
        {sh, "Frequency", "inf", 1.0},
        {sh, "Number Of Repetitions", "0", 1},
    };
    KeptSettings kept;
    zuvtest::ScratchDir dir;
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        const std::string file = dir.file("case" + std::to_string(k++) + ".ini");
        WritePrivateProfileStringA(c.section, c.key, c.text, file.c_str());
        scramble();
        xyReadGeneratorDefaults(file.c_str());
        const XyGrowthDecaySettings& g = xyGrowthDecaySettings;
        const XySimpleHarmonicSettings& h = xySimpleHarmonicSettings;
        const std::string key = c.key;
        const bool growth = std::string(c.section) == gd;
        const double got = !growth && key == "Period Or Angular Frequency" ? xyPeriodOrAngularFrequency
                           : key == "Decay Or Growth"                      ? g.decayOrGrowth
                           : key == "Number Of Points"                     ? g.numberOfPoints
                           : key == "Time Constant"                        ? g.timeConstant
                           : key == "Curve Length"                         ? g.curveLength
                           : key == "Number Of Repetitions"                ? (growth ? g.numberOfRepetitions
                                                                                     : h.numberOfRepetitions)
                           : key == "Point Density"                        ? h.pointDensity
                           : key == "Number Of Periods"                    ? h.numberOfPeriods
                           : key == "Damping Factor"                       ? h.dampingFactor
                                                                           : h.frequency;
        EXPECT_EQ(got, c.expected);
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
}

TEST(XyGeneratorSettings, BothSectionsAreWrittenKeyByKeyAndReadBack) {
    KeptSettings kept;
    zuvtest::ScratchDir dir;
    const std::string file = dir.file("saved.ini");
    XyGrowthDecaySettings& g = xyGrowthDecaySettings;
    g = {5.5, 2.25, 0.125, -3.0, 4.0, 1, 1, 1, 12, 3};
    XySimpleHarmonicSettings& h = xySimpleHarmonicSettings;
    h = {6.5, 1.3, 2.0, 0.75, 3.14159, -0.5, 0.05, 1, 1, 1, 6, 2};
    xyPeriodOrAngularFrequency = 1;
    xySaveGeneratorDefaults(file.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(zuvtest::readWholeFile(file),
              "[XY Growth/Decay]\n"
              "Decay Or Growth=1\n"
              "Curve Length=2.250000000000000e+00\n"
              "Time Constant=1.250000000000000e-01\n"
              "Asymptote Distance=-3.000000000000000e+00\n"
              "Number Of Points=12\n"
              "Repeat Cycle=1\n"
              "Number Of Repetitions=3\n"
              "[XY Simple Harmonic]\n"
              "Number Of Periods=1.300000000000000e+00\n"
              "Magnitude=7.500000000000000e-01\n"
              "Phase Constant=-5.000000000000000e-01\n"
              "Period Or Angular Frequency=1\n"
              "Point Density=6\n"
              "Frequency=3.141590000000000e+00\n"
              "Damp Harmonic=1\n"
              "Damping Factor=5.000000000000000e-02\n"
              "Repeat Harmonic=1\n"
              "Number Of Repetitions=2\n");

    scramble();
    xyReadGeneratorDefaults(file.c_str());
    EXPECT_EQ(g.decayOrGrowth, 1);
    EXPECT_EQ(g.curveLength, 2.25);
    EXPECT_EQ(g.timeConstant, 0.125);
    EXPECT_EQ(g.asymptoteDistance, -3.0);
    EXPECT_EQ(g.numberOfPoints, 12);
    EXPECT_EQ(g.repeatCycle, 1);
    EXPECT_EQ(g.numberOfRepetitions, 3);
    EXPECT_EQ(h.numberOfPeriods, 1.3);
    EXPECT_EQ(h.magnitude, 0.75);
    EXPECT_EQ(h.phaseConstant, -0.5);
    EXPECT_EQ(xyPeriodOrAngularFrequency, 1);
    EXPECT_EQ(h.pointDensity, 6);
    EXPECT_EQ(h.frequency, 3.14159);
    EXPECT_EQ(h.dampHarmonic, 1);
    EXPECT_EQ(h.dampingFactor, 0.05);
    EXPECT_EQ(h.repeatHarmonic, 1);
    EXPECT_EQ(h.numberOfRepetitions, 2);
    // The fields a dialog sets from the series at hand are not kept.
    EXPECT_EQ(g.timeOffset, 0.0);
    EXPECT_EQ(g.displacement, 0.0);
    EXPECT_EQ(g.appendOrReplace, 0);
    EXPECT_EQ(h.timeOffset, 0.0);
    EXPECT_EQ(h.displacement, 0.0);
    EXPECT_EQ(h.appendOrReplace, 0);
}

}  // namespace
}  // namespace xy_generator_settings_test
