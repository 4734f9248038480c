// The ranges and titles of the colour legends.
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "ui/display/contour/legend_sources.h"

#include <cstdio>
#include <string>

#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/display/contour_options.h"
#include "data/display/isosurface_data.h"
#include "data/geology/cross_section_options.h"
#include "data/geology/sections/xsection.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modpath/modpath_options.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "data/models/mt3d/mt3d_options.h"
#include "data/grid/display/grid_contours.h"
#include "render/scene/legends.h"
#include "render/scene/scene_hooks.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"

namespace {

// A null title or a size of 0 or less is skipped, so callers may ask for a legend without its
// title. The text goes through "%s", so a percent sign in a data set's name is printed as it is,
// and a long name is cut to fit.
void writeTitle(char* title, int size, const char* text) {
    if (title && size > 0) std::snprintf(title, static_cast<std::size_t>(size), "%s", text);
}

// Folds the data sets of the sources into one title: the first names it,
// any other name makes it "SCALAR" (or "VECTOR").
struct TitleFold {
    // Title written when the sources carry different names.
    const char* mixed;
    const DataSet* first = nullptr;
    bool differ = false;
    bool plain = false;  // shown without the time

    // Sources without an active data set are skipped. Names are compared, not pointers, so two
    // objects whose data sets are both called "head" still share one title. The first one taken is
    // kept, and its time step is the one a caller can show.
    void take(const DataSet* d) {
        if (!d) return;
        if (!first)
            first = d;
        else if (d->name != first->name)
            differ = true;
    }
    // Returns the data set, or null with the title written.
    const DataSet* finish(char* title, int size) const {
        // The order of these tests matters: no source at all, then differing names, then a common
        // name without its time. Only when none applies is the data set itself returned, leaving
        // the caller to write its title. For example, "head" and "head" return the first, while
        // "head" and "conc" write the mixed title.
        if (!first) {
            writeTitle(title, size, "__NONE__");
            return nullptr;
        }
        if (differ) {
            writeTitle(title, size, mixed);
            return nullptr;
        }
        if (plain) {
            writeTitle(title, size, first->name.c_str());
            return nullptr;
        }
        return first;
    }
};

// Callers test this before they read through tnActiveTin. The mesh and grid checks that follow
// look for a first node or a cell array, so an object without them counts as absent.
bool tinExists() { return tnActiveTin != nullptr; }
bool mesh2DExists() { return me2DMesh.nodes.first != nullptr; }
bool mesh3DExists() { return me3DMesh.nodes.first != nullptr; }
bool grid2DExists() { return gd2DGrid.cells != nullptr; }
bool grid3DExists() { return gd3DGrid.cells != nullptr; }

// One surface or one cap with a list is enough; null entries are passed over.
bool isoSurfacesBuilt() {
    if (!isoSurfaceData.initialised) return false;
    for (const IsoSurfaceValue* s : isoSurfaceData.surfaces)
        if (s && s->list) return true;
    for (const IsoCapRange* c : isoSurfaceData.caps)
        if (c && c->list) return true;
    return false;
}

// Index 0 to 8 picks a title. Anything else gives null, which cnGetScalarLegendSource takes as no
// fixed title, so the data sets name the legend instead.
const char* modflowLayerTitle(int v) {
    static const char* const titles[] = {"Layer: Trans",    "Layer: Hyd Cond", "Layer: Leak",
                                         "Layer: Pr Stor",  "Layer: Sec Stor", "Layer: Top El",
                                         "Layer: Bot El",   "Layer: St Hd",    "Layer: Rchrg"};
    return v >= 0 && v < 9 ? titles[v] : nullptr;
}

// Values 2 to 4 have no title here and give null, like any unknown value.
const char* modpathLayerTitle(int v) {
    switch (v) {
        case 0: return "Layer: Aq Lay Poros";
        case 1: return "Layer: Cn Lay Poros";
        case 5: return "Layer: Top El";
        case 6: return "Layer: Bot El";
        default: return nullptr;
    }
}

const char* mt3dLayerTitle(int v) {
    // The last title is spelled as users have always seen it.
    static const char* const titles[] = {"Layer: St Conc", "Layer: HTOP",     "Layer: Thick", "Layer: Poros",
                                         "Layer: L Disp",  "Layer: Ar Rchrg", "Lyear: Ar ET"};
    // The bound must match the number of titles in the table.
    return v >= 0 && v < 7 ? titles[v] : nullptr;
}

// exponent may be null when the caller has no use for the flag.
void setExponent(BYTE* exponent, double minimum, double maximum) {
    if (exponent) *exponent = dpiLegendNeedsExponent(minimum, maximum) ? 1 : 0;
}

// Rule 2's range: the specified values span it once one of the values
// before the last is not zero.
bool specifiedValuesRange(double* minimum, double* maximum) {
    const ContourOptions& c = contourOptions;
    // The count is held between 0 and 10, so a bad setting cannot index past the tenth specified
    // value.
    const int count = c.specifiedCount < 0 ? 0 : (c.specifiedCount > 10 ? 10 : c.specifiedCount);
    bool any = false;
    // The last value is left out of the test. Values 0, 5, 10 pass because of the 5 and span 0 to
    // 10; values 0, 10 fail because only the 0 is looked at, and a single value always fails. On
    // failure the outputs are left unwritten.
    for (int i = 0; i + 1 < count; ++i)
        if (c.specified[i].value != 0.0f) any = true;
    if (!any) return false;
    *minimum = c.specified[0].value;
    *maximum = c.specified[count - 1].value;
    return true;
}

}  // namespace

void cnDataSetLegendTitle(const DataSet* d, char* title, int size) {
    if (!d) {
        writeTitle(title, size, "__NONE__");
        return;
    }
    // The time is added only if there are several steps and one is active, as in "head : 12.500".
    // The buffer is checked here too, because this branch does not go through writeTitle.
    if (d->numTimeSteps > 1 && d->activeTimeStep && title && size > 0)
        std::snprintf(title, static_cast<std::size_t>(size), "%s : %1.3f", d->name.c_str(), d->activeTimeStep->time);
    else
        writeTitle(title, size, d->name.c_str());
}

// Goes through the displayed objects in a fixed order and folds their active scalar data sets into
// one title. The order decides which data set is returned when names agree. A fixed layer title
// overrides the fold, and only then is a layer flag set; the flags are cleared first so that the
// caller can trust a 0.
DataSet* cnGetScalarLegendSource(char* title, int size, BYTE* modflowLayer, BYTE* modpathLayer, BYTE* mt3dLayer) {
    if (modflowLayer) *modflowLayer = 0;
    if (modpathLayer) *modpathLayer = 0;
    if (mt3dLayer) *mt3dLayer = 0;
    // Fringes make the TIN, meshes and grids count even with their contours off; cross sections
    // and isosurfaces go by their own display options.
    const bool fringes = fringeOptions.displayFringes != 0;
    TitleFold fold{"SCALAR"};

    if (tinExists() && (tinDisplay.displayContours || fringes)) fold.take(tnActiveTin->vertices.scalarDataSets.active);

    if (xsectionList && (crossSectionOptions.displayContours || crossSectionOptions.displayFringes)) {
        const bool mesh = xsHasMeshXSections(), grid = xsHasGridXSections();
        // Sections have no data sets of their own here: they are named after the active one of the
        // 3D mesh or 3D grid they belong to.
        if (mesh) fold.take(me3DMesh.nodes.scalarDataSets.active);
        if (grid) fold.take(gd3DGrid.scalarDataSets.active);
        // Sections of both kinds are titled by their common name, never by
        // one of them with its time.
        if (mesh && grid) fold.plain = true;
    }

    // Owner 1 means the isosurfaces belong to the 3D grid; any other owner is treated as the 3D
    // mesh. The same test picks the data set below.
    const bool isoShown = isoSurfaceData.owner == 1 ? grid3DDisplay.displayIsosurfaces != 0
                                                     : mesh3DDisplay.displayIsosurfaces != 0;
    if (isoShown && isoSurfacesBuilt()) {
        const DataSet* d = isoSurfaceData.owner == 1 ? gd3DGrid.scalarDataSets.active
                                                     : me3DMesh.nodes.scalarDataSets.active;
        // Must come before take, which would set first and make even a lone isosurface lose its
        // time.
        if (d && fold.first) fold.plain = true;
        fold.take(d);
    }

    if (mesh2DExists() && (mesh2DDisplay.displayContours || fringes)) fold.take(me2DMesh.nodes.scalarDataSets.active);
    if (grid2DExists() && (grid2DDisplay.displayContours || fringes)) fold.take(gd2DGrid.scalarDataSets.active);
    if (mesh3DExists() && (mesh3DDisplay.displayContours || fringes)) fold.take(me3DMesh.nodes.scalarDataSets.active);
    if (grid3DExists() && (grid3DDisplay.displayGridContours || fringes)) fold.take(gd3DGrid.scalarDataSets.active);

    if (grid3DExists() && (grid3DDisplay.displayLayerContours || fringes)) {
        const Grid3DDisplayOptions& g = grid3DDisplay;
        const char* fixed = nullptr;
        const int source = g.layerContouringOption;
        // The range is only fetched to learn whether the array has contoured cells;
        // cnGetScalarLegend asks for it again when the flag is set.
        double hi = 0.0, lo = 0.0;
        if (source == 0) {
            fold.take(gd3DGrid.scalarDataSets.active);
        } else if (source >= 1 && source <= 3 && gdGetLayerContourRange(source, &hi, &lo) == 0) {
            // A layer title only while some cell takes part in the array's
            // contours; otherwise the data sets shown title the legend.
            if (source == 1) fixed = modflowLayerTitle(mfDisplay.layerContourArray);
            if (source == 2) fixed = modpathLayerTitle(mpDisplay.layerContourValue);
            if (source == 3) fixed = mt3dLayerTitle(mtDisplay.layerContourValue);
            BYTE* flag = source == 1 ? modflowLayer : source == 2 ? modpathLayer : mt3dLayer;
            // An array without a title leaves its flag at 0, so the legend's range then follows
            // the data sets, in step with its title.
            if (fixed && flag) *flag = 1;
        }
        if (fixed) {
            // Returning here drops whatever the fold has gathered, even differing names.
            writeTitle(title, size, fixed);
            return nullptr;
        }
    }
    return const_cast<DataSet*>(fold.finish(title, size));
}

// minimum and maximum must be valid pointers; title and exponent may be null. The title is settled
// first because the flags it returns help choose the range.
bool cnGetScalarLegend(double* minimum, double* maximum, char* title, int size, BYTE* exponent, BYTE fringe) {
    BYTE modflow = 0, modpath = 0, mt3d = 0;
    // A null result means the title is already in place, so only a returned data set is written
    // here.
    if (const DataSet* d = cnGetScalarLegendSource(title, size, &modflow, &modpath, &mt3d))
        cnDataSetLegendTitle(d, title, size);

    const ContourOptions& c = contourOptions;
    double lo = 0.0, hi = 0.0;
    // The first rule that applies wins: the user's fringe range, the specified contour values, the
    // user's contour range, the layer array, then the active data. A fringe legend without its own
    // range goes on to the contour rules. When interval option 2 has no usable values, the user's
    // contour range is passed over as well.
    if (fringe && fringeOptions.specifiedRange) {
        lo = fringeOptions.minimum;
        hi = fringeOptions.maximum;
    } else if (c.intervalOption == 2 && specifiedValuesRange(&lo, &hi)) {
        // the specified values span the legend
    } else if (c.intervalOption != 2 && c.useSpecifiedRange) {
        lo = c.specifiedMin;
        hi = c.specifiedMax;
    } else if (!(modflow || modpath || mt3d) ||
               gdGetLayerContourRange(modflow ? 1 : modpath ? 2 : 3, &hi, &lo) != 0) {
        // A legend titled by a layer array spans that array's cells; any
        // other spans the active data shown.
        fnGetActiveScalarRange(&hi, &lo, fringe ? 1 : 0);
    }
    *minimum = lo;
    *maximum = hi;
    setExponent(exponent, lo, hi);
    return true;
}

// Works like the scalar version without fringes, isosurfaces or layer arrays. Mesh and grid
// sections shown together do not force a plain title here, so a shared name can still carry its
// time.
DataSet* cnGetVectorLegendSource(char* title, int size) {
    TitleFold fold{"VECTOR"};
    if (tinExists() && tinDisplay.displayVectors) fold.take(tnActiveTin->vertices.vectorDataSets.active);
    if (xsectionList && crossSectionOptions.displayVectors) {
        if (xsHasMeshXSections()) fold.take(me3DMesh.nodes.vectorDataSets.active);
        if (xsHasGridXSections()) fold.take(gd3DGrid.vectorDataSets.active);
    }
    if (mesh2DExists() && mesh2DDisplay.displayVectors) fold.take(me2DMesh.nodes.vectorDataSets.active);
    if (grid2DExists() && grid2DDisplay.displayVectors) fold.take(gd2DGrid.vectorDataSets.active);
    if (mesh3DExists() && mesh3DDisplay.displayVectors) fold.take(me3DMesh.nodes.vectorDataSets.active);
    if (grid3DExists() && grid3DDisplay.displayVectors) fold.take(gd3DGrid.vectorDataSets.active);
    return const_cast<DataSet*>(fold.finish(title, size));
}

// The range is checked before anything is written, so on false the title, range and exponent flag
// are left as the caller had them.
bool cnGetVectorLegend(double* minimum, double* maximum, char* title, int size, BYTE* exponent) {
    double lo = 0.0, hi = 0.0;
    // Without the user's range the legend spans the active vector steps;
    // no such step, no legend.
    if (!arGetVectorColorRange(&lo, &hi))
        if (fnGetActiveVectorRange(&hi, &lo)) return false;
    // An empty range has no spread of colours to explain.
    if (hi == lo) return false;
    if (const DataSet* d = cnGetVectorLegendSource(title, size)) cnDataSetLegendTitle(d, title, size);
    *minimum = lo;
    *maximum = hi;
    setExponent(exponent, lo, hi);
    return true;
}

bool cnGetParticleLegend(double* minimum, double* maximum, char* title, int size, BYTE* exponent) {
    // The colouring scalar's range over the current set's paths and its name.
    double lo = 0.0, hi = 0.0;
    // Starts empty so that a missing name can be told apart after the call.
    char name[256] = "";
    if (!ptColorLegendData(&lo, &hi, name, sizeof name)) return false;
    if (hi == lo) return false;
    // An unnamed colouring scalar gets the general vector title.
    writeTitle(title, size, name[0] ? name : "VECTOR");
    *minimum = lo;
    *maximum = hi;
    setExponent(exponent, lo, hi);
    return true;
}
