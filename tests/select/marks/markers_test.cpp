// The selection markers on a real canvas: every XOR figure drawn twice
// leaves the picture as it was, bit for bit, over coloured ground and at
// fractional positions; the standard marker's shape; draw-all then
// erase-all; vertex strings and icons drawn and erased on plain ground.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "../../render/scene_window.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "data/geology/solids/solid.h"
#include "data/geology/sections/xsection.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "ui/select/marks/icons.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/select/selection/tin_selection.h"
#include "ui/select/selection/vertex_strings.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/map/drawing/drawing_objects.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Copies every pixel of the canvas's surface, so a snapshot taken earlier is not changed by later
// drawing. Without a canvas or a surface the result is an empty vector, which a caller has to rule
// out before it trusts a comparison.
std::vector<std::uint32_t> picture() {
    const Canvas* canvas = tkGetCanvas(0, -1, 0x1000);
    const platform::Surface* s = canvas ? platform::gdiDCSurface(canvas->dc) : nullptr;
    return s ? s->pixels : std::vector<std::uint32_t>{};
}

// Counts positions whose pixel values differ, over the length the two snapshots share. An empty
// snapshot therefore gives 0, the same answer as two equal pictures.
int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

// Window 0 current with a plan view of one unit per pixel, y up from the
// canvas's bottom, and the marker style the settings give.
void withCanvas(const std::function<void(int, int)>& body) {
    runSceneWindow([&body](int width, int height) {
        // A failed ASSERT returns from this lambda only, so on a canvas of 300 pixels or less the
        // body is skipped and the window runner carries on. The tests place figures at fixed
        // offsets of up to 300 or so from the canvas's edges.
        ASSERT_GT(width, 300);
        ASSERT_GT(height, 300);
        vwSetIdentity(vwView.viewMatrix);
        vwView.planView = 1;
        vwView.xScale = 1.0;
        vwView.xOffset = 0.0;
        // The negative scale together with an offset of the full height turns world y over: a
        // point at y = height - 120.6 appears 120.6 pixels below the top edge. That is why the
        // tests write their y values as height minus a distance.
        vwView.yScale = -1.0;
        vwView.yOffset = height;
        dpSetDisplayStyle(&seMarkerStyle, dsLine, 0, 0, 1, 0);
        body(width, height);
        // Runs even when an ASSERT has ended the body early, because that ASSERT leaves only the
        // body's own lambda. No selection is carried over into the next test.
        seClearAllSelections(1);
    });
}

// Stripes of several colours, so that XOR is tested against more than
// white.
void paintGround(int width, int height) {
    drClearCanvas();
    for (int i = 0; i < 12; ++i) {
        drSetColor(2 + i);
        // The extra pixel closes the gaps that integer division would leave between stripes. With
        // a width of 500 the stripes start at 0, 41, 83 and so on and are 42 wide, and the last
        // one, starting at 458, ends exactly at 500.
        drDrawFilledRectangle(i * width / 12, 0, width / 12 + 1, height);
    }
}

}  // namespace

// Each kind's figure drawn twice restores every pixel; drawn once it
// changes some.
TEST(Markers, EveryFigureDrawnTwiceRestoresThePicture) {
    withCanvas([](int width, int height) {
        paintGround(width, height);
        const double h = height;
        // The figures are built from plain local objects that belong to no TIN, mesh or list; only
        // the fields set here differ from their initial values. Most coordinates are fractional,
        // so the second drawing must round exactly as the first did or pixels would be left over.
        TinVertex a{}, b{}, c{};
        a.x = 100.3;
        a.y = h - 120.6;
        b.x = 160.5;
        b.y = h - 90.2;
        c.x = 130.7;
        c.y = h - 200.4;
        TinTriangle triangle{};
        triangle.corners[0] = &a;
        triangle.corners[1] = &b;
        triangle.corners[2] = &c;
        Tin tin{};
        tin.iconPoint[0] = 210.5;
        tin.iconPoint[1] = h - 150.5;
        Solid solid{};
        solid.centroid[0] = 40.25;
        solid.centroid[1] = h - 40.75;
        XSection section{};
        section.centre[0] = 260.0;
        section.centre[1] = h - 60.0;
        ScatterSet set{};
        set.center[0] = 60.6;
        set.center[1] = h - 250.1;
        MeshNode n1{}, n2{}, n3{}, n4{};
        n1.x = 20;
        n1.y = h - 20;
        n2.x = 70;
        n2.y = h - 25;
        n3.x = 75;
        n3.y = h - 80;
        n4.x = 15.5;
        n4.y = h - 70.5;
        // The element keeps a pointer to this array, not to the nodes one by one, so the array has
        // to live as long as the element is drawn.
        MeshNode* quad[4] = {&n1, &n2, &n3, &n4};
        Element element{};
        element.nodeCount = 4;
        element.nodes = quad;
        MaterialZone zone{};
        zone.labelX = 150;
        zone.labelY = h - 260;
        MapLineVertex v1, v2, v3;
        v1.x = 300.5, v1.y = h - 20.5;
        v2.x = 340.2, v2.y = h - 60.7;
        v3.x = 310.0, v3.y = h - 110.0;
        // The vertices form a chain through next, and vertexCount below must agree with its length
        // of three.
        v1.next = &v2, v2.next = &v3;
        MapLine line;
        line.vertices = &v1;
        line.vertexCount = 3;
        line.line.width = 2;
        MapShape shape;
        const double frame[4][2] = {{200, h - 20}, {200, h - 80}, {280, h - 80}, {280, h - 20}};
        // The corners run around the frame: top left, bottom left, bottom right, top right.
        for (int i = 0; i < 4; ++i) shape.corners[i] = {frame[i][0], frame[i][1], 0.0};
        MapText text;
        text.x = 120.0, text.y = h - 300.0;
        // The lambdas hold references to the locals above, so the table is only usable inside this
        // scope.
        const struct {
            const char* kind;
            std::function<void()> draw;
        } cases[] = {
            {"standard marker", [] { seDrawMarker(50.5, 60.25); }},
            {"vertex", [&] { seToggleVertexMarker(&a); }},
            {"triangle", [&] { seToggleTriangleMarker(&triangle); }},
            {"TIN", [&] { seToggleTinMarker(&tin); }},
            {"solid", [&] { seToggleSolidMarker(&solid); }},
            {"cross section", [&] { seToggleXSectionMarker(&section); }},
            {"scatter set", [&] { seDrawScatterSetMarker(&set); }},
            {"mesh node", [&] { seToggleMeshNodeMarker(&n3); }},
            {"2D element", [&] { seToggle2DElementMarker(&element); }},
            {"material zone", [&] { seToggleMaterialZoneMarker(&zone); }},
            {"drawing line", [&] { seToggleLineObjectMarker(&line); }},
            {"line vertex", [&] { seToggleMapLineVertexMarker(&v2); }},
            {"rectangle", [&] { seToggleShapeObjectMarkers(&shape); }},
            {"text", [&] { seToggleTextObjectMarker(&text); }},
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.kind);
            // The snapshot is taken anew for each kind, so pixels left behind by one failing
            // figure do not make the following ones fail too.
            const std::vector<std::uint32_t> before = picture();
            // An empty snapshot would let the final comparison pass without testing anything.
            ASSERT_FALSE(before.empty());
            k.draw();
            // A figure that draws nothing would also pass the restore check below, so the first
            // drawing has to change more than 20 pixels.
            EXPECT_GT(differing(before, picture()), 20);
            k.draw();
            EXPECT_EQ(differing(before, picture()), 0);
        }
    });
}

// The standard marker is four corner blocks around an uninverted cross two
// pixels wide through the point.
TEST(Markers, TheStandardMarkerLeavesACrossThroughThePoint) {
    withCanvas([](int, int) {
        drClearCanvas();
        // After the clear one pixel stands for the whole ground; it has to be read before the
        // marker covers the point.
        const std::uint32_t ground = scenePixel(100, 100);
        seDrawMarker(100, 100);
        // The two-pixel cross for the point 100 occupies rows and columns 99 and 100, checked here
        // from 94 to 106 along each arm.
        for (int d = -6; d <= 6; ++d) {
            EXPECT_EQ(scenePixel(100 + d, 99), ground) << d;
            EXPECT_EQ(scenePixel(100 + d, 100), ground) << d;
            EXPECT_EQ(scenePixel(99, 100 + d), ground) << d;
            EXPECT_EQ(scenePixel(100, 100 + d), ground) << d;
        }
        // The offsets -5 and 4 mirror each other about the middle of the cross: pixels 95 and 104
        // both lie 4.5 from 99.5. Their four combinations probe one pixel in each corner block.
        for (int dx : {-5, 4})
            for (int dy : {-5, 4}) EXPECT_NE(scenePixel(100 + dx, 100 + dy), ground) << dx << "," << dy;
        EXPECT_EQ(scenePixel(100 + 9, 100), ground);
    });
}

// Draw-all over a fresh picture and erase-all after it restore the picture
// for the XOR kinds; erase-all unselects the current module's scatter sets.
TEST(Markers, EraseAllUndoesDrawAll) {
    withCanvas([](int width, int height) {
        paintGround(width, height);
        // Module and tool are globals shared with other tests, so they are saved here and put back
        // at the end.
        const int savedModule = currentModule, savedTool = currentTool;
        currentModule = MODULE_TIN;
        currentTool = 1;
        Tin* tin = tnNewTin();
        TinVertex* v[3] = {};
        for (int i = 0; i < 3; ++i) {
            vrNewVertex(&tin->vertices, &v[i]);
            v[i]->x = 40.0 + 50 * i;
            // The three vertices land at x 40, 90 and 140, with the middle one 30 units lower than
            // its neighbours.
            v[i]->y = height - 40.0 - 30 * (i % 2);
        }
        TinTriangle* t = nullptr;
        trNewTriangle(&tin->triangles, &t);
        for (int k = 0; k < 3; ++k) t->corners[k] = v[k];
        trAttachToVertices(t);
        tnActiveTin = tin;
        seMarkerRecorder = [](const Mpoint2*, int) {};  // the lists, not the screen, for now
        seInsertVertexIntoSelectedVertices(v[0], 0);
        seInsertVertexIntoSelectedVertices(v[2], 0);
        seiInsertTriangleIntoSelectedTriangles(t, 0);
        // The recorder has to be removed before the snapshot and the drawing below, so that the
        // markers reach the canvas. Had the inserts already drawn there, draw-all would have
        // inverted those markers away instead of adding them.
        seMarkerRecorder = nullptr;
        const std::vector<std::uint32_t> before = picture();
        seDrawSelectionMarkers();
        EXPECT_GT(differing(before, picture()), 100);
        seEraseSelectionMarkers();
        EXPECT_EQ(differing(before, picture()), 0);
        EXPECT_EQ(seSelectedVertexList.count, 2) << "erase-all leaves the lists";

        currentModule = MODULE_2DSCAT;
        ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
        set->center[0] = 200;
        set->center[1] = height - 200.0;
        // The flag is set directly, without a selection call, so the check below depends on
        // erase-all alone. No picture is compared in this part.
        set->selected = 1;
        seEraseSelectionMarkers();
        EXPECT_EQ(set->selected, 0);
        // The selection lists still point at the TIN's vertices and triangle, so they are emptied
        // before the TIN is deleted.
        seClearAllSelections(1);
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        tnDeleteAllTins();
        tnActiveTin = nullptr;
        currentModule = savedModule;
        currentTool = savedTool;
    });
}

// On plain ground a vertex string, drawn and then erased, leaves nothing;
// so do the icons of every kind.
TEST(Markers, StringsAndIconsEraseToTheBackground) {
    withCanvas([](int, int height) {
        // Erasing draws in the background colour the scene paints with.
        drSetWindowBackground(backgroundColor, 0, -1);
        drClearCanvas();
        const int savedModule = currentModule;
        currentModule = MODULE_TIN;
        const BYTE vertices = tinDisplay.displayVertices;
        tinDisplay.displayVertices = 0;
        Material rock{};
        rock.color = 4;
        Tin* tin = tnNewTin();
        // The TIN refers to a material on this stack frame, so it must be deleted before the
        // lambda ends.
        tin->material = &rock;
        std::snprintf(tin->name, sizeof tin->name, "%s", "ground");
        TinVertex* v[3] = {};
        for (int i = 0; i < 3; ++i) {
            vrNewVertex(&tin->vertices, &v[i]);
            v[i]->x = 100.0 + 60 * i;
            v[i]->y = height - 100.0 - 40 * (i % 2);
        }
        tnActiveTin = tin;
        // This one snapshot serves the string and all the icons. Nothing below draws the objects
        // themselves, so after each erase the picture must be back at this same plain ground.
        const std::vector<std::uint32_t> before = picture();
        SelectionCell* c0 = seNewSelectionCell(v[0]);
        SelectionCell* c1 = seNewSelectionCell(v[1]);
        SelectionCell* c2 = seNewSelectionCell(v[2]);
        // The cells are linked by hand, in no selection list, and the string is drawn and erased
        // from its head cell.
        c0->next = c1;
        c1->next = c2;
        seDrawVertexStringMarker(c0);
        EXPECT_GT(differing(before, picture()), 30);
        seEraseVertexStringMarker(c0);
        EXPECT_EQ(differing(before, picture()), 0);
        // The loop runs over its own copies of the pointers, so it never reads next from a cell
        // already freed.
        for (SelectionCell* c : {c0, c1, c2}) seFreeSelectionCell(c);

        ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
        set->center[0] = 300;
        set->center[1] = height - 300.0;
        XSection* section = xsNewXSection();
        section->centre[0] = 400;
        section->centre[1] = height - 120.0;
        // Unlike the XOR figures, each icon has its own erase routine. The scatter routines are
        // wrapped in lambdas because they take the list to work on, while the others take no
        // argument.
        const struct {
            const char* kind;
            std::function<void()> draw, erase;
        } icons[] = {
            {"TIN", seDrawTinIcons, seEraseTinIcons},
            {"scatter set", [] { seDrawScatterSetIcons(&sc2DScatterSets); },
             [] { seEraseScatterSetIcons(&sc2DScatterSets); }},
            {"cross section", seDrawXSectionIcons, seEraseXSectionIcons},
        };
        for (const auto& i : icons) {
            SCOPED_TRACE(i.kind);
            i.draw();
            EXPECT_GT(differing(before, picture()), 30);
            i.erase();
            EXPECT_EQ(differing(before, picture()), 0);
        }
        xsDeleteAllXSections();
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        tnDeleteAllTins();
        tnActiveTin = nullptr;
        tinDisplay.displayVertices = vertices;
        currentModule = savedModule;
    });
}
