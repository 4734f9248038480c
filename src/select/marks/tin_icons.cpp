/*
 * Averages the vertex coordinates of each TIN in the tnFirstTin chain; the result is stored, so it
 * must be computed again after vertices change.
 */
#include "select/marks/tin_icons.h"

#include "tin/tin.h"

void seComputeTinIconPoints() {
    for (Tin* tin = tnFirstTin; tin; tin = tin->next) {
        double sum[3] = {0.0, 0.0, 0.0};
        long count = 0;
        for (const TinVertex* v = tin->vertices.first; v; v = v->next) {
            sum[0] += v->x;
            sum[1] += v->y;
            sum[2] += v->z;
            ++count;
        }
        for (int k = 0; k < 3; ++k) tin->iconPoint[k] = count ? sum[k] / static_cast<double>(count) : 0.0;
    }
}
