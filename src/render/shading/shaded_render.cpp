#include "render/shading/shaded_render.h"

#include "render/render_hooks.h"

ShadedRenderHooks sdHooks;

void sdRenderScene() {
    if (sdHooks.renderScene) {
        sdHooks.renderScene();
        return;
    }
    rdNoteEmptyHook("sdRenderScene");
}

bool sdShadedRendererBuilt() { return sdHooks.renderScene != nullptr; }
