// Iso-surfaces drawn through the real scene into a graphics window and
// saved as a picture: a sphere too large for its box, with the caps on the
// box's faces inside it.
#include <gtest/gtest.h>

#include "../../../render/scene_window.h"
#include "../iso_fixture.h"
#include "app/shell.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh_options.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/style/display_style.h"
#include "toolkit/drawing/draw.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using namespace isotest;

namespace {

TEST(IsoPicture, ASphereCutByItsBoxWithTheCapsOnTheFaces) {
    runSceneWindow([](int width, int height) {
        meshConnect();
        FreshOptions options;
        const Mesh3DDisplayOptions saved = mesh3DDisplay;
        const int savedMethod = elementDisplayMethod;
        {
            MeshBlock block(lines(-1, 1, 14), lines(-1, 1, 14), lines(-1, 1, 14), Kind::hexahedra);
            block.values([](double x, double y, double z) { return x * x + y * y + z * z; });
            ActiveSet set(&me3DMesh.nodes.scalarDataSets, 0.0, 3.0);
            // r² = 1.5: the sphere leaves the box through every face.
            setValues({1.5});
            isoSurfaceData.surfaces[0]->rebuild = 1;
            isoSurfaceData.caps[0]->shown = 1;
            isSetIsoCapRangesFromValues();
            isCreateIsoSurfaces();
            ASSERT_NE(isoSurfaceData.surfaces[0]->list, nullptr);
            ASSERT_NE(isoSurfaceData.caps[0]->list, nullptr);
            mesh3DDisplay.displayIsosurfaces = 1;
            // Nothing of the mesh itself: its nodes only frame the view.
            mesh3DDisplay.meshShell.display = 0;
            mesh3DDisplay.nodes.display = 0;
            mesh3DDisplay.displayElements = 0;
            elementDisplayMethod = 0;
            triadStyle.display = 0;
            backgroundColor = 3;  // the program's own: the caps' colour 0 stands out
            drSetWindowBackground(backgroundColor, 0, -1);
            currentModule = MODULE_3DMESH;
            ASSERT_TRUE(frameSceneView(30.0, 30.0, 1.0));
            ASSERT_EQ(dpDrawScene(), 0);
            EXPECT_GT(sceneInkIn(width / 4, height / 4, 3 * width / 4, 3 * height / 4), 1000);
            EXPECT_TRUE(keepScenePicture("iso-sphere-cap"));
            mdiFreeEdgeList();
        }
        mesh3DDisplay = saved;
        elementDisplayMethod = savedMethod;
    });
}

}  // namespace
