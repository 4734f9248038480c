// A view for the render tests: matrices made, angles and z magnification
// set, the recorder's canvas as window 0 and the view window fitted to it.
// Everything is put back afterwards.
#pragma once

#include "draw_recorder.h"
#include "render/render_hooks.h"
#include "render/view/view.h"
#include "support/saved_view.h"

class RenderView {
public:
    RenderView(double theta, double alpha, double zMagnification, ViewWindow window, int width = 800,
               int height = 600)
        : recorder(width, height) {
        vwAllocViewMatrices();
        set(theta, alpha, zMagnification);
        vwView.viewWindow = window;
        vwSetUpViewMapping();
    }
    ~RenderView() {
        saved_.restore();
    }
    RenderView(const RenderView&) = delete;
    RenderView& operator=(const RenderView&) = delete;

    void set(double theta, double alpha, double zMagnification) {
        vwView.theta = theta;
        vwView.alpha = alpha;
        vwView.zMagnification = zMagnification;
        vwDeriveViewFlags();
        vwBuildViewMatrix();
    }

    DrawRecorder recorder;

private:
    zuvtest::SavedView saved_;
};
