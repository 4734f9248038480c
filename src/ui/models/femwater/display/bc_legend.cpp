// The FEMWATER symbol legend: one entry per condition kind present on what
// is shown, then the canal kinds while canals are shown.
#include <vector>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "ui/models/femwater/display/bc_display.h"
#include "data/models/femwater/femwater_display_options.h"
#include "data/models/femwater/femwater_records.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/controls/controls.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/drawing/draw.h"

namespace {

constexpr FontValue kLegendFont = 2;

struct Entry {
    const char* text;
    const DisplayStyle* style;
};

// The kinds of condition present on shown mesh objects.
struct Present {
    // The flags start false and are only ever raised, so one shown object of a kind is enough for
    // its legend entry.
    bool well = false, wellConc = false, head = false, headConc = false;
    // Indexed by the type of the condition, which entries() pairs with its texts: 0 variable, 1
    // flux, 2 gradient flux.
    bool flow[3] = {false, false, false}, transport[3] = {false, false, false};
};

// Walks the wells, boundary faces and boundary nodes of the 3D mesh once each. Hidden objects are
// skipped, so the result depends on what is visible now and has to be worked out again for each
// use.
Present presentKinds() {
    Present p;
    for (const FemwaterWell* w = me3DMesh.wells; w; w = w->next) {
        if (!w->node || !w->node->visible) continue;
        p.well = p.well || w->flowRate;
        p.wellConc = p.wellConc || w->concentration;
    }
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (!f->shown) continue;
        // The range test protects the three-element array: a face of type 2 sets flow[2], while a
        // type of 3 or -1 leaves the flags alone.
        if (f->flowCondition && f->flowCondition->type >= 0 && f->flowCondition->type <= 2)
            p.flow[f->flowCondition->type] = true;
        if (f->transportCondition && f->transportCondition->type >= 0 && f->transportCondition->type <= 2)
            p.transport[f->transportCondition->type] = true;
    }
    for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        if (!b->node || !b->node->visible) continue;
        p.head = p.head || b->headCondition;
        p.headConc = p.headConc || b->headConcentrationCondition;
    }
    return p;
}

// The entries bottom-up, as drawn.
std::vector<Entry> entries() {
    std::vector<Entry> out;
    // Without mesh nodes the list stays empty, and that leaves out the canal kinds too.
    if (!me3DMesh.nodes.first) return out;
    const Present p = presentKinds();
    // The first row ends up lowest on the screen because the drawing moves upwards. Well therefore
    // stands above Well conc., and the canal kinds appended later stand above both.
    const struct {
        const char* text;
        const DisplayStyle* style;
        bool present;
    } conditions[] = {
        {"Grad. flux conc.", &fwGradFluxConcStyle, p.transport[2]},
        {"Grad. flux", &fwGradFluxStyle, p.flow[2]},
        {"Flux conc.", &fwFluxConcStyle, p.transport[1]},
        {"Flux", &fwFluxStyle, p.flow[1]},
        {"Head conc.", &fwHeadConcStyle, p.headConc},
        {"Head", &fwHeadStyle, p.head},
        {"Variable conc.", &fwVariableConcStyle, p.transport[0]},
        {"Variable", &fwVariableStyle, p.flow[0]},
        {"Well conc.", &fwWellConcStyle, p.wellConc},
        {"Well", &fwWellStyle, p.well},
    };
    for (const auto& c : conditions)
        if (c.present && c.style->display) out.push_back({c.text, c.style});
    if (fwShowCanals) {
        const Entry canals[] = {
            {"Reach Vertices", &fwReachVertexStyle},
            {"Reach Nodes", &fwReachNodeStyle},
            {"Interior Gates", &fwInteriorGateStyle},
            {"Weir", &fwWeirStyle},
            {"Flux type boundary gate", &fwFluxGateStyle},
            {"Head type boundary gate", &fwHeadGateStyle},
            {"Pumping Station", &fwPumpingStationStyle},
            {"Siphons", &fwSiphonStyle},
        };
        // Canal kinds are listed by their display flag alone; unlike the conditions, they are not
        // checked for presence in the network.
        for (const Entry& e : canals)
            if (e.style->display) out.push_back(e);
    }
    return out;
}

constexpr const char* kTitle = "FEMWATER BC Symbols";

}  // namespace

// Builds the list afresh instead of keeping one, so the answer follows changes of visibility,
// conditions and styles without any invalidation.
bool fwBCLegendShown() { return fwShowBCLegend && !entries().empty(); }

// Uses the same entries() as the drawing, so the widths measured from these texts belong to the
// entries that get drawn. The callback is not called at all when the list is empty, not even for
// the title.
void fwBCLegendTexts(void (*text)(const char* s, bool isTitle, void* context), void* context) {
    if (!text || !fwShowBCLegend) return;
    const std::vector<Entry> list = entries();
    if (list.empty()) return;
    for (const Entry& e : list) text(e.text, false, context);
    text(kTitle, true, context);
}

// Works upwards from the cursor. With *y at 500 and two entries, the texts are drawn at 485 and
// 461, the title at 437, and *y is left at 437 less the title's height. When nothing is shown, *y
// is unchanged, so the legend takes no room.
void fwDrawBCLegend(int x, int* y) {
    if (!y || !fwShowBCLegend) return;
    const std::vector<Entry> list = entries();
    if (list.empty()) return;
    rdSelectCanvas(0, -1);
    // Colour 0 on a background of 1, otherwise 1, so that frames and texts do not take the
    // background's own colour.
    const int ink = backgroundColor == 1 ? 0 : 1;
    DisplayStyle font;
    dpSetDisplayStyle(&font, dsText, ink, static_cast<std::intptr_t>(kLegendFont), 0, 0);
    *y -= 15;
    x += 29;
    for (const Entry& e : list) {
        rdSetColor(ink);
        rdSetLineStyle(0, 1);
        // The frame is 24 pixels square and the step between entries is also 24, so neighbouring
        // frames share an edge: at *y 485 it spans 465 to 489, at 461 it spans 441 to 465. The
        // symbol goes to its centre, 12 pixels in from the left and top.
        const int left = x - 29, top = *y - 20;
        rdMoveTo(left, top);
        rdLineTo(left + 24, top);
        rdLineTo(left + 24, top + 24);
        rdLineTo(left, top + 24);
        rdLineTo(left, top);
        rdDrawStyledText(e.text, x, *y, &font, 0);
        // The symbol takes its style's colour, which is why the ink has to be set again at the
        // start of each pass.
        rdSetColor(e.style->color);
        apDrawSymbol(x - 17, *y - 8, e.style);
        *y -= 24;
    }
    rdDrawStyledText(kTitle, x - 29, *y, &font, 0);
    int width = 0, ascent = 0, descent = 0;
    tkMeasureText(kTitle, reinterpret_cast<const void*>(kLegendFont), &width, &ascent, &descent);
    *y -= ascent + descent;
}
