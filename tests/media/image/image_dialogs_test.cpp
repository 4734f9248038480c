// Image Display Options: a drape choice whose surface is missing falls
// back to drawing behind the scene as the dialog opens, the mapping TIN is
// the first TIN each time, OK marks the draped lists for rebuilding and
// Cancel keeps the choices made.
#include <gtest/gtest.h>

#include <string>

#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "image_fixture.h"
#include "support/dialog_driver.h"

namespace image_dialogs_test {
namespace {

using imagetest::ImageState;

constexpr int kDialog = 206;

class DisplayOptions : public ImageState {};

TEST_F(DisplayOptions, MissingSurfacesFallBackAndTheFirstTinIsTheMappingTin) {
    // Stand-ins for the surfaces: the dialog only asks whether they exist.
    GridCell** savedCells = gd2DGrid.cells;
    Element* savedElements = me2DMesh.elements.first;
    Tin* savedTins = tnFirstTin;
    Tin second{}, first{};
    std::snprintf(first.name, sizeof first.name, "first");
    std::snprintf(second.name, sizeof second.name, "second");
    first.next = &second;
    first.triangles.count = 2;
    static GridCell* cell = nullptr;
    static Element element{};
    struct Case {
        const char* name;
        bool grid, mesh, tin;
        int mode;
        bool ok;
        int after;
    };
    const Case cases[] = {
        {"grid draping without a grid", false, true, true, 1, true, 0},
        {"grid draping with a grid", true, false, false, 1, true, 1},
        {"mesh draping without a mesh", true, false, true, 2, true, 0},
        {"mesh draping with a mesh", false, true, false, 2, true, 2},
        {"TIN draping without triangles", true, true, false, 3, true, 0},
        {"TIN draping with a TIN", false, false, true, 3, true, 3},
        {"a fallback stays after Cancel", false, false, false, 1, false, 0},
    };
    ASSERT_EQ(tmReadTiffImageFile(imagetest::plainTiff(scratch.file("a.tif"), 8, 8).c_str()), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        // The program's start, which the script makes, resets the lists'
        // state: the case is set up as the dialog opens.
        const auto dialog = [&] {
            gd2DGrid.cells = c.grid ? &cell : nullptr;
            me2DMesh.elements.first = c.mesh ? &element : nullptr;
            first.triangles.count = c.tin ? 2 : 0;
            tnFirstTin = &first;
            tmMapImage.drapeMode = c.mode;
            tmMapImage.mappingTin = &second;
            gd2DGridZoneListsValid = 1;
            bd2DMeshListsValid = 1;
            result = tmImageDisplayOptionsDialog();
            gd2DGrid.cells = savedCells;
            me2DMesh.elements.first = savedElements;
            tnFirstTin = savedTins;
            return result == 1;
        };
        EXPECT_EQ(zuvtest::runDialogScript(dialog, {zuvtest::whenShown(kDialog, [&] {
                                               zuvtest::clickItem(kDialog, c.ok ? 1 : 2);
                                           })}),
                  c.ok);
        EXPECT_EQ(result, c.ok ? 1 : 0);
        EXPECT_EQ(tmMapImage.drapeMode, c.after);
        if (c.tin) {
            EXPECT_EQ(tmMapImage.mappingTin, &first);
        }
        EXPECT_EQ(gd2DGridZoneListsValid, c.ok ? 0 : 1);
        EXPECT_EQ(bd2DMeshListsValid, c.ok ? 0 : 1);
    }
    gd2DGrid.cells = savedCells;
    me2DMesh.elements.first = savedElements;
    tnFirstTin = savedTins;
}

}  // namespace
}  // namespace image_dialogs_test
