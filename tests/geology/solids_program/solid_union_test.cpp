// The solid module in the real program, headless: the union of two cubes
// made through the set-operation engine is drawn by the scene, and Edit >
// Delete All in the solid module, answered OK, removes it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell.h"
#include "work/geology/solids/setops.h"
#include "data/geology/solids/solid.h"
#include "platform/gdi/gdi.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "foundation/trilist.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

// Builds a closed axis-aligned cube by hand with its lowest corner at (x, y, z). The caller owns
// the list: it either frees it with soFreeTriList or hands it to soFinishSolid.
TriList* cube(double x, double y, double z, double size) {
    TriList* l = soInitTriList();
    l->nverts = 8;
    l->ntris = 12;
    l->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * 8));
    l->tris = static_cast<TriListTriangle*>(std::calloc(12, sizeof(TriListTriangle)));
    // The bits of i pick the corner: bit 0 moves along x, bit 1 along y and bit 2 along z. Corner
    // 5, binary 101, is therefore (x + size, y, z + size).
    for (int i = 0; i < 8; ++i)
        l->verts[i] = {x + ((i & 1) ? size : 0), y + ((i & 2) ? size : 0), z + ((i & 4) ? size : 0)};
    // Each row walks round one face counter-clockwise as seen from outside, so the normals point
    // outwards. Row one, 0 2 3 1, is the bottom and faces down. Reversing a row would turn that
    // face inwards.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int f = 0; f < 6; ++f) {
        // Splits the face along the diagonal from its first to its third corner; both halves keep
        // the direction of the row.
        const int t[2][3] = {{faces[f][0], faces[f][1], faces[f][2]}, {faces[f][2], faces[f][3], faces[f][0]}};
        for (int k = 0; k < 2; ++k) {
            for (int c = 0; c < 3; ++c) l->tris[2 * f + k].vertex[c] = t[k][c];
            l->tris[2 * f + k].kind = 1;
        }
    }
    return l;
}

// Pixels of the graphics window that differ from its corner's colour.
int drawnPixels() {
    HWND w = tkGetWindowHandle(0);
    RECT r;
    GetClientRect(w, &r);
    HDC dc = GetDC(w);
    // The pixel at (1, 1) stands for the background, so the count only means something while the
    // drawing leaves that corner free.
    const COLORREF background = GetPixel(dc, 1, 1);
    int n = 0;
    // Steps of two both ways sample about a quarter of the pixels; the limits in the tests are in
    // these samples.
    for (int y = 0; y < r.bottom; y += 2)
        for (int x = 0; x < r.right; x += 2)
            if (GetPixel(dc, x, y) != background) ++n;
    ReleaseDC(w, dc);
    return n;
}

class SolidModule : public zuvtest::ProgramRunTest {};

TEST_F(SolidModule, UnionIsDrawnAndDeleteAllRemovesIt) {
    // The steps store their results in these locals, and the checks follow once run() has
    // returned. The starting values of -1 would show up if a step never ran.
    int before = -1, after = -1, solidsAfter = -1, trianglesKept = 0;
    double volume = 0;
    std::string png;
    Steps steps = {
        step([&] {
            TriList* a = cube(0, 0, 0, 2);
            TriList* b = cube(1, 0.5, 0.5, 2);
            TriList* result = soInitTriList();
            // Zero means success. The result list then passes to the solid and must not be freed
            // here; only the failure branch frees it. The two operands stay with the caller either
            // way.
            if (sgPerformOperation(a, b, sgUnion, result) == 0) {
                Solid* s = soNewSolid();
                soSetSolidName(s, "union");
                soFinishSolid(s, result);
                volume = s->volume;
                trianglesKept = result->ntris;
            } else {
                soFreeTriList(&result);
            }
            soFreeTriList(&a);
            soFreeTriList(&b);
            gsSwitchModule(MODULE_SOLID);
            // The angles are written straight into vwView, so the flags and the matrix have to be
            // derived again before the image is framed and redrawn.
            vwView.theta = 30;
            vwView.alpha = 25;
            vwView.zMagnification = 1;
            vwDeriveViewFlags();
            vwBuildViewMatrix();
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
        }),
        step([] { zuvtest::pumpUntilIdle(); }),
        step([&] {
            // Counted in a later step than the redraw, after the message queue has been drained,
            // so that pending painting is done.
            before = drawnPixels();
            png = zuvtest::savePng(tkGetWindowHandle(0), "solid-union");
        }),
    };
    // Delete All asks first; the answer step closes that question, and the count waits until the
    // window has settled again.
    steps = steps + zuvtest::menu({"Edit", "Delete All"}) + Steps{zuvtest::answer("Inquiry")} +
            Steps{step([] { zuvtest::pumpUntilIdle(); }), step([&] {
                      solidsAfter = solidCount;
                      after = drawnPixels();
                  })};
    ASSERT_TRUE(run(steps));
    EXPECT_NEAR(volume, 13.75, 1e-9);  // 8 + 8 - 1 x 1.5 x 1.5
    // A single cube has 12 triangles, so more than that rules out one operand coming back
    // unchanged.
    EXPECT_GT(trianglesKept, 12);
    EXPECT_FALSE(png.empty());
    EXPECT_GT(before, 200) << "the union's edges are drawn";
    EXPECT_EQ(solidsAfter, 0);
    EXPECT_LT(after, before / 4) << "nothing of it is left on the screen";
}

}  // namespace

#include "ui/geology/sections/section_cut.h"
#include "data/geology/sections/xsection.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Two solids side by side cut by one vertical quad along y = 1: the
// section's two layers are drawn in the scene with the solids.
TEST_F(SolidModule, ASectionThroughTwoSolidsIsDrawn) {
    int drawn = -1, layers = 0;
    std::string png;
    Steps steps = {
        step([&] {
            Solid* a = soNewSolid();
            soFinishSolid(a, cube(0, 0, 0, 2));
            Solid* b = soNewSolid();
            soFinishSolid(b, cube(3, 0, 0, 2));
            // The quad spans x from -1 to 6 and z from -3 to 5, well beyond the cubes at x 0 to 2
            // and 3 to 5, so it cuts right through both.
            const Mpoint3 corners[4] = {{-1, 1, 5}, {6, 1, 5}, {6, 1, -3}, {-1, 1, -3}};
            TriList* quad = xsiMakeQuadFromCorners(corners);
            XSection* x = xsiCutSolids({quad});
            soFreeTriList(&quad);
            // Without a section the count stays 0 and the check below fails instead of a null
            // pointer being followed.
            for (const XSectionLayer* l = x ? x->layers : nullptr; l; l = l->next) ++layers;
            gsSwitchModule(MODULE_SOLID);
            vwView.theta = 20;
            vwView.alpha = 15;
            vwView.zMagnification = 1;
            vwDeriveViewFlags();
            vwBuildViewMatrix();
            vwFrameImage();
            gsRedrawGraphicsWindow(0);
        }),
        step([] { zuvtest::pumpUntilIdle(); }),
        step([&] {
            drawn = drawnPixels();
            png = zuvtest::savePng(tkGetWindowHandle(0), "solids-section");
        }),
    };
    ASSERT_TRUE(run(steps));
    EXPECT_EQ(layers, 2);
    EXPECT_FALSE(png.empty());
    EXPECT_GT(drawn, 100) << "the section's edges are drawn";
    // Sections and solids are kept in global lists, so they are removed before another test runs.
    xsDeleteAllXSections();
    soDeleteAllSolids();
}

}  // namespace
