// Escape at the progress bar of the natural-neighbour fit over every point
// (the default, long on a large set), on one thread and on four: the
// preparation ends at once and the toolkit knows that the user stopped it,
// so the drivers can say so rather than report a failure.
#include <gtest/gtest.h>

#include <random>

#include "../../frame/frame_fixture.h"
#include "../in_program.h"
#include "foundation/parallel.h"
#include "data/interp/frame/interp_options.h"
#include "work/interp/natnb/natnb.h"
#include "platform/window/input.h"
#include "data/tin/triangulate.h"
#include "toolkit/services/status.h"
#include "toolkit/toolkit.h"

namespace fit_stop_test {
namespace {

TEST(NaturalNeighbourFit, EscapeAtItsProgressStopsItAsTheUsersStop) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        PointSet set;
        std::mt19937 random(3);
        std::uniform_real_distribution<double> pick(0.0, 100.0);
        for (int k = 0; k < 2000; ++k) {
            const double x = pick(random), y = pick(random);
            set.add(x, y, x + 0.5 * y);
        }
        inOptions2D = Interpolation2DOptions{};
        inOptions2D.method = 3;
        nbOptions = NaturalNeighborOptions{};
        gnSetThreadCount(threads);
        runInProgram([&] {
            ASSERT_TRUE(tkShowWindow(tkFindWindow(kStatusWindow, 1, 1)));
            ASSERT_TRUE(inInitializeInterpolate2D());
            // Triangulated first, so that the fit is the first work to
            // look at the key.
            ASSERT_FALSE(tnTriangulate(&set.list, &set.triangles));
            gnForgetUserStop();
            platform::wmInputSyncKey(VK_ESCAPE, true);
            EXPECT_FALSE(inPrepareInterpolate2D(&set.list, &set.triangles, 8));
            platform::wmInputSyncKey(VK_ESCAPE, false);
            EXPECT_TRUE(gnUserStopped());
            inEndInterpolate2D(&set.triangles, &set.list);
            inFreeInterpolate2D();
        });
        gnSetThreadCount(0);
        inOptions2D = Interpolation2DOptions{};
        nbOptions = NaturalNeighborOptions{};
    }
}

}  // namespace
}  // namespace fit_stop_test
