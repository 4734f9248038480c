// The symbol primitive of FEMWATER conditions.
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "ui/models/femwater/display/bc_display.h"
#include "foundation/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "toolkit/pickers/pickers.h"

void fwDrawBCSymbolAt(double x, double y, double z, const DisplayStyle* style) {
    if (!style) return;
    double sx = 0.0, sy = 0.0;
    vwWorldToScreen(x, y, z, &sx, &sy);
    // The colour goes through the scene's own setter so that a DXF export
    // takes it for the symbol.
    rdSetColor(style->color);
    apDrawSymbol(sx, sy, style);
    if (dxExporting) dxWriteSymbol(x, y, z, style->u.symbol.shape, style->u.symbol.size);
}
