// The grids drawn into a real graphics window: pictures of a 2D and a 3D
// grid through the scene, and the node-drag rubber bands drawn twice in
// XOR leaving the canvas as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "../../render/scene_window.h"
#include "app/shell.h"
#include "display_fixture.h"
#include "data/datasets/dataset.h"
#include "data/display/contour_options.h"
#include "data/grid/display/grid_contours.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "support/headless.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

using griddisp::Block;
using griddisp::lines;

namespace picture_test {
namespace {

// The pixels of the canvas the drawing goes to.
std::vector<std::uint32_t> canvas(int width, int height) {
    // Pixels are stored row by row, (x, y) at y * width + x. Without a canvas the result is empty,
    // which callers must rule out, since two empty snapshots compare equal.
    std::vector<std::uint32_t> pixels;
    if (!drCurrentCanvas || !drCurrentCanvas->dc) return pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    // Straight from the pixels behind the canvas, a row at a time: a call
    // per pixel makes the many comparisons below take minutes under the
    // sanitizers. What lies off the surface reads as 0.
    RECT area{};
    if (platform::Surface* s = platform::gdiDCSurface(drCurrentCanvas->dc);
        s && platform::gdiDCArea(drCurrentCanvas->dc, &area)) {
        pixels.assign(static_cast<std::size_t>(width) * height, 0u);
        // area is the canvas's place on the surface and may stick out over an edge. Columns x0 up
        // to x1 are those on the surface: with left = -5 the copy starts at column 5; with left =
        // 30, width 100 and a surface 120 wide it stops before column 90.
        const int x0 = std::max(0, -static_cast<int>(area.left));
        const int x1 = std::min(width, s->width - static_cast<int>(area.left));
        for (int y = 0; y < height && x0 < x1; ++y) {
            const int py = area.top + y;
            if (py < 0 || py >= s->height) continue;
            // The row offset is worked out as ptrdiff_t so that a large surface cannot overflow
            // int. A negative left is cancelled by x0 before the iterator moves.
            const auto from = s->pixels.begin() + (static_cast<std::ptrdiff_t>(py) * s->width + area.left + x0);
            std::copy(from, from + (x1 - x0), pixels.begin() + (static_cast<std::ptrdiff_t>(y) * width + x0));
        }
        return pixels;
    }
    // The slower way, for a device context with no surface to read. It fills the vector in the
    // same row order.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(drCurrentCanvas->dc, x, y));
    return pixels;
}

// Unlike the drawing options, these are not restored after a test, so each test sets the colours
// it relies on.
Material sand{}, clay{};

TEST(GridPicture, A2DGridWithMaterialsBoundaryNodesIndicesAndTriad) {
    runSceneWindow([](int width, int height) {
        sand.color = 11;
        clay.color = 5;
        sand.pattern = clay.pattern = 0;
        // Eight by six cells, split along a diagonal: i + j up to 7 is sand, which makes 6 + 5 + 4
        // + 3 + 2 + 1 = 21 cells, and the other 27 are clay.
        BuiltGrid g(false, 1, 2, 0, lines(8), lines(6), {}, 0, 0, 0, 0, 1);
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 6; ++j) g.cell(i, j)->material = i + j < 8 ? &sand : &clay;
        // The three cells at the far corner, all of them clay, are taken out, so the active part
        // of the grid is no plain rectangle.
        g.cell(8, 6)->active = 0;
        g.cell(7, 6)->active = 0;
        g.cell(8, 5)->active = 0;
        // The display options are global. This copy is written back at the end so that the changes
        // below do not reach other tests.
        const Grid2DDisplayOptions saved = grid2DDisplay;
        grid2DDisplay.displayCellMaterials = 1;
        grid2DDisplay.cells.display = 1;
        grid2DDisplay.cells.color = 1;
        grid2DDisplay.nodes.color = 1;
        grid2DDisplay.gridBoundary.display = 1;
        dpSetDisplayStyle(&grid2DDisplay.gridBoundary, dsLine, 15, 0, 3, 0);
        grid2DDisplay.nodes.display = 1;
        grid2DDisplay.ijIndices.display = 1;
        grid2DDisplay.ijIndices.color = 1;
        grid2DDisplay.ijOrientation.display = 1;
        grid2DDisplay.ijOrientation.color = 1;
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        currentModule = MODULE_2DGRID;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // The middle ninth of the window is measured, and a twentieth of the whole window is asked
        // for, so about 45 percent of that part must be drawn on. In a 600 x 600 window that is
        // over 18000 of 40000 pixels. Grid lines and labels alone would hardly reach it.
        EXPECT_GT(sceneInkIn(width / 3, height / 3, 2 * width / 3, 2 * height / 3), width * height / 20)
            << "the material fills cover the middle";
        EXPECT_TRUE(keepScenePicture("grid-2d"));
        grid2DDisplay = saved;
    });
}

TEST(GridPicture, A3DGridWithTwoMaterialsShellLabelsTriadAndLayerBoundaries) {
    runSceneWindow([](int width, int height) {
        sand.color = 11;
        clay.color = 5;
        // The block starts as sand throughout; layer 3 then becomes clay, so the material changes
        // between layers 2 and 3.
        Block b(5, 4, 3, &sand);
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 4; ++j) b.cell(i, j, 3)->material = &clay;
        // Two neighbouring cells at a corner of layer 3 are hidden but stay active, which opens a
        // notch in the picture.
        b.cell(5, 4, 3)->shown = 0;
        b.cell(5, 3, 3)->shown = 0;
        const Grid3DDisplayOptions saved = grid3DDisplay;
        grid3DDisplay.displayCells = 1;
        grid3DDisplay.gridShell.display = 1;
        dpSetDisplayStyle(&grid3DDisplay.gridShell, dsLine, 1, 0, 1, 0);
        grid3DDisplay.ijkIndices.display = 1;
        grid3DDisplay.ijkIndices.color = 1;
        grid3DDisplay.ijkOrientation.display = 1;
        grid3DDisplay.ijkOrientation.color = 1;
        grid3DDisplay.layerBoundary.display = 1;
        dpSetDisplayStyle(&grid3DDisplay.layerBoundary, dsLine, 12, 0, 2, 0);
        // Materials and shown flags were written straight into the cells, which tells no cache
        // about it. The boundary list, the display and the shell are each marked out of date so
        // that the draw rebuilds them from this block.
        gdInvalidate3DGridLayerBoundaryList();
        gd3DGridDisplayValid = 0;
        gdShellCurrent = 0;
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        currentModule = MODULE_3DGRID;
        ASSERT_TRUE(frameSceneView(30.0, 35.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // The list was invalidated above, so entries in it now were made by this draw.
        EXPECT_GT(gdLayerBoundaryCount, 0);
        // A fixed, low bound: it catches an empty picture, not a wrong one. The kept picture is
        // there for the details.
        EXPECT_GT(sceneInkIn(width / 4, height / 4, 3 * width / 4, 3 * height / 4), 500);
        EXPECT_TRUE(keepScenePicture("grid-3d"));
        grid3DDisplay = saved;
    });
}

TEST(GridPicture, ACellCentred3DGridWithColourFilledLayerContours) {
    runSceneWindow([](int width, int height) {
        sand.color = 11;
        Block b(12, 10, 3, &sand);
        // A mound in every layer, higher in the upper layers.
        std::vector<float> values;
        // Cells are visited by id, so the value of cell id lands at index id - 1, the order in
        // which the file stores them. The peak is at x = 60, y = 50; 30 units to the side the
        // mound is down to 100 exp(-900 / 1500), about 54.9, plus the height of the cell's centre.
        for (int id = 1; id <= 12 * 10 * 3; ++id) {
            const Mpoint3 c = gdGet3DGridCellCenter(id);
            const double dx = c.x - 60.0, dy = c.y - 50.0;
            values.push_back(static_cast<float>(100.0 * std::exp(-(dx * dx + dy * dy) / 1500.0) + c.z));
        }
        DataSet* set = fnNewFunction(&gd3DGrid.scalarDataSets);
        ASSERT_NE(set, nullptr);
        // The data set is built by hand and its values live in a file, not in memory. The order
        // matters: file header, then the description of the scalars, then the time step's values.
        std::FILE* f = fnInitializeBinaryFile(3000, dok3DGrid, set->fileName.c_str());
        ASSERT_NE(f, nullptr);
        const int n = static_cast<int>(values.size());
        fnWriteScalarInfoToBinaryFile(n, n, 0, "mound", f);
        DataSetTimeStep* step = fniNewFunctionTimeStep(set);
        // The ranges are filled in here from the values, for the step and for the set, whose
        // single step gives both the same range.
        step->min = *std::min_element(values.begin(), values.end());
        step->max = *std::max_element(values.begin(), values.end());
        set->min = step->min, set->max = step->max;
        // The returned offset is what ties the step to its values in the file; without it a later
        // read could not find them.
        step->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, 0, nullptr, values.data(), 0.0, f);
        // Closing flushes the buffered output, so the values are on disk before the draw needs
        // them.
        std::fclose(f);
        // Both choices are needed: the step within the set, and the set within the grid.
        set->activeTimeStep = step;
        gd3DGrid.scalarDataSets.active = set;
        const Grid3DDisplayOptions saved = grid3DDisplay;
        const ContourOptions savedContours = contourOptions;
        // Cell drawing is off, so that filled areas in the picture come from the contours and not
        // from material fills.
        grid3DDisplay.displayCells = 0;
        grid3DDisplay.gridShell.display = 1;
        dpSetDisplayStyle(&grid3DDisplay.gridShell, dsLine, 1, 0, 1, 0);
        grid3DDisplay.displayLayerContours = 1;
        grid3DDisplay.layerDisplayOption = 2;
        grid3DDisplay.layerOptimizeOption = 1;
        contourOptions.contouringMethod = 1;
        contourOptions.colorOption = 1;
        contourOptions.numberOfContours = 12;
        // The display arrays are sized for this 12 x 10 x 3 grid and must exist before the scene
        // is drawn. They are freed again at the end of the test.
        gdAllocGridDisplayArrays(12, 10, 3, 1);
        gd3DGridDisplayValid = 0;
        gdShellCurrent = 0;
        triadStyle.display = 0;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        currentModule = MODULE_3DGRID;
        ASSERT_TRUE(frameSceneView(30.0, 35.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // Shows that the draw really worked out the layer contours, which the ink count alone
        // could not tell from other drawing.
        EXPECT_EQ(gdLayerContourInfo.isCurrent, 1);
        // The measured part is a quarter of the window, so a twentieth of the whole means that a
        // fifth of it must be covered, far more than the shell's lines would give.
        EXPECT_GT(sceneInkIn(width / 4, height / 4, 3 * width / 4, 3 * height / 4), width * height / 20);
        EXPECT_TRUE(keepScenePicture("grid-3d-layer-contours"));
        gdFreeGridDisplayArrays(3);
        grid3DDisplay = saved;
        contourOptions = savedContours;
    });
}

// XOR undoes itself: p ^ c ^ c = p for any pixel p and pen c. The second call must therefore touch
// exactly the same pixels as the first, which fails as soon as the outline depends on anything the
// first call changed.
TEST(GridPicture, EveryDragOutlineDrawnTwiceInXorLeavesTheCanvasAsItWas) {
    runSceneWindow([](int width, int height) {
        sand.color = 11;
        Block b(4, 3, 2, &sand);
        // The 2D rubber bands read only the 2D grid's frame; two grids
        // built at once would share one record pool.
        gd2DGrid.codeI = 1, gd2DGrid.codeJ = 2;
        // The angles, 30 degrees here and 20 for the 3D grid, turn the outlines off the window's
        // axes, so slanted lines are tested and not just level and upright ones.
        gd2DGrid.lengthX = 40.0, gd2DGrid.lengthY = 30.0, gd2DGrid.angle = 30.0;
        gd3DGrid.angle = 20.0;
        // The angle was changed behind the display's back, so what was prepared for the unturned
        // grid has to be made again.
        gd3DGridDisplayValid = 0;
        currentModule = MODULE_3DGRID;
        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        triadStyle.display = 0;
        for (const double alpha : {90.0, 35.0}) {
            SCOPED_TRACE(alpha);
            ASSERT_TRUE(frameSceneView(30.0, alpha, 1.0));
            ASSERT_EQ(dpDrawScene(), 0);
            // Mode 1 is XOR. It is set after the scene is drawn, and mode 0 is put back at the end
            // of each round so that the next scene is drawn normally.
            drSetDrawMode(1);
            drSetColor(4);
            drSetLineStyle(0, 1);
            // Without this, a missing canvas would give empty snapshots and every comparison below
            // would pass.
            ASSERT_FALSE(canvas(width, height).empty());
            // The three numbers go to the drag functions as their last arguments; the 2D one takes
            // only the first two.
            struct Code {
                int a, b, c;
            };
            std::vector<Code> codes3D, codes2D;
            // At most one number in a code is nonzero, and the first code is all zeros. That makes
            // 9 + 12 + 6 = 27 codes in 3D and 4 + 5 = 9 in 2D. With three snapshots for each, and
            // the one above, the canvas is read 109 times per view angle.
            for (int c = 0; c <= 8; ++c) codes3D.push_back({c, 0, 0});
            for (int e = 1; e <= 12; ++e) codes3D.push_back({0, e, 0});
            for (int f = 1; f <= 6; ++f) codes3D.push_back({0, 0, f});
            for (int c = 1; c <= 4; ++c) codes2D.push_back({c, 0, 0});
            for (int s = 0; s <= 4; ++s) codes2D.push_back({0, s, 0});
            // Gathered over all codes of one view angle, because a single code may draw nothing.
            // If none drew anything, the comparisons would hold for no good reason.
            bool drewSomething = false;
            for (const Code& c : codes3D) {
                const std::vector<std::uint32_t> before = canvas(width, height);
                gdDraw3DGridNodeDragLines(13.0, 12.0, 7.0, c.a, c.b, c.c);
                // The |= does not short-circuit, so this snapshot is taken for each code, between
                // the two drawings.
                drewSomething |= canvas(width, height) != before;
                gdDraw3DGridNodeDragLines(13.0, 12.0, 7.0, c.a, c.b, c.c);
                {
                    const std::vector<std::uint32_t> after = canvas(width, height);
                    std::string where;
                    // Counts every differing pixel, while only the first five are written out. An
                    // index turns back into a position by remainder and quotient: with a width of
                    // 640, pixel 1285 is 5,2.
                    int diff = 0;
                    // Pixel by pixel only to name where they differ.
                    if (after != before)
                        for (std::size_t q = 0; q < after.size(); ++q)
                            if (after[q] != before[q] && ++diff < 6)
                                where += std::to_string(q % width) + "," + std::to_string(q / width) + " ";
                    EXPECT_EQ(diff, 0) << "3D " << c.a << " " << c.b << " " << c.c << " at " << where;
                }
            }
            for (const Code& c : codes2D) {
                const std::vector<std::uint32_t> before = canvas(width, height);
                gdDraw2DGridNodeDragLines(13.0, 12.0, 0.0, c.a, c.b);
                drewSomething |= canvas(width, height) != before;
                gdDraw2DGridNodeDragLines(13.0, 12.0, 0.0, c.a, c.b);
                EXPECT_TRUE(canvas(width, height) == before) << "2D " << c.a << " " << c.b;
            }
            EXPECT_TRUE(drewSomething) << "the rubber band shows between the two drawings";
            drSetDrawMode(0);
        }
        // Both grids are global. The 3D angle goes back before the block is destroyed, and an
        // empty header replaces the 2D frame, which had lengths but no cells behind it.
        gd3DGrid.angle = 0.0;
        gd2DGrid = GridHeader{};
    });
}

}  // namespace
}  // namespace picture_test
