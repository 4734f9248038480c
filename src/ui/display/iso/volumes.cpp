// The "Iso-surface Volumes" dialog (220): how much of the 3D mesh or the 3D
// grid lies in each band between consecutive iso-surfaces. A band's volume
// comes from the signed volumes of its closing surfaces; bands without a
// cap of their own get a temporary one for the computation.
#include <cmath>
#include <cstdio>

#include <string>

#include "platform/types.h"
#include "work/display/iso/iso.h"
#include "work/display/iso/iso_build.h"
#include "ui/display/iso/iso_ui.h"
#include "data/display/isosurface_data.h"
#include "data/geology/solids/solid.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "foundation/trilist.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr int kVolumesDialog = 220;
enum : int { kTotal = 10, kModeGroup = 30, kStepButton = 31, kRunningButton = 32, kFirstValue = 51, kFirstVolume = 70, kNote = 100, kNoteEnd = 102 };

double bandVolumes[kIsoCapCount] = {};
// 0 each band's own volume, 1 the running sums from band 0.
std::int32_t volumeDisplayMode = 0;

// The caps of bands 0 to n whose record has no list, over the faces of the
// object's boundary.
void isiTempCaps(TriList** caps, int n) {
    for (int band = 0; band <= n && band < kIsoCapCount; ++band) {
        const IsoCapRange* record = isoSurfaceData.caps[band];
        if (record && record->list) continue;
        double lower = -kIsoUnset, upper = kIsoUnset;
        if (band > 0) lower = isoSurfaceData.surfaces[band - 1]->value;
        if (band < kIsoSurfaceCount) upper = isoSurfaceData.surfaces[band]->value;
        caps[band] = isiCapOfBand(lower, upper);
    }
}

bool isiEveryBandCapped(int n) {
    for (int band = 0; band <= n && band < kIsoCapCount; ++band)
        if (!isoSurfaceData.caps[band] || !isoSurfaceData.caps[band]->list) return false;
    return true;
}

bool isiAnyHidden(int meshFlag, bool inactiveToo) {
    if (meshFlag) {
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            if (!e->visible) return true;
        return false;
    }
    const long long cells = static_cast<long long>(gd3DGrid.countX) * gd3DGrid.countY * gd3DGrid.countZ;
    for (long long c = 0; gd3DGrid.cells && c < cells; ++c) {
        const GridCell* cell = gd3DGrid.cells[c];
        if (cell && (!cell->shown || (inactiveToo && !cell->active))) return true;
    }
    return false;
}

std::string isiNumber(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%1.5g", v);
    return text;
}

void isiShowVolumes(int n, int mode) {
    double running = 0.0;
    for (int band = 0; band < kIsoCapCount; ++band) {
        if (band > n) {
            tkSetLabel(kVolumesDialog, kFirstVolume + band, "");
            continue;
        }
        running += bandVolumes[band];
        tkSetLabel(kVolumesDialog, kFirstVolume + band, isiNumber(mode == 1 ? running : bandVolumes[band]).c_str());
    }
}

}  // namespace

void isCreateTempMeshIsocaps(TriList** caps, int n) {
    if (!me3DMesh.nodes.first || isiEveryBandCapped(n)) return;
    if (!isiPrepareMeshBuild("isCreateIsoSurfaces")) return;
    if (isiHashElementFaceEdges()) isiTempCaps(caps, n);
    isiFreeWork();
}

void isCreateTempGridIsocaps(TriList** caps, int n) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (ni <= 0 || nj <= 0 || nk <= 0 || isiEveryBandCapped(n)) return;
    if (!isiPrepareGridBuild("isCreateTempGridIsocaps")) return;
    // The shell may be rebuilt with every cell shown: the display's view of
    // its lists stays as it was.
    const BYTE shellCurrent = gd3DGridDisplayValid;
    if (isiHashCellFaceEdges()) isiTempCaps(caps, n);
    gd3DGridDisplayValid = shellCurrent;
    isiFreeWork();
}

int isiCountIsoSurfaces() {
    int n = 0;
    while (n < kIsoSurfaceCount && isoSurfaceData.surfaces[n] && isoSurfaceData.surfaces[n]->list) ++n;
    return n;
}

void isiBandVolumes(double volumes[13], int* n, double* total) {
    IsoSurfaceData& d = isoSurfaceData;
    *n = isiCountIsoSurfaces();
    if (!d.volumesCurrent) {
        TriList* temporary[kIsoCapCount] = {};
        if (d.owner == ioGrid)
            isCreateTempGridIsocaps(temporary, *n);
        else
            isCreateTempMeshIsocaps(temporary, *n);
        d.volumesCurrent = 1;
        for (int band = 0; band <= *n; ++band) {
            const IsoCapRange* record = d.caps[band];
            const TriList* cap = record->list ? record->list : !record->shown ? temporary[band] : nullptr;
            // The closing surfaces turned outwards: a cap's triangles face
            // into the object, an iso-surface's face down the values, so the
            // surface below a band counts as it is and the one above it
            // turned over. Only the sum is taken absolute, so that bands
            // whose surfaces lie on both sides of z = 0 come out right.
            double v = -soComputeVolume(cap);
            if (band > 0) v += soComputeVolume(d.surfaces[band - 1]->list);
            if (band < *n) v -= soComputeVolume(d.surfaces[band]->list);
            bandVolumes[band] = std::fabs(v);
        }
        for (TriList*& t : temporary) soFreeTriList(&t);
    }
    *total = 0.0;
    for (int band = 0; band <= *n; ++band) {
        volumes[band] = bandVolumes[band];
        *total += bandVolumes[band];
    }
}

double isiObjectVolume(int meshFlag, bool* partial) {
    *partial = false;
    double volume = 0.0;
    if (meshFlag) {
        for (const Element* e = me3DMesh.elements.first; e; e = e->next) {
            if (e->visible)
                volume += elComputeElementVolume(e);
            else
                *partial = true;
        }
        return volume;
    }
    const GridHeader& g = gd3DGrid;
    volume = g.lengthX * g.lengthY * g.lengthZ;
    const long long cells = static_cast<long long>(g.countX) * g.countY * g.countZ;
    for (long long c = 0; g.cells && c < cells; ++c) {
        const GridCell* cell = g.cells[c];
        if (cell && (!cell->shown || !cell->active)) {
            volume -= elGet3DGridCellVolume(static_cast<int>(c + 1));
            *partial = true;
        }
    }
    return volume;
}

void isIsoSurfaceVolumesDialog() {
    constexpr int n = kVolumesDialog;
    const int meshFlag = currentModule == MODULE_3DGRID ? 0 : 1;
    if (!isoSurfaceData.initialised) isClearIsoSurfaces();
    if (!isoSurfaceData.initialised) return;
    gnBusyCursor(1);
    const int surfaces = isiCountIsoSurfaces();
    const int owner = isoSurfaceData.owner;
    const bool objectOnly = surfaces == 0 || (owner == ioMesh && currentModule == MODULE_3DGRID) ||
                            (owner == ioGrid && currentModule == MODULE_3DMESH);
    bool partial = false;
    double total = 0.0;
    int bands = 0;
    if (objectOnly) {
        total = isiObjectVolume(meshFlag, &partial);
        tkDisableControls(n, kModeGroup, kRunningButton);
        for (int i = 0; i < kIsoSurfaceCount; ++i) tkSetLabel(n, kFirstValue + i, "");
        for (int band = 0; band < kIsoCapCount; ++band) tkSetLabel(n, kFirstVolume + band, "");
    } else {
        double volumes[kIsoCapCount];
        isiBandVolumes(volumes, &bands, &total);
        partial = isoSurfaceOptions.visibleRegionOnly && isiAnyHidden(owner == ioMesh ? 1 : 0, false);
        tkEnableControls(n, kModeGroup, kRunningButton);
        for (int i = 0; i < kIsoSurfaceCount; ++i)
            tkSetLabel(n, kFirstValue + i, i < bands ? isiNumber(isoSurfaceData.surfaces[i]->value).c_str() : "");
        isiShowVolumes(bands, volumeDisplayMode);
    }
    tkBindSelection(n, kModeGroup, &volumeDisplayMode);
    tkSetLabel(n, kTotal, isiNumber(total).c_str());
    if (partial)
        tkShowControls(n, kNote, kNoteEnd);
    else
        tkHideControls(n, kNote, kNoteEnd);
    isiShowDataSetTexts(n, currentModule == MODULE_3DGRID ? 0 : 1);
    gnBusyCursor(0);
    tkRunDialog(n, [&](int code) {
        if (objectOnly || (code != kModeGroup && code != kStepButton && code != kRunningButton)) return;
        std::int32_t mode = volumeDisplayMode;
        tkGetSelection(n, kModeGroup, &mode);
        isiShowVolumes(bands, mode);
    });
    tkGetSelection(n, kModeGroup, &volumeDisplayMode);
    tkCloseWindow(n);
}
