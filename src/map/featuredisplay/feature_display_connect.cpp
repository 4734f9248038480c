/*
 * Hooks the display options dialog into slot 9 of the shared menus.
 */
#include "app/shared_menus.h"
#include "map/feature_display_options.h"
#include "map/featuredisplay/feature_display.h"

void dpConnectFeatureDisplay() {
    gsSharedMenuHooks.displayOptions[9] = feDisplayOptionsDialog;
}
