// A view for the render tests: matrices made, angles and z magnification
// set, the recorder's canvas as window 0 and the view window fitted to it.
// Everything is put back afterwards.
#pragma once

#include "draw_recorder.h"
#include "render/render_hooks.h"
#include "render/view/view.h"

class RenderView {
public:
    RenderView(double theta, double alpha, double zMagnification, ViewWindow window, int width = 800,
               int height = 600)
        : recorder(width, height), saved_(vwView) {
        // Matrices made before stay their owner's: they come back with the
        // saved view, so they must not be given back here.
        vwView.viewMatrix = vwView.inverseViewMatrix = vwView.workMatrix = vwView.productMatrix = DoubleMatrix2D();
        vwAllocViewMatrices();
        set(theta, alpha, zMagnification);
        vwView.viewWindow = window;
        vwSetUpViewMapping();
    }
    ~RenderView() {
        vwFreeViewMatrices();
        vwView = saved_;
        rdHooks = RenderHooks();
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
    ViewState saved_;
};
