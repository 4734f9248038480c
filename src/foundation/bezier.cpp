/*
 * Copies Bezier curves and splits one in two by repeated blending of neighboring control points.
 * utSplitBezCrv first gives both halves the whole curve's points, then picks the splitter for the
 * point width, which reworks the left copy in place and fills the right one on the way.
 */
#include "foundation/bezier.h"

#include <cstdlib>
#include <cstring>

#include "foundation/messages.h"

namespace {

int utiPointWidth(const BezCrv* curve) {
    if (curve->kind == 1) return curve->dimension == 2 ? 3 : 4;
    return curve->dimension == 2 ? 2 : 3;
}

std::size_t utiPointCount(const BezCrv* curve) {
    return curve->degree >= 0 ? static_cast<std::size_t>(curve->degree) + 1 : 0;
}

// In place on the left curve's points; the right curve's point n - r takes
// the last point after level r.
int utiSplitBezPoints(const BezCrv* curve, double t, BezCrv* left, BezCrv* right, int width) {
    // For a line from 0 to 10 at t = 0.25 the blend gives 0.25 * 10 + 0.75 * 0 = 2.5, so left is
    // 0, 2.5 and right is 2.5, 10. The right curve's last point is not written here and must
    // already hold the copied end.
    const int n = curve->degree;
    double* p = left->points;
    double* q = right->points;
    for (int r = 1; r <= n; ++r) {
        // j runs downward so that point j - 1 still holds the previous level's value.
        for (int j = n; j >= r; --j)
            for (int c = 0; c < width; ++c) p[j * width + c] = t * p[j * width + c] + (1.0 - t) * p[(j - 1) * width + c];
        for (int c = 0; c < width; ++c) q[(n - r) * width + c] = p[n * width + c];
    }
    return 0;
}

}  // namespace

bool utCopyBezCrv(const BezCrv* source, int allocate, BezCrv* destination) {
    const std::size_t count = utiPointCount(source) * static_cast<std::size_t>(utiPointWidth(source));
    // Kept aside because the header copy below overwrites the destination's pointer with the
    // source's.
    double* points = destination->points;
    // A destination without an array of its own gets one rather than a
    // write through a null pointer.
    if (allocate || !points) {
        // At least one double is asked for, since malloc(0) may return null and would look like a
        // failure.
        points = static_cast<double*>(std::malloc((count > 0 ? count : 1) * sizeof(double)));
        if (!points) {
            gnOutOfMemory("utCopyBezCrv");
            return false;
        }
    }
    *destination = *source;
    if (count > 0) std::memmove(points, source->points, count * sizeof(double));
    destination->points = points;
    return true;
}

int utSplitBezCrv(BezCrv* curve, double t, int allocate, BezCrv* left, BezCrv* right) {
    // Either half may be the curve itself, so both copies are made before the splitting overwrites
    // any points.
    if (left != curve && !utCopyBezCrv(curve, allocate, left)) return 1;
    if (right != curve && !utCopyBezCrv(curve, allocate, right)) return 1;
    switch (utiPointWidth(curve)) {
    case 2: return utiSplitBezPoints2(curve, t, left, right);
    case 3: return utiSplitBezPoints3(curve, t, left, right);
    default: return utiSplitBezPoints4(curve, t, left, right);
    }
}

int utiSplitBezPoints2(const BezCrv* curve, double t, BezCrv* left, BezCrv* right) {
    return utiSplitBezPoints(curve, t, left, right, 2);
}
int utiSplitBezPoints3(const BezCrv* curve, double t, BezCrv* left, BezCrv* right) {
    return utiSplitBezPoints(curve, t, left, right, 3);
}
int utiSplitBezPoints4(const BezCrv* curve, double t, BezCrv* left, BezCrv* right) {
    return utiSplitBezPoints(curve, t, left, right, 4);
}
