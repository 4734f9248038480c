/*
 * Enters the observation functions into the hook tables of the settings, deletion, data set, file,
 * feature drawing and scene modules, which then reach them through function pointers instead of by
 * name. The one function only assigns, so a second call sets the same values again. It has to run
 * before those modules use the hooks.
 */
#include "ui/series/observation/observation_connect.h"

#include "data/datasets/dataset.h"
#include "data/files/file_hooks.h"
#include "data/series/observation/observation_upkeep.h"
#include "ui/common/settings_hooks.h"
#include "ui/files/new_project.h"
#include "ui/map/featuredisplay/feature_display.h"
#include "ui/series/observation/observation_curves.h"
#include "ui/series/observation/observation_import.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/series/observation/observation_window.h"
#include "ui/series/plot_window.h"
#include "render/scene/scene_hooks.h"

void obConnectObservations() {
    gsSettingsHooks.obInitPlotDefaults = obResetPlots;
    daDeleteHooks.obClearObjectLinks = obResetObjectSelections;
    daDeleteHooks.obFreePlotData = obDeleteAllPlots;
    daDeleteHooks.obDeleteAllGageData = obFreeAllPlots;
    fnHooks.obForgetDataSet = obForgetDataSet;
    fnHooks.obUpdateObservationDataSetLinks = obRefreshDataSetSelections;
    daFileHooks.obImportGageFile = obImportGageFile;
    dpFeatureHooks.obDrawCalibrationTarget = obDrawCalibrationTarget;
    dpFeatureHooks.obBeginTargetDrawing = obBeginTargetDrawing;
    dpFeatureHooks.obEndTargetDrawing = obEndTargetDrawing;
    obHooks.displayAllPlots = obiDisplayAllPlots;
    // The scene's last step redraws the plots while their window is open.
    dpSceneDrawers[DP_SLOT_PLOTS].shown = [] { return obPlotWindowShown != 0; };
    // The pass is not used, and the result is true whatever the plots did.
    dpSceneDrawers[DP_SLOT_PLOTS].draw = [](DpScenePass*) {
        obDisplayAllPlots();
        return true;
    };
    // Wrapped in a lambda that drops the importer's BYTE result, so failure shows only through the
    // importer's own messages.
    daFileHooks.obImportMT3DWellFile = [](std::FILE* file, const char* name) { obImportMT3DWellFile(file, name); };
}
