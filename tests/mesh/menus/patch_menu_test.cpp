// The patch commands' refusals before any corner is picked, with the
// "Element Creation" dialog answered on the headless display.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../edit/edit_fixture.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "ui/mesh/edit/patch_commands.h"

using edittest::Mesh2D;
using edittest::told;

namespace patchmenutest {

TEST(Patches, CountRulesEndTheCommandBeforeAnyPick) {
    struct Case {
        const char* what;
        bool rectangular;
        int selected;    // of the ring's nodes, from the first
        bool dialog;     // the element kind is asked
        const char* message;
    };
    const Case cases[] = {
        {"nothing selected", true, 0, false, "you must select the nodes on the boundary of the patch first."},
        {"odd count", true, 7, true, "you must select an even number of corner nodes"},
        {"not a multiple of three", false, 8, true,
         "The number of corner nodes selected must be a multiple of three."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool asked = false;
        int nodes = -1, elements = -1;
        zuvtest::runInToolkit([&] {
            // The subsystems' connection starts the meshes empty and puts the
            // message boxes in place: the mesh and the recorder come after.
            Mesh2D m;
            const double at[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
            std::vector<MeshNode*> square;
            for (const auto& p : at) square.push_back(m.node(p[0], p[1]));
            for (int i = 0; i < c.selected; ++i) seInsertNodeIntoSelected(&seSelected2DNodes, square[i], 0);
            std::vector<std::function<bool()>> steps;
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
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0], c.message);
        EXPECT_EQ(nodes, 8);
        EXPECT_EQ(elements, 0);
    }
}

}  // namespace patchmenutest
