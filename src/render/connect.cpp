// What the renderer offers through hook tables: the scene and the rendered
// picture to the clipboard copies and printing, its own group of the
// rendered pictures (the plot axes), and the stop key and redraw request it
// calls through rdHooks, so that tests of the scene can stand in for them.
#include "foundation/progress.h"
#include "render/raytrace/rt_convert.h"
#include "render/render_hooks.h"
#include "render/scene/scene.h"
#include "render/scene/scene_hooks.h"
#include "render/shading/shade_groups.h"
#include "render/shading/shaded_render.h"
#include "toolkit/clipboard/clipboard.h"

void renderConnect() {
    dpForgetEmptyDrawerNotes();
    rdHooks.gnCheckAbort = gnCheckAbort;
    rdHooks.tkRequestRedraw = tkRequestRedraw;
    cbHooks.drawScene = [] { dpDrawScene(); };
    sdHooks.renderScene = sdRenderScene;
    sdHooks.rayTrace = rtTraceScene;
    sdConnectPlotAxesGroup();
}
