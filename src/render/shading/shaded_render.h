// The shaded renderer's entry point as the toolkit's printing and clipboard
// paths call it. The renderer fills the hook when it is connected; until
// then the shaded picture is not drawn, and that is said once on stderr.
#pragma once

struct ShadedRenderHooks {
    // Draws the scene into the current canvas in the current display mode,
    // then the legends and overlays.
    void (*renderScene)() = nullptr;
};

extern ShadedRenderHooks sdHooks;

void sdRenderScene();
// Whether a shaded renderer is connected: until one is, the commands that
// would make a shaded picture are greyed.
bool sdShadedRendererBuilt();
