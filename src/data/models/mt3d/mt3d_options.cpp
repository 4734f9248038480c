/*
 * Binds the transport display options in mtDisplay to a settings block, reads that block for a
 * project or for the defaults, and publishes the ICBUND choice through fnRefreshHooks.
 */
#include "data/models/mt3d/mt3d_options.h"

#include "foundation/settings_registry.h"
#include "data/datasets/values.h"

MtDefaults mtDefaults;
TransportDisplayOptions mtDisplay;
char mtSaveDirectory[256] = {};

namespace {
// Puts both stress periods back to the first one; they have no entry of their own in the block.
void resetContourStressPeriods(StMode) {
    mtDisplay.rechargeStressPeriod = 1;
    mtDisplay.etStressPeriod = 1;
}
}  // namespace

const StBlock& mtDisplayDefaultsBlock() {
    static const StBlock block = [] {
        StBlock bl;
        StBuilder b(bl, "MT3D Display Options");
        TransportDisplayOptions& o = mtDisplay;
        stSymbolGroup(b, &o.pointSourcesSinks, "Display Point Sources/Sinks", 1, "Point Sources/Sinks Symbol", 5, 0,
                      "Point Sources/Sinks Symbol Size", 10, 8, "Point Sources/Sinks Symbol Color", 0, 18);
        stSymbolGroup(b, &o.constantConcentration, "Display Constant Concentration", 1,
                      "Constant Concentration Symbol", 8, 0, "Constant Concentration Symbol Size", 10, 8,
                      "Constant Concentration Symbol Color", 15, 18);
        b.b("Display Symbol Legend", &o.displaySymbolLegend, 0);
        b.i("Layer Contour Value", &o.layerContourValue, 0).range(0, 6, 0);
        b.action(resetContourStressPeriods);
        b.i("Display Active/Inactive using ICBUND array", &o.activeInactiveUsingIcbund, 1);
        return bl;
    }();
    return block;
}

void mtReadDisplayOptions(const char* file) {
    std::string name = stResolveFile(file);
    // A null file selects the defaults mode, any other the project mode.
    stReadBlock(mtDisplayDefaultsBlock(), name.c_str(), file ? StMode::Project : StMode::Defaults);
}

void mtConnectDisplay() {
    // The lambda reads the option on each call, so later changes take effect without connecting
    // again.
    fnRefreshHooks.mtActiveByIcbund = [] { return mtDisplay.activeInactiveUsingIcbund != 0; };
}
