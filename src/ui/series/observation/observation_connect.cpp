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
    daFileHooks.obImportMT3DWellFile = [](std::FILE* file, const char* name) { obImportMT3DWellFile(file, name); };
}
