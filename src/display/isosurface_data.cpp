#include "display/isosurface_data.h"

IsoSurfaceOptions isoSurfaceOptions;
IsoSurfaceData isoSurfaceData;
void (*isReleaseTriList)(TriList* list) = nullptr;

namespace {
// A list can only exist once the building module set its release function.
void releaseList(TriList*& list) {
    if (list && isReleaseTriList) isReleaseTriList(list);
    list = nullptr;
}
}  // namespace

void isClearIsoSurfaces() {
    for (IsoSurface& s : isoSurfaceData.surfaces) {
        releaseList(s.list);
        s = IsoSurface{};
    }
    for (IsoCap& c : isoSurfaceData.caps) {
        releaseList(c.list);
        c = IsoCap{};
    }
    isoSurfaceData.exist = 0;
    isoSurfaceData.volumesValid = 0;
}
