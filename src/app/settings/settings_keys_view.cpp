// Keys of the view, lighting, materials, image, drawing grid, DXF,
// miscellaneous, solid, TIN and 2D mesh editing sections.
#include "app/settings/settings_keys.h"
#include "app/settings/settings_pass.h"
#include "ui/common/shell_options.h"
#include "data/datasets/material_options.h"
#include "data/geology/solid_options.h"
#include "data/grid/grid_display_options.h"
#include "data/map/dxf_options.h"
#include "work/media/image_options.h"
#include "data/mesh/mesh_options.h"
#include "work/models/check/check_options.h"
#include "render/scene/drawing_grid_options.h"
#include "render/scene/legend_options.h"
#include "render/shading/lighting_options.h"
#include "render/view/view_options.h"
#include "ui/select/selection/selection_options.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "data/tin/tin_options.h"

namespace {

// The flags follow the angles as they stand, compared exactly.
void deriveViewFlags(StMode) {
    // At most one flag comes out true, as the three angle pairs differ: theta 0 with alpha 90 is
    // the plan view, while theta 40 with alpha 20, or alpha 89.999, leaves all three false.
    StoredView& v = vwStoredView;
    v.planView = v.theta == 0.0 && v.alpha == 90.0;
    v.sideView = v.theta == 90.0 && v.alpha == 0.0;
    v.frontView = v.theta == 0.0 && v.alpha == 0.0;
}

// Before the graphics window is made (the first read at start-up) there is
// nothing to colour: the start-up gives the new window its background.
void applyBackground(StMode) {
    if (tkGetWindowHandle(0)) drSetWindowBackground(backgroundColor, 0, -1);
}

// Reading fills the template that new materials copy; writing records the
// current material, so that Save Defaults makes its properties the
// defaults of the next run.
void* materialRecord(bool writing) {
    // The template is the answer when reading and also the fallback when writing, both for an
    // empty hook and for a hook that returns null. Only the empty hook is noted. A caller
    // therefore gets a usable record in every case.
    if (writing) {
        if (mlCurrentMaterialProperties) {
            if (MaterialProperties* p = mlCurrentMaterialProperties()) return p;
        } else {
            gsiNoteEmptyHook("mlCurrentMaterialProperties");
        }
    }
    return &mlDefaultMaterial;
}

// A derived value with no key of its own: either switch alone turns the grid on, and with both off
// it is hidden even if a spacing is set.
void setDrawingGridShown(StMode) { drawingGrid.shown = drawingGrid.displayLines || drawingGrid.displayPoints; }

// Neither variable has a key. The mode is ignored, so each run of the action drops the checker
// choice and marks the layer contours as not valid.
void resetCheckerAndLayerContours(StMode) {
    modelCheckerKind = mckNone;
    layerContoursValid = 0;
}

// Assigning a fresh object resets the whole state at once, so a member added to the type later is
// covered without a change here.
void clearTinSelectionState(StMode) { tinSelectionState = TinSelectionState{}; }
void clearMeshSelectionState(StMode) { meshSelectionState = MeshSelectionState{}; }

}  // namespace

// The section "Viewing" is spread over four blocks. This one must be handled before
// stViewWindowBlock, whose action derives the view flags from the two angles set here. Like the
// other blocks, it is built on the first call and kept for the whole run; it holds the addresses
// of the settings, not copies of their values.
const StBlock& stViewAnglesBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Viewing");
        // noDefault marks the 0 as a mere filler for the argument, not an angle to fall back on.
        b.d("Oblique View Theta", &vwStoredView.theta, 0).noDefault().flags(stfProjectOnly);
        b.d("Oblique View Alpha", &vwStoredView.alpha, 0).noDefault().flags(stfProjectOnly);
        return bl;
    }();
    return block;
}

const StBlock& stViewWindowBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Viewing");
        StoredView& v = vwStoredView;
        b.d("X World Maximum", &v.xMax, 0).noDefault().flags(stfProjectOnly);
        b.d("X World Minimum", &v.xMin, 0).noDefault().flags(stfProjectOnly);
        b.d("Y World Maximum", &v.yMax, 0).noDefault().flags(stfProjectOnly);
        b.d("Y World Minimum", &v.yMin, 0).noDefault().flags(stfProjectOnly);
        b.d("Z World Maximum", &v.zMax, 0).noDefault().flags(stfProjectOnly);
        b.d("Z World Minimum", &v.zMin, 0).noDefault().flags(stfProjectOnly);
        // The action uses theta and alpha, not the bounds above it, so it relies on the angles
        // block having been dealt with already.
        b.action(deriveViewFlags, stfProjectOnly);
        return bl;
    }();
    return block;
}

const StBlock& stViewZoomBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Viewing");
        // A factor under the limit is replaced by 1.0, not raised to the limit: 0, -2 and 0.0005
        // all become 1.0. This keeps a zero factor from flattening the view.
        b.d("Z Magnification Factor", &vwStoredView.zMagnification, 1.0).atLeast(0.001, 1.0);
        return bl;
    }();
    return block;
}

const StBlock& stViewRestBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Viewing");
        StoredView& v = vwStoredView;
        // These defaults, 40 and 20, match none of the exact pairs in deriveViewFlags, so they
        // describe a truly oblique view.
        b.d("Last Oblique View Theta", &v.lastObliqueTheta, 40.0);
        b.d("Last Oblique View Alpha", &v.lastObliqueAlpha, 20.0);
        b.d("Last Z Magnification Factor", &v.previousZMagnification, 1.0).atLeast(0.001, 1.0);
        b.b("Display Triad", &triadStyle.display, 1);
        // Both ends are allowed; 0 or 5000 gives 50.
        b.i("Triad length", &triadLength, 50).range(1, 1000, 50);
        b.color("Triad Color", &triadStyle.color, 1);
        return bl;
    }();
    return block;
}

const StBlock& stLightingBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Lighting/Shading");
        // The default direction has length 1: each component is 1/sqrt(3) in size, and three
        // squares of about 0.3333 add up to 1. It points towards positive x and negative y and z.
        b.d("Light Vector (x)", &lightVector[0], 0.577350269);
        b.d("Light Vector (y)", &lightVector[1], -0.577350269);
        b.d("Light Vector (z)", &lightVector[2], -0.577350269);
        // The default and the replacement differ here: a missing key gives 0.3, while a value
        // outside 0 to 1, such as 1.5, gives 0.6.
        b.d("Ambient Light", &ambientLight, 0.3).range(0, 1, 0.6);
        b.i("Shading Algorithm", &shadingAlgorithm, 2).range(0, 4, 2);
        b.color("Background Color", &backgroundColor, 3);
        // Comes after the colour key because applyBackground takes the colour from the variable,
        // which must hold the new value by then.
        b.action(applyBackground, stfProjectOnly);
        return bl;
    }();
    return block;
}

const StBlock& stMaterialsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Materials");
        MaterialProperties& m = mlDefaultMaterial;
        // The keys below are given as addresses inside the template, and &m is the base they are
        // measured from. This lets materialRecord put the same fields of another
        // MaterialProperties in their place when writing, so every key up to the closing at() must
        // belong to that type.
        b.at(materialRecord, &m);
        // The default conducts equally in x and y and a third as well in z (0.03 against 0.01),
        // with no cross terms.
        b.d("Kxx (permeability)", &m.kxx, 0.03);
        b.d("Kyy (permeability)", &m.kyy, 0.03);
        b.d("Kzz (permeability)", &m.kzz, 0.01);
        b.d("Kxz (permeability)", &m.kxz, 0.0);
        b.d("Kxy (permeability)", &m.kxy, 0.0);
        b.d("Kyz (permeability)", &m.kyz, 0.0);
        b.d("Bulk Density", &m.bulkDensity, 0.0);
        b.d("Tortuosity", &m.tortuosity, 1.0);
        b.d("Compressibility", &m.compressibility, 0.0);
        b.d("Longitudinal Disper.", &m.longitudinalDispersivity, 0.0);
        b.d("Lateral Disper.", &m.lateralDispersivity, 0.0);
        b.d("Molec Diffsn Coeff.", &m.molecularDiffusion, 0.0);
        b.d("Decay Constant", &m.decayConstant, 0.0);
        b.d("Distribution Coeff.", &m.distributionCoefficient, 0.0);
        b.d("Frnd N or Lang SMAX", &m.freundlichOrLangmuir, 0.0);
        b.d("Rate Const. Dissolved", &m.rateConstantDissolved, 0.0);
        b.d("Rate Const. Adsorbed", &m.rateConstantAdsorbed, 0.0);
        // From here to Porosity the keys are marked stfNoWrite: they can still be read from a file
        // that has them but are not saved again.
        b.d("Primary Storage Coefficient", &m.primaryStorage, 0.0).flags(stfNoWrite);
        b.d("Transmissivity", &m.transmissivity, 0.0).flags(stfNoWrite);
        // The key text is what a stored file is matched by, spelling included; with other wording,
        // files that hold this key would no longer supply the value.
        b.d("Hydrolic Conductivity", &m.hydraulicConductivity, 0.0).flags(stfNoWrite);
        b.d("Bottom Elevation", &m.bottomElevation, 0.0).flags(stfNoWrite);
        b.d("Leakance", &m.leakance, 0.0).flags(stfNoWrite);
        b.d("Secondary Storage Coefficient", &m.secondaryStorage, 0.0).flags(stfNoWrite);
        b.d("Top Elevation", &m.topElevation, 0.0).flags(stfNoWrite);
        b.d("Wet Dry Flag", &m.wetDryFlag, 0.0).flags(stfNoWrite);
        b.d("MT3D Top Elevation", &m.mt3dTopElevation, 0.0).flags(stfNoWrite);
        b.d("Thickness", &m.thickness, 0.0).flags(stfNoWrite);
        b.d("Porosity", &m.porosity, 0.0).flags(stfNoWrite);
        // Ends the redirection: the legend switch below is a variable of its own, not a material
        // field, and must not be looked up relative to a record.
        b.at(nullptr, nullptr);
        b.b("Display Material Color Legend", &mlDisplayMaterialLegend, 0);
        return bl;
    }();
    return block;
}

const StBlock& stImagesBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Images");
        b.b("Display Image", &imageDisplayFlag, 1);
        return bl;
    }();
    return block;
}

// The spacings divide: a spacing of zero or below would stop the grid
// drawing and the snap, so it takes the default; so does one the options
// dialog would not take (1e-300 fills the window with the grid colour at
// every start).
const StBlock& stDrawingGridBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Drawing Grid Options");
        DrawingGridOptions& g = drawingGrid;
        b.d("Grid Spacing", &g.spacing, 10.0).range(1e-6, 1e37, 10.0);
        b.b("Snap To Grid", &g.snapToGrid, 0);
        b.color("Grid Color", &g.color, 1);
        b.b("Display Grid Lines", &g.displayLines, 0);
        // The spacings of lines and points are whole numbers of at least 1; 0 or a negative count
        // gives 5 here and 1 for the points.
        b.i("Grid Line Spacing", &g.lineSpacing, 5).atLeast(1, 5);
        b.b("Display Grid Points", &g.displayPoints, 0);
        b.i("Grid Point Spacing", &g.pointSpacing, 1).atLeast(1, 1);
        // Placed after both display switches, since the derived flag combines their new values.
        b.action(setDrawingGridShown);
        return bl;
    }();
    return block;
}

const StBlock& stDxfBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "DXF Options");
        // Out-of-range values on either side become fully opaque: -0.5 gives 1.0, not 0, so a bad
        // entry cannot make the drawing vanish.
        b.d("DXF Opacity", &dxfOpacity, 1.0).range(0, 1, 1.0);
        return bl;
    }();
    return block;
}

const StBlock& stMiscellaneousBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Miscellaneous");
        // The range covers the dialog's three choices, x, y and both; 3 falls back to 0, the x
        // range. The defaults of this block repeat the initial values in shell_options.cpp, so
        // change them together.
        b.i("Window Bounds Option", &windowBoundsOption, 0).range(0, 2, 0);
        b.b("Confirm Deletions", &confirmDeletions, 1);
        b.action(resetCheckerAndLayerContours);
        return bl;
    }();
    return block;
}

const StBlock& stSolidsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Solids");
        SolidOptions& s = solidOptions;
        // Zero is a valid value for both division settings; 4 or -1 gives 1.
        b.i("Num Divisions Cylinder", &s.numDivisionsCylinder, 1).range(0, 3, 1);
        b.i("Num Divisions Sphere", &s.numDivisionsSphere, 1).range(0, 3, 1);
        b.b("Use Material Opacity", &s.useMaterialOpacity, 1);
        b.d("Solids Opacity", &s.opacity, 1.0).range(0, 1, 1.0);
        return bl;
    }();
    return block;
}

const StBlock& stTinsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "TINS");
        TinEditOptions& t = tinOptions;
        b.b("Display Triangulation Progress", &t.displayTriangulationProgress, 0);
        b.i("Triangulation Method", &t.triangulationMethod, 1).range(0, 2, 1);
        b.b("Retriangulate When Deleting", &t.retriangulateWhenDeleting, 0);
        b.b("Adjust Boundary To Include New Vertices", &t.adjustBoundaryForNewVertices, 0);
        // The 2D mesh block uses the same key text for its own variable; only the section name
        // keeps the two apart.
        b.d("Default Z Value", &t.defaultZ, 0.0);
        b.b("Confirm Z Value", &t.confirmZ, 1);
        b.b("Interpolate For Z On Interior", &t.interpolateZOnInterior, 1);
        b.b("Extrapolate For Z On Exterior", &t.extrapolateZOnExterior, 1);
        b.i("Create Extrapolation Polygon Method", &t.extrapolationPolygonMethod, 0).range(0, 2, 0);
        // The selection state has no key and no key here depends on it, so the action's place
        // among the keys carries no meaning. The flag ties the clearing to defaults, so reading a
        // file does not by itself empty a selection.
        b.action(clearTinSelectionState, stfDefaultsOnly);
        b.i("Breakline Method", &t.breaklineMethod, 0).range(0, 2, 0);
        b.d("Min Length Ratio", &t.minLengthRatio, 0.97);
        return bl;
    }();
    return block;
}

const StBlock& st2DMeshesBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Meshes");
        Mesh2DEditOptions& m = mesh2DOptions;
        b.b("Interpolate Z On Interior", &m.interpolateZOnInterior, 1);
        b.d("Default Z Value", &m.defaultZ, 0.0);
        b.i("Prompt For Z Value", &m.promptForZ, 1);
        b.b("Retriangulate When Deleting", &m.retriangulateWhenDeleting, 0);
        b.b("Insert Nodes Into Triangulation", &m.insertNodesIntoTriangulation, 0);
        b.b("Check For Coincident Nodes", &m.checkForCoincidentNodes, 1);
        b.i("Node String Option", &m.nodeStringOption, 1);
        // The next three defaults describe one string: 9 intervals need 10 nodes, 2 ends and 8
        // between. The minimums agree too: 1 interval, 0 between, 2 in total. Each key is checked
        // alone, however: intervals of 0 become 9 while a stored total of 5 stays 5.
        b.i("Number of String Intervals", &m.numberOfStringIntervals, 9).atLeast(1, 9);
        b.i("Number of Interpolated Nodes", &m.numberOfInterpolatedNodes, 8).atLeast(0, 8);
        b.i("Total Number of String Nodes", &m.totalNumberOfStringNodes, 10).atLeast(2, 10);
        b.b("Lock Nodes", &m.lockNodes, 0);
        b.d("Minimum Element Aspect Ratio", &m.minimumElementAspectRatio, 0.04);
        b.d("Minimum Interior Quad Angle", &m.minimumInteriorQuadAngle, 65.0);
        b.d("Duplicate Tolerance", &m.duplicateTolerance, 0.001);
        b.i("Remove Duplicate Option", &m.removeDuplicateOption, 0);
        // Follows the same rule as the TIN block: the mesh selection is dropped with the defaults
        // only.
        b.action(clearMeshSelectionState, stfDefaultsOnly);
        return bl;
    }();
    return block;
}
