// The FEMWATER checker's message lines, its options, their settings and
// the options dialog.
#include <cstdio>

#include "foundation/settings_file.h"
#include "work/models/femwater/check/femwater_check.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

FemwaterCheckOptions femwaterCheckOptions;

namespace {

constexpr const char* kSection = "FEMWATER CHECK set up";

const char* fwiFormat(int code) {
    switch (code) {
        case -1: return " No warnings detected.";
        case -2: return " No errors detected.";
        case -3: return "MESH QUALITY:";
        case -4: return "RUN OPTIONS:";
        case -5: return "INITIAL CONDITIONS:";
        case -6: return "TIME CONTROL:";
        case -7: return "OUTPUT CONTROL:";
        case -8: return "MATERIALS:";
        case -9: return "BOUNDARY CONDITIONS:";
        case -10: return "SOURCE/SINKS:";
        case -11: return "ITERATION PARAMETERS:";
        case -12: return "CANALS:";
        case 2: return " Error:  Node numbering gap detected. Node number %d is missing.";
        case 3: return " Error:  Element numbering gap detected. Element number %d is missing.";
        case 4: return " Error:  Node number %d is not attached to any element.";
        case 5: return " Warning:  Coupled and steady state options simultaneously selected.";
        case 6: return " Error:  Head but no concentration defined in coupled simulation for boundary node %d.";
        case 7: return " Error:  Flow rate but no concentration defined in coupled simulation for pt. source/sink %d.";
        case 8: return " Error:  Pressure head data set has not been defined.";
        case 9: return " Error:  Concentration data set has not been defined.";
        case 10: return " Error:  Moisture content data set has not been defined.";
        case 11: return " Error:  Velocity data set has not been defined.";
        case 12: return " Error:  Constant time step value is negative or zero.";
        case 13: return " Error:  No variable time step defined.";
        case 14: return " Error:  Variable time step value is negative or zero.";
        case 15: return " Error:  Initial time for variable time step is negative.";
        case 16: return " Error:  Final time for variable time step is lower than the maximum simulation time.";
        case 17: return " Error:  Time steps not defined for print at specified times option.";
        case 18:
            return " Error:  Initial time step value is less than or equal to zero for the print at specified times "
                   "option.";
        case 19:
            return " Error:  Final time step value is greater than the max sim. time for the print at specified times "
                   "option.";
        case 20: return " Error:  Time steps not defined for save at specified times option.";
        case 21:
            return " Error:  Initial time step value is less than or equal to zero for the save at specified times "
                   "option.";
        case 22:
            return " Error:  Final time step value is greater than the max sim. time for the save at specified times "
                   "option.";
        case 23: return " Error:  Negative hydraulic conductivity found in material #%d.";
        case 24: return " Warning:  Kxx values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 25: return " Warning:  Kyy values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 26: return " Warning:  Kzz values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 27: return " Warning:  Kxy values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 28: return " Warning:  Kxz values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 29: return " Warning:  Kyz values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 30: return " Error:  Unsaturated zone head series (moisture content) not defined for material #%d";
        case 31: return " Error:  Not enough points in unsaturated zone head series (moisture content) for material #%d";
        case 32: return " Error:  Unsaturated zone head series (relative conductivity) not defined for material #%d";
        case 33:
            return " Error:  Not enough points in unsaturated zone head series (relative conductivity) for material "
                   "#%d";
        case 34: return " Error:  Unsaturated zone head series (water capacity) not defined for material #%d";
        case 35: return " Error:  Not enough points in unsaturated zone head series (water capacity) for material #%d";
        case 36: return " Error:  Negative or zero bulk density in material #%d.";
        case 37: return " Error:  Variable head bc series is not defined for node %d.";
        case 38: return " Error:  Variable head bc has less than two points for node %d.";
        case 39: return " Error:  First time in variable head bc is less than zero for node %d.";
        case 40: return " Error:  Last time in variable head bc is less than the max. sim. time for node %d.";
        case 41: return " Error:  Variable conc bc has not been defined for node %d.";
        case 42: return " Error:  Variable conc bc has less than two points for node %d.";
        case 43: return " Error:  First time in variable conc bc is less than zero for node %d.";
        case 44: return " Error:  Last time in variable conc bc is less than the max. sim. time for node %d.";
        case 45: return " Error:  Face variable flux bc has not been defined for element %d.";
        case 46: return " Error:  Face variable flux bc has less than two points for element %d.";
        case 47: return " Error:  First time in face variable flux bc is less than zero for element %d.";
        case 48: return " Error:  Last time in face variable flux bc is less than the max. sim. time for element %d.";
        case 49: return " Error:  Face variable conc bc has not been defined for element %d.";
        case 50: return " Error:  Face variable conc bc has less than two points for element %d.";
        case 51: return " Error:  First time in face variable conc bc is less than zero for element %d.";
        case 52: return " Error:  Last time in face variable conc bc is less than the max. sim. time for element %d.";
        case 53: return " Error:  Variable point source/sink flow rate bc has not been defined for node %d.";
        case 54: return " Error:  Variable point source/sink flow rate bc has less than two points for node %d.";
        case 55:
            return " Error:  First time in variable point source/sink flow rate bc is less than zero for node %d.";
        case 56:
            return " Error:  Last time in variable point source/sink flow rate bc is less than the max. sim. time for "
                   "node %d.";
        case 57: return " Error:  Variable point source/sink concentration bc has not been defined for node %d.";
        case 58: return " Error:  Variable point source/sink concentration bc has less than two points for node %d.";
        case 59:
            return " Error:  First time in variable point source/sink concentration bc is less than zero for node %d.";
        case 60:
            return " Error:  Last time in variable point source/sink concentration bc is less than the max. sim. time "
                   "for node %d.";
        case 61: return " Error:  Concentration defined, but no flow rate defined for node %d.";
        case 62: return " Warning:  Constant flow rate is zero for node %d.";
        case 63: return " Warning:  Constant flow rate is positive (injection well) for node %d.";
        case 64: return " Warning:  Variable flow rates are all zero for node %d.";
        case 65: return " Warning:  Positive variable flow rate (injection well) found for node %d.";
        case 66:
            return " ERROR: Inconsistent reach flows found at mesh node %d. There must be exactly one reach flowing "
                   "out of every mesh node";
        case 67:
            return " ERROR: Invalid weir or interior gate on mesh node %d.  Weirs and interior gates may only be "
                   "placed on interior canal reach nodes.";
        case 68:
            return " ERROR: Invalid flux gate found on mesh node %d.  Flux gates must be on nodes that either enter "
                   "or exit the canal network.";
        case 69:
            return " ERROR: Head gate found on mesh node %d that does not exit the canal network.  Head gates may "
                   "only be placed on reach nodes exiting the canal network.";
        case 70:
            return " ERROR: There is not a ground water mesh node below mesh node %d at the canal bottom elevation.";
        case 71: return " ERROR: Initial water elevation for reach %d is not between bottom and top elevation.";
        case 72: return " ERROR: Top (bank) elevation is below the bottom elevation for reach %d.";
        case 73: return " ERROR: Undefined xy series curves for reach %d.";
        case 74: return " ERROR: Undefined xy series curves for the canal reach node at mesh node %d.";
        case 75:
            return " WARNING: Zero values found for weir bottom elevation and/or opening height on mesh node %d.";
        case 76: return " WARNING: Zero values found for reach attributes on canal reach %d.";
        case 77:
            return " ERROR: Pumping link references a non-existent canal reach or mesh node from pumping station "
                   "originating at mesh node %d.";
        case 78: return " Warning:  Constant head bc value for node %d is zero.";
        case 79: return " Warning:  Constant conc bc value for node %d is zero.";
        case 80: return " Warning:  Face constant flux bc value for element %d is zero.";
        case 81: return " Warning:  Face constant conc bc value for element %d is zero.";
        case 82: return " Warning:  Material ID is zero for element %d.";
        default: return nullptr;
    }
}

// The flags in the order they are written, with their defaults.
struct FlagKey {
    const char* key;
    std::uint8_t FemwaterCheckOptions::*member;
    std::uint8_t byDefault;
};
constexpr FlagKey kFlagKeys[] = {
    {"RUNOPTS", &FemwaterCheckOptions::runOptions, 1},
    {"MESH", &FemwaterCheckOptions::mesh, 1},
    {"INITIAL", &FemwaterCheckOptions::initialConditions, 1},
    {"TIME", &FemwaterCheckOptions::timeControl, 1},
    {"OUTPUT", &FemwaterCheckOptions::outputControl, 1},
    {"MATERIAL", &FemwaterCheckOptions::materials, 1},
    {"BC", &FemwaterCheckOptions::boundaryConditions, 1},
    {"CANAL", &FemwaterCheckOptions::canals, 1},
    {"SINK", &FemwaterCheckOptions::sourceSinks, 1},
    {"ITRPAR", &FemwaterCheckOptions::iterationParameters, 1},
    {"SUPPRESS", &FemwaterCheckOptions::suppressWarnings, 0},
};

constexpr int kOptionsDialog = 183;
constexpr int kRepeatGroup = 21, kMaximumEdit = 24;

}  // namespace

std::string gnGetFemwaterErrorText(const CheckerError& r) {
    char text[kCheckerLineLength + 1];
    if (r.code == 1) {
        std::snprintf(text, sizeof text, " Error: Element %d has %d nonplanar face%s", r.firstId, r.secondId,
                      r.secondId == 1 ? "." : "s.");
        return text;
    }
    const char* format = fwiFormat(r.code);
    if (!format) return " Error: Unsupported error id in FEMWATER model checker.";
    if (r.code >= 24 && r.code <= 29)
        std::snprintf(text, sizeof text, format, r.firstId, r.secondId);
    else
        std::snprintf(text, sizeof text, format, r.firstId);
    return text;
}

int fwBuildFemwaterCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                         std::vector<const CheckerError*>& recordPointers) {
    const FemwaterCheckOptions& o = femwaterCheckOptions;
    return gnBuildCheckerLines(records, count, lines, recordPointers, o.repeatedMessages == 1, o.maximumRepeated,
                               gnGetFemwaterErrorText, "fwBuildFemwaterCheck");
}

void fwReadCheckOptions(const char* file) {
    FemwaterCheckOptions& o = femwaterCheckOptions;
    for (const FlagKey& k : kFlagKeys) {
        BYTE v = 0;
        o.*k.member = stReadBool(kSection, k.key, &v, file) ? v : k.byDefault;
    }
    if (!stReadInt(kSection, "DISPLAYRGROUP", &o.repeatedMessages, file)) o.repeatedMessages = 1;
    if (!stReadInt(kSection, "MAXDISPLAY", &o.maximumRepeated, file)) o.maximumRepeated = 5;
}

void fwSaveCheckOptions(const char* file) {
    const FemwaterCheckOptions& o = femwaterCheckOptions;
    for (const FlagKey& k : kFlagKeys) stWriteInt(kSection, k.key, o.*k.member, file);
    stWriteInt(kSection, "DISPLAYRGROUP", o.repeatedMessages, file);
    stWriteInt(kSection, "MAXDISPLAY", o.maximumRepeated, file);
}

void fwCheckOptionsDialog() {
    FemwaterCheckOptions copy = femwaterCheckOptions;
    const int n = kOptionsDialog;
    tkFindWindow(n, 1, 1);
    const struct {
        int control;
        std::uint8_t* flag;
    } boxes[] = {{28, &copy.runOptions},        {27, &copy.mesh},
                 {3, &copy.initialConditions},  {4, &copy.timeControl},
                 {5, &copy.outputControl},      {6, &copy.materials},
                 {7, &copy.boundaryConditions}, {9, &copy.canals},
                 {8, &copy.sourceSinks},        {29, &copy.iterationParameters},
                 {18, &copy.suppressWarnings}};
    for (const auto& b : boxes) tkBindCheck(n, b.control, reinterpret_cast<std::int8_t*>(b.flag));
    if (gnRunCheckerOptionsDialog(n, kRepeatGroup, kMaximumEdit, &copy.repeatedMessages, &copy.maximumRepeated))
        femwaterCheckOptions = copy;
}
