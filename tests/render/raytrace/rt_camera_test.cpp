// The tracer's camera: the pixel window has the canvas's size, the image
// plane spans the view whatever the window, and primary rays leave the eye
// or run parallel from the plane through it.
#include <gtest/gtest.h>

#include <cmath>

#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_options.h"

namespace {

class Camera : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *rtGetRayTraceOptions();
        RtOptions* o = rtGetRayTraceOptions();
        o->viewX0 = o->viewY0 = 0.0;
        o->viewX1 = o->viewY1 = 1.0;
        const double eye[3] = {1, 2, 20}, dir[3] = {0, 0, 2}, up[3] = {0, 1, 0};
        for (int a = 0; a < 3; ++a) {
            o->eye[a] = eye[a];
            o->viewDirection[a] = dir[a];
            o->viewUp[a] = up[a];
        }
        o->eyeDistance = 10.0;
        o->viewWidth = 8.0;
        o->viewHeight = 6.0;
    }
    void TearDown() override { *rtGetRayTraceOptions() = saved_; }
    RtOptions saved_;
};

TEST_F(Camera, WindowAndImagePlane) {
    struct Case {
        double x0, x1;
        int width, height;
        int wx0, wx1, wy1;
    };
    const Case cases[] = {
        {0.0, 1.0, 640, 480, 0, 639, 479},
        {0.5, 1.0, 640, 480, 320, 639, 479},
        {0.0, 1.0, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        rtGetRayTraceOptions()->viewX0 = c.x0;
        rtGetRayTraceOptions()->viewX1 = c.x1;
        ASSERT_EQ(rtiSetUpCameraForSize(c.width, c.height), 0);
        const RtCamera& cam = rtGetCamera();
        EXPECT_EQ(cam.x0, c.wx0);
        EXPECT_EQ(cam.x1, c.wx1);
        EXPECT_EQ(cam.y0, 0);
        EXPECT_EQ(cam.y1, c.wy1);
        // X is +x, Y is +y: the plane spans the whole view over the whole
        // canvas, and the window's first corner lies where the canvas has
        // its column (a window is cut out of the picture, not a squeezed
        // copy of it).
        EXPECT_NEAR(cam.columnStep[0], 8.0 / c.width, 1e-15);
        EXPECT_NEAR(cam.rowStep[1], -6.0 / c.height, 1e-15);
        EXPECT_NEAR(cam.lookPoint[2], 10.0, 1e-15);
        EXPECT_NEAR(cam.imageOrigin[0], 1.0 - 4.0 + c.wx0 * 8.0 / c.width, 1e-15);
        EXPECT_NEAR(cam.imageOrigin[1], 2.0 + 3.0, 1e-15);
    }
}

TEST_F(Camera, ParallelAndEyeRays) {
    rtGetRayTraceOptions()->parallel = 1;
    rtiSetUpCameraForSize(640, 480);
    for (double a : {0.0, 100.5, 640.0})
        for (double b : {0.0, 240.0, 480.0}) {
            double s[3], d[3];
            rtiPixelRay(a, b, s, d);
            EXPECT_NEAR(d[2], -1.0, 1e-15);
            EXPECT_NEAR(s[2], 20.0, 1e-12) << "in the plane through the eye";
            EXPECT_NEAR(s[0], 1.0 - 4.0 + a * 8.0 / 640, 1e-12);
            EXPECT_NEAR(s[1], 2.0 + 3.0 - b * 6.0 / 480, 1e-12);
        }
    rtGetRayTraceOptions()->parallel = 0;
    rtiSetUpCameraForSize(640, 480);
    double s[3], d[3];
    rtiPixelRay(320, 240, s, d);
    EXPECT_EQ(s[0], 1.0);
    EXPECT_EQ(s[2], 20.0);
    EXPECT_NEAR(d[2], -1.0, 1e-15) << "the middle of the plane is straight ahead";
    rtiPixelRay(0, 0, s, d);
    const double len = std::sqrt(16.0 + 9.0 + 100.0);
    EXPECT_NEAR(d[0], -4.0 / len, 1e-15);
    EXPECT_NEAR(d[1], 3.0 / len, 1e-15);
}

}  // namespace
