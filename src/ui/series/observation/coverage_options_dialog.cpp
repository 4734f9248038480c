// The coverage options of an observation coverage: the compared object,
// the interpolation, and the measurement types edited on working copies.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/series/observation/observation_upkeep.h"
#include "foundation/heap.h"
#include "foundation/messages.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "ui/series/observation/observation_dialogs.h"

namespace {

constexpr int kCoverageOptionsDialog = 261;
// The object group's buttons take the ids 5 to 8, directly after the group, and the dialog's
// handler tests them as one range. Selection 3 is the last of them, k3DGrid.
constexpr int kObjectGroup = 4, k3DGrid = 8, kMethodGroup = 11, kInterpolate = 12, kNearest = 13, kLayerOnly = 14;
constexpr int kTypes = 16, kNew = 17, kDelete = 18, kNameLabel = 19, kName = 20, kKindGroup = 21;
constexpr int kSteady = 22, kTransient = 23;

// The 255 bytes of a name are also the row size of the list box rows and of the stored typeNames;
// store copies names whole, so the sizes must stay equal.
struct Type {
    char name[255];
    std::int32_t transient;
    int origin;  // its index before the dialog, -1 for a new one
};

// The controls are bound straight to these members and to the current entry of types. While types
// is not empty, current must be a valid index into it, as bindType and takeName use it unchecked.
struct Work {
    std::int32_t object = 3;
    std::int32_t method = 0;
    std::int8_t layerOnly = 0;
    std::vector<Type> types;
    std::int32_t current = 0;
    // What the name and kind controls show while no type is current, or
    // while the list of types moves in memory: the controls never point
    // into storage that a new or deleted type gives back.
    char spareName[255] = {};
    std::int32_t spareTransient = 0;
};

// Call this before adding to or erasing from w.types: both can move or remove the entry that the
// controls are bound to.
void unbindType(Work& w) {
    tkBindString(kCoverageOptionsDialog, kName, w.spareName, sizeof w.spareName);
    tkBindSelection(kCoverageOptionsDialog, kKindGroup, &w.spareTransient);
}

void fillTypes(Work& w) {
    std::vector<std::array<char, 255>> rows(w.types.size());
    for (std::size_t i = 0; i < w.types.size(); ++i) std::snprintf(rows[i].data(), 255, "%s", w.types[i].name);
    tkFillListBox(kCoverageOptionsDialog, kTypes, static_cast<int>(rows.size()), reinterpret_cast<const char(*)[255]>(rows.data()));
    if (!w.types.empty()) tkSetSelection(kCoverageOptionsDialog, kTypes, w.current);
}

// The name and kind controls on the current type.
void bindType(Work& w) {
    // With no types left the controls for editing one are disabled, but kNew is not among them, so
    // the user can always start a list again.
    const bool any = !w.types.empty();
    if (any) {
        Type& t = w.types[static_cast<std::size_t>(w.current)];
        tkBindString(kCoverageOptionsDialog, kName, t.name, sizeof t.name);
        tkBindSelection(kCoverageOptionsDialog, kKindGroup, &t.transient);
    } else {
        unbindType(w);
    }
    for (int id : {kTypes, kDelete, kNameLabel, kName, kKindGroup, kSteady, kTransient})
        tkSetControlEnabled(kCoverageOptionsDialog, id, any);
}

// Only a 3D grid interpolated from its cells can keep to one layer.
void enableLayerOnly(const Work& w) {
    tkSetControlEnabled(kCoverageOptionsDialog, kLayerOnly, w.object == 3 && w.method == 0);
}

// The name typed so far becomes the current type's; true when it changed.
bool takeName(Work& w) {
    // The return value tells the handler whether the list box has to be refilled to show the new
    // name.
    if (w.types.empty()) return false;
    char typed[255] = {};
    tkGetString(kCoverageOptionsDialog, kName, typed, sizeof typed);
    Type& t = w.types[static_cast<std::size_t>(w.current)];
    if (std::strcmp(typed, t.name) == 0) return false;
    std::snprintf(t.name, sizeof t.name, "%s", typed);
    return true;
}

// The working values stored in the coverage's options, made when missing.
bool store(Coverage* c, const Work& w) {
    // Both arrays are allocated and filled before a setting is changed, so running out of memory
    // leaves the earlier types and options in place.
    ObservationSettings* s = c->observationSettings;
    if (!s) {
        s = utNew<ObservationSettings>();
        if (!s) {
            gnOutOfMemory("obCoverageOptions");
            return false;
        }
        c->observationSettings = s;
    }
    const std::size_t n = w.types.size();
    char(*names)[255] = nullptr;
    std::int32_t* flags = nullptr;
    // An empty list is stored as two null pointers with a count of 0.
    if (n > 0) {
        names = static_cast<char(*)[255]>(utCalloc(n, 255));
        flags = static_cast<std::int32_t*>(utCalloc(n, sizeof(std::int32_t)));
        if (!names || !flags) {
            // One of the two may have succeeded; freeing the other, null pointer does nothing.
            std::free(names);
            std::free(flags);
            gnOutOfMemory("obCoverageOptions");
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            std::memcpy(names[i], w.types[i].name, 255);
            flags[i] = w.types[i].transient;
        }
    }
    s->objectKind = w.object;
    s->interpolateInTime = w.method;
    s->interpolateFlag = static_cast<BYTE>(w.layerOnly ? 1 : 0);
    // The compared data set is the active one of the chosen object's list at the moment of OK, or
    // null when there is no list.
    const DataSetList* list = obObjectDataSets(w.object);
    s->dataSet = list ? list->active : nullptr;
    // The old arrays are released only now, when their replacements are complete.
    std::free(s->typeNames);
    std::free(s->typeFlags);
    s->typeNames = names;
    s->typeFlags = flags;
    s->typeCount = static_cast<std::int32_t>(n);
    s->activeType = n > 0 ? w.current : 0;
    return true;
}

}  // namespace

// True only after OK and a successful store. The optional oldIndex then tells, for each new type,
// where it stood before: with types A, B, C, deleting B and adding one gives 0, 2, -1, so a caller
// can carry data over by type.
bool obCoverageOptions(Coverage** coverage, std::vector<int>* oldIndex) {
    Coverage* c = coverage ? *coverage : nullptr;
    if (!c) return false;
    Work w;
    if (const ObservationSettings* s = c->observationSettings) {
        w.object = s->objectKind;
        w.method = s->interpolateInTime;
        w.layerOnly = s->interpolateFlag ? 1 : 0;
        for (int i = 0; i < s->typeCount; ++i) {
            Type t{};
            // Missing name or flag arrays give empty names and kind 0, while the number of types
            // is kept.
            std::snprintf(t.name, sizeof t.name, "%s", s->typeNames ? s->typeNames[i] : "");
            t.transient = s->typeFlags ? s->typeFlags[i] : 0;
            t.origin = i;
            w.types.push_back(t);
        }
        // An active type outside the list falls back to the first one, which keeps the index valid
        // for bindType.
        w.current = s->activeType >= 0 && s->activeType < s->typeCount ? s->activeType : 0;
    }
    tkFindWindow(kCoverageOptionsDialog, 1, 1);
    tkBindSelection(kCoverageOptionsDialog, kObjectGroup, &w.object);
    tkBindSelection(kCoverageOptionsDialog, kMethodGroup, &w.method);
    tkBindCheck(kCoverageOptionsDialog, kLayerOnly, &w.layerOnly);
    fillTypes(w);
    bindType(w);
    enableLayerOnly(w);
    const bool ok = tkRunDialog(kCoverageOptionsDialog, [&](int code) {
        // The typed name is taken before the code is looked at, because a click in the list or on
        // New changes w.current and the text would then go to the wrong type.
        if (takeName(w)) fillTypes(w);
        tkGetSelection(kCoverageOptionsDialog, kObjectGroup, &w.object);
        tkGetSelection(kCoverageOptionsDialog, kMethodGroup, &w.method);
        if (!w.types.empty()) tkGetSelection(kCoverageOptionsDialog, kKindGroup, &w.types[static_cast<std::size_t>(w.current)].transient);
        if ((code >= kObjectGroup + 1 && code <= k3DGrid) || code == kInterpolate || code == kNearest) {
            enableLayerOnly(w);
        } else if (code == kTypes && !w.types.empty()) {
            // The selection is read into a copy and checked, so an index outside the list never
            // reaches w.current.
            std::int32_t picked = w.current;
            tkGetSelection(kCoverageOptionsDialog, kTypes, &picked);
            if (picked >= 0 && picked < static_cast<std::int32_t>(w.types.size())) w.current = picked;
            bindType(w);
            fillTypes(w);
        } else if (code == kNew) {
            Type t{};
            std::snprintf(t.name, sizeof t.name, "Measurement name");
            t.transient = 0;
            t.origin = -1;
            // The controls move to the spare storage first, since push_back may reallocate the
            // vector; bindType then points them at the new entry.
            unbindType(w);
            w.types.push_back(t);
            w.current = static_cast<std::int32_t>(w.types.size()) - 1;
            bindType(w);
            fillTypes(w);
        } else if (code == kDelete && !w.types.empty()) {
            unbindType(w);
            // The index stays where it is and so names the following type. Deleting the last of
            // three moves it from 2 to 1, and deleting the only type leaves 0 with an empty list.
            w.types.erase(w.types.begin() + w.current);
            if (w.current >= static_cast<std::int32_t>(w.types.size()))
                w.current = std::max(0, static_cast<std::int32_t>(w.types.size()) - 1);
            fillTypes(w);
            bindType(w);
        }
    });
    // The controls are read once more after OK, so that late edits count, and before the window
    // closes, as they are read through it.
    if (ok) {
        takeName(w);
        tkGetSelection(kCoverageOptionsDialog, kObjectGroup, &w.object);
        tkGetSelection(kCoverageOptionsDialog, kMethodGroup, &w.method);
        tkGetCheck(kCoverageOptionsDialog, kLayerOnly, &w.layerOnly);
        if (!w.types.empty()) tkGetSelection(kCoverageOptionsDialog, kKindGroup, &w.types[static_cast<std::size_t>(w.current)].transient);
    }
    tkCloseWindow(kCoverageOptionsDialog);
    // After Cancel or a failed store oldIndex keeps what the caller had in it.
    if (!ok || !store(c, w)) return false;
    if (oldIndex) {
        oldIndex->clear();
        for (const Type& t : w.types) oldIndex->push_back(t.origin);
    }
    return true;
}
