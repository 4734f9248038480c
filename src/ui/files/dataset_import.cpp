/*
 * Asks the user for a data set file and hands it to the reader that daDataSetImportMode selects.
 * The argument only shapes the file dialog and, in mode 0, tells the reader what kind of data is
 * expected. Modes 0 and 2 pass the path on, while modes 1 and 3 open the file first and pass the
 * handle, which stays owned here. All modes leave through the same end, where the file is closed
 * and the busy cursor is taken back.
 */
#include "ui/files/dataset_import.h"

#include <cstdio>
#include <string>

#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "data/files/dataset_files.h"
#include "data/grid/grid.h"
#include "data/map/gis/gis_files.h"
#include "data/map/gis/gis_grid.h"
#include "data/models/model_flags.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"
#include "ui/models/modflow/ui/menu_state.h"
#include "work/models/modflow/results/modflow_results.h"

namespace {

// Opens a model result file for its reader; a Stop names it when it cannot
// be opened.
bool openOrStop(const std::string& path, const std::string& name, DaFile& file) {
    // The path is used for opening, the bare name only for the message.
    file.reset(std::fopen(path.c_str(), "rb"));
    if (file) return true;
    tkBeep();
    gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", name.c_str()).c_str());
    return false;
}

}  // namespace

void daImportDataSetFile(int filterOrExpectation) {
    int filter = filterOrExpectation, expected = 0;
    // The two expectation codes are not filters: 2000 becomes expected 2000 with filter 24, and so
    // the pattern "*.dat". Any other argument is the filter itself and leaves expected at 0.
    if (filterOrExpectation == 1000 || filterOrExpectation == 2000) {
        expected = filterOrExpectation;
        filter = 24;
    }
    std::string directory, name = filter == 62 ? "*.ccf" : filter == 63 ? "*.hed" : filter == 64 ? "*.drw" : "*.dat";
    // Cancel returns before the busy cursor is set, so nothing has to be undone.
    if (!ouGetOpenFileName("Choose a file", directory, name, filter)) return;
    const std::string path = directory + name;
    gnBusyCursor(1);
    DaFile file;
    switch (daDataSetImportMode) {
        case 0:
            daReadDataSetFileOfKind(path.c_str(), 1, expected);
            break;
        case 1: {
            // Leaves the switch and not the function, so that the cursor is still reset below.
            if (!openOrStop(path, name, file)) break;
            // Starts as yes, since the question is put only when no simulation is in memory.
            unsigned char go = 1;
            if (!modflowPresent)
                gnInquiry(mkInquiry,
                          "A MODFLOW simulation does not exist in memory.  Cells holding the no flow head or the dry "
                          "cell value will be read as values, not as inactive cells.  Continue anyway?",
                          &go);
            if (go) mfReadModflowScalarFile(file.get(), name.c_str());
            break;
        }
        case 2:
            if (ModuleCode == 7) {
                giReadGIS2DGrid(2, path.c_str());
            } else if (ModuleCode == 8) {
                giImportAttributes(path.c_str());
            }
            break;
        case 3: {
            if (!openOrStop(path, name, file)) break;
            // The reader's result is judged by whether the active vector data set has changed.
            // Times are asked for only when the new one has more than one step.
            DataSet* before = gd3DGrid.vectorDataSets.active;
            mfReadModflowCelltoCellFlowFile(file.get(), name.c_str());
            DataSet* after = gd3DGrid.vectorDataSets.active;
            if (after && after != before && after->numTimeSteps > 1) mfAssignTimeToTimestep();
            break;
        }
        default:
            break;
    }
    file.reset();
    gnBusyCursor(0);
}
