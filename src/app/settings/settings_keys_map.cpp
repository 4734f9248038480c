// Keys of the file format, ray tracing, feature object, observation and
// drawing tool sections.
#include "app/settings/settings_keys.h"
#include "app/settings/settings_pass.h"
#include "data/datasets/dataset_options.h"
#include "data/grid/grid_frame.h"
#include "data/map/coverage/coverage.h"
#include "ui/map/coverage/map_menus.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/map/feature_display_options.h"
#include "data/models/modflow/modflow_options.h"
#include "render/shading/raytrace_options.h"
#include "data/series/observation_options.h"

#include <cstdio>

namespace {

// Registered in stRayTracingBlock with stfDefaultsOnly, so it belongs to the pass that puts
// defaults in place. The unnamed StMode parameter is there only because actions take one.
void freshMapState(StMode) {
    // The count is kept beside the vector, so both are reset together; a count left over from
    // before would describe values that are gone. clear() keeps the capacity, and shrink_to_fit()
    // asks for that memory back.
    mfBasicImportValues.count = 0;
    mfBasicImportValues.values.clear();
    mfBasicImportValues.values.shrink_to_fit();
    // The first start makes the first coverage. Later fresh starts (File
    // New) find the coverages already reset when they held features and
    // keep them otherwise; forgetting them here would lose the records.
    if (!coverages) feInitCoverages();
    // Runs whether or not the coverages already existed, and after the check above, so a coverage
    // list has been asked for by the time the feature data is set up.
    feInitFeatureData();
}

// The frame keys are read and written only while a frame exists.
void* gridFrameRecord(bool) { return gridFrame; }

// Records the keys of a text style: colour, font and fill. It has no display key and leaves
// s->display alone. The builder keeps the addresses for later passes, so s must point to a record
// that outlives the block, such as a global.
void textStyle(StBuilder& b, DisplayStyle* s, const char* color, int colorDef, const char* font, const char* fill) {
    b.color(color, &s->color, colorDef);
    b.font(font, &s->u.text.font);
    b.b(fill, &s->u.text.fill, 1);
    // The kind has no key in the file. It is set beside the keys so that it agrees with the u.text
    // member they fill.
    b.setInt(&s->kind, dsText);
}

// For styles of which the file holds just a colour. Nothing in u is filled here, and the kind says
// so.
void colorOnly(StBuilder& b, DisplayStyle* s, const char* color, int colorDef) {
    b.color(color, &s->color, colorDef);
    b.setInt(&s->kind, dsColorOnly);
}

// A null color leaves out the colour key, and colorDef is then unused. The caller must give the
// style its colour some other way, as observationArcColor does for observation arcs. Width starts
// at 1 and line style at 0 for every arc type.
void arcStyle(StBuilder& b, DisplayStyle* s, const char* color, int colorDef, const char* width, const char* style) {
    if (color) b.color(color, &s->color, colorDef);
    b.i(width, &s->u.line.width, 1);
    b.i(style, &s->u.line.style, 0);
    b.setInt(&s->kind, dsLine);
}

// The default shape differs by feature type and is passed in, while the default size is 6 for all
// points. A point type that needs another size cannot use this helper as it stands.
void pointStyle(StBuilder& b, DisplayStyle* s, const char* color, int colorDef, const char* shape, int shapeDef,
                const char* size) {
    b.color(color, &s->color, colorDef);
    b.i(shape, &s->u.symbol.shape, shapeDef);
    b.i(size, &s->u.symbol.size, 6);
    b.setInt(&s->kind, dsSymbol);
}

// Observation arcs have no colour key, so this action supplies the colour that arcStyle is told to
// skip.
void observationArcColor(StMode) { featureDisplayOptions.arcs[fsObservation].color = 1; }
// The polygon pattern has no key in the section either; it is fixed here, next to the dsFill kind
// that makes u.fill the member in use.
void plainPolygonPattern(StMode) { featureDisplayOptions.polygon.u.fill.pattern = 3; }

// The observation symbol's kind and colour and the arc styles, which have
// no keys, start fresh with the default file.
void freshObservationStyles(StMode) {
    // The display flag, shape and size of the point symbols are left out because they have keys of
    // their own in stObservationToolsBlock. Only fields without a key may be set here, otherwise
    // this action and the key would both write the same field.
    ObservationDisplayOptions& o = obDisplayOptions;
    o.pointSymbols.kind = dsSymbol;
    o.pointSymbols.color = 1;
    // Each dpSetDisplayStyle call is followed by its own display = 1, so the arc styles start out
    // shown. Nodes and vertices are both symbols and differ in one argument, 6 against 4.
    dpSetDisplayStyle(&o.arcIds, dsText, 1, 2, 0, 0);
    o.arcIds.display = 1;
    dpSetDisplayStyle(&o.arcNodes, dsSymbol, 1, 0, 6, 0);
    o.arcNodes.display = 1;
    dpSetDisplayStyle(&o.arcVertices, dsSymbol, 1, 0, 4, 0);
    o.arcVertices.display = 1;
    dpSetDisplayStyle(&o.arcEdges, dsLine, 1, 0, 1, 0);
    o.arcEdges.display = 1;
}

// The kind of a drawing template is not in the file, so each of the three templates gets it from
// an action. These run without stfDefaultsOnly, unlike the fresh and free actions of the same
// section.
void lineTemplateKind(StMode) { mwDefaultLine.line.kind = laLine; }
// Rectangles and ovals share this one template, which is put back to a rectangle.
void shapeTemplateKind(StMode) { mwDefaultShape.line.kind = laRectangle; }
// Must stay behind the "MText Font" key in the block: adopt() works on the font value which that
// key has just delivered.
void textTemplateKind(StMode) {
    mwDefaultText.line.kind = laText;
    // The reader hands over a record of its own; the template keeps a copy.
    mwDefaultText.font.adopt();
}

// Selection and list link are run-time state without keys. The template is a full MapLine record,
// so its link is cleared to keep it from leading into a list of drawn lines.
void freshLineTemplate(StMode) {
    mwDefaultLine.selected = 0;
    mwDefaultLine.next = nullptr;
}
// A wrapper that gives mwFreeMapLines the signature an action needs; freeShapes and freeTexts do
// the same for their lists.
void freeLines(StMode) { mwFreeMapLines(); }
void freshShapeTemplate(StMode) {
    mwDefaultShape.selected = 0;
    mwDefaultShape.next = nullptr;
}
void freeShapes(StMode) { mwFreeMapShapes(); }
// Text has more keyless fields than lines and shapes: the string, the border width and the border
// style are set here because the "MText" keys do not cover them.
void freshTextTemplate(StMode) {
    MapText& t = mwDefaultText;
    // The size comes from sizeof, which is right only while string is an array inside MapText.
    // With a pointer it would give the pointer's size. snprintf cuts text that is too long and
    // still ends it with a null.
    std::snprintf(t.string, sizeof t.string, "%s", "text");
    t.line.width = 1;
    t.line.style = 0;
    t.selected = 0;
    t.next = nullptr;
}
void freeTexts(StMode) { mwFreeMapTexts(); }

}  // namespace

// The pattern of all block functions: the lambda fills the block on the first call, C++ runs that
// initialisation once even with several threads, and later calls return the same object. The block
// holds addresses and defaults, not current values, so a change to a setting needs no rebuild.
const StBlock& stFileFormatsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "File Formats");
        // The third argument of range repeats the default here, as it does for most keys. Change
        // both together unless they are meant to differ.
        b.i("Import Scalar File Type", &importScalarFileType, 0).range(0, 1, 0);
        return bl;
    }();
    return block;
}

const StBlock& stRayTracingBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Ray Tracing Options");
        RtSettings& r = rtSettings;
        b.b("Do Volume Ray Trace", &r.doVolumeRayTrace, 0);
        b.b("Do Surface Ray Trace", &r.doSurfaceRayTrace, 1);
        b.b("Compute Shadows", &r.computeShadows, 1);
        b.i("Volume Ray Trace Method", &r.volumeRayTraceMethod, 0).range(0, 1, 0);
        b.df("Cloud Density", &r.cloudDensity, 3.0).range(0, 1e37, 3.0);
        // This action has nothing to do with ray tracing. It clears the imported MODFLOW values
        // and sets up coverages and feature data, so moving or dropping this block from the
        // sequence moves or drops that reset too.
        b.action(freshMapState, stfDefaultsOnly);
        return bl;
    }();
    return block;
}

const StBlock& stFeatureStuffBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Feature Stuff");
        FeatureDisplayOptions& f = featureDisplayOptions;
        // Display flags for IDs are not per style in this section; the single "Display ID" key
        // further down stands for them, which is why textStyle needs none.
        textStyle(b, &f.polygonIds, "Polygon ID Color", 1, "Polygon ID Font", "Polygon ID Fill");
        colorOnly(b, &f.inactiveCoverage, "Inactive Coverage Color", 2);
        b.b("Inactive Coverage Display", &f.inactiveCoverage.display, 1);
        // Polygons take their colour from the file, but kind and pattern come from the two steps
        // below. Together the three steps give a complete fill style.
        b.color("Polygon Color", &f.polygon.color, 1);
        b.setInt(&f.polygon.kind, dsFill);
        b.action(plainPolygonPattern);
        colorOnly(b, &f.polygonSpecHead, "Polygon Spec Head Color", 9);
        colorOnly(b, &f.polygonSpecConc, "Polygon Spec Conc Color", 0);
        colorOnly(b, &f.polygonGenHead, "Polygon Gen Head Color", 10);
        colorOnly(b, &f.polygonDrain, "Polygon Drain Color", 18);
        colorOnly(b, &f.polygonBoundary, "Polygon Boundary Color", 4);
        textStyle(b, &f.arcIds, "Fline ID Color", 1, "Fline ID Font", "Fline ID Fill");
        // The arcs and points arrays are indexed by the same fs constants. A default colour is
        // repeated across the polygon, arc and point keys of one type, for example 9 for specified
        // head and 18 for drains, so change it in each place.
        DisplayStyle* a = f.arcs;
        arcStyle(b, &a[fsPlain], "Fline Color", 1, "Fline Width", "Fline Style");
        arcStyle(b, &a[fsSpecHead], "Fline Spec Head Color", 9, "Fline Spec Head Width", "Fline Spec Head Style");
        arcStyle(b, &a[fsSpecConc], "Fline Spec Conc Color", 0, "Fline Spec Conc Width", "Fline Spec Conc Style");
        arcStyle(b, &a[fsGenHead], "Fline Gen Head Color", 10, "Fline Gen Head Width", "Fline Gen Head Style");
        arcStyle(b, &a[fsDrain], "Fline Drain Color", 18, "Fline Drain Width", "Fline Drain Style");
        arcStyle(b, &a[fsRiver], "Fline River Color", 15, "Fline River Width", "Fline River Style");
        arcStyle(b, &a[fsStream], "Fline Stream Color", 14, "Fline Stream Width", "Fline Stream Style");
        // The stream arrow and stream ID keys sit between the arc styles. Their place is part of
        // the order in which the section is recorded, so keep it when adding arc types.
        b.b("Fline Stream Display Arrows", &f.streamDisplayArrows, 0);
        b.i("Fline Stream Arrow Size", &f.streamArrowSize, 15);
        textStyle(b, &f.streamIds, "Stream ID Color", 14, "Stream ID Font", "Stream ID Fill");
        arcStyle(b, &a[fsBarrier], "Fline Barrier Color", 8, "Fline Barrier Width", "Fline Barrier Style");
        b.action(observationArcColor);
        // The null colour key makes arcStyle skip the colour, and the 1 after it has no effect.
        // The colour comes from the action one step earlier.
        arcStyle(b, &a[fsObservation], nullptr, 1, "Fline Observation Width", "Fline Observation Style");
        textStyle(b, &f.pointIds, "Fpoint ID Color", 1, "Fpoint ID Font", "Fpoint ID Fill");
        DisplayStyle* p = f.points;
        pointStyle(b, &p[fsPlain], "Fpoint Color", 1, "Fpoint Symbol ID", 0, "Fpoint Symbol Size");
        pointStyle(b, &p[fsSpecHead], "Fpoint Spec Head Color", 9, "Fpoint Spec Head Symbol ID", 4,
                   "Fpoint Spec Head Symbol Size");
        pointStyle(b, &p[fsSpecConc], "Fpoint Spec Conc Color", 0, "Fpoint Spec Conc Symbol ID", 4,
                   "Fpoint Spec Conc Symbol Size");
        pointStyle(b, &p[fsGenHead], "Fpoint Gen Head Color", 10, "Fpoint Gen Head Symbol ID", 5,
                   "Fpoint Gen Head Symbol Size");
        pointStyle(b, &p[fsDrain], "Fpoint Drain Color", 18, "Fpoint Drain Symbol ID", 6, "Fpoint Drain Symbol Size");
        pointStyle(b, &p[fsRiver], "Fpoint River Color", 15, "Fpoint River Symbol ID", 7, "Fpoint River Symbol Size");
        pointStyle(b, &p[fsStream], "Fpoint Stream Color", 14, "Fpoint Stream Symbol ID", 5,
                   "Fpoint Stream Symbol Size");
        pointStyle(b, &p[fsBarrier], "Fpoint Barrier Color", 8, "Fpoint Barrier Symbol ID", 0,
                   "Fpoint Barrier Symbol Size");
        // Wells and refine points exist only as points in this section; the arcs array gets no
        // keys for fsWell or fsRefine.
        pointStyle(b, &p[fsWell], "Fpoint Well Color", 6, "Fpoint Well Symbol ID", 9, "Fpoint Well Symbol Size");
        pointStyle(b, &p[fsRefine], "Fpoint Refine Color", 13, "Fpoint Refine Symbol ID", 8,
                   "Fpoint Refine Symbol Size");
        pointStyle(b, &p[fsObservation], "Fpoint Observation Color", 1, "Fpoint Observation Symbol ID", 0,
                   "Fpoint Observation Symbol Size");
        b.b("Display Legend", &f.displayLegend, 0);
        b.b("Display ID", &f.displayId, 0);
        b.b("Display Point", &f.displayPoint, 1);
        b.b("Display Node", &f.displayNode, 1);
        b.b("Display Vertex", &f.displayVertex, 1);
        b.b("Display Arc", &f.displayArc, 1);
        b.b("Display Poly", &f.displayPoly, 0);
        // Static because the block keeps its address after the lambda has returned. It serves as a
        // base for measuring: the distance from &origin to &origin.line.width, applied to the
        // record from gridFrameRecord, gives the width of the real frame.
        static GridFrame origin;  // names the fields; the frame itself is found at pass time
        b.at(gridFrameRecord, &origin);
        // The three frame keys carry noDefault, unlike the other keys of this section. The colour
        // still has a range, 0 to 20 with 13 as third argument.
        b.i("Grid Frame Color", &origin.line.colour, 13).noDefault().range(0, 20, 13);
        b.i("Grid Frame Width", &origin.line.width, 1).noDefault();
        b.i("Grid Frame Style", &origin.line.style, 2).noDefault();
        // Ends the redirection to the frame record. Keys added to this section with ordinary
        // global addresses belong before at(gridFrameRecord, ...) or after this line; in between,
        // they would be taken relative to origin.
        b.at(nullptr, nullptr);
        return bl;
    }();
    return block;
}

const StBlock& stObservationToolsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Observation Tools");
        ObservationDisplayOptions& o = obDisplayOptions;
        // These steps are written out because textStyle does not fit: each observation text has
        // its own display key, and its fill starts at 0 where textStyle fixes 1.
        b.b("ObPtId Display", &o.pointIds.display, 0);
        b.color("ObPtId Color", &o.pointIds.color, 1);
        b.font("ObPtId Font", &o.pointIds.u.text.font);
        b.b("ObPtId Fill", &o.pointIds.u.text.fill, 0);
        b.setInt(&o.pointIds.kind, dsText);
        b.b("ObPtName Display", &o.pointNames.display, 0);
        b.color("ObPtName Color", &o.pointNames.color, 1);
        b.font("ObPtName Font", &o.pointNames.u.text.font);
        b.b("ObPtName Fill", &o.pointNames.u.text.fill, 0);
        b.setInt(&o.pointNames.kind, dsText);
        b.b("ObPtSym Display", &o.pointSymbols.display, 1);
        b.i("ObPtSym Id", &o.pointSymbols.u.symbol.shape, 0);
        b.i("ObPtSym Size", &o.pointSymbols.u.symbol.size, 6);
        // Sets the kind and colour that the three symbol keys above leave open, along with the arc
        // styles. It touches none of the keyed fields, so it cannot undo a value from the file.
        b.action(freshObservationStyles, stfDefaultsOnly);
        b.b("ObTarget Display", &o.displayTargets, 1);
        b.i("ObTarget Stat", &o.targetStat, 0);
        // The lower bound of 0.001 keeps zero and negative scales out of the accepted range.
        b.d("ObTarget Scale", &o.targetScale, 1.0).range(0.001, 1e37, 1.0);
        return bl;
    }();
    return block;
}

const StBlock& stMapDrawToolsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "Map Draw Tools");
        // Line, shape and text follow one scheme: template keys, then the kind action, then the
        // keyless fields on a defaults pass, then the show flags, and last the release of the
        // drawn objects on a defaults pass.
        MapLine& l = mwDefaultLine;
        b.color("MLine Color", &l.line.colour, 1);
        b.i("MLine Style", &l.line.style, 0);
        b.i("MLine Width", &l.line.width, 1);
        b.i("MLine Arrow Length", &l.arrowLength, 18);
        b.i("MLine Arrow Width", &l.arrowWidth, 8);
        b.i("MLine Arrow Type", &l.arrowType, 0);
        b.action(lineTemplateKind);
        b.action(freshLineTemplate, stfDefaultsOnly);
        b.b("MLine Display", &mwShowLines, 1);
        // With stfDefaultsOnly the drawn lines are released when defaults are put in place, not as
        // a side effect of reading or writing the section.
        b.action(freeLines, stfDefaultsOnly);
        MapShape& s = mwDefaultShape;
        b.color("MRect Color", &s.line.colour, 1);
        b.i("MRect Style", &s.line.style, 0);
        b.i("MRect Width", &s.line.width, 1);
        b.color("MRect Fill Color", &s.fillColour, 1);
        b.i("MRect Fill Pattern", &s.fillPattern, 999);
        b.action(shapeTemplateKind);
        b.action(freshShapeTemplate, stfDefaultsOnly);
        // Two separate flags show rectangles and ovals, yet both kinds use one template and are
        // released by one freeShapes action.
        b.b("MRect Rect Display", &mwShowRectangles, 1);
        b.b("MRect Oval Display", &mwShowOvals, 1);
        b.action(freeShapes, stfDefaultsOnly);
        MapText& t = mwDefaultText;
        b.color("MText Color", &t.line.colour, 1);
        // The key fills font.value directly; textTemplateKind then turns it into the template's
        // own copy. Keep the action after this key.
        b.font("MText Font", &t.font.value);
        b.color("MText Fill Color", &t.fillColour, 2);
        b.b("MText Fill", &t.filled, 0);
        b.action(textTemplateKind);
        b.action(freshTextTemplate, stfDefaultsOnly);
        b.b("MText Display", &mwShowTexts, 1);
        b.action(freeTexts, stfDefaultsOnly);
        return bl;
    }();
    return block;
}
