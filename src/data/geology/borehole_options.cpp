#include "data/geology/borehole_options.h"

#include <algorithm>
#include <cmath>

#include "data/geology/boreholes/borehole.h"

BoreholeDisplayOptions boreholeDisplay;
BYTE boreholesLocked = 0;

void bhComputeDefaultWidths() {
    if (!boreholeList) return;
    double w = 0.0;
    if (!boreholeList->next) {
        w = (boreholeList->topPoint.z - boreholeList->bottomPoint.z) * 0.05;
    } else {
        double xMin = 1e37, xMax = -1e37, yMin = 1e37, yMax = -1e37;
        for (const Borehole* b = boreholeList; b; b = b->next)
            for (const BoreholeContact* c = b->contacts; c; c = c->next) {
                xMin = std::min(xMin, c->x);
                xMax = std::max(xMax, c->x);
                yMin = std::min(yMin, c->y);
                yMax = std::max(yMax, c->y);
            }
        const double dx = xMax - xMin, dy = yMax - yMin;
        w = std::sqrt(dx * dx + dy * dy) * 0.01;
    }
    // Holes that all stand on one spot (or a hole of no length) give no
    // extent: the widths the user has stay, rather than holes drawn 0 wide.
    if (!(w > 0.0) || !std::isfinite(w * 1.3)) return;
    boreholeDisplay.minWidth = w;
    boreholeDisplay.maxWidth = 1.3 * w;
}
