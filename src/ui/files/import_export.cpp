// File > Import and File > Export.
#include "ui/files/import_export.h"
#include "work/files/project_file.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "data/files/card_file.h"
#include "data/files/file_hooks.h"
#include "data/map/gis/gis_export.h"
#include "data/files/surfer_grid.h"
#include "data/geology/boreholes/sample_data.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "ui/interp/scatter/scatter_import.h"
#include "data/map/gis/gis_files.h"
#include "data/map/gis/gis_grid.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/canvas_tiff.h"
#include "ui/media/dxf_export.h"
#include "ui/common/module_state.h"
#include "render/shading/shaded_render.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/map/coverage/coverage.h"
#include "data/series/observation/observation_upkeep.h"
#include "ui/series/observation/observation_dialogs.h"
#include "ui/series/observation/observation_import.h"

std::int32_t daImportKind = 0;
std::int32_t daExportKind = 0;
std::int32_t daExportImageKind = 0;
std::int32_t daExportDelimiter = 1;

namespace {

constexpr int kImportDialog = 44;
constexpr int kImportGroup = 50;
constexpr int kFirstImportItem = 51;
constexpr int kImportKinds = 16;

constexpr int kExportDialog = 207;
constexpr int kExportGroup = 8;
constexpr int kFirstExportItem = 9;
constexpr int kExportKinds = 11;
constexpr int kImageGroup = 50;
constexpr int kFirstImageItem = 51;
constexpr int kDelimiterGroup = 60;
constexpr int kFirstDelimiterItem = 61;

constexpr int kAnyFile = 999;

const char* const kImportNames[kImportKinds] = {
    "Point generate file -> 2D scatter points",
    "Point generate file -> feature object points",
    "Arc generate file -> arcs",
    "Polygon generate file -> polygons",
    "Grid file -> 2D grid",
    "Shapefile -> feature objects",
    "GRASS grid file -> 2D grid",
    "Hogentogler",
    "SCAPS",
    "ZUV Sample Data file",
    "Multiple Data Sets (2D)",
    "Multiple Data Sets (3D)",
    "Transient Data Set (2D)",
    "Transient Data Set (3D)",
    "Observation Points",
    "Surfer grid -> 2D grid",
};

const char* const kExportNames[kExportKinds] = {
    "2D scatter points -> point generate file",
    "Feature object points -> point generate file",
    "Arcs -> arc generate file",
    "Polygons -> polygon generate file",
    "2D grid -> grid file",
    "Feature object points -> point shapefile",
    "Arcs -> arc shapefile",
    "Polygons -> polygon shapefile",
    "2D grid -> GRASS grid file",
    "DXF file",
    "TIFF file",
};

void enable(int dialog, int id, bool on) { on ? tkEnableControl(dialog, id) : tkDisableControl(dialog, id); }

void enableGroup(int group, int first, int count, bool on) {
    enable(kExportDialog, group, on);
    for (int id = first; id < first + count; ++id) enable(kExportDialog, id, on);
}

// The delimiter matters to the generate and grid files, the picture to a
// TIFF; a GRASS grid is always written with blanks.
void exportGroupsFor(int kind, std::int32_t* delimiter, bool picked) {
    const bool delimited = kind >= 0 && kind <= 4;
    if (picked && kind == 8) {
        *delimiter = 1;
        tkSetSelection(kExportDialog, kDelimiterGroup, 1);
    }
    enableGroup(kDelimiterGroup, kFirstDelimiterItem, 3, delimited || (picked && kind == 8));
    enableGroup(kImageGroup, kFirstImageItem, 2, kind == 10);
    // A shaded picture needs the shaded renderer.
    if (kind == 10 && !sdShadedRendererBuilt()) enable(kExportDialog, kFirstImageItem + 1, false);
}

void readerMissing(int kind) {
    if (kind < 0 || kind >= kImportKinds) return;
    const std::string text =
        gnFormatText("\"%s\": this build of ZUV cannot import this kind of file.", kImportNames[kind]);
    gnMessage(mkWarning, text.c_str());
}

// A SCAPS file in its first layout begins with a word, in its second with
// the number of rows.
void importScaps(const std::string& path) {
    DaFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        tkBeep();
        gnMessage(mkStop, "The SCAPS file could not be opened for reading.");
        return;
    }
    DaLine line;
    std::string token;
    while (token.empty() && daReadLine(line, file.get())) daGetToken(line, token);
    file.reset();
    if (token.empty()) {
        gnMessage(mkStop, "Could not recognize first line of file.");
        return;
    }
    if (std::isalpha(static_cast<unsigned char>(token[0])))
        bhImportSCAPSFile(path.c_str());
    else
        bhImportSCAPSFile2(path.c_str());
}

// Point generate files may begin with a line of column names. 1 when the
// first word begins with a letter, 0 when not, -1 after the message when
// the file gives no first line.
int firstWordIsName(const std::string& path) {
    std::string name = path;
    daExtractFileName(name);
    DaFile file(std::fopen(path.c_str(), "r"));
    if (!file) {
        gnMessage(mkStop, gnCannotOpenText(name).c_str());
        return -1;
    }
    DaLine line;
    if (!daReadLine(line, file.get())) {
        gnMessage(mkStop, gnFormatText("Error reading %s.", name.c_str()).c_str());
        return -1;
    }
    std::string text = line.text();
    for (char& c : text)
        if (c == '"') c = ' ';
    const char* cursor = text.c_str();
    std::string word;
    daGetToken(cursor, word);
    return !word.empty() && std::isalpha(static_cast<unsigned char>(word[0])) ? 1 : 0;
}

void importMapPoints(const std::string& path) {
    const int named = firstWordIsName(path);
    if (named < 0) return;
    if (named) {
        std::string name = path;
        daExtractFileName(name);
        gnMessage(mkWarning, gnFormatText("Attributes in %s will not be read.", name.c_str()).c_str());
    }
    giImportMapPoints(path.c_str());
}

// A tabular file's points, then the coverage's options; the points follow
// the types as the options leave them.
void importObservationPoints(const std::string& path) {
    if (!obImportTabularFile(path.c_str())) return;
    Coverage* c = currentCoverage;
    std::vector<int> map;
    const bool edited = obCoverageOptions(&c, &map);
    obResizeCoverageMeasurements(c, edited ? map.data() : nullptr);
    tkRequestRedraw(0);
}

void runImport(int kind, const std::string& path) {
    switch (kind) {
    case 0: {
        // A header of column names makes the file a table of points and values.
        const int named = firstWordIsName(path);
        if (named > 0) giImportAttributesAndPoints(path.c_str());
        else if (named == 0) giImportPoints(path.c_str());
        break;
    }
    // A failed map import has left the coverage as it was.
    case 1: importMapPoints(path); break;
    case 2: giImportArcs(path.c_str()); break;
    case 3: giImportPolygons(path.c_str()); break;
    case 5: giImportShapefile(path.c_str()); break;
    case 4: giReadGIS2DGrid(1, path.c_str()); break;
    case 6: giReadGIS2DGrid(0, path.c_str()); break;
    case 7: bhImportHogentoglerFile(path.c_str()); break;
    case 8: importScaps(path); break;
    case 9: bhImportZUVSampleDataFile(path.c_str()); break;
    case 10: scImportTabularScatteredData(path.c_str(), 8); break;
    case 11: scImportTabularScatteredData(path.c_str(), 11); break;
    case 12: scImportTabularTransientData(path.c_str(), 8); break;
    case 13: scImportTabularTransientData(path.c_str(), 11); break;
    case 14: importObservationPoints(path); break;
    case 15: daiImportSurferAsciiGridFile(path.c_str()); break;
    default: readerMissing(kind); break;
    }
}

// File > Export of the picture: the wire frame as the graphics window
// shows it, or the shaded picture drawn into it (the renderer asks for the
// file itself; a traced picture is written by the tracer as it goes).
bool daiExportPicture(int imageKind, std::string& directory, std::string& name) {
    if (imageKind != 0) {
        if (!sdShadedRendererBuilt()) {
            gnMessage(mkWarning, "\"Shaded\": this build of ZUV cannot export this kind of file.");
            return false;
        }
        return sdRenderToTiffFile() != 0;
    }
    if (!ouGetSaveFileName("Enter the TIFF File Name", directory, name, 21)) return false;
    const std::string path = directory + name;
    // The scene is drawn into the window now, so the file holds the picture
    // of the scene as it is, not the one drawn before the dialogs.
    gsRedrawGraphicsWindow(0);
    drSelectCanvas(0, -1);
    return tfWriteCanvasToTiff(path.c_str()) == 0;
}

}  // namespace

bool daImportKindAvailable(int kind) {
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: return true;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return true;
    default: return false;
    }
}

bool daExportKindAvailable(int kind) { return kind >= 0 && kind <= 10; }

bool daImportFile() {
    std::string directory, name = "*.*";
    ouGetStartDirectory(directory);
    if (daImportKind < 0 || daImportKind >= kImportKinds) daImportKind = 0;
    tkBindSelection(kImportDialog, kImportGroup, &daImportKind);
    for (int kind = 0; kind < kImportKinds; ++kind)
        enable(kImportDialog, kFirstImportItem + kind, daImportKindAvailable(kind));

    std::string path;
    for (;;) {
        int dialog = kImportDialog, x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code != EV_ENTER) continue;
        tkGetSelection(kImportDialog, kImportGroup, &daImportKind);
        if (daImportKind < 0 || daImportKind >= kImportKinds) continue;
        // A kind whose reader is missing is said before any file is asked.
        if (!daImportKindAvailable(daImportKind)) {
            readerMissing(daImportKind);
            continue;
        }
        // Hogentogler and SCAPS files have filters of their own.
        const int filter = daImportKind == 7 ? 80 : daImportKind == 8 ? 81 : kAnyFile;
        if (ouGetOpenFileName("Enter the file name", directory, name, filter)) {
            path = directory + name;
            break;
        }
        ouGetStartDirectory(directory);
        name = "filename";
    }
    tkCloseWindow(kImportDialog);
    if (path.empty()) return true;
    runImport(daImportKind, path);
    // What the project took in came from there: its saves start there.
    daFileNames.directory = directory;
    return true;
}

bool daExportOptionsDialog(std::int32_t* kind, std::int32_t* imageKind, std::int32_t* delimiter) {
    if (daExportKind < 0 || daExportKind >= kExportKinds) daExportKind = 0;
    const std::int32_t delimiterBefore = *delimiter;
    if (!sdShadedRendererBuilt()) daExportImageKind = 0;
    tkBindSelection(kExportDialog, kExportGroup, &daExportKind);
    tkBindSelection(kExportDialog, kImageGroup, &daExportImageKind);
    tkBindSelection(kExportDialog, kDelimiterGroup, delimiter);
    for (int k = 0; k < kExportKinds; ++k) enable(kExportDialog, kFirstExportItem + k, daExportKindAvailable(k));
    exportGroupsFor(daExportKind, delimiter, false);

    bool ok = false;
    for (;;) {
        int dialog = kExportDialog, x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code >= kFirstExportItem && code < kFirstExportItem + kExportKinds) {
            exportGroupsFor(code - kFirstExportItem, delimiter, true);
        } else if (code == EV_ENTER) {
            ok = true;
            break;
        }
    }
    tkCloseWindow(kExportDialog);
    if (!ok) {
        *delimiter = delimiterBefore;
        return false;
    }
    *kind = daExportKind;
    *imageKind = daExportImageKind;
    return true;
}

std::vector<std::string> daShapefileNames(const std::string& name) {
    std::string base = name;
    const std::size_t n = base.size();
    if (n >= 4 && base[n - 4] == '.' && std::tolower(static_cast<unsigned char>(base[n - 3])) == 's' &&
        std::tolower(static_cast<unsigned char>(base[n - 2])) == 'h' &&
        std::tolower(static_cast<unsigned char>(base[n - 1])) == 'p')
        base.resize(n - 4);
    return {base + ".shp", base + ".shx", base + ".dbf"};
}

bool daExportFile() {
    std::int32_t kind = 0, imageKind = 0;
    if (!daExportOptionsDialog(&kind, &imageKind, &daExportDelimiter)) return false;
    if (kind < 0 || kind >= kExportKinds) return false;
    if (!daExportKindAvailable(kind)) {
        // Nothing is asked and nothing claimed written.
        const std::string text =
            gnFormatText("\"%s\": this build of ZUV cannot export this kind of file.", kExportNames[kind]);
        gnMessage(mkWarning, text.c_str());
        return false;
    }
    if (kind == 9) {
        // The scene is written by the redraw that the File command asks for.
        if (!dxBeginExport()) return false;
        dxExporting = 1;
        return true;
    }
    std::string directory, name = "filename";
    ouGetStartDirectory(directory);
    if (kind == 10) return daiExportPicture(imageKind, directory, name);
    static const char* const kPrompts[9] = {
        "Enter the points file name",       "Enter the points generate file name",
        "Enter the arc generate file name", "Enter the polygon generate file name",
        "Enter the grid file name",         "Enter the Points Shapefile name",
        "Enter the Arc Shapefile name",     "Enter the Polygon Shapefile name",
        "Enter the grid file name"};
    // GRASS grids are always written with blanks.
    if (kind == 8) daExportDelimiter = 1;
    const bool shapefile = kind >= 5 && kind <= 7;
    if (shapefile) name += ".shp";
    const bool chosen = ouGetSaveFileName(kPrompts[kind], directory, name, kAnyFile);
    if (!chosen) return false;
    if (shapefile) {
        const std::string typed = name;
        const std::vector<std::string> derived = daShapefileNames(typed);
        name = derived[0];
        // The dialog asked about the name as typed; the files written under
        // other names are asked about here, all in one question.
        std::string others;
        int count = 0;
        for (const std::string& n : derived) {
            if (n == typed) continue;
            others += (count++ ? "\t" : "") + n;
        }
        if (count > 0 && !ouCheckFile(directory.c_str(), others.c_str(), count)) return false;
    }
    const std::string path = directory + name;
    switch (kind) {
        case 0: return giExportScatterPoints(path.c_str(), daExportDelimiter);
        case 1: return giExportMapPoints(path.c_str(), daExportDelimiter);
        case 2: return giExportArcs(path.c_str(), daExportDelimiter);
        case 3: return giExportPolygons(path.c_str(), daExportDelimiter);
        case 5: return giiWriteShapefile(path.c_str(), 1);
        case 6: return giiWriteShapefile(path.c_str(), 3);
        case 7: return giiWriteShapefile(path.c_str(), 5);
        case 4: return giExportGrid(path.c_str(), 1, daExportDelimiter);
        case 8: return giExportGrid(path.c_str(), 0, 1);
        default: return false;
    }
}
