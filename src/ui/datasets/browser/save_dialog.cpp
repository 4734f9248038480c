// Save Data Set, the File Formats question and the list filling that the
// data set dialogs share.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <array>
#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "data/datasets/dataset_export.h"
#include "data/datasets/dataset_objects.h"
#include "data/datasets/dataset_options.h"
#include "data/map/gis/gis_export.h"
#include "data/map/gis/gis_files.h"
#include "work/files/project_file.h"
#include "data/interp/scatter/scatter.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

// Fills the list boxes that show data sets and their times, suggests file names, and runs the
// dialogs that ask for an import file type and for what to save. The save dialog looks up the row
// of the current module, enables the formats and scopes that apply there, and loops on toolkit
// events until a path is accepted or the user cancels. It then hands the path to a GIS, binary or
// ASCII writer according to format and scope. The variable below carries the accepted scope from
// one call to the next: 0 is the selected data set, 1 the object's data sets, 2 those of all
// objects.
int fnSaveDataSetScope = 0;

namespace {

constexpr int kSave = 91;
constexpr int kFormats = 155;

// One module's entry: the code it is looked up by, the kind handed to the writers, the index into
// daFileNames.components that gives the suggested file name, and the labels for scopes 1 and 2.
struct ModuleRow {
    int module;
    int kind;
    int component;
    const char* scope1;
    const char* scope2;
};

constexpr ModuleRow kRows[] = {
    {3, dokTin, pcTins, "All data sets for active TIN", "All data sets for all TINs"},
    {4, dokBorehole, pcBoreholes, "All data sets", "All data sets for all data"},
    {6, dok2DMesh, pcMesh2D, "All data sets", "All data sets for all data"},
    {7, dok2DGrid, pcGrid2D, "All data sets", "All data sets for all data"},
    {8, dok2DScatter, pcScatter2D, "All data sets for active scatter point set", "All data sets for all scatter point sets"},
    {9, dok3DMesh, pcMesh3D, "All data sets", "All data sets for all data"},
    {10, dok3DGrid, pcGrid3D, "All data sets", "All data sets for all data"},
    {11, dok3DScatter, pcScatter3D, "All data sets for active scatter data", "All data sets for all scatter point sets"},
};

// Returns null for a module without a row, 5 for instance; fnSaveDataSetDialog then returns
// without opening anything.
const ModuleRow* fniRowOfModule(int module) {
    for (const ModuleRow& r : kRows)
        if (r.module == module) return &r;
    return nullptr;
}

// Scope 2 makes sense only where a module can hold several objects, and only once there are at
// least two. The modules named here must match those tested in the scope 2 branch at the end of
// fnSaveDataSetDialog, or an enabled choice would write nothing.
bool fniScopeTwoOffered(int module) {
    if (module == 3) return tnTinCount > 1;
    if (module == 8 || module == 11) return scListOfModule(module)->count > 1;
    return false;
}

// The modules accepted here are the ones with an export call under format 2 in
// fnSaveDataSetDialog, so a module added here needs a call there too.
bool fniGisOffered(int module) {
    if (module == 7) return true;
    if (module == 8) return true;
    return false;
}

}  // namespace

// Builds a suggested name of at most eight characters plus ".dat". With fromFile the input is a
// path, and "C:\data\site.main.dat" gives "site.dat"; otherwise it is a data set name, and
// "elevation (active scalar)" gives "elevatio.dat". An empty input gives just ".dat".
std::string fniDefaultDataSetFileName(const std::string& name, bool fromFile) {
    std::string base = name;
    if (fromFile) {
        const std::size_t slash = base.find_last_of("/\\");
        if (slash != std::string::npos) base.erase(0, slash + 1);
        // The directory has to be gone before this search, since a dot in a folder name would
        // otherwise cut the path there. The first dot counts, not the last.
        const std::size_t dot = base.find('.');
        if (dot != std::string::npos) base.erase(dot);
    } else {
        // The marks are left open at the end so that one search covers each variant, such as "
        // (active)" and " (active scalar)".
        for (const char* mark : {" (active", " (mapped"}) {
            const std::size_t at = base.find(mark);
            if (at != std::string::npos) base.erase(at);
        }
    }
    if (base.size() > 8) base.erase(8);
    return base + ".dat";
}

// Shows the data set names in one box and the times of the active data set in the other. An empty
// or null list clears and disables both. Without an active data set the time box is filled with no
// rows and the first name is selected.
void fniUpdateTextWindow(DataSetList* list, int nameBox, int timeBox, int window) {
    if (!list || !list->first) {
        tkFillListBox(window, nameBox, 0, nullptr);
        tkFillListBox(window, timeBox, 0, nullptr);
        tkDisableControl(window, nameBox);
        tkDisableControl(window, timeBox);
        return;
    }
    // The list box takes a contiguous block of 255-character rows, which a vector of these arrays
    // provides for the casts below. snprintf cuts a longer name to 254 characters and keeps the
    // terminating zero.
    std::vector<std::array<char, 255>> names, times;
    int activeIndex = 0, stepIndex = 0;
    try {
        int k = 0;
        for (DataSet* d = list->first; d; d = d->next, ++k) {
            std::array<char, 255> row{};
            std::snprintf(row.data(), row.size(), "%s", d->name.c_str());
            names.push_back(row);
            if (d != list->active) continue;
            activeIndex = k;
            int j = 0;
            for (DataSetTimeStep* s = d->timeSteps; s; s = s->next, ++j) {
                std::array<char, 255> t{};
                std::snprintf(t.data(), t.size(), "%.5f", s->time);
                times.push_back(t);
                if (s == d->activeTimeStep) stepIndex = j;
            }
        }
    } catch (const std::bad_alloc&) {
        // All rows are gathered before a control is touched, so running out of memory leaves the
        // window as it was.
        gnOutOfMemory("fniUpdateTextWindow");
        return;
    }
    tkEnableControl(window, nameBox);
    tkEnableControl(window, timeBox);
    tkFillListBox(window, nameBox, static_cast<int>(names.size()),
                  reinterpret_cast<const char(*)[255]>(names.data()));
    tkFillListBox(window, timeBox, static_cast<int>(times.size()),
                  times.empty() ? nullptr : reinterpret_cast<const char(*)[255]>(times.data()));
    tkSetSelection(window, nameBox, activeIndex);
    if (!times.empty()) tkSetSelection(window, timeBox, stepIndex);
}

// Returns true when the user cancelled, not when they accepted. The answer itself is left in
// importScalarFileType, which starts at 0 on each call whatever was chosen before.
bool fnImportScalarFileTypeDialog() {
    importScalarFileType = 0;
    tkBindSelection(kFormats, 4, &importScalarFileType);
    bool cancelled = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kFormats;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ENTER) break;
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kFormats);
            cancelled = true;
            break;
        }
    }
    tkCloseWindow(kFormats);
    return cancelled;
}

// Saves list->active, or more, depending on the scope. The selector is passed on unchanged to the
// writers; the data set selection dialog gives 1000 for scalars and 2000 for vectors.
void fnSaveDataSetDialog(DataSetList* list, int selector) {
    if (!list || !list->active) {
        tkBeep();
        return;
    }
    const ModuleRow* row = fniRowOfModule(ModuleCode);
    if (!row) return;
    DataSet* selected = list->active;
    const bool gis = fniGisOffered(ModuleCode);
    if (gis)
        tkEnableControl(kSave, 10);
    else
        tkDisableControl(kSave, 10);
    tkSetLabel(kSave, 14, row->scope1);
    tkSetLabel(kSave, 15, row->scope2);
    const bool offered = fniScopeTwoOffered(ModuleCode);
    const bool several = list->first && list->first->next;
    // Indexed by scope, with buttons 13 to 15 in the same order. Two TINs and a single data set
    // give {false, true, true}; one object with a single data set gives all false, as there is
    // nothing to choose between.
    bool enabled[3] = {several, offered || several, offered};
    for (int k = 0; k < 3; ++k) {
        if (enabled[k])
            tkEnableControl(kSave, 13 + k);
        else
            tkDisableControl(kSave, 13 + k);
    }
    // A kept scope whose button is greyed here falls back to one that is not.
    if (!enabled[fnSaveDataSetScope]) {
        // Searches outward from the kept scope for the nearest enabled one. A kept 2 with {true,
        // true, false} becomes 1 at distance 1; if none is enabled the scope becomes 0, the
        // selected data set.
        int best = -1;
        for (int d = 1; d < 3 && best < 0; ++d)
            for (int k : {fnSaveDataSetScope - d, fnSaveDataSetScope + d})
                if (best < 0 && k >= 0 && k < 3 && enabled[k]) best = k;
        fnSaveDataSetScope = best < 0 ? 0 : best;
    }
    std::int32_t steps = 1, format = 0, scope = fnSaveDataSetScope;
    // The choice between one step and all applies only to a single data set with at least two
    // steps, outside the GIS format. Format and scope are captured by reference, so each call sees
    // their current values.
    auto stepsEnabled = [&] { return format != 2 && selected->numTimeSteps >= 2 && scope == 0; };
    auto applySteps = [&] {
        if (stepsEnabled())
            tkEnableControls(kSave, 22, 24);
        else
            tkDisableControls(kSave, 22, 24);
    };
    applySteps();
    tkBindSelection(kSave, 7, &format);
    tkBindSelection(kSave, 12, &scope);
    tkBindSelection(kSave, 22, &steps);
    std::string directory;
    ouGetStartDirectory(directory);
    const std::string selectedName = fniDefaultDataSetFileName(selected->name, false);
    const std::string fileName = fniDefaultDataSetFileName(daFileNames.components[row->component], true);
    std::string path;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kSave;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kSave);
            tkCloseWindow(kSave);
            return;
        }
        if (code == EV_ENTER) {
            tkGetSelection(kSave, 7, &format);
            tkGetSelection(kSave, 12, &scope);
            tkGetSelection(kSave, 22, &steps);
            std::string name = scope == 0 ? selectedName : fileName;
            std::string dir = directory;
            // Declining the file name, or a failed release of the files under that path, goes back
            // to the waiting dialog with its choices intact. The release has to precede the
            // writing because the chosen path may be one that a loaded data set reads from.
            if (!ouGetSaveFileName("Data Set Filename", dir, name, 24)) continue;
            path = dir + name;
            if (!fnReleaseFunctionFiles(path.c_str())) continue;
            break;
        }
        // Control numbers double as event codes: 8 to 10 are the formats and 13 to 15 the scopes,
        // so code 10 sets format 2. The step controls are then updated to match.
        if (code >= 8 && code <= 10) format = code - 8;
        if (code >= 13 && code <= 15) scope = code - 13;
        if (code >= 8 && code <= 15) applySteps();
    }
    tkCloseWindow(kSave);
    fnSaveDataSetScope = scope;
    const int kind = row->kind;
    const bool allSteps = steps == 1;
    // GIS export has its own writers and ends here, before the question about edited elevations
    // and the binary or ASCII choice.
    if (format == 2) {
        if (ModuleCode == 7) giExportGrid(path.c_str(), 1, 0);
        if (ModuleCode == 8) giExportDatasets(path.c_str(), scope);
        return;
    }
    if (scope == 0) {
        const DataSetList* owner = nullptr;
        const FnDataSetObject object = fnDataSetObjectOfModule(ModuleCode);
        owner = object.scalars;
        // Asked only when the data set being saved is the one mapped as elevations in the module's
        // scalar list, and before writing starts.
        if (owner && owner->mapped == selected) fniOfferEditedElevations(kind);
    }
    const bool binary = format == 1;
    if (scope == 0) {
        if (binary)
            fnWriteFunctionToBinaryFile(path.c_str(), selected, kind, selector, allSteps);
        else
            fnWriteFunctionToAsciiFile(path.c_str(), selected, kind, selector, allSteps);
    } else if (scope == 1) {
        if (binary)
            fnWriteObjectFunctionsToBinaryFile(path.c_str(), kind, selector);
        else
            fnWriteObjectFunctionsToAsciiFile(path.c_str(), kind, selector);
    } else if (ModuleCode == 3 || ModuleCode == 8 || ModuleCode == 11) {
        if (binary)
            fnWriteAllObjectsFunctionsToBinaryFile(path.c_str(), kind, selector);
        else
            fnWriteAllObjectsFunctionsToAsciiFile(path.c_str(), kind, selector);
    }
}
