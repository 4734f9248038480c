// The MT3D model checker's messages and its options in the settings file.
#include <cstdio>

#include "foundation/settings_file.h"
#include "data/grid/grid.h"
#include "work/models/mt3d/check/mt3d_check.h"
#include "data/models/mt3d/mt3d_data.h"

namespace {

// Turns the checker's numeric records into text and keeps the check options in step with the
// settings file. A record reaches gnGetMt3dErrorText through gnBuildCheckerLines, which gets that
// function as an argument from mtBuildMt3dCheck. The message is looked up in kTexts and filled in
// from the record's two ids. gnGetMt3dFixText goes from the same code to the steps of a solution,
// through a switch of its own, so a code has to be known in both places. Reading and saving the
// options share one key table and work on the global transportCheckOptions.
constexpr const char* kSection = "MT3D CHECK set up";

// Ties a settings key to the option byte it fills, through a pointer to member, so that reading
// and saving can both loop over one table. byDefault repeats the initial value in
// TransportCheckOptions; the two have to agree, or a fresh start and a missing key would give
// different options.
struct FlagKey {
    const char* key;
    std::uint8_t TransportCheckOptions::*member;
    std::uint8_t byDefault;
};
// A row added here is both read and saved with no other change. The key strings are what existing
// settings files hold: after renaming one, the old entry is no longer found and the option falls
// back to its default.
constexpr FlagKey kFlagKeys[] = {
    {"BASIC", &TransportCheckOptions::basic, 1},
    {"ADVECTION", &TransportCheckOptions::advection, 1},
    {"DISPERSION", &TransportCheckOptions::dispersion, 1},
    {"SOURCESINK", &TransportCheckOptions::sourceSink, 1},
    {"CHEMICAL", &TransportCheckOptions::chemical, 1},
    {"OTHERS", &TransportCheckOptions::others, 0},
    {"SUPPRESS", &TransportCheckOptions::suppressWarnings, 0},
};

// The texts of the codes from 0; the cell codes take i, j, k, the point
// codes the period then i, j, k, the layer and period codes one number.
enum IdKind { ikNone, ikCell, ikLayer, ikPeriod, ikPointInPeriod };
// ids decides which integers are handed to snprintf for text, so the two must agree: ikCell needs
// three %d, ikPointInPeriod four, ikLayer and ikPeriod one. The compiler cannot check this,
// because the format is not a literal at the call, and a missing argument is undefined behaviour.
struct CodeText {
    int code;
    IdKind ids;
    const char* text;
};
// The codes are the plain numbers that the checks in mt3d_check.cpp pass to Appender::add.
// Renumbering one means changing it there, here and in the switch of gnGetMt3dFixText. The order
// of the rows does not matter, as the lookup compares codes rather than indexing.
constexpr CodeText kTexts[] = {
    {0, ikCell, " Warning:  HTOP value is zero in cell i=%d, j=%d, k=%d."},
    {1, ikLayer, " Warning:  HTOP values are all zero in layer #%d."},
    {2, ikCell, " Error:  Thickness value is zero in cell i=%d, j=%d, k=%d."},
    {3, ikLayer, " Error:  Thickness values are all zero in layer #%d."},
    {4, ikCell, " Error:  Porosity value is zero in cell i=%d, j=%d, k=%d."},
    {5, ikLayer, " Error:  Porosity values are all zero in layer #%d."},
    {6, ikNone, " Warning:  Option to save binary concentration file is not selected."},
    {7, ikCell, " Error: Thickness value is negative in cell i=%d, j=%d, k=%d."},
    {8, ikLayer, " Error:  Thickness values are all negative in layer #%d."},
    {9, ikCell, " Error:  Porosity value is negative in cell i=%d, j=%d, k=%d."},
    {10, ikLayer, " Error:  Porosity values are all negative in layer #%d."},
    {11, ikNone, " Warning:  PERCEL above 1 is written as 1 for the finite difference method."},
    {12, ikCell, " Warning:  Dispersivity value is zero in cell i=%d, j=%d, k=%d."},
    {13, ikLayer, " Warning:  Dispersivity values are all zero in layer #%d."},
    {14, ikCell, " Error:  Dispersivity value is negative in cell i=%d, j=%d, k=%d."},
    {15, ikLayer, " Error:  Dispersivity values are all negative in layer #%d."},
    {16, ikNone, " Warning:  None of the logical flags have been selected."},
    {17, ikPointInPeriod,
     " Warning:  Concentration of zero found in well point source sink for stress period %d in cell i=%d, j=%d, "
     "k=%d."},
    {18, ikPointInPeriod,
     " Error:  Negative concentration found in well point source sink for stress period %d in cell i=%d, j=%d, "
     "k=%d."},
    {19, ikNone, " Warning:  Logical flag for well option selected but no well point source sinks defined."},
    {20, ikPointInPeriod,
     " Warning:  Concentration of zero found in river point source sink for stress period %d in cell i=%d, j=%d, "
     "k=%d."},
    {21, ikPointInPeriod,
     " Error:  Negative concentration found in river point source sink for stress period %d in cell i=%d, j=%d, "
     "k=%d."},
    {22, ikNone, " Warning:  Logical flag for river option selected but no river point source sinks defined."},
    {23, ikPointInPeriod,
     " Warning:  Concentration of zero found in drain point source sink for stress period %d in cell i=%d, j=%d, "
     "k=%d."},
    {24, ikPointInPeriod,
     " Error:  Negative concentration found in drain point source sink for stress period %d in cell i=%d, j=%d, "
     "k=%d."},
    {25, ikNone, " Warning:  Logical flag for drain option selected but no drain point source sinks defined."},
    {26, ikPointInPeriod,
     " Warning:  Concentration of zero found in general head point source sink for stress period %d in cell i=%d, "
     "j=%d, k=%d."},
    {27, ikPointInPeriod,
     " Error:  Negative concentration found in general head point source sink for stress period %d in cell i=%d, "
     "j=%d, k=%d."},
    {28, ikNone,
     " Warning:  Logical flag for general head option selected but no general head point source sinks defined."},
    {29, ikPeriod, " Warning:  Concentration values for areal recharge source sink are all zero for stress period %d."},
    {30, ikPeriod,
     " Error:  Negative concentration values present in areal recharge source sink values for stress period %d."},
    {31, ikPeriod,
     " Warning:  Concentration values for areal evapotranspiration source sink are all zero for stress period %d."},
    {32, ikPeriod,
     " Error:  Negative concentration values present in areal evapotranspiration source sink values for stress "
     "period %d."},
    {33, ikNone, " Error:  Well toggle must be selected if MODFLOW Well package is active."},
    {34, ikNone, " Error:  Drain toggle must be selected if MODFLOW Drain package is active."},
    {35, ikNone, " Error:  River toggle must be selected if MODFLOW River package is active."},
    {36, ikNone, " Error:  General Head toggle must be selected if MODFLOW General Head package is active."},
    {37, ikNone, " Error:  Recharge toggle must be selected if MODFLOW Recharge package is active."},
    {38, ikNone,
     " Error:  Evapotranspiration toggle must be selected if MODFLOW Evapotranspiration package is active."},
    {39, ikNone, " Error:  Source/Sink Package toggle must be selected if a point source/sink is present."},
    {40, ikPeriod, " Error:  Stress period %d has a length of zero or less."},
};

// The i, j, k of a 1-based cell id (j fastest, then i, then k).
void cellIndices(int id, int* i, int* j, int* k) {
    int ni = 0, nj = 0, nk = 0;
    // The grid is asked anew for each record, since a record stores only the cell id. The text
    // therefore names the cell that the id means in the present grid, and records kept across a
    // change of grid size would decode to other indices.
    gdGet3DGridDimensions(&ni, &nj, &nk);
    *i = *j = *k = 0;
    // Guards the divisions below against an empty grid, and keeps an id that was never set (-1)
    // from giving nonsense; i, j and k then stay 0, which no real cell has.
    if (ni < 1 || nj < 1 || id < 1) return;
    // Going to a zero base makes the remainders work at row ends. With ni=10, nj=20 and id 225, n
    // is 224: j = 224 % 20 + 1 = 5, i = (224 / 20) % 10 + 1 = 2, k = 224 / 200 + 1 = 2.
    const long n = id - 1L;
    *j = static_cast<int>(n % nj) + 1;
    *i = static_cast<int>((n / nj) % ni) + 1;
    *k = static_cast<int>(n / (static_cast<long>(ni) * nj)) + 1;
}

}  // namespace

std::string gnGetMt3dErrorText(const CheckerError& r) {
    // Headings and summary lines have negative codes and no row in kTexts, so they are answered
    // before the lookup. The numbers mirror an enum private to mt3d_check.cpp, and both have to
    // change together.
    switch (r.code) {
        case -1: return " No warnings detected in this package.";
        case -2: return " No errors detected in this package.";
        case -3: return "BASIC TRANSPORT PACKAGE:";
        case -4: return "ADVECTION PACKAGE:";
        case -5: return "DISPERSION PACKAGE:";
        case -6: return "SOURCE/SINK MIXING PACKAGE:";
        case -7: return "CHEMICAL REACTION PACKAGE:";
        default: break;
    }
    const CodeText* entry = nullptr;
    // The loop runs to the end, so if a code were listed twice the later row would win.
    for (const CodeText& t : kTexts)
        if (t.code == r.code) entry = &t;
    // Also catches negative codes below -7, which the switch above lets through.
    if (!entry) return " Error:  Unsupported error id in MT3D model checker.";
    char text[kCheckerLineLength + 1];
    int i = 0, j = 0, k = 0;
    switch (entry->ids) {
        // Returned as it stands, without formatting, so a % in such a text would be shown
        // literally.
        case ikNone: return entry->text;
        case ikCell:
            cellIndices(r.firstId, &i, &j, &k);
            std::snprintf(text, sizeof text, entry->text, i, j, k);
            break;
        // Layer and period findings both carry their one number in firstId, so they share the
        // call.
        case ikLayer:
        case ikPeriod: std::snprintf(text, sizeof text, entry->text, r.firstId); break;
        case ikPointInPeriod:
            cellIndices(r.firstId, &i, &j, &k);
            // The record holds the cell first and the period second, but the texts name the period
            // first, hence the swapped order. Code 18 with ids 225 and 3 in a grid of 10 by 20
            // reads "stress period 3 in cell i=2, j=5, k=2".
            std::snprintf(text, sizeof text, entry->text, r.secondId, i, j, k);
            break;
    }
    return text;
}

int mtBuildMt3dCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                     std::vector<const CheckerError*>& recordPointers) {
    const TransportCheckOptions& o = transportCheckOptions;
    // Only the value 1 turns the limit on; any other number from the settings file lists every
    // message, although maximumRepeated is passed either way.
    return gnBuildCheckerLines(records, count, lines, recordPointers, o.repeatedMessages == 1, o.maximumRepeated,
                               gnGetMt3dErrorText, "mtBuildMt3dCheck");
}

void mtReadMt3dCheckOptions(const char* file) {
    TransportCheckOptions& o = transportCheckOptions;
    for (const FlagKey& k : kFlagKeys) {
        BYTE v = 0;
        // The value goes through a local, so the option takes it only when the read succeeded. A
        // failed read assigns the default instead of leaving the option alone, because the global
        // may still hold values from an earlier read.
        o.*k.member = stReadBool(kSection, k.key, &v, file) ? v : k.byDefault;
    }
    if (!stReadInt(kSection, "DISPLAYRGROUP", &o.repeatedMessages, file)) o.repeatedMessages = 1;
    if (!stReadInt(kSection, "MAXDISPLAY", &o.maximumRepeated, file)) o.maximumRepeated = 5;
}

void mtSaveMt3dCheckOptions(const char* file) {
    const TransportCheckOptions& o = transportCheckOptions;
    for (const FlagKey& k : kFlagKeys) stWriteBool(kSection, k.key, o.*k.member, file);
    stWriteInt(kSection, "DISPLAYRGROUP", o.repeatedMessages, file);
    stWriteInt(kSection, "MAXDISPLAY", o.maximumRepeated, file);
}

namespace {

// The five steps of the point source/sink findings of one kind.
std::vector<std::string> mtiPointFix(const char* cells, const char* type) {
    // These steps use no ids, so they also fit the findings that have no cell, such as code 19.
    return {"Choose the Select Cell tool in the Tool Palette.", cells,
            "Select the Point Sources/Sinks command in the MT3D menu.",
            "Enter a nonzero positive value for concentration.", type};
}

// The step that names the layer of a layer finding.
std::string mtiLayerStep(int number, int layer) {
    // The fixed part takes 20 characters and two 32-bit integers at most 22, so 64 is enough for
    // any layer number.
    char step[64];
    std::snprintf(step, sizeof step, "%d. Switch to layer #%d.", number, layer);
    return step;
}

}  // namespace

int gnGetMt3dFixText(std::vector<std::string>& lines, const CheckerError* record) {
    lines.clear();
    // A null record, as stored for the limit line, is treated like a summary line and ends in the
    // default case with a single blank.
    const int code = record ? record->code : -1;
    // This is a layer number only for the layer codes; for cell codes firstId is a cell id, so
    // only the layer cases may use it.
    const int layer = record ? record->firstId : 0;
    constexpr const char* kAttributes = "1. Select the Cell Attributes command in the MT3D menu.";
    constexpr const char* kBasic = "1. Select the Basic Transport Package command in the MT3D menu.";
    constexpr const char* kMixing = "1. Select the Source/Sink Mixing Package command in the MT3D menu.";
    switch (code) {
        case 0: lines = {kAttributes, "2. Enter a new value in the HTOP field."}; break;
        // The step names the top layer outright, since the HTOP check scans layer 1 alone.
        case 1:
            lines = {kBasic, "2. Switch to the top layer.", "3. Select the HTOP button.", "4. Edit the HTOP values."};
            break;
        // A zero and a negative value are cured in the same field, so such codes share their steps
        // here and in the cases below.
        case 2:
        case 7: lines = {kAttributes, "2. Enter a new value in the Thickness field."}; break;
        case 3:
        case 8:
            lines = {kBasic, mtiLayerStep(2, layer), "3. Select the Thickness button.", "4. Edit the thickness values."};
            break;
        case 4:
        case 9: lines = {kAttributes, "2. Enter a new value in the Porosity field."}; break;
        case 5:
        case 10:
            lines = {kBasic, mtiLayerStep(2, layer), "3. Select the Porosity button.", "4. Edit the porosity values."};
            break;
        case 6:
            lines = {kBasic, "2. Select the Output Control button.", "3. Select the Save binary concentration file option."};
            break;
        case 11:
            lines = {"1. Select the Advection Package command in the MT3D menu.", "2. Select the Particles button.",
                     "3. Edit the PERCEL value."};
            break;
        case 12:
        case 14: lines = {kAttributes, "2. Enter a new value in the Longitudinal Dispersivity field."}; break;
        case 13:
        case 15:
            // The layer step is third here, after the button, whereas thickness and porosity
            // switch layer second; that is why mtiLayerStep takes the step number.
            lines = {"1. Select the Dispersion Package command in the MT3D menu.",
                     "2. Select the Longitudinal Dispersivity button.", mtiLayerStep(3, layer),
                     "4. Edit the dispersivity values."};
            break;
        case 16: lines = {kMixing, "2. Select the appropriate package options."}; break;
        case 17:
        case 18:
        case 19: lines = mtiPointFix("Select the appropriate well cells.", "Select the Well option in the Type section."); break;
        case 20:
        case 21:
        case 22:
            lines = mtiPointFix("Select the appropriate river cells.", "Select the River option in the Type section.");
            break;
        case 23:
        case 24:
        case 25:
            lines = mtiPointFix("Select the appropriate drain cells.", "Select the Drain option in the Type section.");
            break;
        case 26:
        case 27:
        case 28:
            lines = mtiPointFix("Select the appropriate general head cells.",
                                "Select the General Head option in the Type section.");
            break;
        case 29:
        case 30:
            lines = {kMixing, "2. Select the Recharge button.", "3. Enter nonzero positive values for the concentration."};
            break;
        case 31:
        case 32:
            lines = {kMixing, "2. Select the Evapotranspiration button.",
                     "3. Enter nonzero positive values for the concentration."};
            break;
        case 33: lines = {kMixing, "2. Select the Well toggle."}; break;
        case 34: lines = {kMixing, "2. Select the Drain toggle."}; break;
        case 35: lines = {kMixing, "2. Select the River toggle."}; break;
        case 36: lines = {kMixing, "2. Select the General Head toggle."}; break;
        case 37: lines = {kMixing, "2. Select the Recharge toggle."}; break;
        case 38: lines = {kMixing, "2. Select the Evapotranspiration toggle."}; break;
        case 39:
            lines = {kBasic, "2. Select the Packages button.", "3. Select the Source/Sink Mixing Package toggle."};
            break;
        case 40:
            lines = {kBasic, "2. Select the Stress Periods button.", "3. Enter a length above zero for the stress period."};
            break;
        default:
            // Negative codes are headings and summaries with nothing to solve. Even they get one
            // line, so the returned count is never 0.
            lines = {code < 0 ? " " : " Error: Unsupported error id in MT3D model checker."};
            break;
    }
    return static_cast<int>(lines.size());
}
