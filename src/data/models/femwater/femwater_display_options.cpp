/*
 * Holds the display settings of boundary condition and canal symbols, lines and id texts, and ties
 * them to their keys and defaults in the settings block "BC Display Options". Tables describe the
 * symbols, and small functions add groups of entries to a StBuilder by passing the address of the
 * global each entry fills. Reading and writing each build their own block once from the same five
 * functions, in a different order, so an option added to one of those functions reaches both.
 */
#include "data/models/femwater/femwater_display_options.h"

#include "foundation/settings_registry.h"
#include "data/models/femwater/canals/canal_network.h"

DisplayStyle fwWellStyle, fwWellConcStyle, fwVariableStyle, fwVariableConcStyle, fwHeadStyle, fwHeadConcStyle;
DisplayStyle fwFluxStyle, fwFluxConcStyle, fwGradFluxStyle, fwGradFluxConcStyle;
DisplayStyle fwReachVertexStyle, fwReachNodeStyle, fwInteriorGateStyle, fwWeirStyle, fwFluxGateStyle, fwHeadGateStyle;
DisplayStyle fwPumpingStationStyle, fwSiphonStyle;
DisplayStyle fwCanalEdgeStyle, fwPumpingLinkStyle, fwReachIdStyle, fwReachNodeIdStyle;
// These start values repeat the defaults given in bcFlags and bcLegend; a change to one needs the
// other changed too, or the state before a read differs from the default.
BYTE fwShowFlowDirections = 1;
BYTE fwShowCanals = 1;
BYTE fwShowBCLegend = 0;

namespace {

// One row gives the style, its four key names and the defaults for shape, size and color.
// shapeElse is a second shape handed to stSymbolGroup beside the default.
struct SymbolKeys {
    DisplayStyle* style;
    const char* display;
    const char* shape;
    const char* size;
    const char* color;
    int shapeDef, sizeDef, colorDef;
    int shapeElse;  // -1: the default
};

// The key names are not uniform, for instance "Well Conc. Symbol Size" but "Rain/Evap/Seepage
// Conc. Size", so they are written out, not composed. A reworded key would no longer match entries
// already saved under the old name.
const SymbolKeys kBcSymbols[] = {
    {&fwWellStyle, "Display Wells", "Well Symbol", "Well Symbol Size", "Well Symbol Color", 6, 15, 1, -1},
    {&fwWellConcStyle, "Display Well Conc", "Well Conc. Symbol", "Well Conc. Symbol Size",
     "Well Conc. Symbol Color", 1, 12, 0, -1},
    {&fwVariableStyle, "Display Rain/Evap/Seepage", "Rain/Evap/Seepage Symbol",
     "Rain/Evap/Seepage Symbol Size", "Rain/Evap/Seepage Symbol Color", 8, 15, 6, -1},
    {&fwVariableConcStyle, "Display Rain/Evap/Seepage Conc", "Rain/Evap/Seepage Conc. Symbol",
     "Rain/Evap/Seepage Conc. Size", "Rain/Evap/Seepage Conc. Color", 3, 12, 0, -1},
    {&fwHeadStyle, "Display Head", "Head Symbol", "Head Symbol Size", "Head Symbol Color", 7, 15, 9, -1},
    {&fwHeadConcStyle, "Display Head Conc", "Head Conc. Symbol", "Head Conc. Symbol Size",
     "Head Conc. Symbol Color", 2, 12, 0, -1},
    {&fwFluxStyle, "Display Flux", "Flux Symbol", "Flux Symbol Size", "Flux Symbol Color", 5, 15, 15, -1},
    {&fwFluxConcStyle, "Display Flux Conc", "Flux Conc. Symbol", "Flux Conc. Symbol Size",
     "Flux Conc. Symbol Color", 0, 12, 0, -1},
    {&fwGradFluxStyle, "Display Grad. Flux", "Grad. Flux Symbol", "Grad. Flux Symbol Size",
     "Grad. Flux Symbol Color", 6, 15, 14, -1},
    {&fwGradFluxConcStyle, "Display Grad. Flux Conc", "Grad. Flux Conc. Symbol",
     "Grad. Flux Conc. Symbol Size", "Grad. Flux Conc. Symbol Color", 1, 12, 0, -1},
};

const SymbolKeys kCanalSymbols[] = {
    {&fwReachVertexStyle, "Display Canal Reach Vertices", "Canal Reach Vertices Symbol",
     "Canal Reach Vertices Symbol Size", "Canal Reach Vertices Symbol Color", 6, 12, 0, 1},
    {&fwReachNodeStyle, "Display Canal Reach Nodes", "Canal Reach Nodes Symbol",
     "Canal Reach Nodes Symbol Size", "Canal Reach Nodes Symbol Color", 6, 12, 9, 9},
    {&fwInteriorGateStyle, "Display Canal Interior Gates", "Canal Interior Gates Symbol",
     "Canal Interior Gates Symbol Size", "Canal Interior Gates Symbol Color", 1, 12, 8, -1},
    {&fwWeirStyle, "Display Canal Weirs", "Canal Weirs Symbol", "Canal Weirs Symbol Size",
     "Canal Weirs Symbol Color", 1, 12, 6, -1},
    {&fwFluxGateStyle, "Display Canal Flux Gates", "Canal Flux Gates Symbol",
     "Canal Flux Gates Symbol Size", "Canal Flux Gates Symbol Color", 1, 12, 18, -1},
    {&fwHeadGateStyle, "Display Canal Head Gates", "Canal Head Gates Symbol",
     "Canal Head Gates Symbol Size", "Canal Head Gates Symbol Color", 1, 12, 12, -1},
    {&fwPumpingStationStyle, "Display Canal Pumping Stations", "Canal Pumping Stations Symbol",
     "Canal Pumping Stations Symbol Size", "Canal Pumping Stations Symbol Color", 3, 12, 13, -1},
    {&fwSiphonStyle, "Display Canal Siphons", "Canal Siphon Symbol", "Canal Siphon Symbol Size",
     "Canal Siphon Symbol Color", 3, 12, 15, -1},
};

// The row count N is deduced from the table, so a new row needs no other change here.
template <std::size_t N>
void symbols(StBuilder& b, const SymbolKeys (&keys)[N]) {
    for (const SymbolKeys& k : keys) {
        // A row with -1 and shapeDef 8 passes 8 twice, just as size and color repeat their
        // defaults; the canal vertex row passes 6 and 1.
        int shapeElse = k.shapeElse < 0 ? k.shapeDef : k.shapeElse;
        stSymbolGroup(b, k.style, k.display, 1, k.shape, k.shapeDef, shapeElse, k.size, k.sizeDef,
                      k.sizeDef, k.color, k.colorDef, k.colorDef);
    }
}

// Width 1 or more, else 3.
void canalLine(StBuilder& b, DisplayStyle* s, const char* display, const char* color, int colorDef,
               const char* style, const char* width) {
    b.b(display, &s->display, 1);
    b.color(color, &s->color, colorDef);
    b.i(style, &s->u.line.style, 0);
    // The default and the replacement differ: 4 without a stored width, 3 for a stored 0.
    b.i(width, &s->u.line.width, 4).atLeast(1, 3);
    // The kind has no key of its own; it is set to match the line fields filled above, as
    // canalText does for text.
    b.setInt(&s->kind, dsLine);
}

// The fill flag has no default: a missing key keeps what the style held.
void canalText(StBuilder& b, DisplayStyle* s, const char* display, int displayDef, const char* color,
               const char* font, const char* fill) {
    b.b(display, &s->display, displayDef);
    b.color(color, &s->color, 1);
    b.font(font, &s->u.text.font);
    b.b(fill, &s->u.text.fill, 0).noDefault();
    b.setInt(&s->kind, dsText);
}

void bcHead(StBuilder& b) {
    symbols(b, kBcSymbols);
    canalLine(b, &fwCanalEdgeStyle, "Display Canal Edges", "Canal Edges Color", 9, "Canal Edges Style", "Canal Edges Width");
    canalLine(b, &fwPumpingLinkStyle, "Display Canal Pumping Links", "Canal Pumping Links Color", 0,
              "Canal Pumping Links Style", "Canal Pumping Links Width");
    symbols(b, kCanalSymbols);
}

void bcTexts(StBuilder& b) {
    canalText(b, &fwReachIdStyle, "Display Canal Reach Ids", 1, "Canal Reach Id Color", "Canal Reach Id Font",
              "Canal Reach Id Fill");
    canalText(b, &fwReachNodeIdStyle, "Display Canal Reach Node Ids", 0, "Canal Reach Node Id Color",
              "Canal Reach Node Id Font", "Canal Reach Node Id Fill");
}

void bcFlags(StBuilder& b) {
    b.b("Display Canal Reach Flow Directions", &fwShowFlowDirections, 1);
    b.b("Display Canal Reaches", &fwShowCanals, 1);
}

void bcSimulation(StBuilder& b) {
    // These three belong to the canal network, not to the display styles, but are saved in this
    // block.
    b.d("Canal Simulation Time Step Subdivision Factor", &fwCanalTimeStepSubdivisionFactor, 0.5);
    b.d("Canal Simulation Max Reach Head Change per Step", &fwCanalMaxHeadChange, 5.0);
    b.d("Canal Simulation Convergence Criterion for Head", &fwCanalHeadConvergence, 0.1);
}

void bcLegend(StBuilder& b) { b.b("Display Symbol Legend", &fwShowBCLegend, 0); }

}  // namespace

void fwReadBCDisplayOptions(const char* file) {
    // Built on the first call and kept, which works because the entries hold addresses of globals
    // rather than values.
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "BC Display Options");
        bcHead(b);
        bcTexts(b);
        bcFlags(b);
        bcSimulation(b);
        bcLegend(b);
        return bl;
    }();
    std::string name = stResolveFile(file);
    // The mode follows the pointer passed in, not the resolved name: null reads as Defaults, a
    // file name as Project.
    stReadBlock(block, name.c_str(), file ? StMode::Project : StMode::Defaults);
}

const StBlock& fwBCDisplayWriteBlock() {
    // Static, so the returned reference stays valid after the call. The id texts come after the
    // legend here, but before the flags when reading.
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "BC Display Options");
        bcHead(b);
        bcFlags(b);
        bcLegend(b);
        bcTexts(b);
        bcSimulation(b);
        return bl;
    }();
    return block;
}

