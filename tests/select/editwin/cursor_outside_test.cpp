// The read-out in the running program over a TIN with a hole: the cursor
// on the far side of the hole from the last triangle found still reads
// the TIN there; well outside it reads x and y only, and while it rests
// there the program waits for the next event, which ends the wait.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "../../app/selection/selection_steps.h"
#include "app/shell.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "select/editwin/cursor_readout.h"
#include "support/dialog_driver.h"
#include "support/program_run.h"
#include "tin/tin.h"
#include "tin/triangulate.h"
#include "toolkit/toolkit.h"

namespace {

using namespace selsteps;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

std::string stripText(int id) {
    char text[128] = {};
    GetWindowTextA(zuvtest::dialogItem(2, id), text, sizeof text);
    return text;
}

Steps moveTo(double x, double y) {
    return Steps{[x, y] {
               const POINT p = screenOf(x, y);
               return zuvtest::injectMove(graphics(), p.x, p.y);
           }} +
           Steps{step([] { zuvtest::pumpUntilIdle(); })};
}

// 5 x 4 vertices 100 apart, z = 0.03 x + 0.01 y, with the cells of
// [100, 300] x [100, 200] left out: a hole with TIN all round it.
void tinWithHole() {
    Tin* tin = tnNewTin();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&tin->vertices, &v);
            v->x = 100.0 * i;
            v->y = 100.0 * j;
            v->z = 0.03 * v->x + 0.01 * v->y;
        }
    tnTriangulate(&tin->vertices, &tin->triangles);
    for (TinTriangle* t = tin->triangles.first; t;) {
        TinTriangle* next = t->next;
        double cx = 0, cy = 0;
        for (const TinVertex* c : t->corners) cx += c->x / 3, cy += c->y / 3;
        if (cx > 100 && cx < 300 && cy > 100 && cy < 200) trDeleteTriangleAndLinks(&tin->triangles, &t);
        t = next;
    }
    vrBuildVertexElevationFunction(&tin->vertices);
    tnSetActiveTin(tin);
}

class OutsideReadOut : public zuvtest::ProgramRunTest {
protected:
    void TearDown() override {
        forgetProject();
        zuvtest::ProgramRunTest::TearDown();
    }
};

}  // namespace

TEST_F(OutsideReadOut, TinAcrossAHoleAndBeyond) {
    struct Seen {
        std::string x, z;
    };
    std::vector<Seen> seen;
    auto read = [&seen] { return Steps{step([&seen] { seen.push_back({stripText(6), stripText(12)}); })}; };
    Steps steps = Steps{step([] {
        tinWithHole();
        gsSwitchModule(MODULE_TIN);
        vwSetPlanView();
        vwFrameImage();
        gsRedrawGraphicsWindow(0);
        ewForgetCursorPixel();
    })};
    // West of the hole, then east of it: the walk from the west stops at
    // the hole's rim.
    steps = steps + moveTo(50, 150) + read() + moveTo(360, 140) + read();
    // Beyond the TIN, and in the hole: the read-out waits there; the move back is the
    // event that ends the wait, and the TIN is read again.
    steps = steps + moveTo(-15, 150) + read() + moveTo(360, 140) + read();
    // Inside the hole: nothing under the cursor.
    steps = steps + moveTo(200, 150) + read() + moveTo(50, 150) + read();
    ASSERT_TRUE(run(steps));
    ASSERT_EQ(seen.size(), 6u);
    const std::vector<std::string> z = {"3.00   ", "12.20   ", "?", "12.20   ", "?", "3.00   "};
    const std::vector<double> x = {50, 360, -15, 360, 200, 50};
    for (std::size_t n = 0; n < seen.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(seen[n].z, z[n]);
        EXPECT_NEAR(std::stod(seen[n].x), x[n], 2.0);  // within a pixel or two
    }
}
