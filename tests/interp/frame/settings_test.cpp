/*
 * Writes the interpolation options to INI files and reads them back, checking that every value
 * survives and that unusable or missing ones fall back to fixed defaults. The options live in
 * three global structs, which the fixture resets around each test and the tests reset again in
 * between, so that a value seen after reading can be traced to the file. The natural neighbour
 * settings have no calls of their own here: they travel with the 2D and 3D ones. Files go into a
 * scratch directory held by the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>
#include <string>

#include "../../support/scratch.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/frame/interpolate.h"

namespace {

class InterpolationSettings : public ::testing::Test {
protected:
    // Besides running before each test, this is called within the tests to wipe the globals
    // between writing and reading.
    void SetUp() override {
        inOptions2D = Interpolation2DOptions{};
        inOptions3D = Interpolation3DOptions{};
        nbOptions = NaturalNeighborOptions{};
    }
    // The globals outlive the fixture, so changed values would otherwise reach later tests in the
    // same program.
    void TearDown() override { SetUp(); }
    std::string file(const std::string& name) const { return (dir_.path() / name).string(); }
    zuvtest::ScratchDir dir_;
};

TEST_F(InterpolationSettings, EverySectionRoundTrips) {
    // These are references to the globals, not copies: after the reset and the read, a, b and n
    // show what came from the file.
    Interpolation2DOptions& a = inOptions2D;
    // -1/3 has no exact decimal form and comes back equal only if enough digits are written, 17
    // being sufficient for a double. 1e20 is beyond the 64-bit integers. Differing counts such as
    // 11 and 23 reveal exchanged keys.
    a.method = 2, a.defaultExtrapolationValue = -1.0 / 3.0, a.truncate = 1, a.truncateOption = 1;
    a.truncateMinSpecified = 0.125, a.truncateMaxSpecified = 1e20, a.idwNodalFunction = 2;
    a.nodalCoefficientsFromAll = 1, a.weightsComputation = 2, a.nodalQuadrantOption = 1;
    a.nodalNumberOfPoints = 11, a.nodalSearchLocal = 0, a.weightsQuadrantOption = 1;
    a.weightsNumberOfPoints = 23, a.weightsSearchLocal = 0;
    Interpolation3DOptions& b = inOptions3D;
    b.method = 1, b.zScale = 12.5, b.truncate = 1, b.truncateOption = 1, b.truncateMinSpecified = -4;
    b.truncateMaxSpecified = 4, b.idwNodalFunction = 0, b.nodalCoefficientsFromAll = 1, b.weightsComputation = 1;
    b.nodalQuadrantOption = 1, b.nodalNumberOfPoints = 5, b.weightsQuadrantOption = 1, b.weightsNumberOfPoints = 6;
    NaturalNeighborOptions& n = nbOptions;
    n.nodalFunction = 2, n.nodalFunctionsFrom = 1, n.closestPoints = 9, n.windowPercent = 33.5, n.extrapolate = 0;
    // Real copies, taken before the reset, since the references will no longer show the written
    // values.
    const Interpolation2DOptions a0 = a;
    const Interpolation3DOptions b0 = b;
    const NaturalNeighborOptions n0 = n;
    const std::string ini = file("zuv.ini");
    inWrite2DInterpolationDefaults(ini.c_str(), 0);
    // Goes to the same file as the 2D call, so it must leave the sections already there in place.
    inWrite3DInterpolationDefaults(ini.c_str(), 0);
    // Without this reset the comparisons would pass even if nothing were read.
    SetUp();
    inRead2DInterpolationDefaults(ini.c_str());
    inRead3DInterpolationDefaults(ini.c_str());
    EXPECT_EQ(a.method, a0.method);
    EXPECT_EQ(a.defaultExtrapolationValue, a0.defaultExtrapolationValue);
    EXPECT_EQ(a.truncate, a0.truncate);
    EXPECT_EQ(a.truncateOption, a0.truncateOption);
    EXPECT_EQ(a.truncateMinSpecified, a0.truncateMinSpecified);
    EXPECT_EQ(a.truncateMaxSpecified, a0.truncateMaxSpecified);
    EXPECT_EQ(a.idwNodalFunction, a0.idwNodalFunction);
    EXPECT_EQ(a.nodalCoefficientsFromAll, a0.nodalCoefficientsFromAll);
    EXPECT_EQ(a.weightsComputation, a0.weightsComputation);
    EXPECT_EQ(a.nodalQuadrantOption, a0.nodalQuadrantOption);
    EXPECT_EQ(a.nodalNumberOfPoints, a0.nodalNumberOfPoints);
    EXPECT_EQ(a.nodalSearchLocal, a0.nodalSearchLocal);
    EXPECT_EQ(a.weightsQuadrantOption, a0.weightsQuadrantOption);
    EXPECT_EQ(a.weightsNumberOfPoints, a0.weightsNumberOfPoints);
    EXPECT_EQ(a.weightsSearchLocal, a0.weightsSearchLocal);
    EXPECT_EQ(b.method, b0.method);
    EXPECT_EQ(b.zScale, b0.zScale);
    // This field is not set above; it is derived on reading. Method 1 takes over the scale of
    // 12.5, while in the next test method 2 gives 1.0 despite a scale of 6 in the file.
    EXPECT_EQ(b.zScaleEffective, 12.5);
    EXPECT_EQ(b.truncate, b0.truncate);
    EXPECT_EQ(b.truncateOption, b0.truncateOption);
    EXPECT_EQ(b.truncateMinSpecified, b0.truncateMinSpecified);
    EXPECT_EQ(b.truncateMaxSpecified, b0.truncateMaxSpecified);
    EXPECT_EQ(b.idwNodalFunction, b0.idwNodalFunction);
    EXPECT_EQ(b.nodalCoefficientsFromAll, b0.nodalCoefficientsFromAll);
    EXPECT_EQ(b.weightsComputation, b0.weightsComputation);
    EXPECT_EQ(b.nodalQuadrantOption, b0.nodalQuadrantOption);
    EXPECT_EQ(b.nodalNumberOfPoints, b0.nodalNumberOfPoints);
    EXPECT_EQ(b.weightsQuadrantOption, b0.weightsQuadrantOption);
    EXPECT_EQ(b.weightsNumberOfPoints, b0.weightsNumberOfPoints);
    EXPECT_EQ(n.nodalFunction, n0.nodalFunction);
    EXPECT_EQ(n.nodalFunctionsFrom, n0.nodalFunctionsFrom);
    EXPECT_EQ(n.closestPoints, n0.closestPoints);
    EXPECT_EQ(n.windowPercent, n0.windowPercent);
    EXPECT_EQ(n.extrapolate, n0.extrapolate);

    // The weights keys hold the values files have always put under them.
    std::ifstream in(ini);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The key names do not match the fields stored under them, and this has to stay so for
    // existing files to be read correctly. The round trip alone would not notice if writer and
    // reader were both changed; the distinct values 0, 1 and 23 show which field went where.
    EXPECT_NE(text.find("Interpolation Weights Nearest Point Option=0"), std::string::npos);   // search local
    EXPECT_NE(text.find("Interpolation Weights # Of Nearest Points=1"), std::string::npos);    // quadrant option
    EXPECT_NE(text.find("Interpolation Weights Search Method=23"), std::string::npos);         // number of points
}

TEST_F(InterpolationSettings, OutOfRangeAndMissingValuesTakeTheDefaults) {
    // One line of a file and the value expected after reading it. read is called only after the
    // file has been read and returns double, so that integer and floating options fit one table.
    struct Case {
        const char* section;
        const char* key;
        const char* value;  // null: the key is missing
        std::function<double()> read;
        double expected;
    };
    // Fallbacks are not uniform: "Nodal Functions Computed From" gives 0 for the out-of-range 3
    // but 2 when the key is missing. Method 3 is in range and must be kept, which shows that the
    // reader does not simply return defaults.
    const std::vector<Case> cases = {
        {"2D Interpolation Options", "Interpolation Method", "7", [] { return inOptions2D.method; }, 1},
        {"2D Interpolation Options", "Interpolation Method", "3", [] { return inOptions2D.method; }, 3},
        {"2D Interpolation Options", "Interpolation Method", "abc", [] { return inOptions2D.method; }, 1},
        {"3D Interpolation Options", "Interpolation Method", "5", [] { return inOptions3D.method; }, 0},
        {"3D Interpolation Options", "Interpolation Method", "2", [] { return inOptions3D.zScaleEffective; }, 1.0},
        {"Natural Neighbor Options", "Bounding Window % Beyond Convex Hull", "-5", [] { return nbOptions.windowPercent; }, 10.0},
        {"Natural Neighbor Options", "Nodal Functions Computed From", "3", [] { return nbOptions.nodalFunctionsFrom; }, 0},
        {"Natural Neighbor Options", "Nodal Functions Computed From", nullptr, [] { return nbOptions.nodalFunctionsFrom; }, 2},
        {"Natural Neighbor Options", "# Closest Scatter Point", "0", [] { return nbOptions.closestPoints; }, 64},
        {"2D IDW Interpolation Options", "Nodal Function", "3", [] { return inOptions2D.idwNodalFunction; }, 1},
        {"2D Subset Definition", "Nodal Function # Of Nearest Points", "0", [] { return inOptions2D.nodalNumberOfPoints; }, 16},
        {"3D Subset Definition", "Interpolation Weights # Of Nearest Points", "-1", [] { return inOptions3D.weightsNumberOfPoints; }, 32},
    };
    int k = 0;
    for (const Case& c : cases) {
        SetUp();
        inOptions3D.zScale = 6.0;
        // Every row gets a file of its own, case0.ini to case11.ini, so no row can see keys of
        // another.
        const std::string ini = file("case" + std::to_string(k++) + ".ini");
        {
            // The enclosing block closes the stream, so the text is on disk before the readers
            // open the file.
            std::ofstream out(ini);
            out << "[" << c.section << "]\n";
            if (c.value) out << c.key << "=" << c.value << "\n";
            out << "Z Scale=6\n";
        }
        // 99 is not an expected value in any row, so a field the readers leave untouched fails
        // instead of passing on a default it already held.
        inOptions2D.method = inOptions3D.method = 99;
        nbOptions.windowPercent = nbOptions.nodalFunctionsFrom = nbOptions.closestPoints = 99;
        inOptions2D.idwNodalFunction = inOptions2D.nodalNumberOfPoints = inOptions3D.weightsNumberOfPoints = 99;
        inRead2DInterpolationDefaults(ini.c_str());
        inRead3DInterpolationDefaults(ini.c_str());
        // EXPECT lets the remaining rows run after a failure. The null value of a missing key is
        // replaced before it is printed, as streaming a null char pointer is undefined.
        EXPECT_EQ(c.read(), c.expected) << c.section << " / " << c.key << " = " << (c.value ? c.value : "(missing)");
    }
}

}  // namespace
