// Keys of the display sections of TINs, scatter point sets, grids and
// meshes.
#include "app/settings/settings_keys.h"
#include "data/geology/solid_options.h"
#include "data/grid/grid_display_options.h"
#include "data/interp/scatter_options.h"
#include "data/mesh/mesh_options.h"
#include "render/style/point_draw_options.h"
#include "data/tin/tin_options.h"

namespace {

// The three setters in this group handle state that has no key in the file. Each block that needs
// one registers it as an action between its keys.
void clearExtrapolationPolygon(StMode) { extrapolationPolygonExists = 0; }
void setMapPointSize(StMode) { mapPointSize = 2; }
// The slice number is not kept in the file, so it starts from 1 again whenever the step that
// follows the ortho keys runs.
void resetOrthoSlice(StMode) { orthoSlice = 1; }
// A plane outside 0 to 3 stays in the setting and ends the ortho mode.
void endOrthoMode(StMode) { orthoMode = 0; }

// Builds the whole section for either scatter set; only the section name and the record differ. A
// key added here appears in both the 2D and the 3D section. The record is taken by reference and
// its field addresses are kept, so it must be a global like the two passed in.
void scatterDisplay(StBlock& bl, const char* section, ScatterDisplayOptions& o) {
    StBuilder b(bl, section);
    b.b("Display Point Symbols", &o.displayPointSymbols, 1);
    b.b("Display Point Symbols Legend", &o.displayPointSymbolsLegend, 0);
    // The stTextGroup arguments come in pairs of key and default for display and colour, followed
    // by the font and fill keys without defaults. Swapping two strings still compiles but ties a
    // key to the wrong field.
    stTextGroup(b, &o.pointNumbers, "Display Point Numbers", 0, "Point Number Color", 1, "Point Number Text Font",
                "Point Number Text Fill");
    stTextGroup(b, &o.scalarValues, "Display Point Scalar Values", 0, "Point Scalar Color", 1,
                "Point Scalar Text Font", "Point Scalar Text Fill");
    b.b("Display Inactive Points", &o.inactivePoints.display, 0);
    b.color("Inactive Point Color", &o.inactivePoints.color, 9);
    // Only display flag, colour and kind are set for inactive points. The symbol's shape and size
    // are not given here, so this block is not the place they come from.
    b.setInt(&o.inactivePoints.kind, dsSymbol);
}

}  // namespace

// The "TIN Display Options" section is split over this block and stTinDisplayBlock, so that each
// part can be placed on its own in the sequence. Both fill tinDisplay, and a key must appear in
// only one of them.
const StBlock& stTinDisplayOpacityBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "TIN Display Options");
        b.b("Use Material Opacity", &tinDisplay.useMaterialOpacity, 1);
        // Opacity is a fraction from 0 to 1, where the default 1.0 is fully opaque.
        b.d("TIN Opacity", &tinDisplay.opacity, 1.0).range(0, 1, 1.0);
        return bl;
    }();
    return block;
}

const StBlock& stTinDisplayBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "TIN Display Options");
        TinDisplayOptions& t = tinDisplay;
        // One flag covers locked and unlocked vertices. The two styles below have only radius and
        // colour keys, and differ by default in colour alone, 9 against 1.
        b.b("Display Vertices", &t.displayVertices, 1);
        b.i("Locked Vertices Radius", &t.lockedVertices.u.point.radius, 2);
        b.color("Locked Vertices Color", &t.lockedVertices.color, 9);
        b.setInt(&t.lockedVertices.kind, dsPoint);
        b.i("Unlocked Vertices Radius", &t.unlockedVertices.u.point.radius, 2);
        b.color("Unlocked Vertices Color", &t.unlockedVertices.color, 1);
        b.setInt(&t.unlockedVertices.kind, dsPoint);
        // The stLineGroup arguments are four pairs of key and default, for display, colour, line
        // style and line width. Triangles are the only line group of this section that starts out
        // shown.
        stLineGroup(b, &t.triangles, "Display Triangles", 1, "Triangle Color", 1, "Triangle Line Style", 0,
                    "Triangle Line Width", 1);
        // Marks the extrapolation polygon as absent. It is a run-time flag, not a setting, and no
        // key in this block reads or writes it.
        b.action(clearExtrapolationPolygon);
        stLineGroup(b, &t.boundary, "Display Boundary", 0, "Boundary Color", 15, "Boundary Line Style", 0,
                    "Boundary Line Width", 1);
        stLineGroup(b, &t.thiessenPolygons, "Display Thiessen Polygons", 0, "Thiessen Polygon Color", 9,
                    "Thiessen Polygon Line Style", 0, "Thiessen Polygon Line Width", 1);
        stLineGroup(b, &t.circumcircles, "Display Circum Circles", 0, "Circum Circles Color", 18,
                    "Circum Circles Line Style", 0, "Circum Circles Line Width", 1);
        stTextGroup(b, &t.elevations, "Display Elevations", 0, "Elevation Color", 1, "Elevation Text Font",
                    "Elevation Text Fill");
        stTextGroup(b, &t.vertexNumbers, "Display Vertex Numbers", 0, "Vertex Number Color", 1, "Vertex Number Font",
                    "Vertex Number Fill");
        b.b("Display Contours", &t.displayContours, 0);
        b.b("Display Vectors", &t.displayVectors, 0);
        b.color("Vector Color", &t.vectorColor, 1);
        // The map point size has no key, so this action puts it at 2.
        b.action(setMapPointSize);
        return bl;
    }();
    return block;
}

const StBlock& st2DScatterDisplayBlock() {
    static const StBlock block = [] {
        StBlock bl;
        // The builder lives and ends inside scatterDisplay; the recorded steps come back in bl,
        // which is why it is passed by reference.
        scatterDisplay(bl, "2D Scatter Point Sets Display Options", scatter2DDisplay);
        return bl;
    }();
    return block;
}

const StBlock& st3DScatterDisplayBlock() {
    static const StBlock block = [] {
        StBlock bl;
        scatterDisplay(bl, "3D Scatter Point Sets Display Options", scatter3DDisplay);
        return bl;
    }();
    return block;
}

// Has a section of its own, apart from the scatter display options, and fills a single global
// instead of an options record.
const StBlock& stScatterInterpolationBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Scatter Interpolation Options");
        b.b("Map Interpolation", &mapInterpolation, 0);
        return bl;
    }();
    return block;
}

const StBlock& st2DGridDisplayBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Grid Display Options");
        Grid2DDisplayOptions& g = grid2DDisplay;
        // stPointGroup takes three pairs of key and default: display, colour and radius.
        stPointGroup(b, &g.nodes, "Display Grid Nodes", 1, "Node Color", 1, "Node Radius", 2);
        stLineGroup(b, &g.cells, "Display Grid Cells", 1, "Cell Color", 1, "Cell Line Style", 0, "Cell Line Width", 1);
        b.i("Grid Display Method", &g.gridDisplayMethod, 0);
        b.b("Display Cell Materials", &g.displayCellMaterials, 0);
        // Orientation, inactive cells and boundary use a default line width of 2, while the
        // ordinary cell lines use 1, so they stand out when drawn together.
        stLineGroup(b, &g.ijOrientation, "Display IJ Orientation", 0, "IJ Orientation Color", 18,
                    "IJ Orientation Line Style", 0, "IJ Orientation Line Width", 2);
        stTextGroup(b, &g.ijIndices, "Display IJ Indices", 0, "IJ Indices Color", 18, "IJ Indices Font",
                    "IJ Indices Fill");
        b.i("IJ Axis Length", &g.ijAxisLength, 50);
        stLineGroup(b, &g.inactiveCells, "Display Inactive Cells", 0, "Inactive Cell Color", 9,
                    "Inactive Cell Line Style", 0, "Inactive Cell Line Width", 2);
        stTextGroup(b, &g.nodalElevations, "Display Nodal Elevations", 0, "Nodal Elevation Color", 6,
                    "Nodal Elevation Font", "Nodal Elevation Fill");
        stLineGroup(b, &g.gridBoundary, "Display Grid Boundary", 0, "Grid Boundary Color", 15,
                    "Grid Boundary Line Style", 0, "Grid Boundary Line Width", 2);
        b.b("Display Contours", &g.displayContours, 0);
        b.b("Display Vectors", &g.displayVectors, 0);
        b.color("Vector Color", &g.vectorColor, 1);
        return bl;
    }();
    return block;
}

// Shares its section with st2DGridDisplayBlock and st2DGridOptimizeBlock. As the three are
// separate blocks, the order of their keys in the file follows the order in which the caller runs
// them.
const StBlock& st2DGridOpacityBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Grid Display Options");
        b.b("Use Material Opacity", &grid2DDisplay.useMaterialOpacity, 1);
        b.d("Default Opacity", &grid2DDisplay.defaultOpacity, 1.0).range(0, 1, 1.0);
        return bl;
    }();
    return block;
}

const StBlock& st2DGridOptimizeBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Grid Display Options");
        // The third argument is -1 while the default is 0, so here the two have different roles.
        // Unlike the other ranges in this file, it lies outside the range itself.
        b.i("Contour Optimize Option", &grid2DDisplay.contourOptimizeOption, 0).range(0, 1, -1);
        return bl;
    }();
    return block;
}

// The 3D grid section is spread over four blocks that all fill grid3DDisplay. Unlike the 2D grid,
// the opacity keys open this first block instead of having their own.
const StBlock& st3DGridDisplayHeadBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "3D Grid Display Options");
        Grid3DDisplayOptions& g = grid3DDisplay;
        b.b("Use Material Opacity", &g.useMaterialOpacity, 1);
        b.d("Default Opacity", &g.defaultOpacity, 1.0).range(0, 1, 1.0);
        stPointGroup(b, &g.nodes, "Display Nodes", 0, "Node Color", 1, "Node Radius", 2);
        // Cells have only a display flag here, with no colour, style or width, so this is a plain
        // key and not an stLineGroup.
        b.b("Display Cells", &g.displayCells, 1);
        stTextGroup(b, &g.cellNumbers, "Display Cell Numbers", 0, "Cell Number Color", 15, "Cell Number Font",
                    "Cell Number Fill");
        stLineGroup(b, &g.gridShell, "Display Grid Shell", 0, "Grid Shell Color", 0, "Grid Shell Line Style", 0,
                    "Grid Shell Line Width", 2);
        stLineGroup(b, &g.inactiveCells, "Display Inactive Cells", 0, "Inactive Cell Color", 9,
                    "Inactive Cell Line Style", 0, "Inactive Cell Line Width", 2);
        stLineGroup(b, &g.ijkOrientation, "Display IJK Orientation", 0, "IJK Orientation Color", 18,
                    "IJK Orientation Line Style", 0, "IJK Orientation Line Width", 2);
        stTextGroup(b, &g.ijkIndices, "Display IJK Indices", 0, "IJK Indices Color", 18, "IJK Indices Font",
                    "IJK Indices Fill");
        b.i("IJK Axis Length", &g.ijkAxisLength, 50);
        b.b("Display Grid Contours", &g.displayGridContours, 0);
        return bl;
    }();
    return block;
}

// Kept apart from the head block so that other keys can come between them in the sequence. Add a
// vector key here and not to the head, or its place in the section changes.
const StBlock& st3DGridVectorsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "3D Grid Display Options");
        b.b("Display Vectors", &grid3DDisplay.displayVectors, 0);
        b.color("Vector Color", &grid3DDisplay.vectorColor, 1);
        b.b("Display Isosurfaces", &grid3DDisplay.displayIsosurfaces, 0);
        return bl;
    }();
    return block;
}

const StBlock& st3DGridLayerContoursBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "3D Grid Display Options");
        b.b("Display Layer Contours", &grid3DDisplay.displayLayerContours, 0);
        return bl;
    }();
    return block;
}

const StBlock& st3DGridDisplayTailBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "3D Grid Display Options");
        Grid3DDisplayOptions& g = grid3DDisplay;
        // The default is 2, the top of the range, whereas the two options after it start at 0.
        b.i("Layer Display Option", &g.layerDisplayOption, 2).range(0, 2, 2);
        b.i("Layer Contouring Option", &g.layerContouringOption, 0).range(0, 3, 0);
        b.i("Layer Optimize Option", &g.layerOptimizeOption, 0).range(0, 1, 0);
        stLineGroup(b, &g.layerBoundary, "Display Layer Boundary", 0, "Layer Boundary Color", 15,
                    "Layer Boundary Line Style", 0, "Layer Boundary Line Width", 2);
        b.i("Ortho View Mode", &orthoMode, 0).range(0, 1, 0);
        // Must come after "Ortho View Mode". With mode 1 and plane 7 in a file, the mode is stored
        // as 1 first, then the plane stays 7 and endOrthoMode sets the mode back to 0. In the
        // opposite order the mode key would turn it on again with a plane that does not exist.
        b.i("Ortho View IJK plane", &orthoDirection, 1).range(0, 3, 1).onOutside(endOrthoMode);
        b.action(resetOrthoSlice);
        return bl;
    }();
    return block;
}

// The 2D mesh section is divided into seven small blocks, all filling mesh2DDisplay under the same
// section name. Each key belongs to exactly one of them, and the caller's sequence decides how
// they follow each other.
const StBlock& st2DMeshOpacityBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Mesh Display Options");
        b.b("Use Material Opacity", &mesh2DDisplay.useMaterialOpacity, 1);
        b.d("Default Opacity", &mesh2DDisplay.defaultOpacity, 1.0).range(0, 1, 1.0);
        return bl;
    }();
    return block;
}

// Nodes and elements are the two groups of the 2D mesh that are shown by default; the groups in
// the other mesh blocks start hidden.
const StBlock& st2DMeshNodesElementsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Mesh Display Options");
        Mesh2DDisplayOptions& m = mesh2DDisplay;
        stPointGroup(b, &m.nodes, "Display Nodes", 1, "Node Color", 1, "Node Radius", 2);
        stLineGroup(b, &m.elements, "Display Mesh Elements", 1, "Mesh Element Color", 1, "Mesh Element Line Style", 0,
                    "Mesh Element Line Width", 1);
        return bl;
    }();
    return block;
}

const StBlock& st2DMeshNodeNumbersBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Mesh Display Options");
        stTextGroup(b, &mesh2DDisplay.nodeNumbers, "Display Node Numbers", 0, "Node Number Color", 1,
                    "Node Number Font", "Node Number Fill");
        return bl;
    }();
    return block;
}

const StBlock& st2DMeshMethodBoundaryBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Mesh Display Options");
        Mesh2DDisplayOptions& m = mesh2DDisplay;
        // Fills a field of the 2D mesh record. The 3D mesh key of the same name fills a separate
        // global and has a different default.
        b.i("Element Display Method", &m.elementDisplayMethod, 0);
        stLineGroup(b, &m.meshBoundary, "Display Mesh Boundary", 0, "Mesh Boundary Color", 15,
                    "Mesh Boundary Line Style", 0, "Mesh Boundary Line Width", 2);
        return bl;
    }();
    return block;
}

const StBlock& st2DMeshMaterialsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Mesh Display Options");
        b.b("Display Element Materials", &mesh2DDisplay.displayElementMaterials, 0);
        return bl;
    }();
    return block;
}

const StBlock& st2DMeshElementNumbersBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Mesh Display Options");
        // Element numbers use colour 15 and node numbers colour 1 by default, so the two can be
        // told apart when both are shown.
        stTextGroup(b, &mesh2DDisplay.elementNumbers, "Display Element Numbers", 0, "Element Number Color", 15,
                    "Element Number Font", "Element Number Fill");
        return bl;
    }();
    return block;
}

const StBlock& st2DMeshDisplayTailBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "2D Mesh Display Options");
        Mesh2DDisplayOptions& m = mesh2DDisplay;
        stTextGroup(b, &m.nodalElevations, "Display Nodal Elevations", 0, "Nodal Elevation Color", 6,
                    "Nodal Elevation Font", "Nodal Elevation Fill");
        // Thin elements use line width 1 like ordinary elements and differ by colour, 9 against 1.
        stLineGroup(b, &m.thinElements, "Display Thin Elements", 0, "Thin Element Color", 9,
                    "Thin Element Line Style", 0, "Thin Element Line Width", 1);
        b.b("Display Contours", &m.displayContours, 0);
        b.b("Display Vectors", &m.displayVectors, 0);
        b.color("Vector Color", &m.vectorColor, 1);
        return bl;
    }();
    return block;
}

// "3D Meshes" and "3D Mesh Display Options", interleaved as both sides keep
// them.
const StBlock& st3DMeshBlock() {
    // Sections may be entered more than once in a block. Grouping the keys by section would look
    // tidier but would change the order in which they are recorded.
    static const StBlock block = [] {
        StBlock bl;
        // Built without a section name, so a b.section call has to come before the first key.
        StBuilder b(bl);
        Mesh3DOptions& o = mesh3DOptions;
        Mesh3DDisplayOptions& m = mesh3DDisplay;
        b.section("3D Meshes");
        b.b("Lock Nodes", &o.lockNodes, 0);
        b.i("Number Of 3D Mesh Layers", &o.numberOf3DMeshLayers, 2).atLeast(1, 2);
        b.section("3D Mesh Display Options");
        b.b("Use Material Opacity", &m.useMaterialOpacity, 1);
        b.section("3D Meshes");
        // The default opacity belongs to "3D Meshes" and to mesh3DOptions, while the material
        // switch just before it belongs to the display section and to mesh3DDisplay. In the 2D
        // mesh both are in one section and one record.
        b.d("Default Opacity", &o.defaultOpacity, 1.0).range(0, 1, 1.0);
        b.section("3D Mesh Display Options");
        // These key names look like C expressions but are plain text in the file. Renaming the
        // variables or fields does not call for changing them, and changing them would lose the
        // stored values.
        stPointGroup(b, &m.nodes, "g_3dmeshnodeatt.display", 1, "g_3dmeshnodeatt.color", 1,
                     "g_3dmeshnodeatt.u.point.radius", 2);
        b.b("Display Elements", &m.displayElements, 1);
        // Writes the global elementDisplayMethod and not a member of m, so resetting or copying
        // mesh3DDisplay does not carry this setting along.
        b.i("Element Display Method", &elementDisplayMethod, 1).range(0, 2, 1);
        stLineGroup(b, &m.meshShell, "Display Mesh Shell", 0, "Mesh Shell Color", 0, "Mesh Shell Line Style", 0,
                    "Mesh Shell Line Width", 1);
        b.d("Mesh Shell Feature Angle", &m.meshShellFeatureAngle, 20.0).range(0, 90, 20.0);
        stTextGroup(b, &m.nodeNumbers, "Display Node Numbers", 0, "Node Number Color", 1, "Node Number Font",
                    "Node Number Fill");
        stTextGroup(b, &m.elementNumbers, "Display Element Numbers", 0, "Element Number Color", 15,
                    "Element Number Font", "Element Number Fill");
        b.b("Display Contours", &m.displayContours, 0);
        b.b("Display Vectors", &m.displayVectors, 0);
        b.color("Vector Color", &m.vectorColor, 1);
        b.b("Display Isosurfaces", &m.displayIsosurfaces, 0);
        return bl;
    }();
    return block;
}
