// Cross-section layer contours: plain lines leave no labels, strings run
// across the layer's triangles, labels are not doubled, and the fill of
// several layers is one pass ordered by depth.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "contour_fixture.h"
#include "foundation/trilist.h"
#include "ui/display/contour/contour_ui.h"

namespace section_test {
namespace {

double field(double x, double y) { return 0.01 * x + 0.004 * y + 0.3; }

// An n x n grid of the square [0, 1000]^2 at height z as a triangle list
// whose vertices carry the field.
struct Layer {
    std::vector<TriListTriangle> tris;
    std::vector<Mpoint3> verts;
    std::vector<double> values;
    TriList list{};
    Layer(int n, double z) {
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const double x = 1000.0 * i / n, y = 1000.0 * j / n;
                verts.push_back({x, y, z});
                values.push_back(field(x, y));
            }
        auto v = [&](int i, int j) { return j * (n + 1) + i; };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                TriListTriangle a{}, b{};
                a.vertex[0] = v(i, j), a.vertex[1] = v(i + 1, j), a.vertex[2] = v(i + 1, j + 1);
                b.vertex[0] = v(i, j), b.vertex[1] = v(i + 1, j + 1), b.vertex[2] = v(i, j + 1);
                tris.push_back(a);
                tris.push_back(b);
            }
        list.ntris = int(tris.size());
        list.nverts = int(verts.size());
        list.tris = tris.data();
        list.verts = verts.data();
        list.vertScalars = values.data();
    }
};

TEST(SectionContours, LinesWithoutLabelsLeaveNoLabels) {
    ContourScene scene;
    scene.dataMin = 0.3;
    scene.dataMax = 14.3;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 1;
    Layer layer(6, 0);
    ContourLabel* labels = nullptr;
    BYTE interrupted = 1;
    mcContourXsectionTriList(&layer.list, &labels, &interrupted);
    EXPECT_FALSE(interrupted);
    EXPECT_FALSE(scene.segments.empty());
    EXPECT_EQ(labels, nullptr);
}

TEST(SectionContours, LabelledStringsCrossTrianglesAndRedisplayDoesNotDoubleThem) {
    ContourScene scene;
    scene.dataMin = 0.3;
    scene.dataMax = 14.3;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 1;
    contourOptions.labelContours = 1;
    contourOptions.labelNth = 1;
    contourOptions.labelSpacing = 1e9;
    Layer layer(6, 0);
    ContourLabel* labels = nullptr;
    BYTE interrupted = 0;
    mcContourXsectionTriList(&layer.list, &labels, &interrupted);
    int count = 0;
    for (const ContourLabel* l = labels; l; l = l->next) ++count;
    EXPECT_EQ(count, 14);  // one string per level: the vertices are shared
    mcContourXsectionTriList(&layer.list, &labels, &interrupted);
    int again = 0;
    for (const ContourLabel* l = labels; l; l = l->next) ++again;
    EXPECT_EQ(again, count);
    cnFreeContourLabelList(&labels);
}

TEST(SectionContours, FillOfTwoLayersIsOnePassInDepthOrder) {
    ContourScene scene;
    scene.dataMin = 0.3;
    scene.dataMax = 14.3;
    contourOptions.intervalOption = 1;
    contourOptions.contourInterval = 1;
    contourOptions.contouringMethod = 1;
    // Seen from the side the two layers lie at different depths.
    vwView.alpha = 0;
    vwDeriveViewFlags();
    vwBuildViewMatrix();
    Layer near(2, 100), far(2, -100);
    mcResetXsectionFillMesh();
    BYTE interrupted = 0;
    mcContourXsectionTriList(&near.list, nullptr, &interrupted);
    mcContourXsectionTriList(&far.list, nullptr, &interrupted);
    EXPECT_TRUE(scene.polygons.empty()) << "nothing is drawn before the shared fill";
    mcDrawXsectionFillMesh();
    ASSERT_FALSE(scene.polygons.empty());
    // Layers are told apart by screen height; depth runs along world y, so
    // the rows of both layers interleave instead of one layer after the other.
    int switches = 0;
    for (std::size_t i = 1; i < scene.polygons.size(); ++i)
        if ((scene.polygons[i].points[0].y > 0) != (scene.polygons[i - 1].points[0].y > 0)) ++switches;
    EXPECT_GE(switches, 2);
    scene.clear();
    mcDrawXsectionFillMesh();  // emptied after the pass
    EXPECT_TRUE(scene.polygons.empty());
}

}  // namespace
}  // namespace section_test
