// The "Save File(s)" dialog and the save it ends with.
#include "data/map/mapfile/map_file.h"
#include "work/geology/sections/section_file.h"
#include "data/geology/solids/solid.h"
#include "work/geology/solids/solid_file.h"
#include "data/geology/sections/xsection.h"
#include "ui/files/save_dialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/dataset_export.h"
#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "ui/common/module_state.h"
#include "data/files/file_hooks.h"
#include "data/files/material_file.h"
#include "ui/files/new_project.h"
#include "work/files/project_file.h"
#include "data/grid/grid.h"
#include "data/map/coverage/coverage.h"
#include "data/grid/grid_card_file.h"
#include "data/interp/scatter/scatter.h"
#include "work/interp/scatter/scatter_file.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_file.h"
#include "data/tin/tin.h"
#include "data/tin/tin_file.h"
#include "toolkit/controls/controls.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/borehole_file.h"
#include "toolkit/services/file_dialogs.h"
#include "data/models/model_flags.h"
#include "toolkit/services/messages.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kFilesSaveDialog = 21;
constexpr int kPathText = 49;
constexpr int kDirectoryButton = 3;
constexpr int kPrefixEdit = 4;
constexpr int kUpdateButton = 5;
constexpr int kFormatLabel = 82;
constexpr int kFormatGroup = 79;

enum RowKind { rkProject, rkComponent, rkDataSets };

struct SaveRow {
    int label, check, edit;
    RowKind kind;
    int index;              // the component or data set file
    const char* extension;  // the data set rows: their suffix before ".dat"
    const char* message;
    const char* what;       // the objects the row saves, for the failure message
};

constexpr int kProjectRow = 0;

const SaveRow kRows[kSaveRowCount] = {
    {52, 6, 24, rkProject, 0, ".sup", "Check super file name.", "the project file"},
    {54, 7, 25, rkComponent, pcMaterials, ".mat", "Check material file name.", "the materials"},
    {55, 8, 26, rkComponent, pcBoreholes, ".bor", "Check borehole file name.", "the boreholes"},
    {56, 9, 27, rkComponent, pcSolids, ".sol", "Check solid file name.", "the solids"},
    {57, 10, 28, rkComponent, pcCrossSections, ".sec", "Check cross section file name.", "the cross sections"},
    {58, 11, 29, rkComponent, pcMap, ".map", "Check map objects file name.", "the map"},
    {85, 84, 83, rkComponent, pcImage, ".img", "Check image file name.", "the image registration"},
    {87, 86, 88, rkComponent, pcSettings, ".ini", "Check settings file name.", "the settings"},
    {73, 74, 75, rkComponent, pcTins, ".tin", "Check TIN file name.", "the TINs"},
    {76, 77, 78, rkDataSets, pdTins, "tn", "Check TIN data sets file name.", "the TINs' data sets"},
    {60, 12, 30, rkComponent, pcMesh2D, ".2dm", "Check 2D mesh file name.", "the 2D mesh"},
    {66, 18, 36, rkDataSets, pdMesh2D, "2m", "Check 2D mesh data sets file name.", "the 2D mesh's data sets"},
    {61, 13, 31, rkComponent, pcMesh3D, ".3dm", "Check 3D mesh file name.", "the 3D mesh"},
    {67, 19, 37, rkDataSets, pdMesh3D, "3m", "Check 3D mesh data sets file name.", "the 3D mesh's data sets"},
    {62, 14, 32, rkComponent, pcGrid2D, ".2dg", "Check 2D grid file name.", "the 2D grid"},
    {68, 20, 38, rkDataSets, pdGrid2D, "2g", "Check 2D grid data sets file name.", "the 2D grid's data sets"},
    {63, 15, 33, rkComponent, pcGrid3D, ".3dg", "Check 3D grid file name.", "the 3D grid"},
    {69, 21, 39, rkDataSets, pdGrid3D, "3g", "Check 3D grid data sets file name.", "the 3D grid's data sets"},
    {64, 16, 34, rkComponent, pcScatter2D, ".xy", "Check 2D scatter point set file name.",
     "the 2D scatter point sets"},
    {70, 22, 40, rkDataSets, pdScatter2D, "2s", "Check 2D scatter point set data sets file name.",
     "the 2D scatter point sets' data sets"},
    {65, 17, 35, rkComponent, pcScatter3D, ".xyz", "Check 3D scatter point set file name.",
     "the 3D scatter point sets"},
    {71, 23, 41, rkDataSets, pdScatter3D, "3s", "Check 3D scatter point set data sets file name.",
     "the 3D scatter point sets' data sets"},
};

// The object kind codes of the data set files, by data set file.
constexpr int kDataSetKinds[pdDataSetFileCount] = {dokTin, dok2DMesh, dok3DMesh, dok2DGrid, dok3DGrid, dok2DScatter,
                                                   dok3DScatter};

// The directory the next Save As starts in (empty: the project's folder).
std::string saveDirectory;
// 0 ASCII, 1 binary.
std::int32_t dataSetFormat = 1;
// Whether a row can be saved at all, from the objects in memory.
bool available[kSaveRowCount] = {};

bool isDataSetRow(int row) { return kRows[row].kind == rkDataSets; }
// The object row a data set row belongs to.
int objectRowOf(int row) { return row - 1; }

std::string& nameOf(int row) {
    const SaveRow& r = kRows[row];
    switch (r.kind) {
        case rkProject: return daFileNames.project;
        case rkComponent: return daFileNames.components[r.index];
        default: return daFileNames.dataSets[r.index];
    }
}

std::string cutAtPeriod(std::string text) {
    const std::size_t dot = text.find('.');
    return dot == std::string::npos ? text : text.substr(0, dot);
}

bool hasDataSets(const DataSetList& scalars, const DataSetList& vectors) {
    return scalars.first != nullptr || vectors.first != nullptr;
}

bool pointsHaveDataSets(const VertexList& v) { return hasDataSets(v.scalarDataSets, v.vectorDataSets); }

bool call(bool (*f)()) { return f && f(); }

// Availability and the preset check of each row.
void findAvailableRows(std::int8_t flags[kSaveRowCount]) {
    const DaFileHooks& h = daFileHooks;
    const int materials = mlMaterialList ? mlMaterialList->count : 0;
    const bool tins = tnFirstTin != nullptr;
    const bool mesh2D = me2DMesh.elements.count > 0 || me2DMesh.nodes.count > 0;
    const bool mesh3D = me3DMesh.elements.count > 0 || me3DMesh.nodes.count > 0;
    const ScatterSet* set2D = sc2DScatterSets.active;
    const ScatterSet* set3D = sc3DScatterSets.active;
    const bool simulation = modflowPresent != 0 || mtModelExists != 0;
    struct Preset {
        bool available;
        bool checked;
    };
    const Preset presets[kSaveRowCount] = {
        {false, true},  // the project row: from the counter
        {materials >= 1, materials > 1},
        {boreholeList != nullptr, true},
        {solidList != nullptr, true},
        {xsectionList != nullptr, true},
        {feHasFeatureObjects() || mwHasMapObjects(), true},
        {h.tmWriteImageRegistrationFile && call(daDeleteHooks.tmImageRegistered), true},
        {true, true},
        {tins, true},
        {tins && tnActiveTin && pointsHaveDataSets(tnActiveTin->vertices), true},
        // A mesh offered unticked was left out of a save made as offered, with
        // every data set interpolated onto it: loaded objects come ticked.
        {mesh2D, true},
        {mesh2D && hasDataSets(me2DMesh.nodes.scalarDataSets, me2DMesh.nodes.vectorDataSets), true},
        {mesh3D, true},
        {mesh3D && hasDataSets(me3DMesh.nodes.scalarDataSets, me3DMesh.nodes.vectorDataSets), true},
        {gd2DGrid.cells != nullptr, true},
        {gd2DGrid.cells && hasDataSets(gd2DGrid.scalarDataSets, gd2DGrid.vectorDataSets), true},
        {gd3DGrid.cells != nullptr, !simulation},
        {gd3DGrid.cells && hasDataSets(gd3DGrid.scalarDataSets, gd3DGrid.vectorDataSets), true},
        {set2D != nullptr, true},
        {set2D && pointsHaveDataSets(set2D->vertices), true},
        {set3D != nullptr, true},
        {set3D && pointsHaveDataSets(set3D->vertices), true},
    };
    for (int row = 0; row < kSaveRowCount; ++row) {
        available[row] = presets[row].available;
        flags[row] = presets[row].available && presets[row].checked ? 1 : 0;
    }
}

// Shows one row: label and box enabled when available, the name field when
// checked too.
void showRow(int row, const std::int8_t flags[kSaveRowCount], bool enabled) {
    const SaveRow& r = kRows[row];
    for (int id : {r.label, r.check}) tkEnableControl(kFilesSaveDialog, id);
    tkSetCheck(kFilesSaveDialog, r.check, flags[row] ? 1 : 0);
    if (!enabled)
        for (int id : {r.label, r.check}) tkDisableControl(kFilesSaveDialog, id);
    enabled && flags[row] ? tkEnableControl(kFilesSaveDialog, r.edit) : tkDisableControl(kFilesSaveDialog, r.edit);
}

// The project row, the data set rows that follow their objects and the
// data set format, from the flags.
void refreshRows(std::int8_t flags[kSaveRowCount]) {
    int checked = 0;
    for (int row = 0; row < kSaveRowCount; ++row) {
        // A data set file is saved only with its object: the project must
        // not name data sets whose object it lacks.
        if (isDataSetRow(row) && !flags[objectRowOf(row)]) flags[row] = 0;
        if (row != kProjectRow && flags[row]) ++checked;
    }
    for (int row = 1; row < kSaveRowCount; ++row) {
        bool enabled = available[row];
        if (isDataSetRow(row)) enabled = enabled && flags[objectRowOf(row)];
        showRow(row, flags, enabled);
    }
    if (checked <= 1) flags[kProjectRow] = 0;
    showRow(kProjectRow, flags, checked > 1);
    bool anyDataSets = false;
    for (int row = 0; row < kSaveRowCount; ++row) anyDataSets = anyDataSets || (isDataSetRow(row) && flags[row]);
    for (int id : {kFormatLabel, kFormatGroup, 80, 81})
        anyDataSets ? tkEnableControl(kFilesSaveDialog, id) : tkDisableControl(kFilesSaveDialog, id);
}

std::string readEdit(int id) {
    std::vector<char> buffer(4096, '\0');
    tkGetString(kFilesSaveDialog, id, buffer.data(), buffer.size());
    return buffer.data();
}

void showPath(const std::string& prefix) {
    std::string shown;
    daAbbreviatePath((saveDirectory + prefix + ".sup").c_str(), shown, 290);
    tkSetLabel(kFilesSaveDialog, kPathText, shown.c_str());
}

// A character the project file cannot carry in a name: its quotes end the
// name, and a slash or backslash would make it a path.
bool unwritableCharacter(unsigned char c) { return c == '"' || c == '/' || c == '\\' || c < ' ' || c == 127; }

bool nameHasUnwritableCharacter(const std::string& name) {
    for (const char c : name)
        if (unwritableCharacter(static_cast<unsigned char>(c))) return true;
    return false;
}

constexpr const char* kUnwritableCharacterText =
    "  A file name may not hold a double quote, a slash, a backslash or a control character: the project file "
    "could not name the file.";

// A checked row's name may not be empty nor begin with white space, nor hold
// what the project file cannot write.
bool nameIsBad(const std::string& name) {
    return name.empty() || std::isspace(static_cast<unsigned char>(name[0])) || nameHasUnwritableCharacter(name);
}

// The prefix makes every name: an empty one makes hidden files of nothing
// but extensions (".sup", ".tin").
bool refuseEmptyPrefix(const std::string& prefix) {
    if (!prefix.empty()) return false;
    gnMessage(mkStop, "Check the prefix for all files.  The prefix must be at least one character long.");
    tkSetFocusEdit(kFilesSaveDialog, kPrefixEdit);
    return true;
}

// The folder the files go to must take new files: refused at once, in one
// message, rather than once by every writer.
bool folderRefused(const std::string& folder) {
    const std::string probe = folder.empty() ? "." : folder;
    if (::faccessat(AT_FDCWD, probe.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return false;
    const int error = errno;
    gnMessage(mkStop,
              gnFormatText("The folder %s cannot be written to: %s.  Nothing was saved.", probe.c_str(),
                           std::strerror(error))
                  .c_str());
    return true;
}

// The rows in the order their names are checked: the objects, then the
// data set files.
std::vector<int> checkOrder() {
    std::vector<int> order;
    for (int row = 0; row < kSaveRowCount; ++row)
        if (!isDataSetRow(row)) order.push_back(row);
    for (int row = 0; row < kSaveRowCount; ++row)
        if (isDataSetRow(row)) order.push_back(row);
    return order;
}

// Writes one checked component; true when its file was written.
bool writeComponent(int component, const std::string& path) {
    const DaFileHooks& h = daFileHooks;
    const char* p = path.c_str();
    int error = 0;
    switch (component) {
        case pcMaterials: daiWriteMaterialData(&error, p); return error == 0;
        case pcBoreholes: daiWriteBoreholeData(&error, p); return error == 0;
        case pcSolids: return daWriteSolidFile(p) == 0;
        case pcCrossSections: return daWriteXsectionFile(p) == 0;
        case pcMap: return feWriteMapFile(p);
        case pcImage: return h.tmWriteImageRegistrationFile && h.tmWriteImageRegistrationFile(p);
        case pcSettings: {
            std::string failure;
            // Only the shell writes settings files; a program without it
            // says so rather than claim the file was saved.
            if (!gsShellCalls.saveDefaults)
                failure = gnFormatText("No settings writer is connected: %s was not written.", p);
            else if (gsShellCalls.saveDefaults(p, &failure))
                return true;
            gnMessage(mkStop, failure.c_str());
            return false;
        }
        case pcTins: daiWriteTriangleData(&error, p); return error == 0;
        case pcMesh2D: return daWrite2DMeshData(p);
        case pcMesh3D: return daWrite3DMeshData(p);
        case pcGrid2D: return daiWrite2DGridData(p);
        case pcGrid3D: return daiWrite3DGridData(p);
        case pcScatter2D: return daWrite2DScatterPointFile(p);
        case pcScatter3D: return daWrite3DScatterPointFile(p);
        default: return false;
    }
}

bool writeDataSets(int file, const std::string& path) {
    const int kind = kDataSetKinds[file];
    // The TINs and the scatter sets save every object's data sets; the
    // meshes and grids their one object's.
    const bool all = file == pdTins || file == pdScatter2D || file == pdScatter3D;
    // The old file stays until the new one replaces it whole, and only the
    // writer's own answer counts: a file left from an earlier save is not
    // one written now.
    if (dataSetFormat == 1)
        return all ? fnWriteAllObjectsFunctionsToBinaryFile(path.c_str(), kind, 3000)
                   : fnWriteObjectFunctionsToBinaryFile(path.c_str(), kind, 3000);
    return all ? fnWriteAllObjectsFunctionsToAsciiFile(path.c_str(), kind, 3000)
               : fnWriteObjectFunctionsToAsciiFile(path.c_str(), kind, 3000);
}

// The save itself; false to stay in the dialog.
bool save(std::int8_t flags[kSaveRowCount], const std::string& prefix, const std::string& lastUpdated) {
    if (refuseEmptyPrefix(prefix)) return false;
    for (int row : checkOrder()) {
        if (!flags[row]) continue;
        const std::string name = readEdit(kRows[row].edit);
        if (!nameIsBad(name)) continue;
        std::string text = kRows[row].message;
        if (nameHasUnwritableCharacter(name)) text += kUnwritableCharacterText;
        gnMessage(mkStop, text.c_str());
        tkSetFocusEdit(kFilesSaveDialog, kRows[row].edit);
        return false;
    }
    if (prefix != lastUpdated) {
        unsigned char ok = 0;
        gnInquiry(mkInquiry,
                  "The filenames have not been updated to match the 'Prefix for all files' edit field.  Select OK to "
                  "continue without updating, or select CANCEL to go back and update.",
                  &ok);
        if (!ok) return false;
    }
    std::string names[kSaveRowCount];
    for (int row = 0; row < kSaveRowCount; ++row) names[row] = readEdit(kRows[row].edit);
    const auto pathOf = [&](int row) { return saveDirectory == "/" ? names[row] : saveDirectory + names[row]; };
    if (folderRefused(saveDirectory == "/" ? std::string() : saveDirectory)) return false;
    std::string list;
    const int count = daiListSaveFiles(list, flags);
    if (!ouCheckFile(saveDirectory.c_str(), list.c_str(), count)) return false;
    for (int row = 0; row < kSaveRowCount; ++row)
        if (flags[row] && isDataSetRow(row) && !fnReleaseFunctionFiles(pathOf(row).c_str())) return false;

    // The names stay remembered for the next save.
    for (int row = 0; row < kSaveRowCount; ++row) nameOf(row) = names[row];
    gnBusyCursor(1);
    // The rows in the order they are written: the components in the order
    // materials ... 3D scatter points, then the data set files.
    std::vector<int> order;
    for (int component = 0; component < pcComponentCount; ++component)
        for (int row = 1; row < kSaveRowCount; ++row)
            if (kRows[row].kind == rkComponent && kRows[row].index == component && flags[row]) order.push_back(row);
    for (int file = 0; file < pdDataSetFileCount; ++file)
        for (int row = 1; row < kSaveRowCount; ++row)
            if (kRows[row].kind == rkDataSets && kRows[row].index == file && flags[row]) order.push_back(row);

    bool components[pcComponentCount] = {};
    bool dataSets[pdDataSetFileCount] = {};
    // The writers' own words go into the one message that ends a failed
    // save; the first failure ends it, so that the files of the earlier save
    // that the old project file names stay as they were.
    std::vector<GnHeldMessage> held;
    gnHoldMessages(&held);
    int failedRow = -1;
    for (int row : order) {
        const bool written = kRows[row].kind == rkComponent ? writeComponent(kRows[row].index, pathOf(row))
                                                            : writeDataSets(kRows[row].index, pathOf(row));
        if (!written) {
            failedRow = row;
            break;
        }
        (kRows[row].kind == rkComponent ? components : dataSets)[kRows[row].index] = true;
    }
    // The project file is written last and only when it can name everything
    // that was to be saved.
    if (failedRow < 0 && flags[kProjectRow]) daiWriteSuperFile(pathOf(kProjectRow).c_str(), components, dataSets);
    gnHoldMessages(nullptr);
    gnBusyCursor(0);
    if (failedRow < 0) {
        // A project file that failed says so itself; so does anything a
        // writer said on the way.
        gnShowHeldMessages(held);
        return true;
    }
    // What failed and what became of the project file first: a box shows
    // the first lines of a long text.
    std::string text = gnFormatText("Save As stopped at %s (%s)", kRows[failedRow].what, names[failedRow].c_str());
    text += flags[kProjectRow] ? gnFormatText(": the project file %s was not written.", names[kProjectRow].c_str())
                               : std::string(".");
    std::vector<std::string> reasons;
    for (const GnHeldMessage& m : held) {
        bool again = false;
        for (const std::string& r : reasons) again = again || r == m.text;
        if (!again) reasons.push_back(m.text);
    }
    for (const std::string& r : reasons) text += "\n" + r;
    std::string notSaved;
    bool after = false;
    for (int row : order) {
        if (row == failedRow) after = true;
        else if (after) notSaved += std::string(notSaved.empty() ? "" : ", ") + kRows[row].what;
    }
    if (!notSaved.empty()) text += "\nNot saved either: " + notSaved + ".";
    gnMessage(mkStop, text.c_str());
    return true;
}

}  // namespace

bool daiSetUpSaveDialog(int* counter, std::int8_t flags[kSaveRowCount]) {
    findAvailableRows(flags);
    for (int row = 0; row < kSaveRowCount; ++row)
        if (isDataSetRow(row) && !flags[objectRowOf(row)]) flags[row] = 0;
    int count = 0;
    for (int row = 1; row < kSaveRowCount; ++row) {
        if (!available[row] || isDataSetRow(row)) continue;
        // A single material is the default one: it does not make a project.
        if (row == 1 && mlMaterialList && mlMaterialList->count <= 1) continue;
        ++count;
    }
    *counter = count;
    available[kProjectRow] = count > 1;
    flags[kProjectRow] = count > 1 ? 1 : 0;
    for (int row = 1; row < kSaveRowCount; ++row) showRow(row, flags, available[row] && (!isDataSetRow(row) || flags[objectRowOf(row)]));
    showRow(kProjectRow, flags, count > 1);
    bool anyDataSets = false;
    for (int row = 0; row < kSaveRowCount; ++row) anyDataSets = anyDataSets || (isDataSetRow(row) && flags[row]);
    for (int id : {kFormatLabel, kFormatGroup, 80, 81})
        anyDataSets ? tkEnableControl(kFilesSaveDialog, id) : tkDisableControl(kFilesSaveDialog, id);
    return true;
}

void daiUpdateSaveDialog(std::int8_t flags[kSaveRowCount]) {
    std::int8_t before[kSaveRowCount];
    for (int row = 0; row < kSaveRowCount; ++row) {
        before[row] = flags[row];
        tkGetCheck(kFilesSaveDialog, kRows[row].check, &flags[row]);
    }
    // An object checked again brings its data sets along, as offered.
    for (int row = 0; row < kSaveRowCount; ++row)
        if (isDataSetRow(row) && flags[objectRowOf(row)] && !before[objectRowOf(row)]) flags[row] = available[row];
    refreshRows(flags);
}

int daiListSaveFiles(std::string& out, const std::int8_t flags[kSaveRowCount]) {
    out.clear();
    int count = 0;
    for (int row = 0; row < kSaveRowCount; ++row) {
        if (!flags[row]) continue;
        if (count++) out += '\t';
        out += readEdit(kRows[row].edit);
    }
    return count;
}

void daiForgetSaveDirectory() { saveDirectory.clear(); }

void daSaveAsDialog() {
    if (saveDirectory.empty()) saveDirectory = daProjectDirectory();
    ProjectFileNames& n = daFileNames;
    for (int row = 0; row < kSaveRowCount; ++row) daExtractFileName(nameOf(row));
    n.components[pcTins] = cutAtPeriod(n.components[pcTins]) + ".tin";
    n.components[pcScatter2D] = cutAtPeriod(n.components[pcScatter2D]) + ".xy";
    n.components[pcScatter3D] = cutAtPeriod(n.components[pcScatter3D]) + ".xyz";
    const int objects[pdDataSetFileCount] = {pcTins, pcMesh2D, pcMesh3D, pcGrid2D, pcGrid3D, pcScatter2D, pcScatter3D};
    for (int file = 0; file < pdDataSetFileCount; ++file) n.dataSets[file] = cutAtPeriod(n.components[objects[file]]);
    std::string prefix = cutAtPeriod(n.prefix);
    std::string lastUpdated = prefix;
    showPath(prefix);

    const std::int32_t formatBefore = dataSetFormat;
    tkBindSelection(kFilesSaveDialog, kFormatGroup, &dataSetFormat);
    std::int8_t flags[kSaveRowCount] = {};
    int counter = 0;
    daiSetUpSaveDialog(&counter, flags);
    for (int row = 0; row < kSaveRowCount; ++row) {
        if (isDataSetRow(row)) {
            if (flags[row]) nameOf(row) += kRows[row].extension;
            nameOf(row) += ".dat";
        }
        tkSetText(kFilesSaveDialog, kRows[row].edit, nameOf(row).c_str());
    }
    tkSetText(kFilesSaveDialog, kPrefixEdit, prefix.c_str());

    bool saved = false;
    for (;;) {
        int dialog = kFilesSaveDialog, x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        bool isCheck = false;
        for (const SaveRow& r : kRows) isCheck = isCheck || code == r.check;
        if (isCheck) {
            daiUpdateSaveDialog(flags);
        } else if (code == kUpdateButton) {
            const std::string typed = readEdit(kPrefixEdit);
            if (refuseEmptyPrefix(typed)) continue;
            prefix = typed;
            for (int row = 0; row < kSaveRowCount; ++row) {
                if (!flags[row]) continue;
                const std::string name = isDataSetRow(row) ? prefix + kRows[row].extension + ".dat"
                                                           : prefix + kRows[row].extension;
                tkSetText(kFilesSaveDialog, kRows[row].edit, name.c_str());
            }
            lastUpdated = prefix;
            showPath(prefix);
        } else if (code == kDirectoryButton) {
            bool bad = false;
            for (int row = 0; row < kSaveRowCount; ++row) bad = bad || (flags[row] && nameIsBad(readEdit(kRows[row].edit)));
            if (bad) {
                gnMessage(mkStop,
                          "Check name of each file.  Filenames must be at least one character long and may not begin "
                          "with a space, nor hold a double quote, a slash, a backslash or a control character.");
                continue;
            }
            std::string directory = saveDirectory, name = readEdit(kPrefixEdit);
            // A cancelled dialog changes nothing.
            if (!ouGetSaveFileName("Select filepath and filename", directory, name, 998)) continue;
            if (refuseEmptyPrefix(cutAtPeriod(name))) continue;
            if (directory == "//") directory = "/";
            saveDirectory = directory;
            prefix = cutAtPeriod(name);
            tkSetText(kFilesSaveDialog, kPrefixEdit, prefix.c_str());
            showPath(prefix);
        } else if (code == EV_ENTER) {
            prefix = readEdit(kPrefixEdit);
            if (save(flags, prefix, lastUpdated)) {
                saved = true;
                break;
            }
        }
    }
    if (saved) {
        n.prefix = prefix;
        if (saveDirectory != "/") n.directory = saveDirectory;
    } else {
        dataSetFormat = formatBefore;
        // The next Save As starts from the start directory again.
        saveDirectory.clear();
    }
    tkCloseWindow(kFilesSaveDialog);
}

void daSaveFilesDialog() { daSaveAsDialog(); }
