/*
 * Installs the DXF existence test and display routine in dpHooks.
 */
#include "map/dxf/dxf.h"
#include "render/scene/scene_hooks.h"

void dxConnect() {
    dpHooks.dxfDrawingExists = dxDXFDrawingExists;
    dpHooks.dxDisplayDXF = dxDisplayDXF;
}
