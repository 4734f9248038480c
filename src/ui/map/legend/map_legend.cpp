/*
 * Draws the symbol legend of the current coverage and supplies the style samples of the
 * display-options dialogs. For the legend, present() turns the coverage and the display options
 * into flags per kind, and feDrawMapSymbolLegend draws a row for each flag, working upwards from
 * the cursor to the title. For the dialogs, feiMapDisplaySamples pairs canvas numbers with styles
 * and drawSamples paints them. Both halves read the global featureDisplayOptions, so a changed
 * style shows at the next drawing.
 */
#include "ui/map/legend/map_legend.h"

#include <algorithm>

#include "data/grid/grid_frame.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/feature_display_options.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/standard_dialogs.h"

namespace {

constexpr FontValue kLegendFont = 2;
constexpr const char* kTitle = "Map Symbols";

// The kinds the legend knows, in the order of the point parts.
enum LegendKind { lkSpecHead, lkSpecConc, lkGenHead, lkDrain, lkRiver, lkStream, lkBarrier, lkWell, lkRefine, lkCount };
const char* const kRowText[lkCount] = {"Specified Head", "Specified Conc.", "General Head", "Drain", "River",
                                       "Stream",         "Barrier",         "Well",         "Refine"};
// Gives the index into both the point and the arc styles. This table, kRowText and the parts in
// firstPointKind are all indexed by LegendKind, so a new kind needs an entry at the same place in
// each.
const int kPointStyle[lkCount] = {fsSpecHead, fsSpecConc, fsGenHead, fsDrain, fsRiver,
                                  fsStream,   fsBarrier,  fsWell,    fsRefine};

struct Present {
    bool points[lkCount] = {};
    bool arcs[lkCount] = {};
    bool polygons[lkCount] = {};
    bool any() const {
        return std::any_of(std::begin(points), std::end(points), [](bool b) { return b; }) ||
               std::any_of(std::begin(arcs), std::end(arcs), [](bool b) { return b; }) ||
               std::any_of(std::begin(polygons), std::end(polygons), [](bool b) { return b; });
    }
};

// The first of a point's parts in legend order; -1 for none.
int firstPointKind(const FpointAtts& a) {
    // A point with several parts counts once, under the first: one with a well and a refine part
    // sets only the well flag.
    const void* parts[lkCount] = {a.specHead, a.specConc, a.genHead, a.drain, a.river,
                                  a.stream,   a.barrier,  a.well,    a.refine};
    for (int k = 0; k < lkCount; ++k)
        if (parts[k]) return k;
    return -1;
}

void countPoints(const FeaturePointList& list, bool* flags) {
    for (const FeaturePoint* p = list.head; p; p = p->next) {
        // Vertices share the nodes list and have no node data, so they are passed over.
        if (!p->nodeData) continue;
        const int k = firstPointKind(p->nodeData->atts);
        if (k >= 0) flags[k] = true;
    }
}

Present present(const Coverage& c) {
    // A feature type that is switched off adds no flags, so the legend explains only what is
    // displayed. Points and nodes share one set of flags and so one row per kind.
    const FeatureDisplayOptions& f = featureDisplayOptions;
    Present r;
    if (f.displayPoint) countPoints(c.points, r.points);
    if (f.displayNode) countPoints(c.nodes, r.points);
    if (f.displayArc)
        for (const FeatureArc* a = c.arcs.head; a; a = a->next)
            if (a->atts.kind >= akSpecHead && a->atts.kind <= akBarrier) r.arcs[a->atts.kind - 1] = true;
    if (f.displayPoly)
        for (const FeaturePoly* p = c.polys.head; p; p = p->next) {
            // Leaves out the universal polygon, whose id is 0.
            if (p->id <= 0) continue;
            const FpolyAtts& a = p->atts;
            const int k = a.specHead ? lkSpecHead
                          : a.specConc ? lkSpecConc
                          : a.genHead  ? lkGenHead
                          : a.drain    ? lkDrain
                                       : -1;
            if (k >= 0) r.polygons[k] = true;
        }
    return r;
}

bool hasObjects(const Coverage& c) {
    return c.nodes.head || c.points.head || c.arcs.head || c.polys.head;
}

// Meant for the four polygon kinds only; anything else would get the drain style.
const DisplayStyle* polygonStyle(int k) {
    FeatureDisplayOptions& f = featureDisplayOptions;
    switch (k) {
        case lkSpecHead: return &f.polygonSpecHead;
        case lkSpecConc: return &f.polygonSpecConc;
        case lkGenHead: return &f.polygonGenHead;
        default: return &f.polygonDrain;
    }
}

// Geometry of one row, with y as the text's baseline. The box is 24 by 24 pixels, from y - 20 to y
// + 4, so its middle is at x0 + 12 and y - 8, where symbols and arc lines are drawn.
struct Row {
    int x0, y;
    int ink;
    const DisplayStyle* font;
    int left() const { return x0; }
    int right() const { return x0 + 24; }
    int top() const { return y - 20; }
    int bottom() const { return y + 4; }
};

// Called after the fill or line of an arc or polygon row, so that the frame lies on top of it.
void frameAndText(const Row& r, const char* text) {
    rdSetColor(r.ink);
    rdSetLineStyle(0, 1);
    rdMoveTo(r.left(), r.top());
    rdLineTo(r.right(), r.top());
    rdLineTo(r.right(), r.bottom());
    rdLineTo(r.left(), r.bottom());
    rdLineTo(r.left(), r.top());
    rdDrawStyledText(text, r.x0 + 29, r.y, r.font, 0);
}

void drawSamples(int dialog) {
    int window = -1, control = -1;
    // Painting the samples selects other canvases, so the current one is noted here and selected
    // again at the end; window stays -1 if there was none.
    drGetCurrentCanvas(&window, &control);
    for (const MapDisplaySample& s : feiMapDisplaySamples(dialog)) {
        switch (s.kind) {
            case skSymbol: apDrawSymbolSample(dialog, s.id, s.style); break;
            case skLine: apDrawLineSample(dialog, s.id, s.style); break;
            case skColor: gnFillCanvas(dialog, s.id, s.style->color); break;
            case skText: apDrawTextSample(dialog, s.id, s.style, "123"); break;
            case skGridFrame:
                // Without a frame its sample is left as it is.
                if (gridFrame) {
                    const DisplayStyle frame = feiGridFrameSampleStyle();
                    apDrawLineSample(dialog, s.id, &frame);
                }
                break;
        }
    }
    drFlush();
    if (window >= 0) drSelectCanvas(window, control);
}

}  // namespace

void feDrawMapSymbolLegend(int x0, int* cursorY) {
    const Coverage* c = currentCoverage;
    if (!cursorY || !c || !c->shown || !hasObjects(*c)) return;
    const Present flags = present(*c);
    if (!flags.any()) return;
    const FeatureDisplayOptions& f = featureDisplayOptions;
    // Yields a colour number that always differs from the background's.
    const int ink = backgroundColor == 1 ? 0 : 1;
    DisplayStyle font;
    dpSetDisplayStyle(&font, dsText, ink, kLegendFont, 0, 0);
    // Rows stack upwards in steps of 24, the height of a box, so neighbours share an edge. With
    // the cursor at 400 and two rows, the baselines are 385 and 361, the title stands at 337, and
    // the cursor ends at 337 less the title's ascent.
    Row r{x0, *cursorY - 15, ink, &font};
    // Listed backwards because drawing goes upwards: Specified Head then comes nearest the title
    // in each group, with polygons above arcs and arcs above points.
    for (int k : {lkRefine, lkWell, lkBarrier, lkStream, lkRiver, lkDrain, lkGenHead, lkSpecConc, lkSpecHead}) {
        if (!flags.points[k]) continue;
        frameAndText(r, kRowText[k]);
        apDrawSymbol(x0 + 12, r.y - 8, &f.points[kPointStyle[k]]);
        r.y -= 24;
    }
    for (int k : {lkBarrier, lkStream, lkRiver, lkDrain, lkGenHead, lkSpecConc, lkSpecHead}) {
        if (!flags.arcs[k]) continue;
        rdSetColor(f.arcs[kPointStyle[k]].color);
        rdMoveTo(r.left(), r.y - 8);
        rdLineTo(r.right(), r.y - 8);
        frameAndText(r, kRowText[k]);
        r.y -= 24;
    }
    for (int k : {lkDrain, lkGenHead, lkSpecConc, lkSpecHead}) {
        if (!flags.polygons[k]) continue;
        rdSetColor(polygonStyle(k)->color);
        rdDrawFilledRectangle(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top());
        frameAndText(r, kRowText[k]);
        r.y -= 24;
    }
    rdDrawStyledText(kTitle, x0, r.y, &font, 0);
    int width = 0, ascent = 0, descent = 0;
    // The font is passed as its number in the pointer argument, not as the address of anything.
    tkMeasureText(kTitle, reinterpret_cast<const void*>(kLegendFont), &width, &ascent, &descent);
    *cursorY = r.y - ascent;
}

// The styles point into featureDisplayOptions, so an editor that writes through them changes the
// live options. Dialog 249 gets just the seven common samples, 250 one more and 248 another 22.
std::vector<MapDisplaySample> feiMapDisplaySamples(int dialog) {
    FeatureDisplayOptions& f = featureDisplayOptions;
    std::vector<MapDisplaySample> s = {
        {11, skColor, &f.inactiveCoverage}, {12, skSymbol, &f.points[fsPlain]}, {25, skText, &f.pointIds},
        {26, skText, &f.arcIds},            {27, skText, &f.polygonIds},        {28, skLine, &f.arcs[fsPlain]},
        {48, skGridFrame, nullptr},
    };
    if (dialog == 250) s.push_back({19, skSymbol, &f.points[fsRefine]});
    if (dialog == 248) {
        const MapDisplaySample more[] = {
            {13, skSymbol, &f.points[fsSpecHead]}, {14, skSymbol, &f.points[fsSpecConc]},
            {15, skSymbol, &f.points[fsGenHead]},  {16, skSymbol, &f.points[fsDrain]},
            {17, skSymbol, &f.points[fsRiver]},    {18, skSymbol, &f.points[fsWell]},
            {19, skSymbol, &f.points[fsRefine]},   {50, skSymbol, &f.points[fsStream]},
            {55, skSymbol, &f.points[fsBarrier]},  {20, skColor, &f.polygon},
            {21, skColor, &f.polygonSpecHead},     {22, skColor, &f.polygonSpecConc},
            {23, skColor, &f.polygonGenHead},      {24, skColor, &f.polygonDrain},
            {29, skLine, &f.arcs[fsSpecHead]},     {30, skLine, &f.arcs[fsSpecConc]},
            {31, skLine, &f.arcs[fsGenHead]},      {32, skLine, &f.arcs[fsDrain]},
            {33, skLine, &f.arcs[fsRiver]},        {51, skLine, &f.arcs[fsStream]},
            {54, skLine, &f.arcs[fsBarrier]},      {61, skText, &f.streamIds},
        };
        s.insert(s.end(), std::begin(more), std::end(more));
    }
    return s;
}

// Returned by value because the grid frame keeps its line in a type of its own; changes to the
// result do not reach the frame. Without a frame, colour and line stay as DisplayStyle sets them
// up.
DisplayStyle feiGridFrameSampleStyle() {
    DisplayStyle s;
    s.display = 1;
    s.kind = dsLine;
    if (gridFrame) s.color = gridFrame->line.colour, s.u.line = {gridFrame->line.width, gridFrame->line.style};
    return s;
}

void feDrawLocalDisplaySamples() { drawSamples(248); }
void feDrawGeneralDisplaySamples() { drawSamples(249); }
void feDrawMeshGridDisplaySamples() { drawSamples(250); }
