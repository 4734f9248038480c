/*
 * Holds the global MODFLOW defaults and connects the display options and IUNIT slots to the
 * settings files. Display options are described once as a block that binds each key to a field of
 * mfDisplay, and the settings reader fills the fields through it. The IUNIT slots are read key by
 * key in one order and offered to the writer as a block in another, both taken from the same key
 * table.
 */
#include "data/models/modflow/modflow_options.h"

#include "foundation/settings_file.h"
#include "foundation/settings_registry.h"

MfDefaults mfDefaults;
MfIunitSlots mfIunitSlots;
BCDisplaySettings mfDisplay;
MfBasicImportValues mfBasicImportValues;
char mfSaveDirectory[256] = {};

namespace {

// The period has no settings key of its own. Every read puts it back to 1, whatever the mode.
void resetLayerContourPeriod(StMode) { mfDisplay.layerContourPeriod = 1; }

// Shape 0 to 10, size 0 or more and colour 0 to 20; outside, the default.
void symbol(StBuilder& b, DisplayStyle* s, const char* display, const char* shape, const char* size,
            const char* color, int shapeDef, int sizeDef, int colorDef) {
    stSymbolGroup(b, s, display, 1, shape, shapeDef, shapeDef, size, sizeDef, sizeDef, color, colorDef, colorDef);
}

}  // namespace

const StBlock& mfDisplayDefaultsBlock() {
    // Built on the first call and shared from then on. The block refers to the fields of mfDisplay
    // by address.
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "MODFLOW Display Options");
        BCDisplaySettings& o = mfDisplay;
        symbol(b, &o.wells, "Display Wells", "Well Symbol", "Well Symbol Size", "Well Symbol Color", 1, 8, 6);
        symbol(b, &o.drains, "Display Drains", "Drain Symbol", "Drain Symbol Size", "Drain Symbol Color", 0, 8, 18);
        symbol(b, &o.rivers, "Display Rivers", "River Symbol", "River Symbol Size", "River Symbol Color", 4, 8, 15);
        symbol(b, &o.streams, "Display Streams", "Stream Symbol", "Stream Symbol Size", "Stream Symbol Color", 2, 8,
               14);
        symbol(b, &o.generalHeads, "Display General Head", "General Head Symbol", "General Head Symbol Size",
               "General Head Symbol Color", 3, 8, 10);
        symbol(b, &o.constantHeads, "Display Constant Head", "Constant Head Symbol", "Constant Head Symbol Size",
               "Constant Head Symbol Color", 2, 8, 7);
        symbol(b, &o.transientHeads, "Display Transient Head", "Transient Head Symbol", "Transient Head Symbol Size",
               "Transient Head Symbol Color", 2, 8, 13);
        symbol(b, &o.dryCells, "Display Dry Cells", "Dry Cells Symbol", "Dry Cells Symbol Size",
               "Dry Cells Symbol Color", 8, 8, 9);
        b.b("Display Barrier", &o.barrier.display, 1);
        b.color("Barrier Color", &o.barrier.color, 8);
        b.i("Barrier Width", &o.barrier.u.line.width, 3);
        b.i("Barrier Style", &o.barrier.u.line.style, 0);
        // No key belongs to the kind: a barrier is drawn as a line, the form that the width and
        // style above describe.
        b.setInt(&o.barrier.kind, dsLine);
        b.b("Display Symbol Legend", &o.showSymbolLegend, 0);
        b.i("Layer Contour Value", &o.layerContourArray, 0).range(0, 8, 0);
        b.action(resetLayerContourPeriod);
        return bl;
    }();
    return block;
}

void mfReadDisplayOptions(const char* file) {
    std::string name = stResolveFile(file);
    // The mode follows the argument, not the resolved name: a null file means the defaults.
    stReadBlock(mfDisplayDefaultsBlock(), name.c_str(), file ? StMode::Project : StMode::Defaults);
}

namespace {

struct IunitKey {
    const char* key;
    std::int32_t MfIunitSlots::*slot;
    int def;
};

// The reader's order; the writer moves "CHD1" after "GHB1" and "STR1"
// after "PCG2".
constexpr IunitKey kIunitRead[] = {
    {"BAS1", &MfIunitSlots::bas1, 0}, {"BCF3", &MfIunitSlots::bcf3, 1}, {"WEL1", &MfIunitSlots::wel1, 2},
    {"DRN1", &MfIunitSlots::drn1, 3}, {"RIV1", &MfIunitSlots::riv1, 4}, {"EVT1", &MfIunitSlots::evt1, 5},
    {"GHB1", &MfIunitSlots::ghb1, 7}, {"RCH1", &MfIunitSlots::rch1, 8}, {"SIP1", &MfIunitSlots::sip1, 9},
    {"SOR1", &MfIunitSlots::sor1, 11}, {"OUT1", &MfIunitSlots::out1, 12}, {"PCG2", &MfIunitSlots::pcg2, 13},
    {"GFD1", &MfIunitSlots::gfd1, 15}, {"HFB1", &MfIunitSlots::hfb1, 16}, {"STR1", &MfIunitSlots::str1, 18},
    {"CHD1", &MfIunitSlots::chd1, 20}, {"BCF2", &MfIunitSlots::bcf2, 23}, {"BCF1", &MfIunitSlots::bcf1, 24},
};
// Positions in kIunitRead, each used once: 15 is CHD1, placed after GHB1 at 6, and 14 is STR1,
// placed after PCG2 at 11. A key added to the table also needs its position here and a higher loop
// bound in iunitBlock.
constexpr int kIunitWriteOrder[] = {0, 1, 2, 3, 4, 5, 6, 15, 7, 8, 9, 10, 11, 14, 12, 13, 16, 17};

// A null order keeps the table's own order.
StBlock iunitBlock(const int* order) {
    StBlock bl;
    StBuilder b(bl, "MODFLOW IUNIT set up");
    for (int n = 0; n < 18; ++n) {
        const IunitKey& k = kIunitRead[order ? order[n] : n];
        // The block gets the slot's address, so it works on the live value of mfIunitSlots.
        b.i(k.key, &(mfIunitSlots.*k.slot), k.def);
    }
    return bl;
}

}  // namespace

const StBlock& mfIunitWriteBlock() {
    static const StBlock block = iunitBlock(kIunitWriteOrder);
    return block;
}

int mfReadIUNITSetUp(const char* file) {
    const std::string name = stResolveFile(file);
    int ok = 0;
    for (const IunitKey& k : kIunitRead) {
        std::int32_t& slot = mfIunitSlots.*k.slot;
        // Set before the read so that a missing key yields the default and not a slot left by an
        // earlier settings file.
        slot = k.def;
        ok = stReadInt("MODFLOW IUNIT set up", k.key, &slot, name.c_str());
    }
    return ok;
}
