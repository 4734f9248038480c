// The plan view of a width x height window with one world unit a pixel,
// for tests that convert between world points and pixels.
#pragma once

#include "render/view/view.h"

namespace featureedittest {

inline void planView(double width, double height) {
    vwView.theta = 0;
    vwView.alpha = 90;
    vwView.zMagnification = 1;
    vwDeriveViewFlags();
    vwView.viewWindow = {0, width, 0, height};
    vwSetUpViewMapping();
    vwBuildViewMatrix();
}

}  // namespace featureedittest
