// A scene for the plot axes tests: a box of the given corners stands for
// the displayed objects (a solid, whose list's box the scene walk takes), the
// view is made and framed on a recorded canvas, and the plot axes start
// from the settings' defaults. Everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <optional>

#include "../geometry/canvas_recorder.h"
#include "data/grid/grid.h"
#include "data/geology/solids/solid.h"
#include "render/axes/plot_axes.h"
#include "render/axes/plot_axes_dialog.h"
#include "render/render_hooks.h"
#include "render/scene/scene_extents.h"
#include "render/geometry/stroke_font.h"
#include "foundation/trilist.h"
#include "render/view/view.h"
#include "support/saved_view.h"

class AxesScene : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.emplace();
        vwAllocViewMatrices();
        rdHooks = RenderHooks();
        solid() = soNewSolid();
        solid()->trilist = soInitTriList();
        sceneShown() = 1;
        // The axes shown widen every later framing: they go back as found.
        savedAxes_ = axPlotAxes;
        savedPlacement_ = axPlacement;
        axPlotAxes = {};
        axPlacement = {};
        axReadPlotAxesOptions("/nonexistent-zuv-folder/axes.ini");
        axPlotAxes.displayAxes = 1;
        box({0, 0, 0}, {10, 5, 2});
        view(0, 90, 1);
    }
    void TearDown() override {
        axiClearSelectedAxes();
        axFreePlotAxes();
        axPlotAxes = savedAxes_;
        axPlacement = savedPlacement_;
        ftFreeFont();
        saved_->restore();
        saved_.reset();
        soDeleteAllSolids();
        axHooks = AxHooks();
        gd3DGrid.cells = nullptr;
        gd2DGrid.cells = nullptr;
        gd3DGrid.originX = gd3DGrid.originY = gd3DGrid.originZ = gd3DGrid.angle = 0.0;
        gd2DGrid.originX = gd2DGrid.originY = gd2DGrid.originZ = gd2DGrid.angle = 0.0;
    }

    static void box(Mpoint3 a, Mpoint3 b) {
        TriList* l = solid()->trilist;
        l->bmin[0] = a.x;
        l->bmin[1] = a.y;
        l->bmin[2] = a.z;
        l->bmax[0] = b.x;
        l->bmax[1] = b.y;
        l->bmax[2] = b.z;
    }
    // Angles, z magnification and flags, then the view framed on the scene.
    void view(double theta, double alpha, double zMagnification) {
        vwView.theta = theta;
        vwView.alpha = alpha;
        vwView.zMagnification = zMagnification;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
        vwView.viewWindow = {0, 100, 0, 100};
        vwSetUpViewMapping();
        vwFrameImage();
    }
    // The layout steps of a rebuild, without the lists.
    static void layout() {
        axFreePlotAxes();  // as a rebuild does: old lists are not part of the scene
        BYTE empty = 1;
        vwComputeSceneExtents(&empty, 1);
        axiFindCandidateAxes();
        axiComputeAutoScale();
        axiComputeAxisEndPoints();
        axiComputeTickIntervals();
    }
    static std::vector<int> candidates() {
        return std::vector<int>(axPlacement.candidates, axPlacement.candidates + axPlacement.candidateCount);
    }
    // Whether the box is shown: the solid's visible flag.
    static std::uint8_t& sceneShown() { return solid()->visible; }
    static int listCount(const TriList* l) {
        int n = 0;
        for (; l; l = l->next) ++n;
        return n;
    }

    CanvasRecorder recorder{800, 600};

private:
    static Solid*& solid() {
        static Solid* s = nullptr;
        return s;
    }
    std::optional<zuvtest::SavedView> saved_;
    PlotAxes savedAxes_{};
    AxesPlacement savedPlacement_{};
};

inline void fakeGrid(GridHeader& grid, double x, double y, double z, double angle) {
    static GridCell* cell = nullptr;
    grid.cells = &cell;
    grid.originX = x;
    grid.originY = y;
    grid.originZ = z;
    grid.angle = angle;
}
