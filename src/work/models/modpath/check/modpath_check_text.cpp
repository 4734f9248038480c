// The MODPATH model checker's messages, suggested solutions and its options
// in the settings file.
#include <cstdio>

#include "data/grid/grid.h"
#include "foundation/settings_file.h"
#include "work/models/modpath/check/modpath_check.h"

namespace {

// Turns the checker's numeric codes into message lines and suggested steps, and loads and stores
// the display options. A record carries a code and one id, and kTexts says whether that id is a
// cell, a layer or unused, which settles how the message is formatted. mpBuildModpathCheck hands
// gnGetModpathErrorText to the shared line builder, while gnGetModpathFixText chooses its steps in
// a switch of its own. A new code therefore needs both a table row and a case there, or one of the
// two falls back to the unsupported-id text.
constexpr const char* kSection = "MODPATH CHECK set up";

// Selects the arguments a text is formatted with: none, the i, j, k looked up from a cell id, or
// the layer number itself.
enum IdKind { ikNone, ikCell, ikLayer };
// The format in text must match ids: three %d for ikCell, one for ikLayer, none for ikNone. The
// compiler cannot check this, as the format is not a literal where snprintf is called.
struct CodeText {
    int code;
    IdKind ids;
    const char* text;
};
// Rows are found by their code, not by position, so the gaps in the numbering (26, 27 and 29) do
// no harm. The negative codes are answered before the table is searched.
constexpr CodeText kTexts[] = {
    {0, ikCell, " Warning:  Bottom elevation is zero in cell i=%d, j=%d, k=%d."},
    {1, ikLayer, " Warning:  Bottom elevations are all zero in layer %d."},
    {2, ikCell, " Warning:  Top elevation is zero in cell i=%d, j=%d, k=%d."},
    {3, ikLayer, " Warning:  Top elevations are all zero in layer %d."},
    {4, ikCell, " Error:  Aquifer layer porosity value is zero in cell i=%d, j=%d, k=%d."},
    {5, ikLayer, " Error:  Aquifer layer porosity values are all zero in layer %d."},
    {6, ikCell, " Warning:  Confining layer porosity value is zero in cell i=%d, j=%d, k=%d."},
    {7, ikLayer, " Warning:  Confining layer porosity values are all zero in layer %d."},
    {8, ikLayer, " Error: Aquifer layer thickness value is zero in layer %d."},
    {9, ikNone, " Error:  Aquifer layer thickness values are all zero in all layers."},
    {10, ikLayer, " Error: Confining layer thickness value is zero in layer %d."},
    {11, ikNone, " Error:  Confining layer thickness values are all zero in all layers."},
    {12, ikCell, " Error:  Aquifer layer porosity value is negative in cell i=%d, j=%d, k=%d."},
    {13, ikLayer, " Error:  Aquifer layer porosity values are all negative in layer %d."},
    {14, ikCell, " Error:  Confining layer porosity value is negative in cell i=%d, j=%d, k=%d."},
    {15, ikLayer, " Error:  Confining layer porosity values are all negative in layer %d."},
    {16, ikLayer, " Error: Aquifer layer thickness value is negative in layer %d."},
    {17, ikNone, " Error:  Aquifer layer thickness values are all negative in all layers."},
    {18, ikLayer, " Error: Confining layer thickness value is negative in layer %d."},
    {19, ikNone, " Error:  Confining layer thickness values are all negative in all layers."},
    {20, ikNone, " Error:  No starting locations indicated in model."},
    {21, ikNone, " Warning:  Volumetric tolerance should be greater than zero in general options dialog."},
    {22, ikCell, " Error:  Zone code is not within the 1 - 999 range in cell i=%d, j=%d, k=%d."},
    {23, ikLayer, " Error:  Zone codes are not within the 1-999 range in layer %d."},
    {24, ikNone, " Error:  Maximum tracking time should be greater than zero."},
    {25, ikNone, " Error:  Step size should be greater than zero in output options dialog."},
    {28, ikNone, " Error:  Output control package is not turned on."},
    {30, ikNone, " Error:  Save cell to cell flow terms not selected in BCF package."},
    {31, ikCell, " Error:  Starting particles in inactive cell i=%d, j=%d, k=%d."},
};

// The i, j, k of a cell id; zeros for a cell the grid no longer has.
void cellIndices(int id, int* i, int* j, int* k) {
    *i = *j = *k = 0;
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    // Ids count from 1 while the array counts from 0, so id 1 is cells[0]. The range is tested
    // before the slot is read, and a slot may itself be null; in each of these cases the zeros set
    // above stand.
    if (!gd3DGrid.cells || id < 1 || id > cells || !gd3DGrid.cells[id - 1]) return;
    const GridCell* c = gd3DGrid.cells[id - 1];
    *i = c->i, *j = c->j, *k = c->k;
}

// Fills a format that takes exactly one %d. A result longer than kCheckerLineLength is cut to fit,
// with its terminator kept.
std::string printed(const char* format, int value) {
    char text[kCheckerLineLength + 1];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void mpReadCheckerOptions(const char* file) {
    ModpathCheckerOptions& o = modpathCheckerOptions;
    BYTE suppress = 0;
    // The value read is used only when the read succeeds; otherwise warnings are shown.
    o.suppressWarnings = stReadBool(kSection, "SUPPRESS", &suppress, file) ? suppress : 0;
    // The defaults here and for MAXDISPLAY repeat the initial values in ModpathCheckerOptions, so
    // a change to one belongs in the other too.
    if (!stReadInt(kSection, "DISPLAYRGROUP", &o.displayMode, file)) o.displayMode = 1;
    if (!stReadInt(kSection, "MAXDISPLAY", &o.maximum, file)) o.maximum = 5;
}

void mpWriteCheckerOptions(const char* file) {
    const ModpathCheckerOptions& o = modpathCheckerOptions;
    // Section and key names have to stay letter for letter those of mpReadCheckerOptions,
    // DISPLAYRGROUP included, or saved settings would come back as defaults.
    stWriteBool(kSection, "SUPPRESS", o.suppressWarnings, file);
    stWriteInt(kSection, "DISPLAYRGROUP", o.displayMode, file);
    stWriteInt(kSection, "MAXDISPLAY", o.maximum, file);
}

std::string gnGetModpathErrorText(const CheckerError& r) {
    // These three codes are the ones mpRunModpathCheck adds as kNoWarnings, kNoErrors and
    // kHeading; they have no id to fill in.
    switch (r.code) {
        case -1: return " No warnings detected in model.";
        case -2: return " No errors detected in model.";
        case -3: return " MODPATH MODEL:";
        default: break;
    }
    for (const CodeText& t : kTexts) {
        if (t.code != r.code) continue;
        switch (t.ids) {
            // Returned without formatting: such a record keeps the default id of -1, which means
            // nothing here.
            case ikNone: return t.text;
            // For layer codes firstId is already the layer number counted from 1, so it is printed
            // with no lookup.
            case ikLayer: return printed(t.text, r.firstId);
            case ikCell: {
                char text[kCheckerLineLength + 1];
                int i = 0, j = 0, k = 0;
                // A cell that can no longer be found is still reported, as i=0, j=0, k=0.
                cellIndices(r.firstId, &i, &j, &k);
                std::snprintf(text, sizeof text, t.text, i, j, k);
                return text;
            }
        }
    }
    // Reached by a code with no row in the table, such as 26.
    return " Error:  Unsupported error id in MODPATH model checker.";
}

int mpBuildModpathCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                        std::vector<const CheckerError*>& recordPointers) {
    const ModpathCheckerOptions& o = modpathCheckerOptions;
    // The maximum is passed along in either mode; the flag before it is true only for display mode
    // 1, the mode that limits the list.
    return gnBuildCheckerLines(records, count, lines, recordPointers, o.displayMode == 1, o.maximum,
                               gnGetModpathErrorText, "mpBuildModpathCheck");
}

int gnGetModpathFixText(std::vector<std::string>& lines, const CheckerError* record) {
    lines.clear();
    // A null record is treated as code -1, so it ends in the default case and gives the single
    // blank line.
    const int code = record ? record->code : -1;
    // Only the cases that name a layer use this value; for cell codes it holds a cell id, which
    // the steps do not print.
    const int first = record ? record->firstId : 0;
    constexpr const char* kCells = "1. Select the Cell Attributes command in the MODPATH menu.";
    constexpr const char* kLayers = "1. Select the Layer Data command in the MODPATH menu.";
    constexpr const char* kGeneral = "Select the General Options command in the MODPATH menu.";
    // The four steps shared by the codes that concern a whole layer. With first = 3 the third line
    // reads "3. Switch to layer 3."; the caller supplies steps 2 and 4 with their numbers already
    // in the text.
    const auto layerSteps = [&](const char* button, const char* edit) {
        lines = {kLayers, button, printed("3. Switch to layer %d.", first), edit};
    };
    switch (code) {
        case 0: lines = {kCells, "2. Enter a non-zero value in the Bottom Elevation field."}; break;
        case 1: layerSteps("2. Select the Bottom Elevation button.", "4. Edit the layer values for bottom elevation."); break;
        case 2: lines = {kCells, "2. Enter a non-zero value in the Top Elevation field."}; break;
        case 3: layerSteps("2. Select the Top Elevation button.", "4. Edit the layer values for top elevation."); break;
        case 4: lines = {kCells, "2. Enter a non-zero value in the Aquifer Layer Porosity field."}; break;
        // Zero and negative porosities of a whole layer are mended in the same place, so both
        // codes share these steps. The single-cell codes 4 and 12 stay apart because their advice
        // differs: non-zero for one, positive for the other.
        case 5:
        case 13:
            layerSteps("2. Select the Aquifer Layer Porosity button.",
                       "4. Edit the layer values for aquifer layer porosity.");
            break;
        case 6: lines = {kCells, "2. Enter a non-zero value in the Confining Layer Porosity field."}; break;
        case 7:
        case 15:
            layerSteps("2. Select the Confining Layer Porosity button.",
                       "4. Edit the layer values for confining layer porosity.");
            break;
        case 8:
            lines = {kLayers, printed("2. Enter a non-zero value in the aquifer layer thickness for layer %d.", first)};
            break;
        // The all-layers codes carry no layer number, so their steps name none, unlike those of
        // codes 8 and 16.
        case 9:
        case 17: lines = {kLayers, "2. Enter a positive value for the aquifer layer thicknesses."}; break;
        case 10:
            lines = {kLayers,
                     printed("2. Enter a non-zero value in the confining layer thickness for layer %d.", first)};
            break;
        case 11: lines = {kLayers, "2. Enter a non-zero value for the confining layer thicknesses."}; break;
        case 12: lines = {kCells, "2. Enter a positive value in the Aquifer Layer Porosity field."}; break;
        case 14: lines = {kCells, "2. Enter a positive value in the Confining Layer Porosity field."}; break;
        case 16:
            lines = {kLayers, printed("2. Enter a positive value in the aquifer layer thickness for layer %d.", first)};
            break;
        case 18:
            lines = {kLayers,
                     printed("2. Enter a positive value in the confining layer thickness for layer %d.", first)};
            break;
        case 19: lines = {kLayers, "2. Enter a positive value for the confining layer thicknesses."}; break;
        case 20:
            lines = {"Use the Select Cell tool to select one or more cells.",
                     "Select the Generate Particles command in the MODPATH menu.",
                     "Define particle starting locations."};
            break;
        case 21: lines = {kGeneral, "Enter a positive value for the Volumetric Balance Check Tolerance."}; break;
        case 22: lines = {kCells, "2. Enter a value between 1-999 in the Zone Code field."}; break;
        case 23: layerSteps("2. Select the Zone Codes button.", "4. Edit the layer values for zone codes."); break;
        case 24: lines = {kGeneral, "Enter a positive value for the Maximum Tracking Time."}; break;
        case 25:
            lines = {"Select the Output Options command in the MODPATH menu.",
                     "Enter a positive value for the Constant Time Step Size."};
            break;
        case 28:
            lines = {"Select the Basic Package command in the MODFLOW menu.",
                     "Select the Packages button in the MODFLOW Basic Package dialog.",
                     "Turn on the Output Control package."};
            break;
        case 30:
            lines = {"Select the BCF Package command in the MODFLOW menu.",
                     "Select the Save to file option in the Cell by Cell Flow group."};
            break;
        // Two alternative remedies in one list, parted by the "or:" line: remove the particles, or
        // make their cell active.
        case 31:
            lines = {"Select the cell's starting locations with the Select Particle Starting Location tool.",
                     "Delete them.", "or:", "Select the Cell Attributes command in the MODFLOW menu.",
                     "Enter a non-zero value in the IBOUND field."};
            break;
        // Headings and the no-findings records have negative codes and get a blank line, while an
        // unknown code from 0 up gets the error text. Either way one line is set, so the count
        // returned is at least 1 for any record.
        default: lines = {code < 0 ? " " : " Error: Unsupported error id in MODPATH model checker."}; break;
    }
    return static_cast<int>(lines.size());
}
