/*
 * Checks how the vector options travel to and from a settings file, and how arrow length, length
 * ratio and colour range are worked out. Reading has two stages: start-up takes a few keys, and
 * arReadVectorOptions takes the rest, marks the options as read and derives length and ratio from
 * the active step and the size of the scene. Options and scene extents are global, so the fixture
 * saves and restores them, and each test has a settings file of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/settings/settings.h"
#include "data/datasets/dataset.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/display/vector_options.h"
#include "platform/system/profile.h"
#include "render/scene/scene_extents.h"
#include "support/scratch.h"

namespace {

class VectorOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = vectorOptions;
        savedExtents_ = worldExtents;
        vectorOptions = VectorOptions{};
        file_ = scratch_.file("options.ini");
    }
    void TearDown() override {
        // With null for every argument no key is written; in the Win32 API this call flushes the
        // cached settings file. It runs before the scratch folder is destroyed.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        vectorOptions = saved_;
        worldExtents = savedExtents_;
    }
    void write(const char* key, const char* value) {
        WritePrivateProfileStringA("Vector Options", key, value, file_.c_str());
    }
    zuvtest::ScratchDir scratch_;
    std::string file_;

private:
    VectorOptions saved_;
    BoundingBox savedExtents_{};
};

TEST_F(VectorOptionsTest, TheSectionRoundTripsThroughTheSettingsFile) {
    // A reference to the global, so the checks below see what the reading functions store.
    VectorOptions& o = vectorOptions;
    o.arrowForm = 1;
    o.headWidth = 33.5;
    o.headLength = 12.25;
    o.stemWidth = 4.5;
    o.varyLengthWithMagnitude = 1;
    o.varyColorWithMagnitude = 1;
    o.displayEveryNth = 1;
    o.nthValue = 7;
    o.defaultTinType = 1;
    o.default2DMeshType = 1;
    o.default2DGridType = 1;
    o.default3DMeshType = 0;
    // The 3D grid type defaults to 1, as the next test shows, so a 0 can only come back from the
    // file.
    o.default3DGridType = 0;
    o.defaultXSectionType = 0;
    // A real copy, since the global is reset before the file is read back.
    const VectorOptions written = o;
    ASSERT_TRUE(gsSaveDefaults(file_.c_str()));

    o = VectorOptions{};
    gsInitializeGlobalVariables(file_.c_str());
    EXPECT_EQ(o.arrowForm, 1);
    EXPECT_EQ(o.optionsRead, 0) << "start-up reads only its eight keys";
    arReadVectorOptions(nullptr, file_.c_str());
    EXPECT_EQ(o.optionsRead, 1);
    EXPECT_EQ(o.headWidth, written.headWidth);
    EXPECT_EQ(o.headLength, written.headLength);
    EXPECT_EQ(o.stemWidth, written.stemWidth);
    EXPECT_EQ(o.varyLengthWithMagnitude, 1);
    EXPECT_EQ(o.varyColorWithMagnitude, 1);
    EXPECT_EQ(o.displayEveryNth, 1);
    EXPECT_EQ(o.nthValue, 7);
    EXPECT_EQ(o.defaultTinType, 1);
    EXPECT_EQ(o.default2DMeshType, 1);
    EXPECT_EQ(o.default2DGridType, 1);
    EXPECT_EQ(o.default3DMeshType, 0);
    EXPECT_EQ(o.default3DGridType, 0);
    EXPECT_EQ(o.defaultXSectionType, 0);
}

TEST_F(VectorOptionsTest, MissingOrUnusableKeysTakeTheirDefaults) {
    // Zero, a negative number and plain text are all unusable as sizes and give the defaults 20,
    // 20 and 2. For the mesh type further down, 0 is a valid value and is kept.
    write("Vector Head Width", "0");
    write("Vector Head Length", "-3");
    write("Vector Stem Width", "wide");
    write("nth Value", "0");
    write("Default 3D Mesh Vector Type", "0");
    VectorOptions& o = vectorOptions;
    // Values that are no defaults, so a field the reader failed to touch would show up.
    o.headWidth = o.headLength = o.stemWidth = 99;
    o.nthValue = 9;
    o.default3DGridType = 0;
    arReadVectorOptions(nullptr, file_.c_str());
    EXPECT_EQ(o.headWidth, 20.0);
    EXPECT_EQ(o.headLength, 20.0);
    EXPECT_EQ(o.stemWidth, 2.0);
    EXPECT_EQ(o.nthValue, 3);
    EXPECT_EQ(o.default3DMeshType, 0) << "read";
    EXPECT_EQ(o.default3DGridType, 1) << "missing: its default";
    write("nth Value", "-4");
    arReadVectorOptions(nullptr, file_.c_str());
    EXPECT_EQ(o.nthValue, 3);
}

TEST_F(VectorOptionsTest, LengthRatioAndRangeComeFromTheActiveStepAndTheScene) {
    // The sides are 30, 40 and 0. The arrow length expected below is a twentieth of the diagonal:
    // 50 / 20 = 2.5.
    worldExtents = {0, 30, 0, 40, 5, 5};  // diagonal 50
    DataSetTimeStep step{};
    DataSet set{};
    set.timeSteps = &step;
    DataSetList list{};
    list.first = &set;
    list.count = 1;
    list.active = &set;
    const struct Case {
        const char* what;
        bool hasStep;
        double min, max;
        // The ratio is the length divided by the spread of magnitudes: 2.5 / (10 - 2) = 0.3125.
        // With equal magnitudes the spread is 0, so the magnitude itself divides: 2.5 / 4 = 0.625.
        // If that is 0 too, the ratio is 1.
        double length, ratio, rangeMin, rangeMax;
    } cases[] = {
        {"spread of magnitudes", true, 2, 10, 2.5, 2.5 / 8, 2, 10},
        {"equal magnitudes", true, 4, 4, 2.5, 2.5 / 4, 4, 4},
        {"all zero", true, 0, 0, 2.5, 1.0, 0, 0},
        {"no active step: as no data", false, 0, 0, 1.0, 1.0, -7, -7},
    };
    for (const Case& c : cases) {
        step.min = c.min;
        step.max = c.max;
        set.activeTimeStep = c.hasStep ? &step : nullptr;
        // The marker -7 shows whether the range was written; without an active step it must
        // survive.
        vectorOptions.rangeMin = vectorOptions.rangeMax = -7;
        arReadVectorOptions(&list, file_.c_str());
        EXPECT_DOUBLE_EQ(vectorOptions.arrowLength, c.length) << c.what;
        EXPECT_DOUBLE_EQ(vectorOptions.lengthRatio, c.ratio) << c.what;
        EXPECT_DOUBLE_EQ(vectorOptions.rangeMin, c.rangeMin) << c.what;
        EXPECT_DOUBLE_EQ(vectorOptions.rangeMax, c.rangeMax) << c.what;
    }
    // Set away from 1 so that the reset is visible. A null list acts like a list without an active
    // step.
    vectorOptions.arrowLength = vectorOptions.lengthRatio = 9;
    arReadVectorOptions(nullptr, file_.c_str());
    EXPECT_EQ(vectorOptions.arrowLength, 1.0);
    EXPECT_EQ(vectorOptions.lengthRatio, 1.0);
}

TEST_F(VectorOptionsTest, TheColourRangeIsTheSpecifiedOneOnlyWhileItIsOn) {
    vectorOptions.rangeMin = 3;
    vectorOptions.rangeMax = 8;
    // The maximum starts at 0, so the 1 expected at the end must come from the last call.
    double minimum = 0, maximum = 0;
    vectorOptions.useSpecifiedRange = 1;
    EXPECT_TRUE(arGetVectorColorRange(&minimum, &maximum));
    EXPECT_EQ(minimum, 3);
    EXPECT_EQ(maximum, 8);
    vectorOptions.useSpecifiedRange = 0;
    // False means that the range was not specified by the user; both outputs are filled in all the
    // same.
    EXPECT_FALSE(arGetVectorColorRange(&minimum, &maximum));
    EXPECT_EQ(minimum, 0) << "no vector data shown: the default range";
    EXPECT_EQ(maximum, 1);
}

}  // namespace
