// The grid frame record and its geometry in the world.
#include "data/grid/grid_frame.h"

#include <cmath>

// Owns its frame, which must be allocated with new because gdDeleteGridFrame releases it with
// delete.
GridFrame* gridFrame = nullptr;

namespace {

constexpr double kPi = 3.141592654;

}  // namespace

// Harmless when there is no frame, as deleting null does nothing.
void gdDeleteGridFrame() {
    delete gridFrame;
    gridFrame = nullptr;
}

void gdiGetGridFrameWorldPoints(const GridFrame& f, double points[9][3]) {
    const double t = f.angle * kPi / 180.0, c = std::cos(t), s = std::sin(t);
    // The fifth point is the rotation handle, 5% beyond the end of the first base edge: a length
    // of 200 puts it at 210.
    const double local[5][2] = {{0, 0}, {f.lengthX, 0}, {f.lengthX, f.lengthY}, {0, f.lengthY}, {1.05 * f.lengthX, 0}};
    auto place = [&](const double l[2], double z, double out[3]) {
        out[0] = f.originX + l[0] * c - l[1] * s;
        out[1] = f.originY + l[0] * s + l[1] * c;
        out[2] = z;
    };
    for (int k = 0; k < 4; ++k) {
        place(local[k], f.originZ, points[k]);
        place(local[k], f.originZ + f.height, points[k + 4]);
    }
    place(local[4], f.originZ, points[8]);
}

double gdiGridFrameRotationAngle(double dx, double dy, double angle) {
    // Keeps the division below away from a zero dx.
    if (dx == 0.0 || dy == 0.0) return angle;
    // Angle within the first quadrant, which the signs then unfold: (-1, 1) gives 45 and so 135,
    // (1, -1) gives 315.
    const double b = std::atan(std::fabs(dy) / std::fabs(dx)) * 180.0 / kPi;
    if (dx > 0 && dy > 0) return b;
    if (dx < 0 && dy > 0) return 180.0 - b;
    if (dx < 0 && dy < 0) return 180.0 + b;
    return 360.0 - b;
}

void gdiGridFrameAxes(const GridFrame& frame, const double w[3], double* u, double* v) {
    // The negated angle undoes the turn made in gdiGetGridFrameWorldPoints. With the origin at 0
    // and an angle of 90, world (0, 5) becomes u = 5, v = 0.
    const double t = -frame.angle * kPi / 180.0;
    const double dx = w[0] - frame.originX, dy = w[1] - frame.originY;
    *u = dx * std::cos(t) - dy * std::sin(t);
    *v = dx * std::sin(t) + dy * std::cos(t);
}

bool gdiDragGridFrameRectangle(const GridFrame& frame, int code, double u, double v, double rect[4]) {
    const double L = frame.lengthX, H = frame.lengthY;
    double u0 = 0, v0 = 0, u1 = L, v1 = H;
    switch (code) {
        // The side or corner opposite the dragged one stays fixed, and touching it is refused, so
        // the dragged extent never reaches zero. In a 100 by 50 frame, corner 0 at (20, 10) gives
        // (20, 10, 100, 50). On false, rect is not written.
        case 0: if (u >= L || v >= H) return false; u0 = u, v0 = v; break;
        case 1: if (u <= 0 || v >= H) return false; u1 = u, v0 = v; break;
        case 2: if (u <= 0 || v <= 0) return false; u1 = u, v1 = v; break;
        case 3: if (u >= L || v <= 0) return false; u0 = u, v1 = v; break;
        case 4: if (v >= H) return false; v0 = v; break;  // edge (0, 1)
        case 5: if (u <= 0) return false; u1 = u; break;  // edge (1, 2)
        case 6: if (v <= 0) return false; v1 = v; break;  // edge (2, 3)
        case 7: if (u >= L) return false; u0 = u; break;  // edge (3, 0)
        default: return false;
    }
    rect[0] = u0, rect[1] = v0, rect[2] = u1, rect[3] = v1;
    return true;
}

void gdiPlaceGridFrameRectangle(GridFrame* frame, const double rect[4]) {
    // The rectangle's first corner becomes the origin, turned by the frame's angle, which itself
    // stays. At 90 degrees, (20, 0, 100, 50) moves the origin 20 along world y and leaves lengths
    // of 80 and 50.
    const double t = frame->angle * kPi / 180.0;
    const double ox = frame->originX + rect[0] * std::cos(t) - rect[1] * std::sin(t);
    const double oy = frame->originY + rect[0] * std::sin(t) + rect[1] * std::cos(t);
    frame->originX = ox, frame->originY = oy;
    frame->lengthX = std::fabs(rect[2] - rect[0]);
    frame->lengthY = std::fabs(rect[3] - rect[1]);
}
