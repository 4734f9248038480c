// Read Solution: the deformed mesh and the solution data sets of a run.
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "data/files/dataset_files.h"
#include "ui/files/new_project.h"
#include "work/files/project_file.h"
#include "data/mesh/display/mesh_display.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "work/models/seep2d/files/seep2d_columns.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "ui/models/seep2d/seep2d.h"
#include "platform/system/files.h"
#include "render/scene/scene_extents.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"

// ---- Read Solution ------------------------------------------------------------------------

namespace {

// The dialog's window number, followed by its control ids; the ids of the buttons and check boxes
// are compared with the event codes below.
constexpr int kReadSolutionDialog = 275;
constexpr int kGeometryButton = 3, kSolutionButton = 4, kGeometryPath = 5, kSolutionPath = 6;
constexpr int kSolutionBox = 10, kGeometryBox = 11;

// Shows a shortened form only; the full path stays in the caller's string and is the one opened.
void spiShowPath(int id, const std::string& path) {
    std::string shown;
    daAbbreviatePath(path.c_str(), shown, 150);
    tkSetText(kReadSolutionDialog, id, shown.c_str());
}

}  // namespace

void spReadSeep2DSolution() {
    Seep2DModel& m = seep2dModel;
    // The simulation folder is put before the file names only when a mesh is loaded; without one
    // the names are used as they stand.
    const bool hasNodes = me2DMesh.nodes.first != nullptr;
    std::string geometry = hasNodes ? std::string(m.directory) + m.outputGeometryFile : m.outputGeometryFile;
    std::string solution = hasNodes ? std::string(m.directory) + m.solutionFile : m.solutionFile;
    // Reading the geometry is preset only for an unconfined model of type 0; the user can still
    // switch it either way.
    std::int8_t readGeometry = m.unconfined == 1 && m.modelType == 0;
    std::int8_t readSolution = 1;
    tkBindCheck(kReadSolutionDialog, kGeometryBox, &readGeometry);
    tkBindCheck(kReadSolutionDialog, kSolutionBox, &readSolution);
    tkSetIconBitmap(kReadSolutionDialog, kGeometryButton, 62, 0, 0, 0);
    tkSetIconBitmap(kReadSolutionDialog, kSolutionButton, 62, 0, 0, 0);
    spiShowPath(kGeometryPath, geometry);
    spiShowPath(kSolutionPath, solution);
    // Fetches both boxes into the local flags and greys the button and path of each unchecked one,
    // so flags and controls stay in step.
    const auto enable = [&] {
        tkGetCheck(kReadSolutionDialog, kGeometryBox, &readGeometry);
        tkGetCheck(kReadSolutionDialog, kSolutionBox, &readSolution);
        tkSetControlEnabled(kReadSolutionDialog, kGeometryButton, readGeometry);
        tkSetControlEnabled(kReadSolutionDialog, kGeometryPath, readGeometry);
        tkSetControlEnabled(kReadSolutionDialog, kSolutionButton, readSolution);
        tkSetControlEnabled(kReadSolutionDialog, kSolutionPath, readSolution);
    };
    // Run once before the loop so that the first display already matches the preset boxes.
    enable();
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kReadSolutionDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == kGeometryBox || code == kSolutionBox) {
            enable();
            continue;
        }
        if (code == kGeometryButton || code == kSolutionButton) {
            std::string directory, name;
            if (ouGetOpenFileName("Choose a Seep 2D solution file:", directory, name, 999)) {
                // Both buttons share this branch; the reference picks which of the two paths the
                // chosen file replaces.
                std::string& path = code == kGeometryButton ? geometry : solution;
                path = directory + name;
                spiShowPath(code == kGeometryButton ? kGeometryPath : kSolutionPath, path);
            }
            continue;
        }
        if (code != EV_ENTER) continue;
        // The flags are fetched again, so the decisions below rest on the boxes as they stand at
        // Enter.
        enable();
        // Set by each part that was carried out. With both boxes off it stays false and the dialog
        // remains open.
        bool end = false;
        if (readGeometry) {
            // A file that cannot be opened leaves the old mesh: it goes only
            // once there is something to read in its place.
            const std::string found = platformFindFileCaseInsensitive(geometry);
            // An empty result means no file matched, even with the case of the letters ignored,
            // and is reported like a failed open.
            std::FILE* file = found.empty() ? nullptr : std::fopen(found.c_str(), "rb");
            if (!file) {
                // The name is taken from a copy, so the path itself stays whole for another try.
                std::string name = geometry;
                tkBeep();
                gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", daExtractFileName(name).c_str()).c_str());
                continue;
            }
            if (me2DMesh.nodes.first) {
                unsigned char ok = 0;
                gnInquiry(mkInquiry, "Only one 2D mesh can be displayed; delete existing mesh?", &ok);
                // The file was opened before the question, so declining must close it before going
                // back to the dialog.
                if (!ok) {
                    std::fclose(file);
                    continue;
                }
            }
            daDelete2DMesh();  // with its SEEP2D conditions and flux strings
            const bool read = daRead2DMeshData(file, found.c_str());
            std::fclose(file);
            if (read) {
                BYTE empty = 0;
                // The new mesh can lie elsewhere than the old one, so the extents of the scene are
                // computed again from it.
                vwComputeSceneExtents(&empty, 0);
                std::string name = geometry;
                const std::string chosen = daExtractFileName(name);
                // The project now holds this 2D mesh: Save As offers its name.
                daFileNames.components[pcMesh2D] = chosen;
                // Only the bare file name is stored, as the folder is kept apart in m.directory
                // and put in front when the path is built.
                spSetName(m.outputGeometryFile, chosen.c_str(), "output geometry file name");
                end = true;
            }
        }
        // The solution comes after the geometry, so that with both boxes on the new mesh is
        // already in place when its data sets are read.
        if (readSolution) {
            daReadDataSetFile(solution.c_str());
            std::string name = solution;
            // The chosen name is kept in the model and offered the next time the dialog opens.
            spSetName(m.solutionFile, daExtractFileName(name).c_str(), "solution file name");
            end = true;
        }
        if (end) break;
    }
    tkCloseWindow(kReadSolutionDialog);
}
