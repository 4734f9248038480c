// The patch commands' refusals before any corner is picked, with the
// "Element Creation" dialog answered on the headless display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../edit/edit_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/saved_view.h"
#include "data/mesh/mesh_options.h"
#include "foundation/display_style.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/style/colors.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "ui/mesh/edit/patch_commands.h"
#include "work/mesh/edit/patches.h"

using edittest::Mesh2D;
using edittest::told;

namespace patchmenutest {

// Covers patch building at two levels. The first test selects nodes and runs the whole command,
// expecting a single message and an unchanged mesh; the second skips selection and dialog, sets
// mpNodeCount and mpElementKind itself and calls the patch makers with a ready ring of boundary
// nodes. That second test then draws all four patches into one window, saves the picture and
// counts its colours. In both, results are copied out of the toolkit run and checked after it,
// when the Mesh2D inside is gone.
TEST(Patches, CountRulesEndTheCommandBeforeAnyPick) {
    struct Case {
        const char* what;
        bool rectangular;
        int selected;    // of the ring's nodes, from the first
        bool dialog;     // the element kind is asked
        const char* message;
    };
    // Seven is odd, which a rectangular patch refuses. Eight would satisfy that rule but leaves 2
    // when divided by three, so it serves for the triangular patch. An empty selection is refused
    // before the element kind is even asked.
    const Case cases[] = {
        {"nothing selected", true, 0, false, "you must select the nodes on the boundary of the patch first."},
        {"odd count", true, 7, true, "you must select an even number of corner nodes"},
        {"not a multiple of three", false, 8, true,
         "The number of corner nodes selected must be a multiple of three."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool asked = false;
        // The counts start at -1, a value no mesh can have, so a run that never reached the end of
        // the lambda can't pass for an empty mesh.
        int nodes = -1, elements = -1;
        zuvtest::runInToolkit([&] {
            // The subsystems' connection starts the meshes empty and puts the
            // message boxes in place: the mesh and the recorder come after.
            Mesh2D m;
            // The outline of a 2 x 2 square, counter-clockwise, with corners and side midpoints
            // but no centre node.
            const double at[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
            std::vector<MeshNode*> square;
            for (const auto& p : at) square.push_back(m.node(p[0], p[1]));
            for (int i = 0; i < c.selected; ++i) seInsertNodeIntoSelected(&seSelected2DNodes, square[i], 0);
            std::vector<std::function<bool()>> steps;
            // A step is added just for the cases that should ask, so asked stays false in the
            // others.
            if (c.dialog)
                steps.push_back(zuvtest::whenShown(92, [&] {
                    asked = true;
                    zuvtest::clickItem(92, 1);
                }));
            zuvtest::IdleScript script(steps);
            if (c.rectangular)
                mpBuildRectangularElementPatch();
            else
                mpBuildTriangularElementPatch();
            nodes = me2DMesh.nodes.count;
            elements = me2DMesh.elements.count;
        });
        EXPECT_EQ(asked, c.dialog);
        // This has to stop the test on failure, since the next line reads the first message.
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0], c.message);
        EXPECT_EQ(nodes, 8);
        EXPECT_EQ(elements, 0);
    }
}

// The picture of the notes: a rectangular patch with one bowed side in
// quadrilaterals and in triangles, a triangular patch in triangles and in
// quadrilaterals (one triangle a row along the hypotenuse).
TEST(Patches, ThePictureOfBothKindsAndBothElementTypes) {
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    // Keeps the view as it was; it is put back once the drawing is done, before the results are
    // checked.
    const zuvtest::SavedView savedView;
    std::string picture;
    std::vector<int> elements;
    std::size_t colours = 0;
    zuvtest::runInToolkit([&] {
        Mesh2D m;
        const int savedBackground = backgroundColor;
        backgroundColor = 0;
        // The boundary rings, counter-clockwise from the first corner.
        auto rectangle = [&](double x0) {
            std::vector<MeshNode*> ring;
            // The first side takes both its corners, the second neither, and the last two start at
            // a corner and stop short of the next. That gives 5 + 3 + 4 + 4 = 16 nodes with no
            // corner twice.
            for (int j = 0; j < 5; ++j) ring.push_back(m.node(x0 + 25 * j, 0));
            for (int i = 1; i < 4; ++i) ring.push_back(m.node(x0 + 100, 100.0 * i / 4));
            // The bow is 18 high at the middle, where y is 118, about 12.7 at the quarter points,
            // and vanishes at the corners, so the side still meets its neighbours at y = 100.
            for (int j = 4; j > 0; --j)
                ring.push_back(m.node(x0 + 25 * j, 100 + 18 * std::sin(M_PI * j / 4)));
            for (int i = 4; i > 0; --i) ring.push_back(m.node(x0, 100.0 * i / 4));
            return ring;
        };
        auto triangle = [&](double x0) {
            std::vector<MeshNode*> ring;
            const double k[3][2] = {{x0, 0}, {x0 + 110, 0}, {x0 + 20, 110}};
            // Each side contributes its start and three inner points at t = 0, 0.25, 0.5 and 0.75.
            // Its end is the next side's start, so the ring has 12 distinct nodes, and the modulo
            // closes it.
            for (int side = 0; side < 3; ++side)
                for (int s = 0; s < 4; ++s) {
                    const double t = s / 4.0;
                    const auto& a = k[side];
                    const auto& b = k[(side + 1) % 3];
                    ring.push_back(m.node(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])));
                }
            return ring;
        };
        struct Patch {
            bool rectangular;
            std::int32_t kind;
            double x0;
        };
        // The offsets leave a gap of 30 between neighbours: the rectangles are 100 wide and the
        // triangles 110, so the third patch ends at 370 and the fourth starts at 400.
        const Patch patches[] = {{true, mpQuadrilaterals, 0},
                                 {true, mpTriangles, 130},
                                 {false, mpTriangles, 260},
                                 {false, mpQuadrilaterals, 400}};
        for (const Patch& p : patches) {
            std::vector<MeshNode*> ring = p.rectangular ? rectangle(p.x0) : triangle(p.x0);
            // The patches pile up in one mesh, so each one's share is the difference from this
            // count.
            const int before = me2DMesh.elements.count;
            // Index 4 is the far end of the first side, the second corner. It must be read before
            // the insertion below moves everything up by one.
            MeshNode* second = ring[4];
            // The patch makers are given a ring whose nodes start at index 1, so slot 0 is filled
            // with null. The count on the next line leaves that slot out: 16 for a rectangle, 12
            // for a triangle.
            ring.insert(ring.begin(), nullptr);
            mpNodeCount = static_cast<int>(ring.size()) - 1;
            mpElementKind = p.kind;
            const MpBuild built = p.rectangular ? mpiMakeRectangularPatch(ring, 1, second) : mpiMakeTriangularPatch(ring, 1);
            EXPECT_EQ(built, MpBuild::built);
            elements.push_back(me2DMesh.elements.count - before);
        }
        vwView.planView = 1;
        vwView.theta = 0;
        vwView.alpha = 90;
        vwDeriveViewFlags();
        vwInitViewWindow();
        vwSetUpViewMapping();
        vwBuildViewMatrix();
        // Edges in palette colour 1, nodes as dots in colour 9.
        dpSetDisplayStyle(&mesh2DDisplay.elements, 1, 1, 0, 1, 0);
        dpSetDisplayStyle(&mesh2DDisplay.nodes, 0, 9, 0, 3, 0);
        mesh2DDisplay.elements.display = 1;
        mesh2DDisplay.nodes.display = 1;
        EXPECT_EQ(vwFrameImage(), 0);
        drSelectCanvas(0, -1);
        dpDrawScene();
        drFlush();
        picture = zuvtest::savePng(tkGetWindowHandle(0), "mesh-patches");
        const platform::Surface image = zuvtest::image(tkGetWindowHandle(0));
        std::set<std::uint32_t> seen;
        // The mask drops the top byte, so pixels that differ only there count as one colour.
        for (std::uint32_t px : image.pixels) seen.insert(px & 0xFFFFFF);
        colours = seen.size();
        // Background and display options are globals and are put back here for later tests.
        backgroundColor = savedBackground;
        mesh2DDisplay = Mesh2DDisplayOptions{};
    });
    // 4 x 4 quadrilaterals, twice as many triangles; 4 rows of 7, 5, 3, 1
    // triangles; and rows of 3, 2, 1 quadrilaterals each closed by a triangle.
    savedView.restore();
    // The last figure includes the row at the tip, which has a triangle and no quadrilateral: 4 +
    // 3 + 2 + 1 = 10.
    EXPECT_EQ(elements, (std::vector<int>{16, 32, 16, 10}));
    EXPECT_GE(colours, 3u) << "edges and nodes drawn over the background";
    EXPECT_FALSE(picture.empty());
    // The picture is copied out only when the variable is set and a file was saved; an older copy
    // there is replaced.
    if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"); docs && !picture.empty())
        std::filesystem::copy_file(picture, std::string(docs) + "/mesh-patches.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace patchmenutest
