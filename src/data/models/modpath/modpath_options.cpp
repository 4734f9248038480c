/*
 * Defines the MODPATH defaults and display globals, and ties the display ones to a settings block
 * that mpReadDisplaySettings passes to the registry reader.
 */
#include "data/models/modpath/modpath_options.h"

#include "foundation/settings_registry.h"

MpDefaults mpDefaults;
MpDisplayOptions mpDisplay;
char mpDirectory[256] = {};
BYTE ptDisplayParticles = 1;

const StBlock& mpDisplayDefaultsBlock() {
    // Built once, on the first call; entries are given the globals' addresses, so later calls
    // return the same block.
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "MODPATH Display Options");
        MpDisplayOptions& o = mpDisplay;
        b.b("Display Particles", &ptDisplayParticles, 1);
        stSymbolGroup(b, &o.startingLocations, "Display Particle Starting Locations", 1,
                      "Particle Starting Location Symbol", 0, 1, "Particle Starting Location Symbol Size", 4, 8,
                      "Particle Starting Location Symbol Color", 0, 6);
        b.b("Display Zone Codes", &o.displayZoneCodes, 0);
        b.b("Display Zone Legend", &o.displayZoneLegend, 0);
        b.i("Layer Contour Value", &o.layerContourValue, 0).range(0, 3, 0);
        return bl;
    }();
    return block;
}

void mpReadDisplaySettings(const char* file) {
    std::string name = stResolveFile(file);
    // The mode depends on file, not name, so null still selects Defaults after the path is
    // resolved.
    stReadBlock(mpDisplayDefaultsBlock(), name.c_str(), file ? StMode::Project : StMode::Defaults);
}
