// Select Data Set over a scalar and a vector list shown in one list box,
// through display entries that share the time steps of the data sets they
// stand for.
#include <array>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/dataset.h"
#include "ui/datasets/dataset_info.h"
#include "data/files/dataset_files.h"
#include "ui/files/dataset_import.h"
#include "data/files/temp_directory.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

// Lets the user pick one data set from a scalar and a vector list merged into a single list box.
// Temporary display entries are built for both lists, each paired with its source, and the event
// loop works on the highlighted pair. Steps picked in the dialog are kept in the entries and
// copied to the sources when it ends. Operations that can add, replace or delete data sets are
// followed by a rebuild of the entries, since these hold plain pointers into the real lists. At
// the end the entries are removed and each list's active data set is restored.
constexpr int kSelect = 97;

// Neither pointer is owned through this struct: the record belongs to the temporary list and the
// source to the caller's list.
struct Entry {
    DataSet* record;   // the display entry
    DataSet* source;   // the data set it stands for
    bool vector;
};

void fniEnable(int id, bool on) {
    if (on)
        tkEnableControl(kSelect, id);
    else
        tkDisableControl(kSelect, id);
}

}  // namespace

// Appends a blank data set at the tail, so the list keeps the order of creation. Returns null,
// with the list unchanged, for a null list or when memory runs out. If no temporary path can be
// made the entry stays, with an empty file name.
DataSet* fniNewEndTempFunction(DataSetList* list) {
    if (!list) return nullptr;
    DataSet* d = new (std::nothrow) DataSet{};
    if (!d) {
        gnOutOfMemory("fniNewEndTempFunction");
        return nullptr;
    }
    d->name = "new dataset";
    if (!daMakeTempFilePath("tmp", d->fileName)) d->fileName.clear();
    d->deleteFile = 1;
    DataSet** tail = &list->first;
    while (*tail) tail = &(*tail)->next;
    *tail = d;
    ++list->count;
    return d;
}

// Unlinks and frees the record alone. The entries made by the dialog borrow timeSteps from real
// data sets, so a removal that also freed the steps would destroy data still in use.
void fniRemoveEndTempFunction(DataSetList* list, DataSet* entry) {
    DataSet** at = list ? &list->first : nullptr;
    while (at && *at && *at != entry) at = &(*at)->next;
    if (!at || !*at) {
        tkBeep();
        gnMessage(mkWarning, "Error: attempt to delete a function that doesn't exist");
        return;
    }
    *at = entry->next;
    --list->count;
    if (list->active == entry) list->active = nullptr;
    // The steps are the data set's; only the record goes.
    delete entry;
}

// Returns the chosen data set, or null if there is nothing to choose when the dialog is accepted.
// Either list may be null. The preselected data set is highlighted if it is found, else the first
// entry is.
DataSet* fnSelectScalarOrVectorDataSetDialog(DataSetList* scalars, DataSetList* vectors, std::uint8_t allowAllSteps,
                                             std::uint8_t* allSteps, std::uint8_t* isVector, std::uint8_t noDelete,
                                             DataSet* preselected) {
    std::uint8_t ignoredAll = 0, ignoredVector = 0;
    if (!allSteps) allSteps = &ignoredAll;
    if (!isVector) isVector = &ignoredVector;
    if (!allowAllSteps) *allSteps = 1;
    // Remembered because saving and deleting change the lists' active pointers while the dialog is
    // open. They are later only compared, never followed, as the data set may have been deleted by
    // then.
    DataSet* const scalarActive = scalars ? scalars->active : nullptr;
    DataSet* const vectorActive = vectors ? vectors->active : nullptr;
    DataSetList entries;
    fnInitFunctionList(&entries);
    std::vector<Entry> shown;
    // Discards the entries and builds them again, scalars first and then vectors, so positions in
    // shown match the list box rows. The old sources are not touched, which matters when one has
    // just been deleted. Pointers into shown, such as h in the event loop, are invalid afterwards.
    auto rebuild = [&] {
        for (Entry& e : shown) fniRemoveEndTempFunction(&entries, e.record);
        shown.clear();
        for (int side = 0; side < 2; ++side) {
            DataSetList* list = side ? vectors : scalars;
            for (DataSet* d = list ? list->first : nullptr; d; d = d->next) {
                DataSet* e = fniNewEndTempFunction(&entries);
                if (!e) return;
                // The entry reads the data set's own file: its placeholder goes.
                if (!e->fileName.empty()) std::remove(e->fileName.c_str());
                e->name = d->name;
                if (d == (side ? vectorActive : scalarActive))
                    e->name += side ? " (active vector)" : (scalars && d == scalars->mapped ? " (mapped and active)" : " (active scalar)");
                else if (!side && scalars && d == scalars->mapped)
                    e->name += " (mapped scalar)";
                e->fileName = d->fileName;
                e->deleteFile = d->deleteFile;
                e->max = d->max;
                e->min = d->min;
                // The step chain is shared, not copied, while activeTimeStep is the entry's own.
                // Choosing a step in the dialog thus leaves the source alone until the choice is
                // copied back.
                e->timeSteps = d->timeSteps;
                e->numTimeSteps = d->numTimeSteps;
                e->activeTimeStep = d->activeTimeStep;
                shown.push_back({e, d, side == 1});
            }
        }
    };
    rebuild();
    int highlighted = 0;
    for (std::size_t k = 0; k < shown.size(); ++k)
        if (shown[k].source == preselected) highlighted = static_cast<int>(k);
    std::int8_t check = 0;
    // Redraws both boxes from shown and sets which buttons are usable. The time box follows the
    // highlighted entry, so this must run after a change of the highlight or of the entries.
    auto refill = [&] {
        std::vector<std::array<char, 255>> names, times;
        for (const Entry& e : shown) {
            std::array<char, 255> row{};
            std::snprintf(row.data(), row.size(), "%s", e.record->name.c_str());
            names.push_back(row);
        }
        const Entry* h = highlighted < static_cast<int>(shown.size()) ? &shown[highlighted] : nullptr;
        int step = 0, k = 0;
        for (const DataSetTimeStep* s = h ? h->record->timeSteps : nullptr; s; s = s->next, ++k) {
            std::array<char, 255> row{};
            std::snprintf(row.data(), row.size(), "%.5f", s->time);
            times.push_back(row);
            if (s == h->record->activeTimeStep) step = k;
        }
        tkFillListBox(kSelect, 3, static_cast<int>(names.size()),
                      names.empty() ? nullptr : reinterpret_cast<const char(*)[255]>(names.data()));
        tkFillListBox(kSelect, 8, static_cast<int>(times.size()),
                      times.empty() ? nullptr : reinterpret_cast<const char(*)[255]>(times.data()));
        if (!names.empty()) tkSetSelection(kSelect, 3, highlighted);
        if (!times.empty()) tkSetSelection(kSelect, 8, step);
        const bool any = !shown.empty();
        // The step list and the interpolation button need more than one step, and they are greyed
        // while the all-steps check is on because a single step then has no meaning.
        const bool transient = h && h->record->numTimeSteps > 1 && scalars && scalars->first;
        fniEnable(12, any);
        fniEnable(5, any);
        fniEnable(7, any && !noDelete);
        fniEnable(8, transient && !check);
        fniEnable(13, transient && !check);
        fniEnable(11, allowAllSteps && transient);
    };
    if (allowAllSteps) {
        check = *allSteps ? 1 : 0;
        tkBindCheck(kSelect, 11, &check);
    }
    refill();
    DataSet* result = nullptr;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kSelect;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        // Looked up afresh for each event because a rebuild may have emptied or moved the vector.
        // It is null when nothing is shown, which the cases below test before using it.
        Entry* h = highlighted < static_cast<int>(shown.size()) ? &shown[highlighted] : nullptr;
        if (code == EV_ENTER) {
            if (h) {
                result = h->source;
                // The source gets the step picked in the entry now, so the final loop can pass
                // over the result.
                h->source->activeTimeStep = h->record->activeTimeStep;
                // With a single step there is no set of steps to speak of, so the caller is told
                // 0.
                if (h->source->numTimeSteps == 1) *allSteps = 0;
                *isVector = h->vector ? 1 : 0;
            }
            break;
        }
        std::int32_t index = 0;
        switch (code) {
            case 3:
                tkGetSelection(kSelect, 3, &index);
                if (index >= 0 && index < static_cast<int>(shown.size())) highlighted = index;
                refill();
                break;
            case 8: {
                if (!h) break;
                tkGetSelection(kSelect, 8, &index);
                // Walks the chain to the chosen row: index 2 takes two moves and ends on the third
                // step. An index past the end leaves t null and the earlier choice stands.
                DataSetTimeStep* t = h->record->timeSteps;
                for (int k = 0; t && k < index; ++k) t = t->next;
                if (t) h->record->activeTimeStep = t;
                break;
            }
            case 11:
                tkGetCheck(kSelect, 11, &check);
                refill();
                break;
            case 12: {
                if (!h) break;
                int valueCount = 0, cellCount = 0;
                fnGetValueCounts(&valueCount, &cellCount);
                if (fniDataSetInfoDialog(h->source, h->vector ? 2000 : 1000, valueCount, cellCount)) rebuild();
                refill();
                break;
            }
            case 13:
                if (!h) break;
                // The interpolation may append to the data set or put an extended copy in its
                // place and delete the original. In the second case h->source no longer exists, so
                // the rebuild must come before anything reads it.
                fniInterpolateNewTimeStep(h->vector ? vectors : scalars, h->source, h->vector ? 2000 : 1000);
                rebuild();
                // The highlight is a position, not a data set, so it is checked against the new
                // number of entries.
                if (highlighted >= static_cast<int>(shown.size())) highlighted = 0;
                refill();
                break;
            case 4:
                daImportDataSetFile(24);
                tkRequestRedraw(kSelect);
                rebuild();
                refill();
                if (!shown.empty()) fniEnable(7, true);
                break;
            case 5:
                if (h) {
                    DataSetList* list = h->vector ? vectors : scalars;
                    DataSet* before = list->active;
                    // fnSaveDataSetDialog saves whatever is active in the list, so the highlighted
                    // data set is made active for the call and the former one put back afterwards.
                    list->active = h->source;
                    fnSaveDataSetDialog(list, h->vector ? 2000 : 1000);
                    list->active = before;
                }
                break;
            case 7: {
                if (!h || noDelete) break;
                // The mapped scalar data set supplies the elevations, so it is refused before the
                // question is even asked. Vectors have no such restriction.
                if (!h->vector && scalars && h->source == scalars->mapped) {
                    gnMessage(mkWarning, "The selected data set represents elevations. It cannot be deleted.");
                    break;
                }
                unsigned char ok = 0;
                gnInquiry(mkInquiry, "Delete the selected data set?", &ok);
                if (!ok) break;
                DataSetList* list = h->vector ? vectors : scalars;
                // fnDeleteFunction takes the address of the pointer, so a local copy is passed
                // rather than the entry's own field.
                DataSet* gone = h->source;
                fnDeleteFunction(list, &gone);
                // The active pointer may have named the deleted data set, so it moves to the first
                // one, or to null in an emptied list. The selection remembered at the start is put
                // back on closing if it still exists.
                list->active = list->first;
                rebuild();
                highlighted = 0;
                refill();
                break;
            }
            default: break;
        }
    }
    // The entries' step choices go back to their data sets; then they go.
    for (Entry& e : shown) {
        e.source->numTimeSteps = e.record->numTimeSteps;
        // The result already received its step when the dialog was accepted; the other data sets
        // get theirs here, before their entries are freed.
        if (e.source != result) e.source->activeTimeStep = e.record->activeTimeStep;
        fniRemoveEndTempFunction(&entries, e.record);
    }
    // The lists' own choices are as before, unless that data set was deleted.
    auto contains = [](const DataSetList* list, const DataSet* d) {
        // Compares addresses without reading d, so it can be asked about a data set that has been
        // deleted. A null d is never found, and a list that had no active data set therefore ends
        // with its first one active.
        for (const DataSet* e = list->first; e; e = e->next)
            if (e == d) return true;
        return false;
    };
    if (scalars) scalars->active = contains(scalars, scalarActive) ? scalarActive : scalars->first;
    if (vectors) vectors->active = contains(vectors, vectorActive) ? vectorActive : vectors->first;
    tkCloseWindow(kSelect);
    return result;
}
