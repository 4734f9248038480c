#include "ui/series/observation/observation_connect.h"

#include "data/datasets/dataset.h"
#include "data/files/file_hooks.h"
#include "data/series/observation/observation_upkeep.h"
#include "ui/common/settings_hooks.h"
#include "ui/files/new_project.h"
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
    daFileHooks.obImportMT3DWellFile = [](std::FILE* file, const char* name) { obImportMT3DWellFile(file, name); };
}
