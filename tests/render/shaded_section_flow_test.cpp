// A cross section shaded with its flow traced, end to end: the shading pass
// generates the trace for the layer and draws it through the trace's
// material, and the view's end gives the layer its material back and
// removes the trace's files, unless a film loop records.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/display/vector_options.h"
#include "data/geology/cross_section_options.h"
#include "data/grid/grid.h"
#include "render/scene_window.h"
#include "render/style/color_ramp_options.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shaded_render.h"
#include "render/trilist_builder.h"
#include "render/view/view.h"
#include "ui/geology/sections/section_shade.h"
#include "ui/media/dxf_export.h"
#include "data/geology/sections/xsection.h"
#include "work/media/flow/flow_generate.h"
#include "work/media/flow/flow_particles.h"

namespace shaded_section_flow_test {
namespace {

// What the view's end found before it released the traces.
std::vector<std::string>* gFilesAtRelease = nullptr;
Material** gLayerMaterial = nullptr;
int gColourAtRelease = -1;
void (*gRelease)() = nullptr;

void recordThenRelease() {
    if (gFilesAtRelease) *gFilesAtRelease = flGetTraceTextureFiles();
    if (gLayerMaterial && *gLayerMaterial) gColourAtRelease = (*gLayerMaterial)->color;
    if (gRelease) gRelease();
}

// Everything the test sets, put back afterwards.
struct Saved {
    SdSceneGroupEntry groups[SD_GROUP_COUNT];
    CrossSectionOptions sections = crossSectionOptions;
    FlowOptions flow = flOptions;
    double lengthRatio = vectorOptions.lengthRatio;
    DataSet* gridVectors = gd3DGrid.vectorDataSets.active;
    std::int32_t algorithm = shadingAlgorithm;
    ShadedRenderHooks hooks = sdHooks;
    FlowViewHooks view = flViewHooks;
    Saved() {
        for (int g = 0; g < SD_GROUP_COUNT; ++g) groups[g] = sdSceneGroups[g], sdSceneGroups[g] = SdSceneGroupEntry{};
    }
    ~Saved() {
        flSetFlowTraceFilm(0);
        flSetFlowFrame(-999);
        for (int g = 0; g < SD_GROUP_COUNT; ++g) sdSceneGroups[g] = groups[g];
        crossSectionOptions = sections;
        flOptions = flow;
        vectorOptions.lengthRatio = lengthRatio;
        gd3DGrid.vectorDataSets.active = gridVectors;
        shadingAlgorithm = algorithm;
        sdHooks = hooks;
        flViewHooks = view;
        gFilesAtRelease = nullptr;
        gLayerMaterial = nullptr;
        gRelease = nullptr;
    }
};

// The layer's pixels: the middle of the window, which the sheet fills.
std::vector<std::uint32_t> middle(int width, int height) {
    std::vector<std::uint32_t> out;
    for (int y = height / 3; y < 2 * height / 3; y += 3)
        for (int x = width / 3; x < 2 * width / 3; x += 3) out.push_back(scenePixel(x, y));
    return out;
}

}  // namespace

TEST(SectionFlowTracePicture, AShadedSectionIsDrawnThroughItsTraceAndGetsItsMaterialBack) {
    runSceneWindow([](int width, int height) {
        Saved saved;
        mediaConnect();
        gRelease = sdHooks.releaseFlowTraces;
        sdHooks.releaseFlowTraces = recordThenRelease;
        xsConnectShading();
        const bool ownList = !mlMaterialList;
        if (ownList) mlMaterialList = mlInitializeMaterialList();
        Material* mine = mlNewMaterial(mlMaterialList);
        ASSERT_NE(mine, nullptr);
        mine->color = 2;

        // A flat sheet of 8 x 8 unit squares in a uniform flow along x,
        // seen from above.
        XSectionLayer layer{};
        layer.trilist = makeFlowSheet(8, 1.0, 0.0, Mpoint3{0.25, 0, 0});
        layer.material = mine;
        XSection section{};
        section.layers = &layer;
        section.visible = 1;
        section.kind = 2;
        section.next = xsectionList;
        xsectionList = &section;
        DataSet vectors{};
        gd3DGrid.vectorDataSets.active = &vectors;
        crossSectionOptions.displayFringes = 0;
        crossSectionOptions.displayVectors = 0;
        flOptions = FlowOptions{};
        flOptions.crossSections = 1;
        vectorOptions.lengthRatio = 1.0;
        vwView.theta = 0, vwView.alpha = 90, vwView.zMagnification = 1;
        vwDeriveViewFlags();
        vwView.viewWindow = ViewWindow{-1, 9, -1, 9};
        vwSetUpViewMapping();
        vwBuildViewMatrix();
        vwMarkAllOnScreen();
        shadingAlgorithm = 3;
        std::vector<std::string> files;
        gFilesAtRelease = &files;
        gLayerMaterial = &layer.material;

        crossSectionOptions.flowTraceMode = 0;
        ASSERT_EQ(sdiRenderInMode(), 0);
        const std::vector<std::uint32_t> plain = middle(width, height);
        EXPECT_TRUE(files.empty()) << "no trace without the flow trace";
        EXPECT_EQ(gColourAtRelease, 2);

        crossSectionOptions.flowTraceMode = 1;
        ASSERT_EQ(sdiRenderInMode(), 0);
        const std::vector<std::uint32_t> traced = middle(width, height);
        // While the picture was drawn the layer wore the trace's material,
        // and its texture file stood in the temporary folder.
        EXPECT_EQ(gColourAtRelease, 5);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_NE(traced, plain) << "the layer is drawn through the trace's material";

        // Under a tinted ramp (textures take no hue ramp) the particles
        // themselves show: the texture's streaks on the layer.
        const ColorRampOptions ramp = colorRampOptions;
        colorRampOptions.rampKind = 1;
        ASSERT_EQ(sdiRenderInMode(), 0);
        colorRampOptions = ramp;
        const std::vector<std::uint32_t> textured = middle(width, height);
        const std::set<std::uint32_t> plainShades(plain.begin(), plain.end()),
            texturedShades(textured.begin(), textured.end());
        EXPECT_GT(texturedShades.size(), plainShades.size() + 2) << "the trace's texture reaches the picture";
        // The view's end put everything back.
        EXPECT_EQ(layer.material, mine);
        EXPECT_FALSE(std::filesystem::exists(files[0]));
        EXPECT_TRUE(flGetTraceTextureFiles().empty());

        // While a film loop records, the trace outlives the view; the next
        // frame's start takes it away.
        flSetFlowTraceFilm(1);
        ASSERT_EQ(sdiRenderInMode(), 0);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_NE(layer.material, mine);
        EXPECT_TRUE(std::filesystem::exists(files[0]));
        flSetFlowTraceFilm(0);
        flSetFlowFrame(-999);
        EXPECT_EQ(layer.material, mine);
        EXPECT_FALSE(std::filesystem::exists(files[0]));

        xsectionList = section.next;
        soFreeTriList(&layer.trilist);
        mlDeleteMaterial(mlMaterialList, &mine);
        if (ownList) mlDeleteMaterialList();
    });
}

}  // namespace shaded_section_flow_test
