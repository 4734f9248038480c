// The drawing layer is not part of this build yet. Each of these calls
// says so once on the standard error stream and draws nothing.
//
// This file goes when the drawing layer arrives with the real functions.
#include <cstdio>
#include <set>
#include <string>

#include "render/draw_calls_extra.h"

namespace {

void pendingExtraCall(const char* name) {
    static std::set<std::string> said;
    if (said.insert(name).second) std::fprintf(stderr, "drawing layer not built: %s\n", name);
}

}  // namespace

void drFillUnitPolygon(int, const Mpoint2*, const double*) { pendingExtraCall("drFillUnitPolygon"); }
void drMoveToUnit(double, double) { pendingExtraCall("drMoveToUnit"); }
void drLineToUnit(double, double) { pendingExtraCall("drLineToUnit"); }
void drSetDrawMode(int) { pendingExtraCall("drSetDrawMode"); }
void drFlush() { pendingExtraCall("drFlush"); }
int drClearCanvas() {
    pendingExtraCall("drClearCanvas");
    return 0;
}
void drSetWindowBackground(int, int, int) { pendingExtraCall("drSetWindowBackground"); }
