// The meshing settings: defaults, accepted ranges, and a write read back.
#include <gtest/gtest.h>

#include <string>

#include "work/mesh/triangulate/mesh_triangulate.h"
#include "platform/system/profile.h"
#include "support/scratch.h"

TEST(MeshingSettings, OutOfRangeOrUnreadableValuesGiveTheDefaults) {
    struct Case {
        const char* section;
        const char* key;
        const char* text;
        double expected;  // read back through the matching field
    };
    // Both ends of a range are tried where it matters: a grid size of 0.01 is taken, 0.001 falls
    // back to 50; a bias of 1.0 is taken, 1.5 falls back to 0.5. An out-of-range value gives the
    // default and is not clamped to the nearest limit.
    const Case cases[] = {
        {"Mesh From Poly Options", "Polygon Input Method", "3", 3},
        {"Mesh From Poly Options", "Polygon Input Method", "4", 2},
        {"Mesh From Poly Options", "Polygon Input Method", "-1", 2},
        {"Mesh From Poly Options", "Polygon Construction Method", "0", 0},
        {"Mesh From Poly Options", "Polygon Construction Method", "3", 2},
        {"Fill Poly With Mesh Options", "Grid Element Size", "0.01", 0.01},
        {"Fill Poly With Mesh Options", "Grid Element Size", "0.001", 50},
        {"Fill Poly With Mesh Options", "Grid Element Size", "words", 50},
        {"Adaptive Tess. Options", "Size Bias", "1.0", 1.0},
        {"Adaptive Tess. Options", "Size Bias", "1.5", 0.5},
        {"Adaptive Tess. Options", "Preserve Material Boundaries", "0", 0},
        {"Adaptive Tess. Options", "Preserve Material Boundaries", "", 1},
        {"Adaptive Tess. Options", "Min. Interior Angle", "-400", -400},  // no range on the angle
    };
    zuvtest::ScratchDir dir;
    for (const Case& c : cases) {
        // Key and text together name the file, so each case reads a file holding just its own
        // entry.
        const std::string file = (dir.path() / (std::string(c.key) + c.text + ".ini")).string();
        WritePrivateProfileStringA(c.section, c.key, c.text, file.c_str());
        myMeshingSettings = MeshingSettings{};
        // 99 is outside the accepted range and differs from the default 2, so a read that skips an
        // absent key would leave it visible.
        myMeshingSettings.polygonInputMethod = 99;  // every read replaces what was there
        myReadMeshingDefaults(file.c_str());
        const MeshingSettings& s = myMeshingSettings;
        const std::string key = c.key;
        // The fields have different types; all are compared as doubles, which hold these small
        // integers exactly. The last branch takes any remaining key as the angle.
        const double got = key == "Polygon Input Method"          ? s.polygonInputMethod
                           : key == "Polygon Construction Method" ? s.polygonConstructionMethod
                           : key == "Grid Element Size"           ? s.gridElementSize
                           : key == "Size Bias"                   ? s.sizeBias
                           : key == "Preserve Material Boundaries" ? s.preserveMaterialBoundaries
                                                                   : s.minInteriorAngle;
        EXPECT_DOUBLE_EQ(got, c.expected) << c.key << " = " << c.text;
        if (key != "Polygon Input Method") {
            // In these cases the file has no such key, so the 2 can only be the default put in by
            // the read.
            EXPECT_EQ(s.polygonInputMethod, 2);
        }
    }
}

TEST(MeshingSettings, WrittenValuesReadBack) {
    zuvtest::ScratchDir dir;
    const std::string file = (dir.path() / "round.ini").string();
    // The values set below differ from the defaults seen in the test above, for example 3 against
    // 2 and 0.25 against 0.5, so a key that is not written or not read shows up as its default.
    MeshingSettings changed;
    changed.polygonInputMethod = 3;
    changed.polygonConstructionMethod = 0;
    changed.displayMeshingProcess = 1;
    changed.triangleTypeMethod = 1;
    // Fourteen significant digits show whether the text form keeps enough of them: a value written
    // with six would come back as 12.3457 and fail.
    changed.gridElementSize = 12.345678901234;
    changed.interpolateZFromExistingMesh = 0;
    changed.sizeBias = 0.25;
    changed.preserveMaterialBoundaries = 0;
    changed.mergeAfterMeshing = 1;
    changed.minInteriorAngle = 42.5;
    myMeshingSettings = changed;
    myWriteMeshingDefaults(file.c_str());
    // The reset between write and read makes the file the only source of the changed values.
    myMeshingSettings = MeshingSettings{};
    myReadMeshingDefaults(file.c_str());
    const MeshingSettings& s = myMeshingSettings;
    EXPECT_EQ(s.polygonInputMethod, 3);
    EXPECT_EQ(s.polygonConstructionMethod, 0);
    EXPECT_EQ(s.displayMeshingProcess, 1);
    EXPECT_EQ(s.triangleTypeMethod, 1);
    EXPECT_DOUBLE_EQ(s.gridElementSize, 12.345678901234);
    EXPECT_EQ(s.interpolateZFromExistingMesh, 0);
    EXPECT_DOUBLE_EQ(s.sizeBias, 0.25);
    EXPECT_EQ(s.preserveMaterialBoundaries, 0);
    EXPECT_EQ(s.mergeAfterMeshing, 1);
    EXPECT_DOUBLE_EQ(s.minInteriorAngle, 42.5);
    // The settings are global, so later tests in the same process get the defaults back.
    myMeshingSettings = MeshingSettings{};
}
