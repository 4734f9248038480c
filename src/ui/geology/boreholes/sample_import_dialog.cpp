// The sample-data imports of File > Import: the Import Sample Data dialog,
// and each format's file opened, read (data/geology/boreholes/
// sample_formats.h), made a hole of and drawn.
#include "ui/geology/boreholes/sample_import.h"

#include <cstdio>

#include "ui/geology/boreholes/borehole_commands.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

// A read file becomes a hole, drawn at the next redraw.
void finish(BhImport& im) {
    if (bhiFinishImport(im)) tkRequestRedraw(0);
}

// The file opened for one import; false after the Stop when it cannot be.
bool opened(const BhImportFile& in, const char* refusal) {
    if (in.open()) return true;
    tkBeep();
    gnMessage(mkStop, refusal);
    return false;
}

}  // namespace

bool bhiImportSampleDataDialog(std::string& name, double* x, double* y, double* z, int* depthColumn,
                               bool depthGreyed) {
    constexpr int kDialog = 186;
    constexpr int kName = 10, kX = 11, kY = 12, kZ = 13, kLabel = 25, kDepth = 40;
    tkFindWindow(kDialog, 1, 1);
    char text[255];
    std::snprintf(text, sizeof text, "%s", name.c_str());
    std::int32_t column = depthGreyed ? 0 : *depthColumn;
    tkBindString(kDialog, kName, text, sizeof text);
    tkBindReal(kDialog, kX, x, 6);
    tkBindReal(kDialog, kY, y, 6);
    tkBindReal(kDialog, kZ, z, 6);
    tkBindSelection(kDialog, kDepth, &column);
    tkSetControlEnabled(kDialog, kDepth, !depthGreyed);
    tkSetControlEnabled(kDialog, kLabel, !depthGreyed);
    tkSetFocusEdit(kDialog, kName);
    const bool ok = tkRunDialog(kDialog, [](int) {});
    if (!ok) tkRestoreBoundValues(kDialog);
    tkCloseWindow(kDialog);
    if (!ok) return false;
    name = text;
    *depthColumn = depthGreyed ? 0 : column;
    return true;
}

void bhImportHogentoglerFile(const char* path) {
    BhImportFile in(path, "Importing Hogentogler file \"%s\".");
    if (!opened(in, "The file could not be opened for reading.")) return;
    BhImport im;
    const auto ask = [](BhImport& i, bool greyed) {
        return bhiImportSampleDataDialog(i.name, &i.x, &i.y, &i.z, &i.depthColumn, greyed);
    };
    if (bhiReadHogentoglerFile(in, im, ask)) finish(im);
}

void bhImportSCAPSFile(const char* path) {
    BhImportFile in(path, "Importing SCAPS file \"%s\".");
    if (!opened(in, "The SCAPS file could not be opened for reading.")) return;
    BhImport im;
    const auto ask = [](BhImport& i) {
        return bhiImportSampleDataDialog(i.name, &i.x, &i.y, &i.z, &i.depthColumn, true);
    };
    if (bhiReadSCAPSFile(in, im, ask)) finish(im);
}

void bhImportSCAPSFile2(const char* path) {
    // A file of another data set count is refused before it is opened.
    if (!bhiDataSetCountMatches(bhSCAPS2Columns)) return;
    BhImportFile in(path, "Importing SCAPS file \"%s\".");
    if (!opened(in, "The SCAPS file could not be opened for reading.")) return;
    BhImport im;
    if (bhiReadSCAPSFile2(in, im)) finish(im);
}

void bhImportZUVSampleDataFile(const char* path) {
    BhImportFile in(path, "Importing ZUV Sample Data file \"%s\".");
    if (!opened(in, "The ZUV Sample Data file could not be opened for reading.")) return;
    BhImport im;
    if (bhiReadZUVSampleDataFile(in, im)) finish(im);
}
