// A view for the tests that project: the view matrices made and built from
// the given angles and z magnification, and released afterwards.
#pragma once

#include "render/view/view.h"

class ViewSetup {
public:
    ViewSetup(double theta, double alpha, double zMagnification = 1.0) {
        vwAllocViewMatrices();
        vwView.theta = theta;
        vwView.alpha = alpha;
        vwView.zMagnification = zMagnification;
        vwView.planView = theta == 0.0 && alpha == 90.0;
        vwView.frontView = theta == 0.0 && alpha == 0.0;
        vwView.sideView = theta == 90.0 && alpha == 0.0;
        vwView.xScale = 1.0;
        vwView.yScale = -1.0;
        vwView.xOffset = 0.0;
        vwView.yOffset = 0.0;
        vwBuildViewMatrix();
    }
    ~ViewSetup() { vwFreeViewMatrices(); }
    ViewSetup(const ViewSetup&) = delete;
    ViewSetup& operator=(const ViewSetup&) = delete;

    // Screen = view x * scale + offset; y grows downward.
    void mapping(double xScale, double xOffset, double yScale, double yOffset) {
        vwView.xScale = xScale;
        vwView.xOffset = xOffset;
        vwView.yScale = yScale;
        vwView.yOffset = yOffset;
    }
};
