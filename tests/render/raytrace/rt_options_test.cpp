// The ray-trace options and scene lights, the tracer's light table built
// from them, the primitive type codes, and the release after a picture.
#include <gtest/gtest.h>

#include <string>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/rt_scene.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/lighting_options.h"
#include "support/message_log.h"

namespace {

// Exercises the tracer through state shared by the whole process: the scene light list, the light
// table converted from it, and the options record. Tests build lights with rtiLightCreate, alter
// them through setters or directly in the record, then convert them and read the separate table
// back with rtGetLights. Lights are numbered from 1 in the calls but from 0 in both arrays. The
// fixture empties list and table before and after each of its tests; other option fields, such as
// the eye, keep what a test wrote.
class RtLights : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    // A test may end with an allocation failure still pending, so it is switched off here.
    // Clearing first is possible because rtiDeleteLight removes a light even when shrinking the
    // array is refused.
    void TearDown() override {
        clear();
        utFailAllocationAfter(-1);
    }
    static void clear() {
        int count = 0;
        rtGetSceneLights(&count);
        // Deletes from the end, where the count is also the number of the last light. The loop
        // ends only because each deletion lowers the count, so a refused deletion would keep it
        // running.
        while (count > 0) {
            rtiDeleteLight(count);
            rtGetSceneLights(&count);
        }
        rtiFreeLights();
    }
    // Returns the live record, so writes through it change the scene. There is no range check: n
    // must lie in 1..count, and light(1) reads element 0.
    static RtSceneLight* light(int n) {
        int count = 0;
        return rtGetSceneLights(&count)[n - 1];
    }
    static int count() {
        int c = 0;
        rtGetSceneLights(&c);
        return c;
    }
};

TEST(RtOptionsStart, DefaultsAndTiffName) {
    rtInitRayTraceOptions();
    // The pointer refers to the shared options, which is why the later rtSetTiffOutput calls show
    // through it without fetching it again.
    const RtOptions* o = rtGetRayTraceOptions();
    EXPECT_EQ(o->viewX0, 0.0);
    EXPECT_EQ(o->viewY0, 0.0);
    EXPECT_EQ(o->viewX1, 1.0);
    EXPECT_EQ(o->viewY1, 1.0);
    EXPECT_EQ(o->parallel, 1);
    const RtSampling& s = o->sampling;
    EXPECT_EQ(s.method, 0);
    EXPECT_EQ(s.transparency, 1);
    EXPECT_EQ(s.showRows, 1);
    EXPECT_EQ(s.maxDepth, 5);
    EXPECT_EQ(s.colorTolerance, 0.1);
    EXPECT_EQ(s.blockWidth, 4);
    EXPECT_EQ(s.blockHeight, 4);
    EXPECT_EQ(s.blockTolerance, 0.1);
    EXPECT_EQ(s.checkCenter, 1);

    // A path far longer than the old 80-character field is kept whole.
    const std::string path = "/home/someone/" + std::string(300, 'p') + "/picture.tif";
    // The name is 14 + 300 + 12 = 326 characters long.
    rtSetTiffOutput(true, path.c_str());
    EXPECT_EQ(o->sampling.writeTiff, 1);
    EXPECT_EQ(o->sampling.tiffName, path);
    rtSetTiffOutput(false, "other.tif");
    EXPECT_EQ(o->sampling.writeTiff, 0);
    EXPECT_EQ(o->sampling.tiffName, path) << "switching off keeps the name";

    EXPECT_EQ(rtSetVoxelsStale(1), 0);
    EXPECT_EQ(rtGetVoxelsStale(), 1);
    rtSetVoxelsStale(0);
}

TEST_F(RtLights, CreateSetAndDelete) {
    ASSERT_EQ(rtiLightCreate(), 0);
    const RtSceneLight* l = light(1);
    EXPECT_EQ(l->kind, 1);
    EXPECT_EQ(l->intensity, 0.9);
    EXPECT_EQ(l->position[2], 1.0);
    EXPECT_EQ(l->direction[2], -1.0);
    EXPECT_EQ(l->spotExponent, 20.0);
    EXPECT_EQ(l->color[0], 1.0);

    struct Case {
        const char* what;
        int result;
        int (*call)();
    };
    // The rows run in order on the single light created above, with 1 for refused and 0 for
    // accepted. Accepted rows leave values that are checked after the loop, and both deletions
    // must be refused or l would point to a removed light.
    const Case cases[] = {
        {"kind 0", 1, [] { return rtiSetLightKind(1, 0); }},
        {"kind 5", 1, [] { return rtiSetLightKind(1, 5); }},
        {"kind 4", 0, [] { return rtiSetLightKind(1, 4); }},
        {"kind of light 2 of 1", 1, [] { return rtiSetLightKind(2, 2); }},
        {"intensity of light 0", 1, [] { return rtiSetLightIntensity(0, 0.5); }},
        {"intensity", 0, [] { return rtiSetLightIntensity(1, 0.5); }},
        {"colour of light 2", 1, [] { return rtiSetLightColor(2, 0, 0, 0); }},
        {"colour", 0, [] { return rtiSetLightColor(1, 0.1, 0.2, 0.3); }},
        {"delete light 0", 1, [] { return rtiDeleteLight(0); }},
        {"delete light 2 of 1", 1, [] { return rtiDeleteLight(2); }},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.result) << c.what;
    EXPECT_EQ(l->kind, 4) << "the refused kinds left it alone";
    EXPECT_EQ(l->intensity, 0.5);
    EXPECT_EQ(l->color[2], 0.3);

    const double down[3] = {0, 1, 0};
    // Unlike the other setters, this one answers 0 for index 0 as well, so only the unchanged
    // direction shows that nothing was set.
    EXPECT_EQ(rtiSetLightDirection(0, down), 0);
    EXPECT_EQ(l->direction[1], 0.0) << "index 0 changes nothing";
    EXPECT_EQ(rtiSetLightDirection(1, down), 0);
    EXPECT_EQ(l->direction[1], 1.0);

    // Delete 1 of 3: lights 2 and 3 become 1 and 2.
    ASSERT_EQ(rtiLightCreate(), 0);
    ASSERT_EQ(rtiLightCreate(), 0);
    // The intensities serve as name tags: the new lights are otherwise alike, and the renumbering
    // could not be seen without them.
    rtiSetLightIntensity(2, 0.2);
    rtiSetLightIntensity(3, 0.3);
    EXPECT_EQ(rtiDeleteLight(1), 0);
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(light(1)->intensity, 0.2);
    EXPECT_EQ(light(2)->intensity, 0.3);
    // The higher number goes first, since deleting light 1 would turn light 2 into light 1.
    EXPECT_EQ(rtiDeleteLight(2), 0);
    EXPECT_EQ(rtiDeleteLight(1), 0);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(rtGetRayTraceOptions()->lights, nullptr) << "the last light takes the array with it";
}

TEST_F(RtLights, CreationRefusedKeepsTheList) {
    zuvtest::MessageLog log;
    ASSERT_EQ(rtiLightCreate(), 0);
    // The argument is how many allocations still succeed before one is refused. Creation asks for
    // the array and then the record, so 0 hits the first and 1 the second. The refusal happens
    // once: the creation further down succeeds without a reset.
    utFailAllocationAfter(0);  // the grown array
    EXPECT_EQ(rtiLightCreate(), 1);
    EXPECT_EQ(count(), 1);
    utFailAllocationAfter(1);  // the record
    EXPECT_EQ(rtiLightCreate(), 1);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(light(1)->kind, 1);
    ASSERT_EQ(log.all().size(), 2u);
    EXPECT_NE(log.texts()[0].find("rtiLightCreate"), std::string::npos);
    // Shrinking refused: the light still goes.
    ASSERT_EQ(rtiLightCreate(), 0);
    // Two lights exist here, so one remains and the array has to shrink; deleting the only light
    // would drop the array instead.
    utFailAllocationAfter(0);
    EXPECT_EQ(rtiDeleteLight(1), 0);
    EXPECT_EQ(count(), 1);
    EXPECT_NE(log.texts().back().find("rtiDeleteLight"), std::string::npos);
}

TEST_F(RtLights, ConvertedByKind) {
    RtOptions* o = rtGetRayTraceOptions();
    o->eye[0] = 10;
    o->eye[1] = 20;
    o->eye[2] = 30;
    for (int i = 0; i < 4; ++i) ASSERT_EQ(rtiLightCreate(), 0);
    for (int n = 1; n <= 4; ++n) {
        RtSceneLight* l = light(n);
        // Every light gets a position, a direction and a spot exponent, whether its kind uses them
        // or not. The zeros expected below therefore prove that unused values are left out of the
        // table.
        l->kind = n;
        l->position[0] = 100.0 * n;
        l->direction[0] = n;
        l->spotExponent = 7.0;
        l->color[1] = 0.1 * n;
        l->intensity = 0.2 * n;
    }
    ASSERT_EQ(rtiConvertLights(), 0);
    int count = 0;
    RtLight* const* lights = rtGetLights(&count);
    ASSERT_EQ(count, 4);
    struct Expect {
        int kind;
        double x, directionX, spot;
    };
    // Scene kinds 1, 2, 3 and 4 become tracer kinds 0, 1, 0 and 2. Kind 1 takes eye x = 10 instead
    // of its own 100, kind 2 keeps only its direction, kind 3 only its position, and kind 4 has
    // both plus the exponent.
    const Expect expected[] = {{0, 10.0, 0.0, 0.0}, {1, 0.0, 2.0, 0.0}, {0, 300.0, 0.0, 0.0}, {2, 400.0, 4.0, 7.0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lights[i]->kind, expected[i].kind) << i;
        EXPECT_EQ(lights[i]->position[0], expected[i].x) << i << ": kind 1 sits at the eye";
        EXPECT_EQ(lights[i]->direction[0], expected[i].directionX) << i;
        EXPECT_EQ(lights[i]->spotExponent, expected[i].spot) << i;
        EXPECT_DOUBLE_EQ(lights[i]->color[1], 0.1 * (i + 1));
        EXPECT_DOUBLE_EQ(lights[i]->intensity, 0.2 * (i + 1));
        EXPECT_EQ(lights[i]->enabled, 1);
    }
    // The eye moves: a light of kind 1 follows it at the next conversion.
    o->eye[0] = -5;
    ASSERT_EQ(rtiConvertLights(), 0);
    // Fetched again because the conversion rebuilds the table, leaving the earlier pointer stale.
    lights = rtGetLights(&count);
    EXPECT_EQ(count, 4) << "the old table was freed first";
    EXPECT_EQ(lights[0]->position[0], -5.0);

    // Kinds outside 1..4 fail the conversion.
    light(3)->kind = 5;
    // The kind is written straight into the record because rtiSetLightKind refuses 5 and 0, so the
    // conversion's own check is what fails here.
    EXPECT_EQ(rtiConvertLights(), 1);
    light(3)->kind = 0;
    EXPECT_EQ(rtiConvertLights(), 1);
}

TEST_F(RtLights, GroupsOfEightAndAmbient) {
    struct Case {
        int lights, groups;
    };
    // The group count is the number of lights divided by 8, rounded up: 8 lights fill one group, 9
    // need two and 17 need three.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{16, 2}, Case{17, 3}}) {
        clear();
        for (int i = 0; i < c.lights; ++i) ASSERT_EQ(rtiLightCreate(), 0);
        ASSERT_EQ(rtiConvertLights(), 0);
        const double saved = ambientLight;
        ambientLight = 0.35;
        // EXPECT rather than ASSERT, so that a failure still reaches the line restoring the
        // global. Restoring it before the colour is read also shows that the tracer holds its own
        // copy of 0.35.
        EXPECT_EQ(rtiPrecomputePrimInfo(), 0);
        ambientLight = saved;
        EXPECT_EQ(rtGetLightGroupCount(), c.groups) << c.lights << " lights";
        for (int a = 0; a < 3; ++a) EXPECT_EQ(rtGetAmbientColor()[a], 0.35);
    }
    rtiFreeLights();
    // Starts at -1 so that the 0 below must have been written by the call.
    int count = -1;
    EXPECT_EQ(rtGetLights(&count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rtGetLightGroupCount(), 0);
}

TEST_F(RtLights, NullLightAndRefusedRecord) {
    zuvtest::MessageLog log;
    EXPECT_EQ(rtiConvertLight(nullptr), 1);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_EQ(log.all()[0].first, mkStop);
    EXPECT_EQ(log.texts()[0], "Given NULL pointer instead of valid pointer in rt_main");

    ASSERT_EQ(rtiLightCreate(), 0);
    ASSERT_EQ(rtiLightCreate(), 0);
    ASSERT_EQ(rtiConvertLight(light(1)), 0);
    // Set after the first light is converted, so the count covers only the second conversion: one
    // allocation passes and the next is refused.
    utFailAllocationAfter(1);  // the second record
    EXPECT_EQ(rtiConvertLight(light(2)), 1);
    int count = -1;
    EXPECT_EQ(rtGetLights(&count), nullptr) << "a refused record frees the whole table";
    EXPECT_EQ(count, 0);
    EXPECT_NE(log.texts().back().find("rtiConvertLight"), std::string::npos);
}

TEST(RtPrimTypes, StoredRefusedSilentlyOrWithTheMessage) {
    for (int type = -2; type <= 40; ++type) {
        // A code not listed in the switch is expected to be refused with the message, so a newly
        // stored type must be added there.
        RtPrimStorage expected = RtPrimStorage::refusedWithMessage;
        switch (type) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 9: case 10: case 11: case 12:
        case 25: case 32: case 34:
            expected = RtPrimStorage::stored;
            break;
        case 7: case 8: case 30: case 33:
            expected = RtPrimStorage::refusedSilently;
            break;
        default:
            break;
        }
        EXPECT_EQ(rtiPrimStorage(type), expected) << type;
    }
    EXPECT_EQ(rtiPrimGeometry(0), 0);
    EXPECT_EQ(rtiPrimGeometry(25), 0);
    // Storage and geometry are answered separately: 15 is refused above yet has geometry 0, while
    // 8 has none and gives -1.
    EXPECT_EQ(rtiPrimGeometry(15), 0);
    EXPECT_EQ(rtiPrimGeometry(12), 11);
    EXPECT_EQ(rtiPrimGeometry(32), 32);
    EXPECT_EQ(rtiPrimGeometry(8), -1);
}

TEST_F(RtLights, ReleaseAfterAPictureEmptiesTheScene) {
    RtOptions* o = rtGetRayTraceOptions();
    ASSERT_EQ(rtiLightCreate(), 0);
    o->transferCount = 2;
    o->transferValues = static_cast<double*>(std::malloc(2 * sizeof(double)));
    // Three colour components for each of the 2 values make 6 doubles.
    o->transferColors = static_cast<double*>(std::malloc(6 * sizeof(double)));
    o->transferOpacities = static_cast<double*>(std::malloc(2 * sizeof(double)));
    ASSERT_EQ(vxReinitSpace(10), 0);
    Mtx4x4 identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    ASSERT_GE(vxStoreNode("surface", 0, nullptr, nullptr, identity, 0), 0);
    // Static because a lambda without captures can reach it; the assignment below resets it when
    // the test is repeated in one process.
    static int curveReleased = 0;
    curveReleased = 0;
    rtSetOpacityCurveRelease([] { ++curveReleased; });
    rtFreeRayTraceScene(901);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(o->transferValues, nullptr);
    EXPECT_EQ(o->transferColors, nullptr);
    EXPECT_EQ(o->transferOpacities, nullptr);
    RtNode* nodes = nullptr;
    EXPECT_EQ(vxGetNodes(&nodes), 0);
    EXPECT_EQ(curveReleased, 0);
    // Both arguments release the scene, but only 900 also calls the curve release, hence the count
    // of 0 before and 1 after.
    rtFreeRayTraceScene(900);
    EXPECT_EQ(curveReleased, 1);
    rtSetOpacityCurveRelease(nullptr);
}

}  // namespace
