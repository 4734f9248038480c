// The pyramids that stand for scatter points in the rendered pictures:
// where their corners lie at z magnifications 1 and 5, that a size of 0
// collapses them onto the point, and which points get one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "data/tin/tin.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "ui/interp/scatter/scatter_symbols.h"

namespace point_symbols_test {

namespace {

// A set of points of its own, and a view of 4 pixels a world unit.
class PointSymbols : public ::testing::Test {
protected:
    // The display options and the view are globals, so they are saved here and put back in
    // TearDown. The offset is not zero on purpose of the sizes below: 8 pixels must become 8 / 4 =
    // 2 units, with no part of the 10 in it.
    void SetUp() override {
        set_ = ScatterSet{};
        vrInitVertexList(&set_.vertices);
        saved2D_ = scatter2DDisplay;
        savedView_ = vwView;
        vwView.xScale = 4.0;
        vwView.xOffset = 10.0;
    }
    // Frees the symbols here as well, since a failed ASSERT leaves a test before its own call to
    // free them.
    void TearDown() override {
        scFreeElementMtriList(&symbols_);
        vrFreeVertexList(&set_.vertices);
        scatter2DDisplay = saved2D_;
        vwView = savedView_;
    }
    TinVertex* point(double x, double y, double z, float value, bool active) {
        TinVertex* v = nullptr;
        vrNewVertex(&set_.vertices, &v);
        v->x = x;
        v->y = y;
        v->z = z;
        v->value = value;
        v->active = active ? 1 : 0;
        return v;
    }

    ScatterSet set_{};
    std::vector<ScSymbol> symbols_;
    ScatterDisplayOptions saved2D_{};
    decltype(vwView) savedView_{};
};

}  // namespace

// With d = 2, l is about 2.828. At magnification 1 the apex lies at 11.414 and the base at 9.529;
// at 5 they lie at 10.283 and 9.906. The stored pyramid gets flatter as the magnification grows,
// so that it looks the same once z is magnified.
TEST_F(PointSymbols, CornersStandRoundThePointAtAnyZMagnification) {
    point(100.0, 50.0, 10.0, 3.5f, true);
    set_.style.u.symbol.size = 8;  // 8 pixels: d = 2 world units
    const double d = 2.0, l = d * std::sqrt(2.0);
    struct Case {
        double m;
    };
    for (const Case c : {Case{1.0}, Case{5.0}}) {
        SCOPED_TRACE(c.m);
        vwView.zMagnification = c.m;
        ASSERT_TRUE(scCreateElementMtriList(&set_, true, &symbols_));
        ASSERT_EQ(symbols_.size(), 1u);
        const TriList* s = symbols_[0].list;
        ASSERT_EQ(s->nverts, 4);
        ASSERT_EQ(s->ntris, 4);
        // The height is worked out in magnified z and then divided by m, which brings it back to
        // the z of the data.
        const double base = (10.0 * c.m - l / 6.0) / c.m;
        // The apex comes first, then an equilateral base of side d with its centre under the
        // point: one corner 1.155 to the north, two 0.577 to the south and d / 2 = 1 to either
        // side.
        const Mpoint3 expected[4] = {{100.0, 50.0, (l / 2.0 + 10.0 * c.m) / c.m},
                                     {100.0, 50.0 + d / std::sqrt(3.0), base},
                                     {99.0, 50.0 - d * std::sqrt(3.0) / 6.0, base},
                                     {101.0, 50.0 - d * std::sqrt(3.0) / 6.0, base}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(s->verts[k].x, expected[k].x, 1e-9) << "vertex " << k;
            EXPECT_NEAR(s->verts[k].y, expected[k].y, 1e-9) << "vertex " << k;
            EXPECT_NEAR(s->verts[k].z, expected[k].z, 1e-9) << "vertex " << k;
            // All four corners carry the point's value, so a pyramid has one value throughout.
            EXPECT_DOUBLE_EQ(s->vertScalars[k], 3.5);
        }
        // Magnified by m, the apex stands as high over the base at any m.
        EXPECT_NEAR((s->verts[0].z - s->verts[1].z) * c.m, 2.0 * l / 3.0, 1e-9);
        // The corners run counterclockwise seen from outside. Each edge is used by two faces in
        // opposite directions, such as 0 to 1 in the first face and 1 to 0 in the third; turning
        // one face round would break this.
        const int faces[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {3, 2, 1}};
        for (int t = 0; t < 4; ++t)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(s->tris[t].vertex[k], faces[t][k]);
        scFreeElementMtriList(&symbols_);
    }
}

// The symbol is still made, with four corners in one place. z goes through (2 * 3) / 3 and may
// pick up rounding, hence the tolerance; x and y get nothing added.
TEST_F(PointSymbols, ASizeOfNothingCollapsesOntoThePoint) {
    point(7.0, -3.0, 2.0, 1.0f, true);
    set_.style.u.symbol.size = 0;
    vwView.zMagnification = 3.0;
    ASSERT_TRUE(scCreateElementMtriList(&set_, true, &symbols_));
    ASSERT_EQ(symbols_.size(), 1u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(symbols_[0].list->verts[k].x, 7.0);
        EXPECT_DOUBLE_EQ(symbols_[0].list->verts[k].y, -3.0);
        EXPECT_NEAR(symbols_[0].list->verts[k].z, 2.0, 1e-12);
    }
}

// The values 1, 2 and 3 tell the points apart, so the check covers which points got a symbol and
// in what order, not just how many.
TEST_F(PointSymbols, InactivePointsOnlyWhileTheyAreShown) {
    point(0, 0, 0, 1.0f, true);
    point(1, 0, 0, 2.0f, false);
    point(2, 0, 0, 3.0f, true);
    set_.style.u.symbol.size = 4;
    vwView.zMagnification = 1.0;
    struct Case {
        const char* what;
        bool showInactive;
        std::vector<double> values;  // of the symbols made, in the list's order (newest point first)
    };
    const Case cases[] = {
        {"inactive hidden", false, {3.0, 1.0}},
        {"inactive shown", true, {3.0, 2.0, 1.0}},
    };
    for (const Case& c : cases) {
        scatter2DDisplay.inactivePoints.display = c.showInactive ? 1 : 0;
        ASSERT_TRUE(scCreateElementMtriList(&set_, true, &symbols_)) << c.what;
        ASSERT_EQ(symbols_.size(), c.values.size()) << c.what;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_DOUBLE_EQ(symbols_[i].list->vertScalars[0], c.values[i]) << c.what;
        scFreeElementMtriList(&symbols_);
    }
    // A set with no point shown makes no symbol.
    vrFreeVertexList(&set_.vertices);
    // The freed list is set up anew before a point is added, so the inactive point below is the
    // only one in the set.
    vrInitVertexList(&set_.vertices);
    point(0, 0, 0, 1.0f, false);
    scatter2DDisplay.inactivePoints.display = 0;
    // Having nothing to draw counts as success: the call returns true and the list stays empty.
    ASSERT_TRUE(scCreateElementMtriList(&set_, true, &symbols_));
    EXPECT_TRUE(symbols_.empty());
}

}  // namespace point_symbols_test
