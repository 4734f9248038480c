// The MODFLOW model checker's message lines and suggested solutions.
#include "work/models/modflow/check/modflow_check.h"

#include <cstdio>

#include "data/grid/grid.h"

namespace {

// How a text's placeholders are filled from the record.
enum Ids : int {
    // Each value fixes which numbers are passed to the format and in what order, so an entry's
    // text must hold as many %d as its value supplies. This one supplies none.
    mfiNone,         // no placeholder
    // Supplies three numbers: i, j and k.
    mfiCell,         // the first id's cell
    mfiFirst,        // the first id as a number (a layer, a period)
    // The period sits in the second id even when the text names no cell, so the first id is not
    // printed for these codes.
    mfiSecond,       // the second id (a period)
    // Supplies four numbers: i, j, k and the period.
    mfiCellPeriod,   // the first id's cell, then the second id
    mfiNumbers,      // the first id, then the second id (segment, period)
    mfiTwoCells,     // the first id's cell, then the second id's
    // Same six numbers as mfiTwoCells with the cells swapped. Code 79 names the lower cell first,
    // while its record carries the upper cell in the first id.
    mfiLowerUpper,   // the second id's cell, then the first id's
    // The record holds only the upper layer's number. A first id of 2 prints layer 3, then layer
    // 2.
    mfiLayerBelow,   // the first id plus 1, then the first id
    // Only the index along the compared direction comes from the cell; the other two are printed
    // as 1. A cell with i=5 gives i=4, j=1, k=1 and i=5, j=1, k=1.
    mfiNeighbourI,   // (i-1, 1, 1) and (i, 1, 1) of the first id's cell
    mfiNeighbourJ,   // (1, j-1, 1) and (1, j, 1)
    mfiNeighbourK,   // (1, 1, k-1) and (1, 1, k)
};

// One row of the message table. The ids and the placeholders in the text have to be changed
// together: the text is passed to snprintf as a run-time format, and too few arguments for its
// placeholders is undefined behaviour.
struct CodeText {
    int code;
    Ids ids;
    // A printf format for every kind except mfiNone, whose text is copied through "%s" and so
    // prints a percent sign as written.
    const char* text;
};

// Shared by codes 55, 56 and 57, which differ only in the direction compared. The doubled percent
// sign prints as one, because this text is used as a format; it takes six numbers.
constexpr const char* kCellSizes =
    " Warning:  Cell dimensions change more than 50%% between cells i=%d, j=%d, k=%d, and i=%d, j=%d, k=%d.";
// Shared by codes 44, 47 and 50. The line does not say which boundary type is meant; the three
// codes stay separate because their suggested solutions point to the River, Drain and General Head
// sections.
constexpr const char* kNegativeConductance =
    " Error:  Negative conductance value in cell i=%d, j=%d, k=%d for stress period %d.";

// Searched by code from start to end, so the order of rows is free, but each code should appear
// once: with a duplicate, the later row would win. Negative codes are package headings and the two
// "none detected" lines, positive codes are findings, and 0 has no row. From 1 to 28 the codes run
// in pairs, the odd one for a single cell and the even one for a whole layer. A new positive code
// also needs a case in gnGetModflowFixText, or its solution becomes the unsupported line.
constexpr CodeText kTexts[] = {
    {-14, mfiNone, "BARRIER PACKAGE:"},
    {-13, mfiNone, "STREAM PACKAGE:"},
    {-12, mfiNone, "WELL PACKAGE:"},
    {-11, mfiNone, "TIME VAR. SPEC. HEAD PACKAGE:"},
    {-10, mfiNone, "GENERAL HEAD PACKAGE:"},
    {-9, mfiNone, "DRAIN PACKAGE:"},
    {-8, mfiNone, "RIVER PACKAGE:"},
    {-7, mfiNone, "EVAPOTRANSPIRATION PACKAGE:"},
    {-6, mfiNone, "RECHARGE PACKAGE:"},
    {-5, mfiNone, "BCF PACKAGE:"},
    {-4, mfiNone, "OUTPUT PACKAGE:"},
    {-3, mfiNone, "BASIC PACKAGE:"},
    {-2, mfiNone, " No errors detected in this package."},
    {-1, mfiNone, " No warnings detected in this package."},
    {1, mfiCell, "  Error:  Transmissivity is negative in cell i=%d, j=%d, k=%d."},
    {2, mfiFirst, "  Error:  Transmissivity values are all negative in layer %d."},
    {3, mfiCell, "  Warning:  Transmissivity is zero in cell i=%d, j=%d, k=%d."},
    {4, mfiFirst, " Warning:  Transmissivity values are all zero in layer %d."},
    {5, mfiCell, " Error:  Leakance is negative in cell i=%d, j=%d, k=%d."},
    {6, mfiFirst, " Error:  Leakance values are all negative in layer %d."},
    {7, mfiCell, " Warning:  Leakance is zero in cell i=%d, j=%d, k=%d."},
    {8, mfiFirst, " Warning:  Leakance values are all zero in layer %d."},
    {9, mfiCell, " Error:  ET elevation is below bottom elevation in cell i=%d, j=%d, k=%d."},
    {10, mfiFirst, " Error:  ET elevations are all lower than bottom elevations in layer %d."},
    {11, mfiCell, " Error:  Negative hydraulic conductivity in cell i=%d, j=%d, k=%d."},
    {12, mfiFirst, " Error:  Hydraulic conductivity values are all negative in layer %d."},
    {13, mfiCell, " Warning:  Hydraulic conductivity is zero in cell i=%d, j=%d, k=%d."},
    {14, mfiFirst, " Warning:  Hydraulic conductivity values are all zero in layer %d."},
    {15, mfiCell, " Error:  Primary storage coef. is negative in cell i=%d, j=%d, k=%d."},
    {16, mfiFirst, " Error:  Primary storage coef. are all negative in layer %d."},
    {17, mfiCell, " Warning:  Primary storage coef. is zero in cell i=%d, j=%d, k=%d."},
    {18, mfiFirst, " Warning:  Primary storage coef. are all zero in layer %d."},
    {19, mfiCell, " Error:  Secondary storage coef. is negative in cell i=%d, j=%d, k=%d."},
    {20, mfiFirst, " Error:  Secondary storage coef. are all negative in layer %d."},
    {21, mfiCell, " Warning:  Secondary storage coef. is zero in cell i=%d, j=%d, k=%d."},
    {22, mfiFirst, " Warning:  Secondary storage coef. are all zero in layer %d."},
    {23, mfiCell, " Warning:  Top elevation is zero in cell i=%d, j=%d, k=%d."},
    {24, mfiFirst, " Warning:  Top elevation values are all zero in layer %d."},
    {25, mfiCell, " Error:  Starting head lower than bottom elevation in cell i=%d, j=%d, k=%d."},
    {26, mfiFirst, " Error:  Starting head lower than bottom elevation in layer %d."},
    {27, mfiCell, " Warning:  Bottom elevation is zero in cell i=%d, j=%d, k=%d."},
    {28, mfiFirst, " Warning:  Bottom elevation values are all zero in layer %d."},
    {29, mfiNone, " Warning:  The Output Package is not enabled.  Modflow output will not be visible in ZUV."},
    {30, mfiFirst,
     " Warning:  Save Heads is not selected for stress period %d.  Head output will not be visible in ZUV."},
    {31, mfiFirst,
     " Warning:  Save Drawdowns is not selected for stress period %d.  Drawdown output will not be visible in ZUV."},
    {32, mfiCell, " Error:  Cell bottom elevation above starting head in constant head cell i=%d, j=%d, k=%d."},
    {33, mfiCellPeriod,
     " Error:  Drain elevation is below cell bottom elevation in cell i=%d, j=%d, k=%d for stress period %d."},
    {34, mfiCellPeriod,
     " Error:  General head elevation is below cell bottom elevation in cell i=%d, j=%d, k=%d for stress period "
     "%d."},
    {35, mfiCellPeriod,
     " Error:  River bed elevation is below cell bottom elevation in cell i=%d, j=%d, k=%d for stress period %d."},
    {36, mfiCellPeriod,
     " Error:  River stage is below cell bottom elevation in cell i=%d, j=%d, k=%d for stress period %d."},
    {37, mfiFirst, " Warning:  Starting head values are all zero in layer %d."},
    {38, mfiSecond, " Warning:  Recharge fluxes are all zero for stress period %d."},
    {39, mfiSecond, " Warning:  Elevations are all zero for stress period %d."},
    {40, mfiSecond, " Warning:  Extinction depths are all zero for stress period %d."},
    {41, mfiSecond, " Warning:  Max ET rates are all zero for stress period %d."},
    {42, mfiCellPeriod,
     " Error:  Stage elevation is below river bed elevation in cell i=%d, j=%d, k=%d for stress period %d."},
    {43, mfiSecond, " Warning:  River stages are all zero for stress period %d."},
    {44, mfiCellPeriod, kNegativeConductance},
    {45, mfiSecond, " Warning:  River conductances are all zero for stress period %d."},
    {46, mfiSecond, " Warning:  River bed elevations are all zero for stress period %d."},
    {47, mfiCellPeriod, kNegativeConductance},
    {48, mfiSecond, " Warning:  Drain conductances are all zero for stress period %d."},
    {49, mfiSecond, " Warning:  Drain elevations are all zero for stress period %d."},
    {50, mfiCellPeriod, kNegativeConductance},
    {51, mfiSecond, " Warning:  General head conductances are all zero for stress period %d."},
    {52, mfiSecond, " Warning:  General Head head values are all zero for stress period %d."},
    {53, mfiCellPeriod,
     " Warning:  Positive flowrate (injection well) in cell i=%d, j=%d, k=%d for stress period %d."},
    {54, mfiCell, " Warning:  Well flowrate is zero over all stress periods for well in cell i=%d, j=%d, k=%d."},
    {55, mfiNeighbourI, kCellSizes},
    {56, mfiNeighbourJ, kCellSizes},
    {57, mfiNeighbourK, kCellSizes},
    {58, mfiCellPeriod, " Warning:  Conductance is greater than 10e7 in cell i=%d, j=%d, k=%d for stress period %d."},
    {59, mfiNone, " Warning:  This package is enabled but no cells of this type have been defined."},
    {60, mfiNone,
     " Warning:  Save starting heads is not selected.  Drawdown output will not be generated by MODFLOW."},
    {61, mfiCellPeriod, " Warning:  Stream conductance is zero in cell i=%d, j=%d, k=%d for stress period %d."},
    {62, mfiCellPeriod, " Warning:  Stream stage is zero in cell i=%d, j=%d, k=%d for stress period %d."},
    {63, mfiCellPeriod, " Warning:  Stream bottom elevation is zero in cell i=%d, j=%d, k=%d for stress period %d."},
    {64, mfiCellPeriod, " Warning:  Stream top elevation is zero in cell i=%d, j=%d, k=%d for stress period %d."},
    {65, mfiNumbers, " Warning:  Stream flow is zero for top segment or diversion %d in stress period %d."},
    {66, mfiNumbers, " Warning:  Stream flow is negative for top segment or diversion %d in stress period %d."},
    {67, mfiCellPeriod, " Warning:  Stream conductance is negative in cell i=%d, j=%d, k=%d for stress period %d."},
    {68, mfiCellPeriod,
     " Error:  Stream roughness is zero or negative in cell i=%d, j=%d, k=%d for stress period %d."},
    {69, mfiCellPeriod, " Error:  Stream width is zero or negative in cell i=%d, j=%d, k=%d for stress period %d."},
    {70, mfiCellPeriod, " Error:  Stream slope is zero or negative in cell i=%d, j=%d, k=%d for stress period %d."},
    {71, mfiTwoCells, " Warning:  The barrier between cells i=%d, j=%d, k=%d and i=%d, j=%d, k=%d is zero."},
    {72, mfiCell, " Warning:  River in inactive cell i=%d, j=%d, k=%d."},
    {73, mfiCell, " Warning:  Well in inactive cell i=%d, j=%d, k=%d."},
    {74, mfiCell, " Warning:  Drain in inactive cell i=%d, j=%d, k=%d."},
    {75, mfiCell, " Warning: Stream defined in inactive cell i=%d, j=%d, k=%d."},
    {76, mfiCell, " Warning:  General Head in inactive cell i=%d, j=%d, k=%d."},
    {77, mfiCell, " Warning:  Time var. spec. head in an inactive cell i=%d, j=%d, k=%d."},
    {78, mfiSecond, " Warning:  Time Variant Specified Head head values are all zero for stress period %d."},
    {79, mfiLowerUpper,
     " Error:  Top elevation of cell i=%d, j=%d, k=%d is higher than bottom elevation of cell i=%d, j=%d, k=%d."},
    {80, mfiLayerBelow, " Error:  Top elevations of layer %d are all higher than bottom elevations in layer %d."},
    {81, mfiNone, " Error:  No solver package (SIP, SSOR or PCG2) is in use.  MODFLOW would not solve the model."},
    {82, mfiCell, " Error:  Bottom elevation is above top elevation in cell i=%d, j=%d, k=%d."},
    {83, mfiFirst, " Error:  Bottom elevations are all above top elevations in layer %d."},
    {84, mfiFirst, " Error:  Stress period %d has a length of zero or less."},
    {85, mfiFirst, " Error:  Stress period %d has no time steps."},
};

// Returned for a code with no row in the table, and also used as the single solution line for a
// code that gnGetModflowFixText does not handle. It has no placeholders and is never passed as a
// format.
constexpr const char* kUnsupported = " Error: Unsupported error id in MODFLOW model checker.";

// Grid indices of one cell. The zero defaults are what an empty result of mfiCellOf holds, so a
// message about a missing cell reads i=0, j=0, k=0.
struct Ijk {
    int i = 0, j = 0, k = 0;
};

// The indices of the grid's cell of that id; zeros for an id the grid does
// not have (a record outlives the grid it was found on).
Ijk mfiCellOf(int id) {
    // The node count is required by the call but not used here; the cell count is the upper limit
    // for the id.
    int cells = 0, nodes = 0;
    gdGet3DGridCellAndNodeCounts(&cells, &nodes);
    // Ids start at 1 and the array at 0, so id 1 reads cells[0] and an id equal to the count reads
    // the last slot. The array pointer and the range are tested before the slot is read, and an
    // empty slot counts as a missing cell. The order of these tests matters, since the last one
    // dereferences the array.
    if (!gd3DGrid.cells || id < 1 || id > cells || !gd3DGrid.cells[id - 1]) return {};
    const GridCell* c = gd3DGrid.cells[id - 1];
    return {c->i, c->j, c->k};
}

}  // namespace

// Builds one message line in two steps: the record's code selects a table row, then the row's ids
// value decides how firstId and secondId become numbers in the text. Cell indices are looked up in
// the current grid at call time and are not stored in the record, so the same record can give
// different indices after the grid changes.
std::string gnGetModflowErrorText(const CheckerError& r) {
    const CodeText* entry = nullptr;
    // There is no early exit, so the last row with a matching code is the one kept.
    for (const CodeText& t : kTexts)
        if (t.code == r.code) entry = &t;
    // Leaves before any formatting. Code 0 or 86, for example, ends here.
    if (!entry) return kUnsupported;
    // One extra byte for the terminator. snprintf cuts a longer message to kCheckerLineLength
    // characters and still terminates it, so a long text loses its end but does not overrun the
    // buffer.
    char text[kCheckerLineLength + 1];
    // Done for every kind, even where the first id is a layer, period or segment number. The
    // lookup is then meaningless but harmless, as it returns zeros for an id out of range and
    // those cases do not use the result.
    const Ijk a = mfiCellOf(r.firstId);
    // Every value of Ids has a case, and there is no default. The buffer starts uninitialised, so
    // a new value must get its own case here or the return would read unset characters.
    switch (entry->ids) {
        case mfiNone: std::snprintf(text, sizeof text, "%s", entry->text); break;
        case mfiCell: std::snprintf(text, sizeof text, entry->text, a.i, a.j, a.k); break;
        case mfiFirst: std::snprintf(text, sizeof text, entry->text, r.firstId); break;
        case mfiSecond: std::snprintf(text, sizeof text, entry->text, r.secondId); break;
        // With the first id's cell at 3, 4, 1 and a second id of 2, code 33 ends in "cell i=3,
        // j=4, k=1 for stress period 2."
        case mfiCellPeriod: std::snprintf(text, sizeof text, entry->text, a.i, a.j, a.k, r.secondId); break;
        // Neither id is a cell here, so both are printed unchanged: a first id of 4 and a second
        // id of 2 read as segment 4 in stress period 2.
        case mfiNumbers: std::snprintf(text, sizeof text, entry->text, r.firstId, r.secondId); break;
        case mfiTwoCells: {
            const Ijk b = mfiCellOf(r.secondId);
            std::snprintf(text, sizeof text, entry->text, a.i, a.j, a.k, b.i, b.j, b.k);
            break;
        }
        case mfiLowerUpper: {
            // The second id is the lower cell and is printed first, matching the wording "Top
            // elevation of cell ... is higher than bottom elevation of cell ...".
            const Ijk b = mfiCellOf(r.secondId);
            std::snprintf(text, sizeof text, entry->text, b.i, b.j, b.k, a.i, a.j, a.k);
            break;
        }
        case mfiLayerBelow:
            // The addition is done in long long so that the largest int does not overflow, and the
            // cast back is needed because %d expects an int.
            std::snprintf(text, sizeof text, entry->text, static_cast<int>(r.firstId + 1LL), r.firstId);
            break;
        // If the cell is missing, its index is 0 and the first of the pair prints as -1.
        case mfiNeighbourI: std::snprintf(text, sizeof text, entry->text, a.i - 1, 1, 1, a.i, 1, 1); break;
        case mfiNeighbourJ: std::snprintf(text, sizeof text, entry->text, 1, a.j - 1, 1, 1, a.j, 1); break;
        case mfiNeighbourK: std::snprintf(text, sizeof text, entry->text, 1, 1, a.k - 1, 1, 1, a.k); break;
    }
    // Copied into a std::string up to the terminator, so the local buffer does not outlive the
    // call.
    return text;
}

namespace {

// These opening steps carry the number 1 in their text, so whatever follows them has to start at
// 2.
constexpr const char* kCellAttributes = "1. Select the Cell Attributes command in the MODFLOW menu.";
constexpr const char* kBasicPackage = "1. Select the Basic Package command in the MODFLOW menu.";
constexpr const char* kPointSources = "1. Select the Point Sources/Sinks command in the MODFLOW menu.";
// Stands on its own line between two alternative solutions; the numbering starts again at 1 after
// it.
constexpr const char* kOr = "or:";

// Four lines for a finding that covers a whole layer. The first two steps are fixed, so the
// caller's strings must carry the numbers 3 and 4 themselves.
std::vector<std::string> mfiLayerFix(const char* button, const char* edit) {
    return {"1. Select the BCF Package command in the MODFLOW menu.", "2. Switch to the appropriate layer.", button,
            edit};
}

// Four lines for a stream finding. The flag picks the Segments section for the flow codes 65 and
// 66, whose message names a segment; the other callers pass false for Reaches, where values are
// found by cell. The edit text must begin with 4.
std::vector<std::string> mfiStreamFix(bool segments, const char* edit) {
    return {"1. Select the Stream Package command in the MODFLOW menu.",
            segments ? "2. Find cell by its IJK in the Segments section." : "2. Find cell by its IJK in the Reaches section.",
            "3. Switch to the appropriate stress period.", edit};
}

// Five lines for codes 33 to 36, where a boundary's elevation, head or stage lies below the cell
// bottom. Either side of the comparison can be changed, so the boundary value is offered first and
// the cell's bottom elevation after "or:".
std::vector<std::string> mfiBottomOrPoint(const char* point) {
    return {kPointSources, point, kOr, kCellAttributes, "2. Enter a new value in the Bottom Elevation field."};
}

}  // namespace

// Replaces the contents of lines with the solution for the record's code and returns the number of
// lines, which is at least 1. A case works in one of two ways: it fills lines itself, or it sets
// second, and sometimes first, and leaves the two-line result to the end of the function. A case
// must not do both, because setting second overwrites lines.
int gnGetModflowFixText(std::vector<std::string>& lines, const CheckerError* record) {
    // A null record is treated as code -1, a line that needs no solution, so it yields the single
    // blank line of the default case.
    const int code = record ? record->code : -1;
    const char* second = nullptr;  // the two-line fixes' second line
    // The default suits findings about one cell's value, which then need to set only second. Cases
    // for other menus override it.
    const char* first = kCellAttributes;
    switch (code) {
        // Negative and zero values share a solution, since both are cured by entering a new value.
        // Codes 2 and 4, the same findings for a whole layer, go to the layer steps instead.
        case 1:
        case 3: second = "2. Enter a new value in the Transmissivity field."; break;
        case 5:
        case 7: second = "2. Enter a new value in the Leakance field."; break;
        case 9:
        case 27:
        case 79: second = "2. Enter a new value in the Bottom Elevation field."; break;
        case 11:
        case 13: second = "2. Enter a new value in the Hydraulic Conductivity field."; break;
        case 15:
        case 17: second = "2. Enter a new value in the Primary Storage Coefficient field"; break;
        case 19:
        case 21: second = "2. Enter a new value in the Secondary Storage Coefficient field"; break;
        case 23: second = "2. Enter a new value in the Top Elevation field."; break;
        case 25: second = "2. Enter a new value in the Starting Head field or the Bottom Elevation field."; break;
        case 32: second = "2. Enter a new value in either the Starting Head field or in the Bottom Elevation field."; break;
        // Whole-layer findings are edited through the layer view, not cell by cell.
        case 2:
        case 4:
            lines = mfiLayerFix("3. Select the Transmissivity button.", "4. Edit the layer values for transmissivity.");
            break;
        case 6:
        case 8: lines = mfiLayerFix("3. Select the Leakance button.", "4. Edit the layer values for leakance."); break;
        case 10: lines = mfiLayerFix("3. Select Bottom Elevation button.", "4. Adjust the elevations."); break;
        case 12:
        case 14:
            lines = mfiLayerFix("3. Select the Hydraulic Conductivity button.",
                                "4. Edit the layer values for hydraulic conductivity.");
            break;
        case 16:
        case 18:
            lines = mfiLayerFix("3. Select the Primary Storage Coefficient button.",
                                "4. Edit the layer values for primary storage coefficient.");
            break;
        case 20:
        case 22:
            lines = mfiLayerFix("3. Select the Secondary Storage Coefficient button.",
                                "4. Edit the layer values for secondary storage coefficient.");
            break;
        case 24:
            lines = mfiLayerFix("3. Select the Top Elevation button.", "4. Edit the layer values for top elevation.");
            break;
        case 26:
        case 28:
            lines = mfiLayerFix("3. Select the Bottom Elevation button.", "4. Edit the layer values for bottom elevation.");
            // Code 26 compares starting heads with bottom elevations, so a second way through the
            // starting heads is added, giving 4 + 5 = 9 lines. Code 28 concerns the bottom
            // elevation alone and keeps the first four.
            if (code == 26)
                lines.insert(lines.end(), {kOr, kBasicPackage, "2. Select the Starting Heads button.",
                                           "3. Switch to the appropriate layer.",
                                           "4. Edit the layer values for starting head."});
            break;
        // Both findings compare top with bottom elevations, across two layers for 80 and within
        // one for 83, so either surface may be the one to adjust.
        case 80:
        case 83:
            lines = mfiLayerFix("3. Select either the Top Elevation or the Bottom Elevation button.",
                                "4. Adjust the elevations.");
            break;
        case 82: second = "2. Enter a new value in the Top Elevation field or the Bottom Elevation field."; break;
        case 81:
            lines = {kBasicPackage, "2. Select the Packages button.", "3. Select one solver: SIP, SSOR or PCG2."};
            break;
        // The two codes share the way to the stress periods and differ in the last step: 84 is
        // about the length, 85 about the number of time steps.
        case 84:
        case 85:
            lines = {kBasicPackage, "2. Select the Stress Periods button.",
                     code == 84 ? "3. Enter a length above zero for the stress period."
                                : "3. Enter one time step or more for the stress period."};
            break;
        case 29: lines = {kBasicPackage, "2. Select the Packages button.", "3. Select the Output Control toggle."}; break;
        case 37:
            lines = {kBasicPackage, "2. Select the Starting Heads button.", "3. Edit the values for starting head."};
            break;
        case 60: lines = {kBasicPackage, "2. Select the Save starting heads toggle."}; break;
        // Both codes use the Output Control command, so first is overridden once and only the
        // option named in second depends on the code.
        case 30:
        case 31:
            first = "1. Select the Output Control command in the MODFLOW menu.";
            second = code == 30 ? "2. Select the Save heads option for the time steps where output is desired."
                                : "2. Select the Save drawdowns option for the time steps where output is desired.";
            break;
        // The point source cases replace first and name the section in second. Where the message
        // reports a negative value the step asks for a non-negative one, as in 44; where it
        // reports all zeros it asks for a non-zero one, as in 45.
        case 42:
            first = kPointSources;
            second = "2. In the River section, enter a new value in either the Stage field or the Bottom elevation field.";
            break;
        case 43: first = kPointSources, second = "2. In the River section, enter a non-zero value in the Stage field."; break;
        case 44:
            first = kPointSources, second = "2. In the River section, enter a non-negative value in the Conductance field.";
            break;
        case 45:
            first = kPointSources, second = "2. In the River section, enter a non-zero value in the Conductance field.";
            break;
        case 46:
            first = kPointSources, second = "2. In the River section, enter a non-zero value in the Elevation field.";
            break;
        case 47:
            first = kPointSources, second = "2. In the Drain section, enter a non-negative value in the Conductance field.";
            break;
        case 48:
            first = kPointSources, second = "2. In the Drain section, enter a non-zero value in the Conductance field.";
            break;
        case 49:
            first = kPointSources, second = "2. In the Drain section, enter a non-zero value in the Elevation field.";
            break;
        case 50:
            first = kPointSources;
            second = "2. In the General Head section, enter a non-negative value in the Conductance field.";
            break;
        case 51:
            first = kPointSources;
            second = "2. In the General Head section, enter a non-zero value in the Conductance field.";
            break;
        case 52:
            first = kPointSources, second = "2. In the General Head section, enter a non-zero value in the Head field.";
            break;
        case 53: first = kPointSources, second = "2. In the Well section, enter a new value in the Q field."; break;
        case 54: first = kPointSources, second = "2. In the Well section, enter a non-zero value in the Q field."; break;
        // The message does not tell which boundary type holds the large conductance, so the step
        // speaks of the appropriate section.
        case 58:
            first = kPointSources, second = "2. In the appropriate section, enter a new value in the Conductance field.";
            break;
        case 78:
            first = kPointSources;
            second = "2. In the Time variant specified head section, enter a non-zero value in the Head field.";
            break;
        case 33: lines = mfiBottomOrPoint("2. In the Drain section, enter a new value in the Elevation field."); break;
        case 34: lines = mfiBottomOrPoint("2. In the General Head section, enter a new value in the Head field."); break;
        case 35: lines = mfiBottomOrPoint("2. In the River section, enter a new value in the Elevation field."); break;
        case 36: lines = mfiBottomOrPoint("2. In the River section, enter a new value in the Stage field."); break;
        case 38:
            lines = {"1. Select the Recharge Package command in the MODFLOW menu.",
                     "2. Switch to the appropriate stress period if necessary.", "3. Change the View/Edit option to Flux.",
                     "4. Edit the flux values."};
            break;
        // Two common steps come first, then exactly one of the conditions below adds steps 3 and 4
        // for the array in question, so each of these codes ends with four lines.
        case 39:
        case 40:
        case 41: {
            lines = {"1. Select the Evapotranspiration Package command in the MODFLOW menu.",
                     "2. Switch to the appropriate stress period if necessary."};
            if (code == 39) lines.insert(lines.end(), {"3. Change the View/Edit option to Elevation.", "4. Edit the elevation values."});
            if (code == 40)
                lines.insert(lines.end(),
                             {"3. Change the View/Edit option to ET extinction depth.", "4. Edit the depth values."});
            if (code == 41) lines.insert(lines.end(), {"3. Change the View/Edit option to Max ET rate.", "4. Edit the rate values."});
            break;
        }
        // The direction of the size change does not affect the solution: either move existing
        // boundaries or add new ones, so all three codes give the same five lines.
        case 55:
        case 56:
        case 57:
            lines = {"1. Select the Move Boundary tool in the Tool Palette.",
                     "2. Adjust the location of the boundaries of the appropriate cells.", kOr,
                     "1. Select one of the Add Boundary tools in the Tool Palette",
                     "2. Add new boundaries in the grid where appropriate."};
            break;
        case 61: lines = mfiStreamFix(false, "4. Edit the conductance value (Cond)."); break;
        case 62: lines = mfiStreamFix(false, "4. Edit the stage value (Stage)."); break;
        case 63: lines = mfiStreamFix(false, "4. Edit the bottom elevation value (Botelev)."); break;
        case 64: lines = mfiStreamFix(false, "4. Edit the top elevation value (Topelev)."); break;
        // Zero and negative flow are both corrected in the segment's Flow value, the only stream
        // solutions that pass true.
        case 65:
        case 66: lines = mfiStreamFix(true, "4. Edit the flow value (Flow)."); break;
        case 67: lines = mfiStreamFix(false, "4. Change the conductance value (Cond) to a non-negative number."); break;
        case 68:
            lines = mfiStreamFix(false, "4. Change the roughness value (Rough) to a non-negative, non-zero number.");
            break;
        case 69: lines = mfiStreamFix(false, "4. Change the width value (Width) to a non-negative, non-zero number."); break;
        case 70: lines = mfiStreamFix(false, "4. Change the slope value (Slope) to a non-negative, non-zero number."); break;
        case 71:
            lines = {"1. Select the Toggle Barrier command in the MODFLOW menu.",
                     "2. Enter a non-zero value in the Hydraulic characteristic field."};
            break;
        // One solution serves every boundary type found in an inactive cell: remove the boundary
        // conditions, or make the cell active through a non-zero IBOUND. The separator here is a
        // padded line of its own instead of kOr.
        case 72:
        case 73:
        case 74:
        case 75:
        case 76:
        case 77:
            lines = {kPointSources, "2. Delete all of the boundary conditions.", "                 - OR -                 ",
                     kCellAttributes, "2. Change the IBOUND value to a non-zero number."};
            break;
        // Headings, the "none detected" lines and code 59 get a single blank line, so the caller
        // still receives one line. Code 0 and codes above 85 get the unsupported line. Any
        // negative code is accepted here, even one below -14 that has no row in the message table.
        default: lines = {code < 0 || code == 59 ? " " : kUnsupported}; break;
    }
    // Reached by all cases. A null second means that the case has already filled lines; otherwise
    // the two strings become the whole result, dropping whatever the caller had in the vector.
    if (second) lines = {first, second};
    return static_cast<int>(lines.size());
}
