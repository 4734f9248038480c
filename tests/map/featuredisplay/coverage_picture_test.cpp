// A picture of the scene with two coverages: a MODFLOW/MT3D local
// sources/sinks coverage (filled polygons, a stream with arrows, a river,
// specified head nodes, ids) over an inactive general coverage, saved to
// look at (and, with ZUV_DOCS_PICTURES, for docs/ as map-coverages.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "../coverage/map_fixture.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "data/map/topology/build_polygons.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "render/scene/scene.h"
#include "render/scene/scene_hooks.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace {

using maptest::MapTest;

// The settings' defaults of the styles drawn here.
void defaultStyles() {
    FeatureDisplayOptions& f = featureDisplayOptions;
    f = FeatureDisplayOptions{};
    const int colors[fsKindCount] = {1, 9, 0, 10, 18, 15, 14, 8, 1, 6, 13};
    const int symbols[fsKindCount] = {0, 4, 4, 5, 6, 7, 5, 0, 0, 9, 8};
    for (int k = 0; k < fsKindCount; ++k) {
        dpSetDisplayStyle(&f.points[k], dsSymbol, colors[k], symbols[k], 6, 0);
        dpSetDisplayStyle(&f.arcs[k], dsLine, colors[k], 0, 2, 0);
        f.arcs[k].display = 1;
    }
    dpSetDisplayStyle(&f.inactiveCoverage, dsColorOnly, 2, 0, 0, 0);
    dpSetDisplayStyle(&f.polygon, dsFill, 11, 3, 0, 0);
    dpSetDisplayStyle(&f.polygonSpecHead, dsColorOnly, 9, 0, 0, 0);
    dpSetDisplayStyle(&f.polygonGenHead, dsColorOnly, 10, 0, 0, 0);
    for (DisplayStyle* ids : {&f.pointIds, &f.arcIds, &f.polygonIds, &f.streamIds}) {
        dpSetDisplayStyle(ids, dsText, 1, 0, 0, 1);
        ids->display = 1;
    }
    f.streamIds.color = 14;
    f.displayPoly = f.displayId = 1;
    f.streamDisplayArrows = 1;
    f.streamArrowSize = 15;
}

class CoveragePicture : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        savedOptions = featureDisplayOptions;
        savedHooks = dpHooks;
        savedBackground = backgroundColor;
    }
    void TearDown() override {
        featureDisplayOptions = savedOptions;
        dpHooks = savedHooks;
        backgroundColor = savedBackground;
        MapTest::TearDown();
    }
    // The local coverage over an inactive general one; returns the stream.
    FeatureArc* buildScene() {
    defaultStyles();
    backgroundColor = 0;
    Coverage* local = cov();
    local->type = ctMfLocal;
    Coverage* other = nullptr;
    feNewFeatureCoverage(&other);
    currentCoverage = other;
    arc(node(40, 40), node(560, 60), {{300, 20}});
    arc(node(60, 380), node(540, 400));
    currentCoverage = local;

    // Two polygons side by side, one a specified head polygon.
    FeaturePoint* a = node(100, 100);
    FeaturePoint* b = node(300, 100);
    FeaturePoint* c = node(500, 100);
    FeaturePoint* d = node(500, 300);
    FeaturePoint* e = node(300, 300);
    FeaturePoint* f = node(100, 300);
    arc(a, b), arc(b, c), arc(c, d), arc(d, e), arc(e, f), arc(f, a), arc(b, e);
    for (FeatureArc* r = cov()->arcs.head; r; r = r->next) r->selected = 1;
    EXPECT_TRUE(feBuildPolygons());
    EXPECT_TRUE(feCreateFpolyAtts(&cov()->polys.head->next->atts, apSpecHead));
    FeatureArc* stream = arc(node(120, 350), node(480, 350), {{300, 370}});
    EXPECT_TRUE(feChangeArcAttsType(stream, akStream));
    EXPECT_TRUE(feCreateArcAtts(&stream->atts, apStream));
    stream->atts.stream->segment = 1;
    FeatureArc* river = arc(node(120, 50), node(480, 50));
    EXPECT_TRUE(feChangeArcAttsType(river, akRiver));
    EXPECT_TRUE(feCreateFpointAtts(&f->nodeData->atts, apSpecHead));

        return stream;
    }
    // The plan view framed on the coverages, the scene drawn.
    static void drawFramed() {
        vwView.theta = 0;
        vwView.alpha = 90;
        vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwInitViewWindow();
        vwSetUpViewMapping();
        vwBuildViewMatrix();
        ASSERT_EQ(vwFrameImage(), 0);
        drSelectCanvas(0, -1);
        dpConnectFeatureDisplay();
        dpDrawScene();
    }
    FeatureDisplayOptions savedOptions;
    DpSceneHooks savedHooks;
    int savedBackground = 0;
};

TEST_F(CoveragePicture, ALocalCoverageOverAnInactiveOne) {
    buildScene();
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    zuvtest::runInToolkit([&] {
        ASSERT_TRUE(vwAllocViewMatrices());
        drawFramed();
        const std::string path = zuvtest::savePng(tkGetWindowHandle(0), "map-coverages");
        EXPECT_FALSE(path.empty());
        if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
            std::filesystem::copy_file(path, std::string(docs) + "/map-coverages.png",
                                       std::filesystem::copy_options::overwrite_existing);
        // The polygons' colours, the inactive colour and more are there.
        const platform::Surface image = zuvtest::image(tkGetWindowHandle(0));
        std::set<std::uint32_t> seen;
        for (int y = 0; y < image.height; y += 2)
            for (int x = 0; x < image.width; x += 2) seen.insert(image.pixels[static_cast<std::size_t>(y) * image.width + x] & 0xFFFFFF);
        EXPECT_GE(seen.size(), 6u);
        vwFreeViewMatrices();
    });
}

// A selection mark drawn in XOR with the caller's pen, twice, gives back
// every pixel: the arc (wider, with its vertex markers and stream arrows)
// and a polygon filled with its holes.
TEST_F(CoveragePicture, AMarkDrawnTwiceRestoresTheCanvas) {
    FeatureArc* stream = buildScene();
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    zuvtest::runInToolkit([&] {
        ASSERT_TRUE(vwAllocViewMatrices());
        drawFramed();
        drFlush();
        const platform::Surface before = zuvtest::image(tkGetWindowHandle(0));
        auto mark = [&] {
            drSelectCanvas(0, -1);
            drSetDrawMode(1);
            const DisplayStyle* style = feGetArcKindDisplayStyle(stream->atts.kind);
            drSetColor(backgroundColor);
            drSetLineStyle(style->u.line.style, style->u.line.width + 2);
            dpDisplayFeatureArc(stream);
            drSetColor(0);
            dpDisplayFeaturePolygon1(currentCoverage->polys.head->next, 1);
            drSetDrawMode(0);
            drFlush();
        };
        mark();
        const platform::Surface marked = zuvtest::image(tkGetWindowHandle(0));
        EXPECT_NE(marked.pixels, before.pixels);
        mark();
        const platform::Surface after = zuvtest::image(tkGetWindowHandle(0));
        EXPECT_EQ(after.pixels, before.pixels);
        vwFreeViewMatrices();
    });
}

// With Display Legend on, the scene shows the "Map Symbols" legend of the
// local coverage at its bottom right, stacked upwards from the canvas's
// bottom edge; off, that corner holds fewer colours.
TEST_F(CoveragePicture, TheMapSymbolsLegendShowsInTheScene) {
    buildScene();
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    zuvtest::runInToolkit([&] {
        ASSERT_TRUE(vwAllocViewMatrices());
        auto corner = [] {
            const platform::Surface image = zuvtest::image(tkGetWindowHandle(0));
            std::set<std::uint32_t> seen;
            for (int y = image.height * 2 / 3; y < image.height; ++y)
                for (int x = image.width * 5 / 6; x < image.width; ++x)
                    seen.insert(image.pixels[static_cast<std::size_t>(y) * image.width + x] & 0xFFFFFF);
            return seen.size();
        };
        featureDisplayOptions.displayLegend = 0;
        drawFramed();
        drFlush();
        const std::size_t without = corner();
        featureDisplayOptions.displayLegend = 1;
        drawFramed();
        drFlush();
        const std::size_t with = corner();
        const std::string path = zuvtest::savePng(tkGetWindowHandle(0), "map-symbols-legend");
        EXPECT_FALSE(path.empty());
        if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
            std::filesystem::copy_file(path, std::string(docs) + "/map-symbols-legend.png",
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_GT(with, without);
        vwFreeViewMatrices();
    });
}

}  // namespace
