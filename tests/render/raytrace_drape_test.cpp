// The map image draped on a TIN in a traced picture: the node refers to the
// image, every triangle corner carries the image's coordinates of its x and
// y, the picture shows the image's texels where the TIN lies under them,
// and the TIN's material is left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../media/image/image_fixture.h"
#include "data/datasets/material.h"
#include "data/tin/tin_options.h"
#include "raytrace/rt_picture.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/rt_options.h"
#include "render/shading/raytrace_options.h"
#include "render/shading/shaded_render.h"
#include "scene_window.h"
#include "support/scratch.h"
#include "tin_builder.h"
#include "trilist_builder.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "ui/grid/display/grid_shade.h"
#include "ui/mesh/display/mesh_shade.h"
#include "ui/media/dxf_export.h"
#include "ui/tin/tin_shade.h"

namespace raytrace_drape_test {

// Red, green or blue of 0x00RRGGBB.
int channel(std::uint32_t pixel, int c) { return static_cast<int>((pixel >> (16 - 8 * c)) & 0xFF); }

TEST(RtDrape, TheImageDrapedOnATinColoursItsTriangles) {
    zuvtest::ScratchDir scratch;
    runSceneWindow([&](int width, int height) {
        rtpicture::SavedTracerState saved;
        const ShadedRenderHooks hooks = sdHooks;
        const RtTextureLookup lookup = rtGetTextureLookup();
        mediaConnect();
        tnConnectShading();
        const TinDisplayOptions display = tinDisplay;
        tinDisplay.triangles.display = 1;
        TestTin tin("draped", 4, 4, 100.0);
        int sentinel = 0;
        Material rock{};
        rock.color = 4;
        rock.opacity = 1.0;
        rock.texture = &sentinel;
        std::strcpy(rock.name, "rock");
        tin.tin()->material = &rock;
        ASSERT_TRUE(frameSceneView(30.0, 40.0, 1.0));

        // Red over the left half of the image, blue over the right; the
        // default registration puts its middle at x = 50.
        const std::string file = imagetest::writeTiff(scratch.file("halves.tif"), 40, 30, [](int x, int, std::uint8_t rgb[3]) {
            rgb[0] = x < 20 ? 220 : 0, rgb[1] = 0, rgb[2] = x < 20 ? 0 : 220;
        });
        ASSERT_EQ(tmReadTiffImageFile(file.c_str()), 1);
        ASSERT_EQ(tmComputeImageCorners(), 0);
        MapImage& m = tmMapImage;
        m.mappingTin = tin.tin();
        imageDisplayFlag = 1;

        RtOptions* o = rtGetRayTraceOptions();
        o->sampling.showRows = 1;  // the rows reach the window
        o->sampling.method = 0;
        o->sampling.subdivisions = 0;
        o->sampling.maxDepth = 2;
        const RtSettings settings = rtSettings;
        rtSettings.doSurfaceRayTrace = 1;
        rtSettings.doVolumeRayTrace = 0;
        rtSettings.computeShadows = 0;
        const std::int32_t method = sdShadingMethod;
        sdShadingMethod = 3;

        // The scene as converted, draped: the node refers to the image and
        // each corner's coordinates are the image's at its x and y.
        m.drapeMode = 3;
        ASSERT_EQ(rtConvertSceneForRayTracer(), 0);
        RtNode* nodes = nullptr;
        ASSERT_EQ(vxGetNodes(&nodes), 1);
        EXPECT_EQ(nodes[0].texture, m.image);
        RtTriangle* triangles = nullptr;
        Mpoint3* vertices = nullptr;
        const int count = vxGetTriangles(&triangles);
        EXPECT_EQ(count, 32);
        vxGetVertices(&vertices);
        for (int t = 0; t < count; ++t)
            for (int k = 0; k < 3; ++k) {
                const Mpoint3& p = vertices[triangles[t].vertex[k]];
                double u = 0, v = 0;
                tmGetTextureCoordinates(p.x, p.y, &u, &v);
                EXPECT_NEAR(triangles[t].tex[2 * k], u, 1e-12);
                EXPECT_NEAR(triangles[t].tex[2 * k + 1], v, 1e-12);
            }
        rtFreeRayTraceScene(901);

        // The picture, draped and not: probes left and right of the
        // image's middle.
        double left[2], right[2];
        vwWorldToScreen(20.0, 50.0, 0.0, &left[0], &left[1]);
        vwWorldToScreen(80.0, 50.0, 0.0, &right[0], &right[1]);
        // Only the part of the window round the probes is traced: a
        // canvas point keeps its place in it.
        o->viewX0 = std::min(left[0], right[0]) / width - 0.02;
        o->viewX1 = std::max(left[0], right[0]) / width + 0.02;
        o->viewY0 = std::min(left[1], right[1]) / height - 0.02;
        o->viewY1 = std::max(left[1], right[1]) / height + 0.02;
        struct Case {
            const char* what;
            int drapeMode;
            bool draped;
        };
        const Case cases[] = {{"draped on the TIN", 3, true}, {"draped on the 2D grid", 1, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            m.drapeMode = c.drapeMode;
            testing::internal::CaptureStdout();
            EXPECT_EQ(sdRenderScene(), 0);
            testing::internal::GetCapturedStdout();
            const std::uint32_t l = scenePixel(static_cast<int>(left[0]), static_cast<int>(left[1]));
            const std::uint32_t r = scenePixel(static_cast<int>(right[0]), static_cast<int>(right[1]));
            if (c.draped) {
                EXPECT_GT(channel(l, 0), channel(l, 2) + 100) << std::hex << l;
                EXPECT_GT(channel(r, 2), channel(r, 0) + 100) << std::hex << r;
                EXPECT_LT(channel(l, 1), 30);
            } else {
                // The material's own grey, lit.
                for (std::uint32_t p : {l, r}) {
                    EXPECT_EQ(channel(p, 0), channel(p, 2)) << std::hex << p;
                    EXPECT_EQ(channel(p, 1), channel(p, 2)) << std::hex << p;
                    EXPECT_LT(channel(p, 0), 0xF0) << "the TIN, not the background";
                }
            }
        }
        EXPECT_EQ(rock.texture, &sentinel) << "the material keeps its own texture";
        EXPECT_EQ(rock.color, 4);

        tmDeleteImage();
        tmMapImage = MapImage{};
        rtSettings = settings;
        sdShadingMethod = method;
        tinDisplay = display;
        sdHooks = hooks;
        rtSetTextureLookup(lookup);
    });
}

// The zones of the 2D grid and of the 2D mesh (element colour) take the
// image draped on their surface, their triangles the coordinates their
// lists carry; an image draped elsewhere leaves the nodes untextured.
TEST(RtDrape, DrapedZonesCarryTheirListsCoordinates) {
    rtpicture::SavedTracerState saved;
    gdConnectShading();
    mdConnectShading();
    const ShadedRenderHooks hooks = sdHooks;
    const Grid2DDisplayOptions gridOptions = grid2DDisplay;
    const Mesh2DDisplayOptions meshOptions = mesh2DDisplay;
    MaterialZone* const gridZones = gd2DGrid.materialZones;
    MaterialZone* const meshZones = me2DMesh.materialZones;
    static int image = 0;  // stands for the map image; only referred to
    static int drapedOn = 0;
    sdHooks.drapedImage = [](int surface, const void*) -> const void* { return surface == drapedOn ? &image : nullptr; };
    TriList* list = makeList({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {tri(0, 1, 2), tri(0, 2, 3)}, true);
    Mpoint2 coords[4] = {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}, {0.7, 0.8}};
    list->texCoords = coords;
    MaterialZone zone{0, 1, 0, 0, 0, list, nullptr, nullptr};
    gd2DGrid.materialZones = &zone;
    me2DMesh.materialZones = &zone;
    grid2DDisplay.cells.display = 1;
    grid2DDisplay.inactiveCells.display = 1;
    mesh2DDisplay.elements.display = 1;
    mesh2DDisplay.elementDisplayMethod = 0;
    struct Case {
        const char* what;
        int group, drapedOn;
        bool textured;
    };
    const Case cases[] = {
        {"2D grid, draped on it", RT_GROUP_GRID_2D_CELLS, 1, true},
        {"2D grid, draped on the mesh", RT_GROUP_GRID_2D_CELLS, 2, false},
        {"2D mesh, draped on it", RT_GROUP_MESH_2D_ELEMENTS, 2, true},
        {"2D mesh, draped on a TIN", RT_GROUP_MESH_2D_ELEMENTS, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drapedOn = c.drapedOn;
        const double low[3] = {0, 0, 0}, high[3] = {1, 1, 1};
        vxReinitSpace(10);
        vxSetSpaceBounds(low, high);
        ASSERT_EQ(rtConvertGroups[c.group](), 0);
        RtNode* nodes = nullptr;
        ASSERT_EQ(vxGetNodes(&nodes), 1);
        EXPECT_EQ(nodes[0].texture, c.textured ? static_cast<const void*>(&image) : nullptr);
        RtTriangle* triangles = nullptr;
        ASSERT_EQ(vxGetTriangles(&triangles), 2);
        // The second triangle's corners are list vertices 0, 2 and 3.
        const int corners[3] = {0, 2, 3};
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(triangles[1].tex[2 * k], coords[corners[k]].x);
            EXPECT_DOUBLE_EQ(triangles[1].tex[2 * k + 1], coords[corners[k]].y);
        }
        vxFreeSpace();
    }
    list->texCoords = nullptr;
    soFreeTriList(&zone.triangles);
    gd2DGrid.materialZones = gridZones;
    me2DMesh.materialZones = meshZones;
    grid2DDisplay = gridOptions;
    mesh2DDisplay = meshOptions;
    sdHooks = hooks;
}

}  // namespace raytrace_drape_test
