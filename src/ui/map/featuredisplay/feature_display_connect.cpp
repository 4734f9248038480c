/*
 * Opens the feature display options dialog from slot 9 of the shared menu's display options.
 */
#include "ui/common/shared_menu_hooks.h"
#include "data/map/feature_display_options.h"
#include "ui/map/featuredisplay/feature_display.h"

void dpConnectFeatureDisplay() {
    gsSharedMenuHooks.displayOptions[9] = feDisplayOptionsDialog;
}
