// The Build TIN menu driven as the user does it, headless: New TIN with a
// typed name, Triangulation Options with the fill method, Triangulate, and
// the drawn TIN saved as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/geom2d.h"
#include "platform/gdi/gdi.h"
#include "ui/common/item_draw.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/geometry/trilist_draw.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "data/tin/triangulate.h"
#include "ui/tin/tin_dialogs.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "support/dataset_scratch.h"
#include "toolkit/toolkit.h"
#include "data/tin/vertex_geometry.h"

namespace {

// Each triangle becomes its three corner ids in rising order, so corners 7, 2, 5 and 5, 7, 2 both
// give {2, 5, 7}. Two triangulations then compare equal whatever their list order or starting
// corner, as long as the vertices keep their ids.
std::set<std::array<int, 3>> triangleSet(const Tin* tin) {
    std::set<std::array<int, 3>> out;
    for (const TinTriangle* t = tin->triangles.first; t; t = t->next) {
        std::array<int, 3> ids = {t->corners[0]->id, t->corners[1]->id, t->corners[2]->id};
        std::sort(ids.begin(), ids.end());
        out.insert(ids);
    }
    return out;
}

// The Build TIN items as the shell's handler runs them (the handler itself
// lives with the program's main loop, which this test program replaces).
void pick(int item) {
    std::uint8_t cancelled = 0;
    switch (item) {
        case 0: tnEditTinAttributes(&cancelled); break;
        case 3: tnTriangulationOptionsDialog(); break;
        case 4: tnRetriangulate(); break;
        // FAIL returns from pick only; the test that called it goes on with the failure recorded.
        default: FAIL() << item;
    }
}

TEST(BuildTinMenu, NewTinOptionsAndTriangulate) {
    zuvtest::DataSetScratch scratch;
    zuvtest::useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    gnSetMessagePresenter([](int, const char*) {});
    // A failed ASSERT in here leaves the lambda and not the test, so the presenter is still taken
    // off after it.
    zuvtest::runAsProgram([] {
        ASSERT_NE(tkFindWindow(0, 0, 1), nullptr);
        ASSERT_EQ(drSelectCanvas(0, -1), 0);
        ASSERT_TRUE(vwAllocViewMatrices());
        gmTolerance = 1e-9;
        tinOptions = TinEditOptions();

        // New TIN...: a name typed into Tin Attributes.
        {
            // The script has to exist before pick, because the dialog runs inside that call and
            // the script is what types into window 56 and closes it. The block ends the script
            // before the next dialog gets its own.
            zuvtest::IdleScript script({zuvtest::whenShown(56, [] {
                zuvtest::typeInto(56, 3, "A surface with a long name that is cut");
                zuvtest::clickItem(56, 1);
            })});
            pick(0);
        }
        ASSERT_NE(tnActiveTin, nullptr);
        EXPECT_EQ(tnTinCount, 1);
        // 29 of the 38 typed characters are kept.
        EXPECT_STREQ(tnActiveTin->name, "A surface with a long name th");

        // Cancel leaves the options; OK keeps the fill method.
        {
            zuvtest::IdleScript script({zuvtest::whenShown(26, [] {
                zuvtest::chooseRadio(26, 5, 7, 5);
                zuvtest::clickItem(26, 2);
            })});
            pick(3);
        }
        // Still 1, the method held before the dialog opened, although another radio button was
        // chosen before Cancel.
        EXPECT_EQ(tinOptions.triangulationMethod, 1);
        {
            zuvtest::IdleScript script({zuvtest::whenShown(26, [] {
                zuvtest::chooseRadio(26, 5, 7, 7);
                zuvtest::clickItem(26, 1);
            })});
            pick(3);
        }
        // The group runs from item 5 to item 7 and is stored counting from 0, so item 7 gives 2.
        // The runs below use this method until the loop sets another.
        EXPECT_EQ(tinOptions.triangulationMethod, 2);

        // Points on a gentle hill, then Triangulate.
        std::mt19937 random(11);
        // The generator has a fixed seed, so a failure comes back with the same points on the next
        // run.
        std::uniform_real_distribution<double> u(0.0, 1000.0);
        for (int i = 0; i < 400; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&tnActiveTin->vertices, &v);
            v->x = u(random);
            v->y = 0.7 * u(random);
            // The heights lie on a tilted plane, from 0 up to at most 0.02 * 1000 + 0.01 * 700 =
            // 27.
            v->z = 0.02 * v->x + 0.01 * v->y;
        }
        pick(4);
        // A full triangulation of n points with h of them on the hull has 2n - 2 - h triangles,
        // here 798 - h. More than 700 therefore holds while fewer than 98 points are on the hull.
        EXPECT_GT(tnActiveTin->triangles.count, 700);
        EXPECT_EQ(tnActiveTin->vertices.count, 400);
        for (const TinTriangle* t = tnActiveTin->triangles.first; t; t = t->next)
            ASSERT_GT(gmComputeTriangleArea2D(t), 0.0);

        // Drawn in plan view and saved: triangles, boundary and vertices.
        const TinDisplayOptions saved = tinDisplay;
        tinDisplay.triangles.display = 1;
        tinDisplay.triangles.color = 4;
        tinDisplay.boundary.display = 1;
        dpSetDisplayStyle(&tinDisplay.boundary, dsLine, 1, 0, 2, 0);
        tinDisplay.displayVertices = 1;
        tinDisplay.unlockedVertices.display = 1;
        // The angles and the magnification are set before the calls below, which work out the
        // flags, window, mapping and matrix from the view.
        vwView.theta = 0.0;
        vwView.alpha = 90.0;
        vwView.zMagnification = 1.0;
        vwDeriveViewFlags();
        vwInitViewWindow();
        vwSetUpViewMapping();
        vwBuildViewMatrix();
        // Framing and drawing return 0 on success, unlike vwAllocViewMatrices above, which returns
        // true.
        ASSERT_EQ(vwFrameImage(), 0);
        vwMarkAllOnScreen();
        ASSERT_EQ(dpDrawScene(), 0);
        const std::string path = zuvtest::savePng(tkGetWindowHandle(0), "tin-triangulated");
        EXPECT_FALSE(path.empty());
        // The picture is copied on only when the environment variable names a folder; an earlier
        // copy there is replaced.
        if (const char* docs = std::getenv("ZUV_DOCS_PICTURES"))
            std::filesystem::copy_file(path, std::string(docs) + "/tin-triangulated.png",
                                       std::filesystem::copy_options::overwrite_existing);
        // With "Display triangulation progress" every change is drawn as it
        // happens; the result is the same TIN.
        const std::set<std::array<int, 3>> quiet = triangleSet(tnActiveTin);
        // The set in quiet was made with method 2, so only that pass is compared with it. The
        // other methods need only keep all 400 vertices.
        for (int method : {0, 1, 2}) {
            tinOptions.displayTriangulationProgress = 1;
            tinOptions.triangulationMethod = method;
            pick(4);
            // The run must leave the user's progress setting as it found it.
            EXPECT_EQ(tinOptions.displayTriangulationProgress, 1);
            if (method == 2) {
                EXPECT_EQ(triangleSet(tnActiveTin), quiet);
            }
            EXPECT_EQ(tnActiveTin->vertices.count, 400);
        }
        tinDisplay = saved;
        tnDeleteAllTins();
        vwFreeViewMatrices();
    });
    gnSetMessagePresenter(nullptr);
}

}  // namespace

namespace {

// Escape held while triangulating cancels: every vertex stays, in its
// order, and no triangle is left, whichever method runs.
TEST(BuildTinMenu, EscapeCancelsWithEveryVertexKept) {
    zuvtest::DataSetScratch scratch;
    zuvtest::useHeadless();
    gnSetMessagePresenter([](int, const char*) {});
    zuvtest::runAsProgram([] {
        ASSERT_TRUE(vwAllocViewMatrices());
        gmTolerance = 1e-9;
        for (int method : {0, 1, 2}) {
            // Options, TIN and random seed start afresh on each pass, so the three methods get the
            // same points and differ in nothing but the method.
            tinOptions = TinEditOptions();
            tinOptions.triangulationMethod = method;
            Tin* tin = tnNewTin();
            tnSetActiveTin(tin);
            std::mt19937 random(5);
            std::uniform_real_distribution<double> u(0.0, 100.0);
            for (int i = 0; i < 300; ++i) {
                TinVertex* v = nullptr;
                vrNewVertex(&tin->vertices, &v);
                v->x = u(random);
                v->y = u(random);
            }
            // Pointers are kept rather than ids, so the later comparison shows that the very same
            // records survive.
            std::vector<TinVertex*> before;
            for (TinVertex* v = tin->vertices.first; v; v = v->next) before.push_back(v);
            // The key press is pumped through before triangulating starts, so Escape already
            // counts as held. The release is pumped too, or the key would still be down in the
            // next pass.
            zuvtest::keyDown(VK_ESCAPE);
            zuvtest::pumpUntilIdle();
            // True means cancelled.
            EXPECT_TRUE(tnTriangulate(&tin->vertices, &tin->triangles)) << method;
            zuvtest::keyUp(VK_ESCAPE);
            zuvtest::pumpUntilIdle();
            EXPECT_EQ(tin->triangles.count, 0) << method;
            EXPECT_EQ(tin->triangles.first, nullptr) << method;
            std::vector<TinVertex*> after;
            for (TinVertex* v = tin->vertices.first; v; v = v->next) {
                after.push_back(v);
                // A link left here would point at a triangle that is no longer in the list.
                EXPECT_EQ(v->triangles, nullptr);
            }
            // Method 0 may leave the vertices in another order, so both lists are sorted by
            // address and only the set of records is compared. Methods 1 and 2 must also keep the
            // order.
            if (method == 0) {
                std::sort(before.begin(), before.end());
                std::sort(after.begin(), after.end());
            }
            EXPECT_EQ(after, before) << method;
            tnDeleteAllTins();
        }
        vwFreeViewMatrices();
    });
    gnSetMessagePresenter(nullptr);
}

}  // namespace
