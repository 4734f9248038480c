// What the renderer offers through other subsystems' hook tables: the view
// to the settings passes and the scene to the clipboard copies. Both stay
// entries so that the settings and clipboard tests can stand in for them.
#include "app/settings/settings_hooks.h"
#include "render/render_hooks.h"
#include "render/scene/scene.h"
#include "render/view/view.h"
#include "toolkit/clipboard/clipboard.h"

void renderConnect() {
    gsSettingsHooks.loadView = vwiLoadView;
    gsSettingsHooks.applyView = vwiApplyView;
    gsSettingsHooks.setGeometricTolerances = vwiSetGeometricTolerances;
    cbHooks.drawScene = [] { dpDrawScene(); };
}
