// The MT3D model checker's messages, its options in the settings file and
// its options dialog.
#include <cstdio>

#include "foundation/settings_file.h"
#include "data/grid/grid.h"
#include "work/models/mt3d/check/mt3d_check.h"
#include "data/models/mt3d/mt3d_data.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"

namespace {

constexpr const char* kSection = "MT3D CHECK set up";

struct FlagKey {
    const char* key;
    std::uint8_t TransportCheckOptions::*member;
    std::uint8_t byDefault;
};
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
struct CodeText {
    int code;
    IdKind ids;
    const char* text;
};
constexpr CodeText kTexts[] = {
    {0, ikCell, " Warning:  HTOP value is zero in cell i=%d, j=%d, k=%d."},
    {1, ikLayer, " Warning:  HTOP values are all zero in layer #%d."},
    {2, ikCell, " Warning:  Thickness value is zero in cell i=%d, j=%d, k=%d."},
    {3, ikLayer, " Warning:  Thickness values are all zero in layer #%d."},
    {4, ikCell, " Warning:  Porosity value is zero in cell i=%d, j=%d, k=%d."},
    {5, ikLayer, " Warning:  Porosity values are all zero in layer #%d."},
    {6, ikNone, " Warning:  Option to save binary concentration file is not selected."},
    {7, ikCell, " Error: Thickness value is negative in cell i=%d, j=%d, k=%d."},
    {8, ikLayer, " Error:  Thickness values are all negative in layer #%d."},
    {9, ikCell, " Error:  Porosity value is negative in cell i=%d, j=%d, k=%d."},
    {10, ikLayer, " Error:  Porosity values are all negative in layer #%d."},
    {11, ikNone, " Error:  PERCEL must not exceed 1 when using finite difference method."},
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
};

// The i, j, k of a 1-based cell id (j fastest, then i, then k).
void cellIndices(int id, int* i, int* j, int* k) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    *i = *j = *k = 0;
    if (ni < 1 || nj < 1 || id < 1) return;
    const long n = id - 1L;
    *j = static_cast<int>(n % nj) + 1;
    *i = static_cast<int>((n / nj) % ni) + 1;
    *k = static_cast<int>(n / (static_cast<long>(ni) * nj)) + 1;
}

// Dialog 188.
constexpr int kOptionsDialog = 188;
constexpr int kRepeatGroup = 21, kMaximumEdit = 24;
constexpr int kBasicBox = 27, kAdvectionBox = 5, kDispersionBox = 6, kSourceSinkBox = 7, kChemicalBox = 8,
              kOthersBox = 9, kSuppressBox = 18;

}  // namespace

std::string gnGetMt3dErrorText(const CheckerError& r) {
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
    for (const CodeText& t : kTexts)
        if (t.code == r.code) entry = &t;
    if (!entry) return " Error: Unsupported error id in MT3D model checker.";
    char text[kCheckerLineLength + 1];
    int i = 0, j = 0, k = 0;
    switch (entry->ids) {
        case ikNone: return entry->text;
        case ikCell:
            cellIndices(r.firstId, &i, &j, &k);
            std::snprintf(text, sizeof text, entry->text, i, j, k);
            break;
        case ikLayer:
        case ikPeriod: std::snprintf(text, sizeof text, entry->text, r.firstId); break;
        case ikPointInPeriod:
            cellIndices(r.firstId, &i, &j, &k);
            std::snprintf(text, sizeof text, entry->text, r.secondId, i, j, k);
            break;
    }
    return text;
}

int mtBuildMt3dCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                     std::vector<const CheckerError*>& recordPointers) {
    const TransportCheckOptions& o = transportCheckOptions;
    return gnBuildCheckerLines(records, count, lines, recordPointers, o.repeatedMessages == 1, o.maximumRepeated,
                               gnGetMt3dErrorText, "mtBuildMt3dCheck");
}

void mtReadMt3dCheckOptions(const char* file) {
    TransportCheckOptions& o = transportCheckOptions;
    for (const FlagKey& k : kFlagKeys) {
        BYTE v = 0;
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

void mtMt3dCheckOptionsDialog() {
    TransportCheckOptions& stored = transportCheckOptions;
    TransportCheckOptions copy = stored;
    const int n = kOptionsDialog;
    tkFindWindow(n, 1, 1);
    // A package the model does not use cannot be checked: its box is greyed
    // and cleared; "others" has no checks yet.
    const struct {
        int control;
        std::uint8_t TransportCheckOptions::*member;
        bool inUse;
    } boxes[] = {
        {kBasicBox, &TransportCheckOptions::basic, true},
        {kAdvectionBox, &TransportCheckOptions::advection, mtTrnop.advection != 0},
        {kDispersionBox, &TransportCheckOptions::dispersion, mtTrnop.dispersion != 0},
        {kSourceSinkBox, &TransportCheckOptions::sourceSink, mtTrnop.sourceSink != 0},
        {kChemicalBox, &TransportCheckOptions::chemical, mtTrnop.reaction != 0},
        {kOthersBox, &TransportCheckOptions::others, false},
        {kSuppressBox, &TransportCheckOptions::suppressWarnings, true},
    };
    for (const auto& b : boxes) {
        if (!b.inUse) copy.*b.member = 0;
        tkBindCheck(n, b.control, reinterpret_cast<std::int8_t*>(&(copy.*b.member)));
        tkSetControlEnabled(n, b.control, b.inUse);
    }
    if (!gnRunCheckerOptionsDialog(n, kRepeatGroup, kMaximumEdit, &copy.repeatedMessages, &copy.maximumRepeated))
        return;
    for (const auto& b : boxes)
        if (b.inUse) stored.*b.member = copy.*b.member;
    stored.others = 0;
    stored.repeatedMessages = copy.repeatedMessages;
    stored.maximumRepeated = copy.maximumRepeated;
}
