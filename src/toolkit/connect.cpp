// What the toolkit offers through other subsystems' hook tables. Each entry
// is a seam the tests of those subsystems fill with their own recorders.
#include "app/settings/settings_hooks.h"
#include "render/render_hooks.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

void toolkitConnect() {
    rdHooks.gnCheckAbort = gnCheckAbort;
    rdHooks.tkRequestRedraw = tkRequestRedraw;
    gsSettingsHooks.getStartDirectory = ouGetStartDirectory;
}
