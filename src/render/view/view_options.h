// The view as the settings file stores it. The view module loads its
// current view into this record before the settings are written and takes
// the record over after they are read (settings hooks loadView/applyView).
#pragma once

#include "platform/types.h"

struct StoredView {
    double theta = 0.0;   // bearing, degrees
    double alpha = 90.0;  // dip, degrees
    double xMax = 0.0, xMin = 0.0;  // view window
    double yMax = 0.0, yMin = 0.0;
    double zMax = 0.0, zMin = 0.0;  // z range
    double zMagnification = 1.0;
    double lastObliqueTheta = 40.0;
    double lastObliqueAlpha = 20.0;
    double previousZMagnification = 1.0;  // of the previous view
    BYTE planView = 1;
    BYTE frontView = 0;
    BYTE sideView = 0;
};

extern StoredView vwStoredView;

// Choice of the Set Window Boundaries dialog: 0 x range, 1 y range, 2 both.
extern std::int32_t windowBoundsOption;
