// The FEMWATER checker's message lines, its options and their settings.
#include <cstdio>

#include "foundation/settings_file.h"
#include "work/models/femwater/check/femwater_check.h"
#include "foundation/messages.h"

// Turns the checker's numeric records into text and keeps its options. gnGetFemwaterErrorText
// picks a format by code and fills in the ids, and fwBuildFemwaterCheck hands it to the shared
// list builder together with the repeat limit; gnGetFemwaterFixText works from the same code to
// give the steps that cure a finding. The one options object is shared by the list builder, the
// settings functions and the checks themselves: it starts with the defaults of its type, and its
// flags are read and saved through one key table. A new code needs a case in both switches, or it
// shows as an unsupported id.
FemwaterCheckOptions femwaterCheckOptions;

namespace {

// Reading and saving share this name. If it changes, options stored under the old name are no
// longer found and the defaults come back.
constexpr const char* kSection = "FEMWATER CHECK set up";

// Gives the printf format of a code, or null when it has none. The formats are string literals, so
// the pointer stays valid. Code 1 has no case because its plural ending needs more than a fixed
// format; gnGetFemwaterErrorText deals with it before calling here. A format may hold at most one
// %d, except for codes 24 to 29, which take two.
const char* fwiFormat(int code) {
    switch (code) {
        // Codes below zero are summary and heading lines. They take no id, and their numbers must
        // match the ones the checks add.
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
        // 17 to 19 and 20 to 22 are twin blocks for print and save times: no times, a first time
        // not above zero, a last time beyond the end. The check passes the first code of a block
        // and adds 0, 1 or 2.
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
        // The six components follow the order of the checker's component table, because it adds 24
        // + k. The two ids are the elements on either side of a shared face.
        case 24: return " Warning:  Kxx values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 25: return " Warning:  Kyy values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 26: return " Warning:  Kzz values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 27: return " Warning:  Kxy values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 28: return " Warning:  Kxz values between elements %d and %d differ by more than 3 orders of magnitude.";
        case 29: return " Warning:  Kyz values between elements %d and %d differ by more than 3 orders of magnitude.";
        // From here to 35 the codes go in pairs, one pair per curve: even for a curve that is not
        // defined, odd for one with too few points. The check computes them as 30 + 2c and 31 + 2c
        // and the fix text reverses that, so no other code can be put in between.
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
        // Six blocks of four codes begin here, at 37, 41, 45, 49, 53 and 57, each in the same
        // order: no series, too few points, negative first time, last time short of the end. The
        // check gets a block's first code and adds 0 to 3, so a head series that ends too early is
        // 37 + 3 = 40.
        case 38: return " Error:  Variable head bc has less than two points for node %d.";
        case 39: return " Error:  First time in variable head bc is less than zero for node %d.";
        case 40: return " Error:  Last time in variable head bc is less than the max. sim. time for node %d.";
        case 41: return " Error:  Variable conc bc has not been defined for node %d.";
        case 42: return " Error:  Variable conc bc has less than two points for node %d.";
        case 43: return " Error:  First time in variable conc bc is less than zero for node %d.";
        case 44: return " Error:  Last time in variable conc bc is less than the max. sim. time for node %d.";
        // Records on faces also carry the face number as second id. The text names only the
        // element, so two faces of one element with the same trouble give two identical lines.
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
        // Null tells the caller to show its unsupported-id line instead of passing a missing
        // format to snprintf.
        default: return nullptr;
    }
}

// The flags in the order they are written, with their defaults.
struct FlagKey {
    const char* key;
    // A pointer to member lets one loop reach each flag without a branch per option. It fits only
    // the std::uint8_t fields, so the two integer settings are read and written separately.
    std::uint8_t FemwaterCheckOptions::*member;
    // Used when the key cannot be read. The options type has the same defaults as initialisers,
    // which hold until the settings are read; the two must stay alike, or an option would change
    // by itself at the first read.
    std::uint8_t byDefault;
};
// Reading and saving both loop over this table, so a flag added here needs no other change for its
// settings. The keys are what existing settings files hold: a renamed key loses the user's saved
// choice.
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


}  // namespace

// Turns one record into its line of text. It is handed to the list builder as a function pointer,
// so its signature must keep matching the builder's parameter.
std::string gnGetFemwaterErrorText(const CheckerError& r) {
    // Room for 255 characters and the terminator. snprintf cuts longer text instead of writing
    // past the end, and the line array cuts at 254 in any case.
    char text[kCheckerLineLength + 1];
    if (r.code == 1) {
        // The second id is a count of faces here: element 12 with a count of 1 reads "Element 12
        // has 1 nonplanar face." and with a count of 3 "Element 12 has 3 nonplanar faces."
        std::snprintf(text, sizeof text, " Error: Element %d has %d nonplanar face%s", r.firstId, r.secondId,
                      r.secondId == 1 ? "." : "s.");
        return text;
    }
    const char* format = fwiFormat(r.code);
    if (!format) return " Error: Unsupported error id in FEMWATER model checker.";
    // Only these formats have two conversions. A format that gains a second %d must be added to
    // this test, or snprintf would read an argument that was never passed. The other branch also
    // serves headings and findings without an object: printf functions ignore arguments the format
    // does not use, so their -1 is not shown.
    if (r.code >= 24 && r.code <= 29)
        std::snprintf(text, sizeof text, format, r.firstId, r.secondId);
    else
        std::snprintf(text, sizeof text, format, r.firstId);
    return text;
}

// The record pointers refer to the records passed in, so that vector must not grow, be refilled or
// be freed while the lines are in use. With the default limit of 5, a run of eight records of code
// 4 gives five messages and the limit line for the sixth; the last two give nothing.
int fwBuildFemwaterCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                         std::vector<const CheckerError*>& recordPointers) {
    const FemwaterCheckOptions& o = femwaterCheckOptions;
    // Only the value 1 switches the limit on; 0, or any other number found in the settings, lists
    // everything. With the limit on, a maximum of 0 puts the limit line in place of the first
    // record of a run, and a negative maximum never takes effect.
    return gnBuildCheckerLines(records, count, lines, recordPointers, o.repeatedMessages == 1, o.maximumRepeated,
                               gnGetFemwaterErrorText, "fwBuildFemwaterCheck");
}

// Sets every option, from the file or from its default, so nothing chosen earlier in the session
// survives the call.
void fwReadCheckOptions(const char* file) {
    FemwaterCheckOptions& o = femwaterCheckOptions;
    for (const FlagKey& k : kFlagKeys) {
        BYTE v = 0;
        // v counts only when the read succeeds. That keeps a stored 0, a check the user switched
        // off, apart from a key that is absent: MESH stored as 0 stays off, while a file without
        // MESH switches it on.
        o.*k.member = stReadBool(kSection, k.key, &v, file) ? v : k.byDefault;
    }
    // The live option is itself the target of the read, so a failed read has to set the default
    // explicitly; otherwise the value from before the call could remain.
    if (!stReadInt(kSection, "DISPLAYRGROUP", &o.repeatedMessages, file)) o.repeatedMessages = 1;
    if (!stReadInt(kSection, "MAXDISPLAY", &o.maximumRepeated, file)) o.maximumRepeated = 5;
}

void fwSaveCheckOptions(const char* file) {
    const FemwaterCheckOptions& o = femwaterCheckOptions;
    // Every flag is written, even one that equals its default, so a saved file keeps the user's
    // choices should a default change later.
    for (const FlagKey& k : kFlagKeys) stWriteInt(kSection, k.key, o.*k.member, file);
    stWriteInt(kSection, "DISPLAYRGROUP", o.repeatedMessages, file);
    stWriteInt(kSection, "MAXDISPLAY", o.maximumRepeated, file);
}

namespace {

// The third step of a boundary-condition series finding: 0 not defined
// (a curve of the section's quantity), 1 too few points, 2 a negative
// first time, 3 a last time before the end of the simulation.
std::string fwiSeriesStep(int kind, const char* quantity) {
    // kind is the distance of a code from the first code of its block. The quantity is used for
    // kind 0 alone, and any number outside 0 to 2 gets the last-time step.
    switch (kind) {
        case 0: return std::string("3. Enter a curve describing ") + quantity + " vs. time.";
        case 1: return "3. Ensure that at least two points are defined in the series.";
        case 2: return "3. Correct the initial time to be greater than or equal to zero.";
        default: return "3. Correct the final time to be greater than or equal to the maximum simulation time.";
    }
}

}  // namespace

// Replaces the lines with the steps for the record's code. Each path leaves at least one line, so
// the count returned is never 0. The cases that work out an index or a wording from the code rely
// on the numbering described at the formats, and must change along with it.
int gnGetFemwaterFixText(std::vector<std::string>& lines, const CheckerError* record) {
    lines.clear();
    // The limit line in the list has no record. Its null is treated as a summary line and so gets
    // the single blank.
    const int code = record ? record->code : -1;
    constexpr const char* kNodeFace = "1. Select the Assign Node/Face BC command in the FEMWATER menu.";
    constexpr const char* kPoint = "1. Select the Point Source/Sink BC command in the FEMWATER menu.";
    constexpr const char* kMaterials = "1. Select the Material Properties command in the FEMWATER menu.";
    constexpr const char* kWhichMaterials = "2. Select the appropriate material(s).";
    constexpr const char* kReachAttributes = "1. Select the Canal Reach Attributes command from the FEMWATER menu.";
    constexpr const char* kReachNodeAttributes =
        "1. Select the Canal Reach Node Attributes command from the FEMWATER menu.";
    constexpr const char* kStructure = "2. Change the control structure type.";
    // Serves the six blocks of series findings, where only the menu, the section and the quantity
    // differ. from is the first code of the block: code 55 with from 53 gives kind 2, the step
    // that corrects the initial time. It captures by reference, so it must not outlive this call.
    const auto series = [&](const char* first, const char* second, const char* quantity, int from) {
        lines = {first, second, fwiSeriesStep(code - from, quantity)};
    };
    // Headings and summary lines have nothing to cure, but the caller still gets one line to show.
    if (code < 0) {
        lines = {" "};
        return 1;
    }
    switch (code) {
        case 1:
            lines = {"This situation typically occurs:",
                     "1. when quadrilateral elements in the 2D mesh are extruded in to Hexahedral elements",
                     "   using layer surfaces which are not planar.  Try using all triangular elements in the 2D",
                     "   mesh.  You can convert the quadrilateral elements to triangles using the Split",
                     "   Quadrilaterals command in the Modify Mesh menu in the 2D Mesh Module.",
                     "2. when the coordinates of a node in the 3D mesh have been altered in such a way that one",
                     "   of the quadrilateral faces attached to the node has become nonplanar.  You can rectify",
                     "   the problem by repositioning the node to its original location or by recreating the mesh."};
            break;
        case 2:
        case 3: lines = {"1. Select the Renumber command in the Mesh menu."}; break;
        case 4: lines = {"1. Select the Delete command from the Edit menu."}; break;
        case 5:
            lines = {"1. Select the Run Options command from the FEMWATER menu.", "2. Select the Transient option."};
            break;
        case 6:
            lines = {"1. Select the Assign Node/Face BC command from the FEMWATER menu.",
                     "2. Assign a value for both head and concentration."};
            break;
        case 7:
            lines = {"1. Select the Point Source/Sink BC command from the FEMWATER menu.",
                     "2. Assign a value for both flow rate and concentration."};
            break;
        case 8:
        case 9:
        case 10:
        case 11: {
            // Indexed by code - 8, so the entries must stay in the order of codes 8 to 11:
            // pressure head, concentration, moisture content, velocity. Code 10 takes entry 2.
            static constexpr const char* kData[] = {
                "2. Select the Data button beneath the Read pressure heads from data set file option.",
                "2. Select the Data button beneath the Read concentrations from data set file option.",
                "2. Select the Data button in the Moisture content Section.",
                "2. Select the Data button in the Velocity section."};
            lines = {"1. Select the Initial Conditions command in the FEMWATER menu.", kData[code - 8],
                     "3. Select a data set."};
            break;
        }
        case 12:
            lines = {"1. Select the Time Control command in the FEMWATER menu.",
                     "2. Enter a positive value for the time step."};
            break;
        case 13:
        case 14:
        case 15:
        case 16:
            // Code 14 alone concerns the step sizes; 13, 15 and 16 concern the series or its
            // times, so the third step differs for 14 only.
            lines = {"1. Select the Time Control command in the FEMWATER menu.", "2. Select the Variable times button.",
                     code == 14 ? "3. Enter appropriate time step values." : "3. Enter appropriate values for times."};
            break;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 22:
            // One text serves both blocks: codes up to 19 lead to the print times and 20 to 22 to
            // the save times.
            lines = {"1. Select the Output Control command in the FEMWATER menu.",
                     code <= 19 ? "2. Select the Print times button." : "2. Select the Save times button.",
                     "3. Enter appropriate values for times."};
            break;
        case 23:
            lines = {kMaterials, "2. Select the appropriate material.", "3. Edit values for hydraulic conductivity."};
            break;
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
            // A large contrast between neighbours can come from the conductivity values or from a
            // wrong material on one of the elements, so both ways out are given.
            lines = {kMaterials,
                     kWhichMaterials,
                     "3. Edit values for hydraulic conductivity.",
                     "or:",
                     "Using the Select Elements tool, reassign the materials assigned to the elements in the",
                     "specified region."};
            break;
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35: {
            static constexpr const char* kButtons[] = {"Moisture Content", "Rel Conductivity", "Water Capacity"};
            // Reverses the check's numbering. Code 33 is 3 past the start: 3 / 2 = 1 picks Rel
            // Conductivity and the remainder 1 means the curve exists but needs editing. Code 34
            // gives 2 and 0, so the Water Capacity curve has to be defined. The buttons must keep
            // the order in which the check visits the curves.
            const bool define = (code - 30) % 2 == 0;
            lines = {kMaterials, kWhichMaterials,
                     std::string("3. Select the ") + kButtons[(code - 30) / 2] +
                         (define ? " button and define an XY series." : " button and edit the XY series.")};
            break;
        }
        case 36: lines = {kMaterials, kWhichMaterials, "3. Edit the value in the Bulk density field."}; break;
        case 37:
        case 38:
        case 39:
        // The last argument must be the lowest case label of its group. With 41 here, code 37
        // would become kind -4 and show the last-time step instead of asking for a curve.
        case 40: series(kNodeFace, "2. In the Head section, select the Define series button.", "head", 37); break;
        case 41:
        case 42:
        case 43:
        case 44:
            // The wording is the same as for 49 to 52, which are concentrations on faces rather
            // than nodes. Only the first code differs, and it has to, for the kind to come out
            // between 0 and 3.
            series(kNodeFace, "2. In the Concentration section, select the Define series button.", "concentration",
                   41);
            break;
        case 45:
        case 46:
        case 47:
        case 48: series(kNodeFace, "2. In the Flux section, select the Define series button.", "flux", 45); break;
        case 49:
        case 50:
        case 51:
        case 52:
            series(kNodeFace, "2. In the Concentration section, select the Define series button.", "concentration",
                   49);
            break;
        case 53:
        case 54:
        case 55:
        case 56:
            series(kPoint, "2. In the Flow Rate section, select the Define series button.", "flow rate", 53);
            break;
        case 57:
        case 58:
        case 59:
        case 60:
            series(kPoint, "2. In the Concentration section, select the Define series button.", "concentration", 57);
            break;
        case 61:
        // A missing flow rate and a zero one are cured alike, by entering a nonzero value. Code 63
        // has its own text because there the sign is what matters.
        case 62: lines = {kPoint, "2. Enter a nonzero value for the flow rate."}; break;
        case 63: lines = {kPoint, "2. Enter a negative value for the flow rate."}; break;
        case 64:
            // Codes 64 and 65 are the variable-rate partners of 62 and 63, so the change is made
            // inside the series instead of in a single value.
            lines = {kPoint, "2. Select the framed variable series.", "3. Enter some nonzero values for the flow rate."};
            break;
        case 65:
            lines = {kPoint, "2. Select the framed variable series.",
                     "3. Change the positive flow rates to zero or negative values."};
            break;
        case 66:
            lines = {"1. Determine which reach to reverse.", "2. Select it using the select reach tool in the toolbox.",
                     "3. Select the Reverse Reach Direction command from the FEMWATER menu."};
            break;
        case 67:
            lines = {"1. Select the Canal Reach Attributes command from the FEMWATER menu.", kStructure};
            break;
        case 68:
        case 69: lines = {kReachAttributes, kStructure}; break;
        case 70:
            // These steps move the mesh to meet the canal. The check accepts a node within 0.001
            // of the bottom elevation, so typing 12.346 for a bottom at 12.3456 is close enough,
            // provided the node also lies within 0.001 of the canal node in x and y.
            lines = {"1. Select the elements on one side of the canal.",
                     "2. Select the Hide command from the Display menu.",
                     "3. Select the Oblique View command from the View menu.",
                     "4. Adjust the view if necessary using the Rotate tool in the Tool Palette.",
                     "5. Choose the Select Node tool.",
                     "6. Select the appropriate nodes in the groundwater mesh beneath the canal nodes/vertices.",
                     "7. Type the canal bottom elevation in the z field in the Edit Window."};
            break;
        case 71:
            lines = {"1. Select the Canal Reach Attributes command in the FEMWATER menu.",
                     "2. Edit the initial water elevation."};
            break;
        case 72: lines = {kReachAttributes, "2. Edit the top or bottom elevation."}; break;
        case 73: lines = {kReachAttributes, "2. Enter the xy series."}; break;
        case 74: lines = {kReachNodeAttributes, "2. Enter the xy series."}; break;
        case 75: lines = {kReachNodeAttributes, "2. Edit the appropriate input field."}; break;
        case 76: lines = {kReachAttributes, "2. Edit the appropriate input field."}; break;
        case 77:
            lines = {kReachNodeAttributes, "2. Edit the \"Reach/Node ID\" edit field under pumping stations."};
            break;
        case 78:
        case 79:
        case 80:
        case 81: {
            // Indexed by code - 78: head and concentration at nodes, then flux and concentration
            // on faces. Code 80 takes entry 2. Entries 1 and 3 read the same but both are needed
            // to keep the index simple.
            static constexpr const char* kChange[] = {"2. Change the head to a non-zero value.",
                                                      "2. Change the concentration to a non-zero value.",
                                                      "2. Change the flux to a non-zero value.",
                                                      "2. Change the concentration to a non-zero value."};
            lines = {"1. Select the Assign Node/Face BC command from the FEMWATER menu.", kChange[code - 78]};
            break;
        }
        case 82:
            lines = {"1. Select the Attributes command in the Edit menu.", "2. Select the Material button.",
                     "3. Pick a material other than the dummy material (0)."};
            break;
        // Reached by code 0 and by any number without a case. The wording is the one
        // gnGetFemwaterErrorText gives for an unknown code, so message and fix agree.
        default: lines = {" Error: Unsupported error id in FEMWATER model checker."}; break;
    }
    return static_cast<int>(lines.size());
}
