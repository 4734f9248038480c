// The volume opacity curve: the default over the active data range, when a
// curve still fits the data, which moves of a point are allowed, how its
// values are shown, and the transfer table the tracer reads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "display/raytrace/mesh_data_range.h"
#include "render/raytrace/rt_options.h"
#include "toolkit/drawing/draw.h"
#include "ui/display/raytrace/opacity_curve.h"

namespace opacity_curve_test {

class OpacityCurve : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = mesh2DDisplay;
        rtiFreeOpacityCurve();
    }
    void TearDown() override {
        fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
        mesh2DDisplay = saved_;
        rtiFreeOpacityCurve();
        RtOptions* o = rtGetRayTraceOptions();
        std::free(o->transferValues);
        std::free(o->transferColors);
        std::free(o->transferOpacities);
        o->transferValues = o->transferColors = o->transferOpacities = nullptr;
        o->transferCount = 0;
    }
    // The active data of every object spans lo..hi.
    void range(double lo, double hi) {
        rttest::setMeshDataRange(lo, hi);
    }
    Mesh2DDisplayOptions saved_;
};

TEST_F(OpacityCurve, DefaultCurveAndFit) {
    range(2.0, 11.0);
    ASSERT_EQ(rtiMakeDefaultOpacityCurve(), 0);
    ASSERT_EQ(rtOpacityPointCount, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(rtOpacityPoints[i].value, 2.0 + i, 1e-12);
        EXPECT_NEAR(rtOpacityPoints[i].opacity, (9 - i) / 9.0, 1e-12);
    }
    struct Case {
        double lo, hi;
        bool fits;
    };
    const Case cases[] = {
        {2.0, 11.0, true},
        {2.0 + 0.017, 11.0, true},   // within 9/500 at the low end
        {2.0, 11.0 - 0.017, true},
        {2.0 + 0.02, 11.0, false},   // more than 1/500 of the width
        {2.0, 11.03, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        range(c.lo, c.hi);
        EXPECT_EQ(rtiOpacityCurveFitsData(), c.fits);
    }
}

TEST_F(OpacityCurve, MovesAndDigits) {
    range(0.0, 9.0);
    ASSERT_EQ(rtiMakeDefaultOpacityCurve(), 0);
    double values[10], opacities[10];
    for (int i = 0; i < 10; ++i) values[i] = rtOpacityPoints[i].value, opacities[i] = rtOpacityPoints[i].opacity;
    struct Case {
        const char* what;
        int index;
        double value, opacity;
        bool allowed, end;
    };
    const Case cases[] = {
        {"an interior point between its neighbours", 4, 4.5, 0.3, true, false},
        {"past its neighbour", 4, 5.0, 0.3, false, false},
        {"onto its left neighbour", 4, 3.0, 0.3, false, false},
        {"an opacity above 1", 4, 4.0, 1.5, false, false},
        {"an opacity below 0", 4, 4.0, -0.1, false, false},
        {"the first point sideways: its opacity only", 0, 7.0, 0.2, true, true},
        {"the last point", 9, -3.0, 1.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool end = true;
        EXPECT_EQ(rtiCheckCurvePoint(c.value, c.opacity, values, opacities, c.index, &end), c.allowed);
        EXPECT_EQ(end, c.end);
    }
    const struct {
        double v;
        int digits;
    } shown[] = {{0.005, -3}, {0.05, 3}, {-0.005, -3}, {2e6, -3}, {1e6, 3}, {0.0, 3}, {1e-31, 3}, {123.0, 3}};
    for (const auto& s : shown) EXPECT_EQ(rtiCurveValueDigits(s.v), s.digits) << s.v;
}

// The transfer table: ramp colours by relative position, the curve's
// values and opacities for clouds, ten even values over the data for the
// maximum value method; a constant data set gives the ramp's first colour.
TEST_F(OpacityCurve, TransferTable) {
    struct Case {
        const char* what;
        double lo, hi;
        int method;
    };
    const Case cases[] = {{"cloud", 2.0, 11.0, 0}, {"maximum value", -1.0, 8.0, 1}, {"constant data", 5.0, 5.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        range(c.lo, c.hi);
        rtiFreeOpacityCurve();
        ASSERT_EQ(rtiBuildTransferTable(c.method), 0);
        const RtOptions* o = rtGetRayTraceOptions();
        ASSERT_EQ(o->transferCount, 10);
        for (int i = 0; i < 10; ++i) {
            const double f = c.hi > c.lo ? i / 9.0 : 0.0;
            double rgb[3];
            drGetRampColor(f, &rgb[0], &rgb[1], &rgb[2]);
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(o->transferColors[3 * i + a], rgb[a], 1e-12) << i;
            EXPECT_NEAR(o->transferValues[i], c.lo + i * (c.hi - c.lo) / 9.0, 1e-12) << i;
            if (c.method == 0) {
                EXPECT_NEAR(o->transferOpacities[i], (9 - i) / 9.0, 1e-12) << i;
            }
            EXPECT_TRUE(std::isfinite(o->transferColors[3 * i]));
        }
    }
}

}  // namespace opacity_curve_test
