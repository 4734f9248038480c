// One scene of every kind the rendered pictures draw, each through the group
// its subsystem registers: a level ground TIN with, above it, a solid, a
// borehole, a scatter point's symbol, 3D grid cells, a cross section's
// vectors and a pathline, and a second solid buried below the ground. Seen
// from above in each display mode that shades, every object shows where it
// stands over the ground, and the buried one stays hidden.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/display/vector_options.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/cross_section_options.h"
#include "data/geology/sections/xsection.h"
#include "data/geology/solids/solid.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter/scatter.h"
#include "data/interp/scatter_options.h"
#include "data/models/modpath/particles/particle_set.h"
#include "data/tin/tin_options.h"
#include "render/scatter_fixture.h"
#include "render/scene_window.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shade_pass.h"
#include "render/shading/shaded_render.h"
#include "render/tin_builder.h"
#include "render/trilist_builder.h"
#include "ui/geology/boreholes/borehole_shade.h"
#include "ui/geology/sections/section_shade.h"
#include "ui/geology/solids/solid_shade.h"
#include "ui/grid/display/grid_shade.h"
#include "ui/interp/scatter/scatter_symbols.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "ui/models/modpath/particles/pathline_shade.h"
#include "ui/tin/tin_shade.h"

namespace shaded_scene_test {

namespace {

// What the scene changes, put back afterwards.
struct SavedScene {
    SdSceneGroupEntry groups[SD_GROUP_COUNT];
    TinDisplayOptions tin = tinDisplay;
    BoreholeDisplayOptions boreholes = boreholeDisplay;
    Grid3DDisplayOptions grid = grid3DDisplay;
    CrossSectionOptions sections = crossSectionOptions;
    VectorOptions vectors = vectorOptions;
    Solid* solids = solidList;
    Borehole* holes = boreholeList;
    MaterialZone* zones = gd3DGrid.materialZones;
    XSection* sectionList = xsectionList;
    ParticleSet* particles = ptCurrentSet;
    BYTE particlesShown = ptDisplayParticles;
    std::int32_t algorithm = shadingAlgorithm, method = sdShadingMethod;
    SavedScene() {
        std::copy(std::begin(sdSceneGroups), std::end(sdSceneGroups), std::begin(groups));
        for (SdSceneGroupEntry& g : sdSceneGroups) g = SdSceneGroupEntry{};
    }
    ~SavedScene() {
        std::copy(std::begin(groups), std::end(groups), std::begin(sdSceneGroups));
        tinDisplay = tin;
        boreholeDisplay = boreholes;
        grid3DDisplay = grid;
        crossSectionOptions = sections;
        vectorOptions = vectors;
        solidList = solids;
        boreholeList = holes;
        gd3DGrid.materialZones = zones;
        xsectionList = sectionList;
        ptCurrentSet = particles;
        ptDisplayParticles = particlesShown;
        shadingAlgorithm = algorithm;
        sdShadingMethod = method;
    }
};

Material colourOf(int paletteIndex) {
    Material m{};
    m.color = paletteIndex;
    m.opacity = 1.0;
    return m;
}

// A level square of two triangles, corners (x0, y0) and (x1, y1), at z.
TriList* square(double x0, double y0, double x1, double y1, double z) {
    return makeList({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, {tri(0, 1, 2), tri(0, 2, 3)}, true);
}

// Where a world point lands on the canvas.
POINT onCanvas(int width, int height, double x, double y, double z) {
    SdShadePass pass;
    sdiSetUpPass(&pass, 4, width, height);
    const ShadeVertex v = sdiScreenPoint(pass, x, y, z);
    return POINT{static_cast<LONG>(v.x), static_cast<LONG>(v.y)};
}

}  // namespace

TEST(ShadedScene, EveryKindShowsOverTheGroundAndTheBuriedSolidStaysHidden) {
    runSceneWindow([](int width, int height) {
        SavedScene saved;
        tnConnectShading();
        soConnectShading();
        bhConnectShading();
        scConnectShading();
        gdConnectShading();
        xsConnectShading();
        ptConnectShading();
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        tinDisplay.displayVertices = 0;
        Material ground = colourOf(5), rock = colourOf(9), gravel = colourOf(2), sand = colourOf(6);

        TestTin level("ground", 10, 10, 100.0);
        level.tin()->material = &ground;
        // A solid above the ground and one below it.
        Solid buried{nullptr, "buried", 1, {0, 0, 0}, 0, 0, square(65, 65, 85, 85, -10.0), &rock};
        Solid raised{&buried, "raised", 1, {0, 0, 0}, 0, 0, square(15, 15, 35, 35, 20.0), &rock};
        solidList = &raised;
        // A borehole from z 30 down to 10 at (55, 25).
        auto hole = std::make_unique<Borehole>();
        hole->id = 1;
        hole->visible = 1;
        BoreholeContact contacts[2] = {};
        for (int i = 0; i < 2; ++i) {
            contacts[i].x = 55, contacts[i].y = 25, contacts[i].z = i == 0 ? 30.0 : 10.0;
            contacts[i].borehole = hole.get();
            contacts[i].prev = i > 0 ? &contacts[0] : nullptr;
            contacts[i].next = i == 0 ? &contacts[1] : nullptr;
            contacts[i].material = &gravel;
        }
        hole->contacts = contacts;
        boreholeList = hole.get();
        boreholeDisplay.displayType = 0;
        boreholeDisplay.fillSegments = 1;
        boreholeDisplay.displayStratigraphy = 1;
        boreholeDisplay.minWidth = boreholeDisplay.maxWidth = 12.0;
        // A scatter point's symbol at (85, 25).
        OneScatterPoint symbol(85.0, 25.0, 10.0, 4, 40);
        ScatterSet& points = symbol.set;
        // 3D grid cells at z 15.
        MaterialZone cells{0, 1, 0, 0, 0, square(15, 65, 35, 85, 15.0), &sand, nullptr};
        gd3DGrid.materialZones = &cells;
        grid3DDisplay.displayCells = 1;
        // A cross section's vectors at z 12.
        XSectionLayer layer{};
        layer.arrowList = square(40, 40, 50, 50, 12.0);
        XSection section{};
        section.layers = &layer;
        section.visible = 1;
        xsectionList = &section;
        crossSectionOptions.displayVectors = 1;
        crossSectionOptions.vectorColor = 3;
        vectorOptions.varyColorWithMagnitude = 0;
        // A pathline at z 25 along y = 95.
        ParticleSet set{};
        set.trilist = makeList({{5, 95, 25}, {95, 95, 25}}, {tri(0, 1, 1, 4)});
        set.colorMode = 1;
        set.lineStyle.color = 7;
        ptCurrentSet = &set;
        ptDisplayParticles = 1;

        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        sdShadingMethod = 1;
        struct Probe {
            const char* what;
            double x, y, z;
            bool shown;  // false: the ground shows there
            int reach;   // pixels round the probe that may show it (a line)
        };
        // Inside faces, clear of the edges the modes draw: the squares'
        // diagonals, the borehole cap's spokes, the symbol's ridges.
        const Probe probes[] = {
            {"solid", 22, 27, 20, true, 0},           {"borehole", 56, 28.5, 30, true, 0},
            {"scatter symbol", 85, 24, 10, true, 0}, {"3D grid cells", 22, 77, 15, true, 0},
            {"vectors", 43, 47, 12, true, 0},         {"pathline", 55, 95, 25, true, 1},
            {"buried solid", 72, 77, -10, false, 0},
        };
        const int modes[] = {1, 2, 3, 4};
        for (int mode : modes) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            shadingAlgorithm = mode;
            sdShadingMethod = mode == 4 ? 2 : 1;
            // The ground alone, then the whole scene.
            std::vector<std::vector<std::uint32_t>> alone, whole;
            for (int pass = 0; pass < 2; ++pass) {
                raised.visible = buried.visible = hole->visible = points.visible = cells.visible = section.visible =
                    pass == 1;
                ptDisplayParticles = pass == 1;
                ASSERT_EQ(sdiRenderInMode(), 0);
                for (const Probe& p : probes) {
                    const POINT at = onCanvas(width, height, p.x, p.y, p.z);
                    std::vector<std::uint32_t> around;
                    for (int dy = -p.reach; dy <= p.reach; ++dy)
                        for (int dx = -p.reach; dx <= p.reach; ++dx) around.push_back(scenePixel(at.x + dx, at.y + dy));
                    (pass == 0 ? alone : whole).push_back(around);
                }
            }
            for (std::size_t i = 0; i < std::size(probes); ++i) {
                const Probe& p = probes[i];
                if (!p.shown) {
                    EXPECT_EQ(whole[i], alone[i]) << p.what << " shows through the ground";
                    continue;
                }
                bool differs = false;
                for (std::size_t k = 0; k < whole[i].size(); ++k) differs = differs || whole[i][k] != alone[i][k];
                EXPECT_TRUE(differs) << p.what << " is not drawn over the ground";
            }
        }
        level.tin()->material = nullptr;
        for (TriList* l : {raised.trilist, buried.trilist, cells.triangles, layer.arrowList, set.trilist}) soFreeTriList(&l);
    });
}

}  // namespace shaded_scene_test
