// The SEEP2D model checker: options and their settings, the checks, the
// messages and their suggested solutions, and the analysis options dialog.
#include "ui/models/seep2d/seep2d_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <unordered_set>

#include "foundation/settings_file.h"
#include "data/datasets/material.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "ui/models/seep2d/seep2d.h"
#include "ui/models/checker/checker_goto.h"
#include "ui/models/checker/checker_options_dialog.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "data/common/module_codes.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

// The options shared by the whole checker: spReadCheckOptions fills them, the options dialog
// replaces them on acceptance, and both the run and the building of the lines read them.
Seep2DCheckOptions seep2dCheckOptions;

namespace {

// Section of the settings file that holds the keys; reading and saving must use the same one.
constexpr const char* kSection = "SEEP2D CHECK set up";

// Headings and summary lines.
enum : int {
    // Lines that are no findings have negative codes, which keeps them apart from the findings 1
    // to 15. gnGetSeep2dFixText relies on the sign to answer them with a blank line.
    kNoWarnings = -1,
    kNoErrors = -2,
    kMeshHeading = -3,
    kAnalysisHeading = -4,
    kMaterialsHeading = -5,
    kBCHeading = -6,
    kPressureHeading = -7,
};

// One pass of the material comparisons: the value a material gives.
using MaterialValue = double (*)(const Material*);

double spiK1(const Material* m) { return m->seepK1; }
double spiK2(const Material* m) { return m->seepK2; }
double spiKro(const Material* m) { return m->seepKro; }
double spiVgN(const Material* m) { return m->vanGenuchtenN; }

// The elements across the element's edges (each at most once).
std::vector<Element*> spiEdgeNeighbors(const Element* e) {
    // Walks the corners in order and, for each edge from a to b, looks through the elements linked
    // to a for one that also has b next to a. Stepping with elNextCornerIndex instead of adding 1
    // leaves the corner order to the element topology.
    std::vector<Element*> out;
    const int corners = elGetCornerCount(e);
    int i = 0;
    for (int k = 0; k < corners; ++k, i = elNextCornerIndex(e, i)) {
        const MeshNode* a = e->nodes[i];
        const MeshNode* b = e->nodes[elNextCornerIndex(e, i)];
        if (!a || !b) continue;
        for (const ElementLink* link = a->elementLinks; link; link = link->next) {
            Element* f = link->element;
            // Skips the element itself, and one already found, which can share more than one edge
            // with it.
            if (f == e || std::find(out.begin(), out.end(), f) != out.end()) continue;
            const int at = elGetNodeIndex(f, a);
            // An index at or past nodeCount means that the node was not found in f, and must not
            // be used for the lookups below.
            if (at >= f->nodeCount) continue;
            // Both directions are tried because a neighbour may run along the shared edge either
            // way. For the edge 5-8, a neighbour with corners 8, 5, 9 has 8 before 5 and so
            // matches on the previous corner.
            if (f->nodes[elNextCornerIndex(f, at)] == b || f->nodes[elPreviousCornerIndex(f, at)] == b)
                out.push_back(f);
        }
    }
    return out;
}

// Collects the findings of one run in the caller's list. Each section adds its heading, then its
// findings, and a summary line where it found nothing. The first record that cannot be added
// clears ok_, after which add does nothing, so sections need not test every call.
class Checker {
public:
    explicit Checker(std::vector<CheckerError>& records) : records_(records) {}
    bool ok() const { return ok_; }
    // The ids default to -1 for headings, summaries and findings whose text names no object.
    void add(int code, int first = -1, int second = -1) {
        if (ok_ && !gnAddErrorData(records_, code, first, second)) ok_ = false;
    }

    // Adds only the heading and the summary lines; no option is examined.
    void analysisOptions() {
        add(kAnalysisHeading);
        if (!suppressed()) add(kNoWarnings);
        add(kNoErrors);
    }

    void mesh() {
        add(kMeshHeading);
        const NodeList& nodes = me2DMesh.nodes;
        const ElementList& elements = me2DMesh.elements;
        if (!suppressed()) {
            const int bandwidth = spiComputeBandwidth();
            // Warns when the bandwidth exceeds both 40 percent of the highest node id and 20. With
            // 100 nodes the limit is 40, so 41 warns and 40 does not; with 30 nodes the limit is
            // 12, yet a bandwidth of 15 passes because it is not above 20.
            if (static_cast<int>(nodes.maxId * 0.4) < bandwidth && bandwidth > 20)
                add(1, bandwidth);
            else
                add(kNoWarnings);
        }
        bool errors = false;
        // With distinct ids counted from 1, an equal count and highest id leave no room for a gap,
        // so the ids are collected and sorted only when the two differ.
        if (nodes.maxId != nodes.count) {
            std::vector<int> ids;
            for (const MeshNode* n = nodes.first; n; n = n->next) ids.push_back(n->id);
            errors = gaps(ids, 2) || errors;
        }
        if (elements.maxId != elements.count) {
            std::vector<int> ids;
            for (const Element* e = elements.first; e; e = e->next) ids.push_back(e->id);
            // The call stands before the || so that it always runs; the other way round, a gap
            // among the nodes would hide those among the elements.
            errors = gaps(ids, 3) || errors;
        }
        for (const MeshNode* n = nodes.first; n; n = n->next)
            if (!n->elementLinks) {
                // A node without element links belongs to no element. This is the one finding that
                // gnGoToSeep2dError can select.
                add(4, n->id);
                errors = true;
            }
        if (!errors) add(kNoErrors);
    }

    void materials() {
        add(kMaterialsHeading);
        const Seep2DModel& m = seep2dModel;
        if (!suppressed()) {
            // The passes return nothing, so the number of records before and after them tells
            // whether they warned.
            const std::size_t before = records_.size();
            comparePass(spiK1, 6, false);
            // Each pass compares one property and has its own code; only the kro pass also looks
            // at signs.
            comparePass(spiK2, 7, false);
            comparePass(spiKro, 8, true);
            comparePass(spiVgN, 9, false);
            if (records_.size() == before) add(kNoWarnings);
        }
        // Only materials assigned to an element are tested, so an unused one with unset values
        // raises no error.
        std::unordered_set<const Material*> used;
        for (const Element* e = me2DMesh.elements.first; e; e = e->next)
            if (e->material) used.insert(e->material);
        bool errors = false;
        // A missing material list is treated as an empty one.
        for (const Material* x = mlMaterialList ? mlMaterialList->first : nullptr; x; x = x->next) {
            if (!used.count(x)) continue;
            // Both conductivities must be positive in every model, while the Van Genuchten n
            // matters only for type 2 and kro only for type 1. However many of these values fail,
            // a material gives one record.
            if (x->seepK1 <= 0.0 || x->seepK2 <= 0.0 || (m.modelType == 2 && x->vanGenuchtenN <= 0.0) ||
                (m.modelType == 1 && x->seepKro <= 0.0)) {
                add(5, x->id);
                errors = true;
            }
        }
        if (!errors) add(kNoErrors);
    }

    // Like the analysis options, this section reports its heading and summary lines without
    // examining anything.
    void boundaryConditions() {
        add(kBCHeading);
        if (!suppressed()) add(kNoWarnings);
        add(kNoErrors);
    }

    void negativePressures() {
        add(kPressureHeading);
        bool errors = false;
        // Only head conditions are tested. The head is given relative to the datum, so the datum
        // is added before comparing with the node's elevation: datum 10 and value 5 make 15, an
        // error at y = 16 but not at y = 15, where the two are equal.
        for (const MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
            if (n->seep2dBC && n->seep2dBC->kind == spHead && n->seep2dBC->value + seep2dModel.datum < n->y) {
                add(15, n->id);
                errors = true;
            }
        add(kNoWarnings);
        if (!errors) add(kNoErrors);
    }

private:
    static bool suppressed() { return seep2dCheckOptions.suppressWarnings != 0; }

    // Every id from the smallest to the largest that no object has.
    bool gaps(std::vector<int>& ids, int code) {
        if (ids.empty()) return false;
        // Sorts the caller's list in place, after which neighbouring entries enclose the gaps.
        std::sort(ids.begin(), ids.end());
        bool found = false;
        // Sorted ids 1, 3, 6 report 2, 4 and 5; duplicates enclose nothing. The counter is a long
        // long so that adding 1 to the largest int cannot overflow, and testing ok_ ends a long
        // gap once memory runs out.
        for (std::size_t i = 1; i < ids.size() && ok_; ++i)
            for (long long id = static_cast<long long>(ids[i - 1]) + 1; id < ids[i] && ok_; ++id) {
                add(code, static_cast<int>(id));
                found = true;
            }
        return found;
    }

    // Each pair of edge neighbours once: an element against the neighbours
    // not visited yet in this pass, then it is visited.
    void comparePass(MaterialValue value, int code, bool signs) {
        // The set belongs to one pass, since each property has to compare all the pairs again.
        std::unordered_set<const Element*> visited;
        for (Element* e = me2DMesh.elements.first; e && ok_; e = e->next) {
            if (e->material) {
                const double v = value(e->material);
                for (const Element* f : spiEdgeNeighbors(e)) {
                    if (visited.count(f) || !f->material) continue;
                    const double w = value(f->material);
                    // Both values must be positive, as a ratio to zero or a negative value says
                    // nothing. The test works in either direction: 5 against 0.004 warns because 5
                    // exceeds 4, and 0.004 against 5 because it is below 0.005, while 5 against
                    // 0.006 does not.
                    if (v > 0.0 && w > 0.0 && (v > 1000.0 * w || v < 0.001 * w)) add(code, e->id, f->id);
                }
                // Asked for in one pass only, or each sign warning would come four times. It still
                // comes once per element, so two elements of the same material give two records.
                if (signs) {
                    const Material* x = e->material;
                    if (x->seepKro < 0.0) add(12);
                    if (x->seepK1 < 0.0) add(10);
                    if (x->seepK2 < 0.0) add(11);
                    if (x->vanGenuchtenAlpha < 0.0) add(13);
                    if (x->vanGenuchtenN < 0.0) add(14);
                }
            }
            // Elements without a material are marked too; marking comes after the comparisons, so
            // of two neighbours the later one finds the earlier visited and skips the pair.
            visited.insert(e);
        }
    }

    // A reference to the caller's list, which must outlive the checker and already holds the
    // findings made before a failure.
    std::vector<CheckerError>& records_;
    bool ok_ = true;
};

// ---- Dialogs ----
constexpr int kAnalysisDialog = 257;
// The control ids of the analysis dialog; the two aquifer buttons are also the event codes that
// its callback looks for.
constexpr int kTitleEdit = 3, kDatumEdit = 4, kUnitWeightEdit = 5;
constexpr int kFlowGroup = 6, kFlowLinesBox = 9;
constexpr int kModelTypeGroup = 25, kModelTypeFirst = 26, kModelTypeLast = 28;
constexpr int kAquiferGroup = 33, kConfinedButton = 34, kUnconfinedButton = 35;

constexpr int kOptionsDialog = 259;
constexpr int kSelectNodesTool = 16;
[[maybe_unused]] constexpr int kMaximumEdit = 3, kRepeatGroup = 14, kSpecifiedMaximum = 16;

// The model type applies to an unconfined aquifer only. The loop depends on the ids of its buttons
// being consecutive.
void spiEnableModelType(bool unconfined) {
    for (int id = kModelTypeFirst; id <= kModelTypeLast; ++id) tkSetControlEnabled(kAnalysisDialog, id, unconfined);
}

// Shared by the node gap and the element gap, which are cured by the same command.
const std::vector<std::string> kRenumber = {"1. Select the Renumber command in the Mesh menu."};
const std::vector<std::string> kSignFix = {"1. Select the Material Properties command in the SEEP2D menu.",
                                           "2. Change the corresponding value to a positive value."};

// The four contrast warnings differ only in the third step, which the caller supplies.
std::vector<std::string> spiContrastFix(const char* third) {
    return {"1. Select the Material Properties command in the SEEP2D menu.",
            "2. Select the appropriate material(s).",
            third,
            "or:",
            "Using the Select Elements tool, reassign the materials assigned to the elements in the",
            "specified region."};
}

}  // namespace

std::string gnGetSeep2dErrorText(const CheckerError& r) {
    // Cases without a number return their text at once; the others only choose a format, filled in
    // after the switch.
    const char* format = nullptr;
    switch (r.code) {
        case kNoWarnings: return " No warnings detected.";
        case kNoErrors: return " No errors detected.";
        case kMeshHeading: return "MESH QUALITY:";
        case kAnalysisHeading: return "ANALYSIS OPTIONS:";
        case kMaterialsHeading: return "MATERIALS:";
        case kBCHeading: return "BOUNDARY CONDITIONS:";
        case kPressureHeading: return "NEGATIVE PRESSURES:";
        case 1: format = " Warning:  Your maximum node bandwidth is high.  Its value is %d"; break;
        case 2: format = " Error:  Node numbering gap detected. Node number %d is missing."; break;
        case 3: format = " Error:  Element numbering gap detected. Element number %d is missing."; break;
        case 4: format = " Error:  Node number %d is not attached to any element."; break;
        case 5:
            format = " Error:  Zero or negative hydraulic conductivity and/or Van Genuchten parameters found in "
                     "material #%d.";
            break;
        case 6:
            format = " Warning:  x-permeability values between elements %d and %d differ by more than 3 orders of "
                     "magnitude.";
            break;
        case 7:
            format = " Warning:  y-permeability values between elements %d and %d differ by more than 3 orders of "
                     "magnitude.";
            break;
        case 8:
            format = " Warning:  kro values between elements %d and %d differ by more than 3 orders of magnitude.";
            break;
        case 9:
            format = " Warning:  Van Genuchten n values between elements %d and %d differ by more than 3 orders of "
                     "magnitude.";
            break;
        case 10: return " Warning: k1 is negative.";
        case 11: return " Warning: k2 is negative.";
        case 12: return " Warning: kro is negative.";
        case 13: return " Warning: Van Genuchten alpha is negative.";
        case 14: return " Warning: Van Genuchten n is negative.";
        case 15: format = " Error: The Head value for node %d is less than the elevation head."; break;
        default: return " Error: Unsupported error id in SEEP2D model checker.";
    }
    // Room for one checker line and its terminating zero; snprintf cuts anything longer.
    char text[kCheckerLineLength + 1];
    // Codes 6 to 9 name a pair of elements and have two %d in their formats. A new code with two
    // ids must be added to this range, or its format would read an argument that was not passed.
    if (r.code >= 6 && r.code <= 9)
        std::snprintf(text, sizeof text, format, r.firstId, r.secondId);
    else
        std::snprintf(text, sizeof text, format, r.firstId);
    return text;
}

int gnGetSeep2dFixText(std::vector<std::string>& lines, const CheckerError* record) {
    // No record counts as a negative code and gets the same blank line as a heading.
    const int code = record ? record->code : -1;
    switch (code) {
        case 2:
        case 3: lines = kRenumber; break;
        case 4: lines = {"1. Select the Delete command from the Edit menu."}; break;
        case 5:
            lines = {"1. Select the Material Properties command in the SEEP2D menu.",
                     "2. Select the appropriate material.", "3. Edit values for hydraulic conductivity."};
            break;
        case 6:
        case 7: lines = spiContrastFix("3. Edit values for soil permeability."); break;
        case 8: lines = spiContrastFix("3. Edit kro value for the soil."); break;
        case 9: lines = spiContrastFix("3. Edit Van Genuchten n-value for the soil."); break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14: lines = kSignFix; break;
        case 15:
            lines = {"1. Select the corresponding node.", "2. Select the node bc option from the SEEP2D menu.",
                     "3. Change the head value so as to be greater than the elevation."};
            break;
        default: lines = {code < 0 ? " " : " Error: Unsupported error id in SEEP2D model checker."}; break;
    }
    // The list was replaced whole by whichever case applied, so the count never includes lines the
    // caller had before.
    return static_cast<int>(lines.size());
}

int gnGoToSeep2dError(const CheckerError* record) {
    // Only the unattached node, code 4, has something to select here.
    if (!record || record->code != 4) return 0;
    // A node deleted since the check selects nothing.
    const MeshNode* node = me2DMesh.nodes.first;
    while (node && node->id != record->firstId) node = node->next;
    if (!node) return 0;
    // Reached only when the node still exists, so an outdated finding does not switch the module
    // and tool for nothing.
    gnGoToModuleTool(MODULE_2DMESH, kSelectNodesTool);
    return seSelectMeshNodeById(&seSelected2DNodes, record->firstId) ? 1 : 0;
}

int spRunSeep2DCheck(std::vector<CheckerError>& records) {
    // Swapping with an empty vector also releases the old storage, which clear would not have to
    // do.
    std::vector<CheckerError>().swap(records);
    try {
        records.reserve(20);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("spRunSeep2DCheck");
        return 0;
    }
    if (!me2DMesh.nodes.first) return 0;
    // There is no return between this call and the one that ends the busy cursor; an early exit
    // added here would leave the cursor busy.
    gnBusyCursor(1);
    const Seep2DCheckOptions& o = seep2dCheckOptions;
    Checker check(records);
    if (o.analysisOptions) check.analysisOptions();
    // Each section runs only if its option is on and no earlier one ran out of memory. The order
    // of these lines is the order of the report.
    if (o.mesh && check.ok()) check.mesh();
    if (o.materials && check.ok()) check.materials();
    if (o.boundaryConditions && check.ok()) check.boundaryConditions();
    if (o.negativePressure && check.ok()) check.negativePressures();
    gnBusyCursor(0);
    if (!check.ok()) {
        // The report went out with the failed growth; no half list is shown.
        std::vector<CheckerError>().swap(records);
        return 0;
    }
    return static_cast<int>(records.size());
}

int spBuildSeep2DCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                       std::vector<const CheckerError*>& recordPointers) {
    const Seep2DCheckOptions& o = seep2dCheckOptions;
    // The limit on repeated messages counts only when repeatedMessages is 1; the text of each
    // record comes from gnGetSeep2dErrorText.
    return gnBuildCheckerLines(records, count, lines, recordPointers, o.repeatedMessages == 1, o.maximumRepeated,
                               gnGetSeep2dErrorText, "spBuildSeep2DCheck");
}

void spReadCheckOptions(const char* file) {
    Seep2DCheckOptions& o = seep2dCheckOptions;
    // Reads through a 32-bit variable because the option itself is one byte and stReadInt writes a
    // full integer. The default applies when the key cannot be read.
    auto flag = [file](const char* key, std::uint8_t* value, std::uint8_t def) {
        std::int32_t v = 0;
        *value = stReadInt(kSection, key, &v, file) ? static_cast<std::uint8_t>(v) : def;
    };
    // Reads straight into the option, which is already 32 bits wide, and puts the default there if
    // that fails.
    auto number = [file](const char* key, std::int32_t* value, std::int32_t def) {
        if (!stReadInt(kSection, key, value, file)) *value = def;
    };
    // Every check is on and warnings are shown unless the file says otherwise; repeated messages
    // are limited to 5.
    flag("MESH", &o.mesh, 1);
    flag("ANALYSISOPTS", &o.analysisOptions, 1);
    flag("MATERIAL", &o.materials, 1);
    flag("BC", &o.boundaryConditions, 1);
    flag("SUPPRESS", &o.suppressWarnings, 0);
    flag("NEGPRESSURE", &o.negativePressure, 1);
    number("DISPLAYRGROUP", &o.repeatedMessages, 1);
    number("MAXDISPLAY", &o.maximumRepeated, 5);
}

void spSaveCheckOptions(const char* file) {
    const Seep2DCheckOptions& o = seep2dCheckOptions;
    // The keys must match those in spReadCheckOptions letter for letter, or the option would fall
    // back to its default at the next reading.
    stWriteInt(kSection, "MESH", o.mesh, file);
    stWriteInt(kSection, "ANALYSISOPTS", o.analysisOptions, file);
    stWriteInt(kSection, "MATERIAL", o.materials, file);
    stWriteInt(kSection, "BC", o.boundaryConditions, file);
    stWriteInt(kSection, "SUPPRESS", o.suppressWarnings, file);
    stWriteInt(kSection, "NEGPRESSURE", o.negativePressure, file);
    stWriteInt(kSection, "DISPLAYRGROUP", o.repeatedMessages, file);
    stWriteInt(kSection, "MAXDISPLAY", o.maximumRepeated, file);
}

void spCheckOptionsDialog() {
    // The dialog edits a copy, so cancelling needs no restoring: the shared options change only in
    // the assignment at the end.
    Seep2DCheckOptions copy = seep2dCheckOptions;
    const int n = kOptionsDialog;
    tkFindWindow(n, 1, 1);
    // The casts only change the signedness for tkBindCheck; the fields are single bytes either
    // way.
    tkBindCheck(n, 4, reinterpret_cast<std::int8_t*>(&copy.mesh));
    tkBindCheck(n, 5, reinterpret_cast<std::int8_t*>(&copy.analysisOptions));
    tkBindCheck(n, 6, reinterpret_cast<std::int8_t*>(&copy.materials));
    tkBindCheck(n, 7, reinterpret_cast<std::int8_t*>(&copy.boundaryConditions));
    tkBindCheck(n, 8, reinterpret_cast<std::int8_t*>(&copy.suppressWarnings));
    tkBindCheck(n, 17, reinterpret_cast<std::int8_t*>(&copy.negativePressure));
    if (gnRunCheckerOptionsDialog(n, kRepeatGroup, kMaximumEdit, &copy.repeatedMessages, &copy.maximumRepeated))
        seep2dCheckOptions = copy;
}

bool spAnalysisOptionsDialog() {
    Seep2DModel& m = seep2dModel;
    const int n = kAnalysisDialog;
    tkFindWindow(n, 1, 1);
    // Unlike the checker options, these controls are bound to the model record itself, so a
    // cancelled dialog has to be undone.
    tkBindSelection(n, kFlowGroup, &m.axisymmetric);
    tkBindSelection(n, kAquiferGroup, &m.unconfined);
    tkBindSelection(n, kModelTypeGroup, &m.modelType);
    tkBindString(n, kTitleEdit, m.title, sizeof m.title);
    tkBindReal(n, kDatumEdit, &m.datum, 3);
    tkBindReal(n, kUnitWeightEdit, &m.unitWeight, 3);
    tkBindCheck(n, kFlowLinesBox, reinterpret_cast<std::int8_t*>(&m.computeFlowLines));
    // Sets the first state from the model; afterwards the callback follows the two aquifer buttons
    // while the dialog is open.
    spiEnableModelType(m.unconfined == 1);
    const bool ok = tkRunDialog(n, [&](int code) {
        if (code == kConfinedButton) spiEnableModelType(false);
        if (code == kUnconfinedButton) spiEnableModelType(true);
    });
    // The bound values are restored while the dialog is still open, before its window is closed.
    if (!ok) tkRestoreBoundValues(n);
    tkCloseWindow(n);
    // Turned round for the caller: true means cancelled with nothing changed, false that the
    // values were accepted.
    return !ok;
}
