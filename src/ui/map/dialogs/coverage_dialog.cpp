// The Coverages dialog: the list of coverages edited on working rows and
// applied on OK; Cancel throws the rows away and leaves every coverage as
// it was.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/material.h"
#include "foundation/heap.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/dialogs/coverage_copy.h"
#include "ui/map/dialogs/coverage_dialog.h"
#include "data/map/mapfile/map_file.h"
#include "data/series/observation/observation_upkeep.h"
#include "ui/series/observation/observation_dialogs.h"
#include "ui/series/observation/observation_plots.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// The control ids double as event codes: the loop in feDialogCoverage switches on the same numbers
// that the tk calls take as control ids.
constexpr int kCoverageDialog = 54;
constexpr int kList = 3, kNew = 4, kDelete = 5, kCopy = 6, kShowAll = 7, kHideAll = 8, kVisible = 9;
// The type buttons lie in a row from 13 to 19, so code minus kFirstType is the coverage type:
// button 15 gives type 2.
constexpr int kName = 10, kElevation = 11, kTypeGroup = 12, kFirstType = 13, kLastType = 19;
constexpr int kBeginLayer = 27, kEndLayer = 29, kOptions = 31;
// A coverage name holds 63 characters; a longer text typed is cut there.
constexpr std::size_t kNameSize = sizeof(Coverage::name);

// One line of the list. The row owns `work`, the record that the controls edit; `target` is the
// coverage in the global list that `work` stands for, and it is borrowed. Whether `target` is null
// decides how the row is freed and what OK does with it.
struct Row {
    Coverage* work = nullptr;
    Coverage* target = nullptr;  // none for a row made in the dialog
    // After the observation options were edited: per measurement type, the
    // index the type had in the coverage (-1 for a new one), so that every
    // point keeps its measurements with their types.
    std::vector<int> typeMap;
    // Tells an unedited row from an edited one, so that applyType passes a map for an edited row
    // and null for the others.
    bool typesEdited = false;
};

// `selected` is the row chosen in the list and becomes the current coverage on OK; `shown` is the
// row whose values are in the edit controls. `active` marks the coverage that was current when the
// dialog opened, or is -1 once that row is deleted. `name` is the buffer bound to the name field,
// kept apart from the row so that takeName can notice a change.
struct CoverageDialog {
    std::vector<Row> rows;
    std::int32_t selected = 0;
    int shown = 0;
    int active = 0;
    char name[kNameSize] = {};
};

// A scratch record of the target's values, with no objects.
Coverage* workingCopy(const Coverage* c) {
    // Only the values the dialog edits are copied. As the record has no points, arcs or polygons,
    // anything that needs those has to go through the row's `target`.
    auto* w = utNew<Coverage>();
    if (!w) return nullptr;
    w->shown = c->shown;
    w->beginLayer = c->beginLayer;
    w->endLayer = c->endLayer;
    w->elevation = c->elevation;
    std::memcpy(w->name, c->name, sizeof w->name);
    w->name[sizeof w->name - 1] = '\0';
    w->type = c->type;
    feInitFeatureArcList(w);
    // The settings are copied in depth by a call that can fail; the half-made record is then
    // dropped, so the caller gets either a full copy or null.
    if (!feiCopyObservationSettings(w, c->observationSettings)) {
        utDelete(w);
        return nullptr;
    }
    return w;
}

// Unlike workingCopy, this makes a complete coverage with all of its object lists set up, because
// apply links this very record into the global list.
Coverage* newRowCoverage() {
    auto* c = utNew<Coverage>();
    if (!c) return nullptr;
    c->shown = 1;
    c->beginLayer = c->endLayer = 1;
    std::snprintf(c->name, sizeof c->name, "%s", "new coverage");
    feInitFeaturePointList(&c->nodes);
    feInitFeaturePointList(&c->points);
    feInitFeatureArcList(c);
    feInitArcGroupList(c);
    feInitFeaturePolys(c);
    return c;
}

// A row with a target holds a scratch record, so just its settings and the record itself are
// freed. A row without one holds a whole coverage, possibly copied with its objects, and is freed
// as such.
void freeRow(Row& r) {
    if (r.target) {
        feFreeObservationSettings(r.work->observationSettings);
        utDelete(r.work);
    } else {
        feiFreeUnlinkedCoverage(r.work);
    }
    r.work = nullptr;
}

void freeRows(CoverageDialog& d) {
    for (Row& r : d.rows) freeRow(r);
    d.rows.clear();
}

std::vector<std::string> rowTexts(const CoverageDialog& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.rows.size(); ++i) {
        const Coverage* w = d.rows[i].work;
        std::string t = std::string(w->shown ? "v" : " ") + " " + w->name;
        if (static_cast<int>(i) == d.active) t += " (active)";
        // The list box takes rows of 255 characters, so 254 are left for text beside the
        // terminating zero.
        out.push_back(t.substr(0, 254));
    }
    return out;
}

// Rebuilds the whole list box from the rows. It has to run after each change to a name, a shown
// flag or the set of rows, as the texts are copies.
void fill(CoverageDialog& d) {
    const std::vector<std::string> texts = rowTexts(d);
    // One spare row keeps the array from having length zero.
    std::unique_ptr<char[][255]> rows(new char[texts.size() + 1][255]);
    for (std::size_t i = 0; i < texts.size(); ++i) std::snprintf(rows[i], 255, "%s", texts[i].c_str());
    tkFillListBox(kCoverageDialog, kList, static_cast<int>(texts.size()), rows.get());
    tkBindSelection(kCoverageDialog, kList, &d.selected);
}

// Points the edit controls at row i. The bindings hold addresses inside that row's working record,
// so they have to be moved when another row is shown or the record is freed.
void rebind(CoverageDialog& d, int i) {
    Coverage* w = d.rows[static_cast<std::size_t>(i)].work;
    d.shown = i;
    std::snprintf(d.name, sizeof d.name, "%s", w->name);
    tkBindString(kCoverageDialog, kName, d.name, sizeof d.name);
    tkSetFocusEdit(kCoverageDialog, kName);
    tkBindReal(kCoverageDialog, kElevation, &w->elevation, 3);
    tkBindCheck(kCoverageDialog, kVisible, reinterpret_cast<std::int8_t*>(&w->shown));
    tkBindSelection(kCoverageDialog, kTypeGroup, &w->type);
}

// Layer fields are live for ctMfLayer and the options button for ctObserve. The type is a
// parameter because a click on a type button is handled from its event code, without reading
// w->type.
void enableFor(CoverageDialog& d, int type) {
    Coverage* w = d.rows[static_cast<std::size_t>(d.shown)].work;
    const bool layers = type == ctMfLayer;
    tkSetControlEnabled(kCoverageDialog, kBeginLayer, layers);
    tkSetControlEnabled(kCoverageDialog, kEndLayer, layers);
    if (layers) {
        tkBindLong(kCoverageDialog, kBeginLayer, &w->beginLayer);
        tkBindLong(kCoverageDialog, kEndLayer, &w->endLayer);
    }
    tkSetControlEnabled(kCoverageDialog, kOptions, type == ctObserve);
}

// The name typed so far becomes the shown row's.
void takeName(CoverageDialog& d) {
    tkGetString(kCoverageDialog, kName, d.name, sizeof d.name);
    Coverage* w = d.rows[static_cast<std::size_t>(d.shown)].work;
    // Runs on nearly every event, so an unchanged name returns before the list is refilled.
    if (std::strncmp(w->name, d.name, sizeof w->name) == 0) return;
    std::snprintf(w->name, sizeof w->name, "%s", d.name);
    fill(d);
}

// Makes row i both the selected and the shown one. The selection is set again last because fill
// replaces the contents of the list.
void select(CoverageDialog& d, int i) {
    d.selected = i;
    rebind(d, i);
    fill(d);
    tkSetSelection(kCoverageDialog, kList, i);
}

// Reads the controls into the shown row. The type is read before the layers, since the layer
// fields are taken just for a layer coverage; for other types the row keeps the layers it had.
void storeShownValues(CoverageDialog& d) {
    Coverage* w = d.rows[static_cast<std::size_t>(d.shown)].work;
    tkGetReal(kCoverageDialog, kElevation, &w->elevation);
    tkGetSelection(kCoverageDialog, kTypeGroup, &w->type);
    if (w->type == ctMfLayer) {
        tkGetLong(kCoverageDialog, kBeginLayer, &w->beginLayer);
        tkGetLong(kCoverageDialog, kEndLayer, &w->endLayer);
    }
}

// The observation options of the shown row's working copy; the row keeps
// which type came from which, over every run of the options.
void editObservationOptions(CoverageDialog& d) {
    // The type button may have been clicked since the row was last stored, and the test below
    // needs the type now on screen.
    storeShownValues(d);
    Row& r = d.rows[static_cast<std::size_t>(d.shown)];
    if (r.work->type != ctObserve) return;
    std::vector<int> map;
    if (!obCoverageOptions(&r.work, &map)) return;
    if (!r.typesEdited) {
        r.typeMap = map;
        r.typesEdited = true;
        return;
    }
    // The new map leads to the types of the previous run, so it is chained through the stored one
    // to reach the coverage's own types. With a stored map {1, -1} and a new map {1, 0, -1}, the
    // result is {-1, 1, -1}: the second type still comes from type 1 of the coverage and the other
    // two are new.
    std::vector<int> composed;
    for (int from : map)
        composed.push_back(from >= 0 && from < static_cast<int>(r.typeMap.size()) ? r.typeMap[static_cast<std::size_t>(from)] : -1);
    r.typeMap = std::move(composed);
}

bool hasPoints(const Coverage* c) { return c && (c->nodes.head || c->points.head); }

void deleteRow(CoverageDialog& d) {
    if (d.rows.size() == 1) {
        gnMessage(mkStop, "At least one coverage must always be present--You cannot delete the last coverage.");
        return;
    }
    const auto i = static_cast<std::size_t>(d.selected);
    // The objects are looked for in the target, as the working record of an existing coverage has
    // none. A row made in the dialog has a null target and goes without a question.
    if (hasPoints(d.rows[i].target)) {
        unsigned char answer = 0;
        gnInquiry(mkWarning, "Feature objects exist in the selected coverage--Do you really want to delete them?",
                  &answer);
        if (!answer) return;
    }
    freeRow(d.rows[i]);
    d.rows.erase(d.rows.begin() + static_cast<std::ptrdiff_t>(i));
    // Rows behind the erased one move up by one, so the active index follows: with active 3,
    // deleting row 1 gives 2, and deleting row 3 gives -1.
    if (static_cast<int>(i) == d.active)
        d.active = -1;
    else if (static_cast<int>(i) < d.active)
        --d.active;
    // The row that moved into the gap is selected, or the new last row if the end was deleted. Of
    // three rows, deleting index 2 selects 1. At least one row is left, so the index is valid.
    const int next = std::min<int>(static_cast<int>(i), static_cast<int>(d.rows.size()) - 1);
    select(d, next);
    enableFor(d, d.rows[static_cast<std::size_t>(next)].work->type);
}

void appendRow(CoverageDialog& d, Coverage* c) {
    // The null target marks the row as made in the dialog; from here the row owns c.
    d.rows.push_back({c, nullptr, {}, false});
    select(d, static_cast<int>(d.rows.size()) - 1);
    enableFor(d, c->type);
}

void setAllShown(CoverageDialog& d, BYTE shown) {
    for (Row& r : d.rows) r.work->shown = shown;
    tkSetCheck(kCoverageDialog, kVisible, shown);
    fill(d);
}

// Brings a coverage's objects in line with its type: mesh and grid polygons without a material get
// the current one, while an observation coverage gets settings, measurements of the right size and
// observation attributes on its arcs.
void applyType(Coverage* c, const Row* row) {
    if (c->type == ct2DGrid || c->type == ct2DMesh) {
        for (FeaturePoly* p = c->polys.head; p; p = p->next)
            if (!p->atts.material) p->atts.material = mlCurrentMaterial;
    } else if (c->type == ctObserve) {
        if (!c->observationSettings) {
            c->observationSettings = utNew<ObservationSettings>();
            if (c->observationSettings) c->observationSettings->objectKind = 3;
        }
        // The map tells which old type each measurement type came from. Null stands for options
        // that were not edited.
        obResizeCoverageMeasurements(c, row && row->typesEdited ? row->typeMap.data() : nullptr);
        for (FeatureArc* a = c->arcs.head; a; a = a->next) {
            if (!a->atts.observation) feCreateArcAtts(&a->atts, apObservation);
            a->atts.kind = akObservation;
        }
    }
}

// Carries the rows over to the global list in two passes: existing coverages are updated or
// unlinked first, then the new ones are appended. All rows are used up afterwards.
void apply(CoverageDialog& d) {
    Coverage* previous = currentCoverage;
    // `link` is the address of the pointer that leads to the coverage at hand. Unlinking the first
    // one thus needs no special case, and after the loop `link` is the place where new coverages
    // are appended.
    Coverage** link = &coverages;
    while (*link) {
        Coverage* c = *link;
        Row* row = nullptr;
        for (Row& r : d.rows)
            if (r.target == c) row = &r;
        if (!row) {
            // Its row was deleted.
            *link = c->next;
            c->next = nullptr;
            // The global pointer is cleared before the coverage is freed, so that the calls that
            // follow do not find a dangling current coverage.
            if (currentCoverage == c) currentCoverage = nullptr;
            // Plots are dropped while the coverage they are looked up by still exists.
            obDeleteCoveragePlots(c);
            feiFreeUnlinkedCoverage(c);
            continue;
        }
        const Coverage* w = row->work;
        c->shown = w->shown;
        // Applied to the objects just when the value changed; an unchanged one leaves them alone.
        // The new elevation is stored first because the call is given nothing but the coverage.
        if (w->elevation != c->elevation) {
            c->elevation = w->elevation;
            feApplyCoverageElevation(c);
        }
        c->type = w->type;
        if (c->type == ctObserve && w->observationSettings) {
            // The coverage gets a copy of its own, since freeRow later frees the settings of the
            // working record.
            feFreeObservationSettings(c->observationSettings);
            feiCopyObservationSettings(c, w->observationSettings);
        }
        // Type and settings must be in place by now: applyType branches on c->type and creates
        // default settings if it finds none.
        applyType(c, row);
        c->beginLayer = w->beginLayer;
        c->endLayer = w->endLayer;
        std::memcpy(c->name, w->name, sizeof c->name);
        link = &c->next;
    }
    // Picked before the loop below, which sets the `work` pointers of the rows to null.
    const Row& chosen = d.rows[static_cast<std::size_t>(d.selected)];
    Coverage* current = chosen.target ? chosen.target : chosen.work;
    // The selections of the coverage that stops being current go with the rest.
    if (current != previous) seClearAllSelections(0);
    for (Row& r : d.rows) {
        if (r.target) {
            freeRow(r);
            continue;
        }
        *link = r.work;
        r.work->next = nullptr;
        if (r.work->type == ctObserve && !r.work->observationSettings) {
            r.work->observationSettings = utNew<ObservationSettings>();
            if (r.work->observationSettings) r.work->observationSettings->objectKind = 3;
        }
        link = &r.work->next;
        // The global list owns the coverage now; the row lets go of it.
        r.work = nullptr;
    }
    currentCoverage = current;
    coverageCount = static_cast<std::int32_t>(d.rows.size());
    d.rows.clear();
    // Runs over the finished list, so that the appended coverages are covered too.
    for (Coverage* c = coverages; c; c = c->next) feStripCoverageAtts(c);
}

}  // namespace

bool feDialogCoverage() {
    CoverageDialog d;
    int i = 0;
    for (Coverage* c = coverages; c; c = c->next, ++i) {
        Coverage* w = workingCopy(c);
        if (!w) {
            gnOutOfMemory("feDialogCoverage");
            freeRows(d);
            return false;
        }
        d.rows.push_back({w, c, {}, false});
        if (c == currentCoverage) d.selected = d.active = i;
    }
    // With no coverages there is nothing to edit, and the dialog is not opened.
    if (d.rows.empty()) return false;
    const int n = kCoverageDialog;
    tkFindWindow(n, 1, 1);
    fill(d);
    select(d, d.selected);
    enableFor(d, d.rows[static_cast<std::size_t>(d.selected)].work->type);
    bool ok = false;
    for (bool running = true; running;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = n;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        // Renaming takes effect as the user types, OK included.
        if (d.selected == d.shown) takeName(d);
        switch (code) {
            case EV_ENTER:
                ok = true;
                running = false;
                break;
            case EV_CANCEL:
            case EV_CLOSE: running = false; break;
            case kList: {
                std::int32_t row = d.shown;
                tkGetSelection(n, kList, &row);
                // A click that leaves no valid row selected is ignored; the row shown stays.
                if (row < 0 || row >= static_cast<std::int32_t>(d.rows.size())) break;
                if (row != d.shown) {
                    // The old row's values have to be read before rebind puts the new row's values
                    // into the same controls.
                    takeName(d);
                    storeShownValues(d);
                    rebind(d, row);
                }
                d.selected = row;
                // With the modifier held, a click on a row also switches its visibility.
                if (modifiers[2] || tkCurrentEvent.ctrl) {
                    Coverage* w = d.rows[static_cast<std::size_t>(row)].work;
                    w->shown = w->shown ? 0 : 1;
                    tkSetCheck(n, kVisible, w->shown);
                }
                fill(d);
                tkSetSelection(n, kList, row);
                enableFor(d, d.rows[static_cast<std::size_t>(row)].work->type);
                break;
            }
            case kNew:
                if (Coverage* c = newRowCoverage()) {
                    appendRow(d, c);
                } else {
                    gnOutOfMemory("feDialogCoverage");
                    // Ends the loop with `ok` still false, so this takes the same path as Cancel
                    // and the rows are freed.
                    running = false;
                }
                break;
            case kDelete: deleteRow(d); break;
            case kCopy: {
                const Row& r = d.rows[static_cast<std::size_t>(d.selected)];
                // From the coverage as it was when the dialog opened.
                Coverage* copy = feiCopyCoverage(r.target ? r.target : r.work);
                if (!copy) {
                    gnOutOfMemory("feDialogCoverage");
                    running = false;
                    break;
                }
                // `r` refers into d.rows, which appendRow may reallocate, so it must not be used
                // after this call.
                appendRow(d, copy);
                break;
            }
            case kOptions: editObservationOptions(d); break;
            case kShowAll: setAllShown(d, 1); break;
            case kHideAll: setAllShown(d, 0); break;
            case kVisible: {
                std::int8_t on = 0;
                tkGetCheck(n, kVisible, &on);
                d.rows[static_cast<std::size_t>(d.shown)].work->shown = on ? 1 : 0;
                fill(d);
                break;
            }
            default:
                if (code >= kFirstType && code <= kLastType) enableFor(d, code - kFirstType);
                break;
        }
    }
    if (ok) {
        // The last edits are still in the controls and have to be read before the window closes.
        storeShownValues(d);
        tkRequestRedraw(0);
    }
    // The controls are bound to fields of the rows, so the window goes before the rows are freed
    // or handed over.
    tkCloseWindow(n);
    if (!ok) {
        freeRows(d);
        return false;
    }
    apply(d);
    return true;
}
