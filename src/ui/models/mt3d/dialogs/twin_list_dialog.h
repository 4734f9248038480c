// The list editor that window 282 runs for two lists: the species (Define
// Species) and the reaction parameters of a user-defined RT3D reaction
// (Define Parameters). Both edit a working copy of their list, one record
// current, with the same controls: the list box (3), New (5), Delete (6),
// Import (7), the id (9), the name edit (11) and the check box (12) that
// sets the record's one mark (mobile, spatially variable).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/models/mt3d/species.h"
#include "platform/types.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace mttwin {

constexpr int kDialog = 282, kList = 3, kNew = 5, kDelete = 6, kImport = 7, kId = 9, kName = 11, kMark = 12;
constexpr std::size_t kNameSize = 256;

// One run of the editor over records T held in lists L (both chained by
// `next` from the list's `head`).
template <typename T, typename L>
struct Editor {
    L*& working;
    T*& current;
    std::int32_t& index;
    BYTE& changed;
    BYTE T::*mark;
    T* (*make)(L*);
    void (*remove)(L*, T**);
    const char* blankWarning;
    const char* cancelQuestion;
    // Reorders, refills and shows the list with the current record selected.
    void (*refresh)();
    // Shows the current record.
    void (*show)();
    void (*importList)();
    // Called before and after each event; may be null.
    void (*eachEvent)();
};

template <typename T, typename L>
T* recordAt(const L* list, int row) {
    int n = 0;
    for (T* r = list ? list->head : nullptr; r; r = r->next, ++n)
        if (n == row) return r;
    return nullptr;
}

inline void enableEditing(bool on) {
    for (int id : {kList, kName, kMark, kDelete}) on ? tkEnableControl(kDialog, id) : tkDisableControl(kDialog, id);
}

// Frees a working list with its records.
template <typename T, typename L>
void freeList(L*& list, T*& current) {
    current = nullptr;
    if (!list) return;
    while (T* r = list->head) {
        list->head = r->next;
        delete r;
    }
    delete list;
    list = nullptr;
}

// Appends a copy of the record's name, id, position and mark to the list;
// null when memory runs out.
template <typename T, typename L>
T* copyRecord(L* list, const T* record, T* (*make)(L*), BYTE T::*mark) {
    T* copy = make(list);
    if (!copy) return nullptr;
    copy->name = record->name;
    copy->id = record->id;
    copy->position = record->position;
    copy->*mark = record->*mark;
    return copy;
}

// Fills the list box with the working names, `suffix` behind a marked one.
template <typename T, typename L>
void fillNames(const L* list, BYTE T::*mark, const char* suffix, const char* owner) {
    std::vector<const T*> shown;
    for (const T* r = list ? list->head : nullptr; r; r = r->next) shown.push_back(r);
    std::unique_ptr<char[][255]> rows(new (std::nothrow) char[shown.empty() ? 1 : shown.size()][255]);
    if (!rows) {
        gnOutOfMemory(owner);
        return;
    }
    for (std::size_t n = 0; n < shown.size(); ++n)
        std::snprintf(rows[n], 255, "%s%s", shown[n]->name.c_str(), shown[n]->*mark ? suffix : "");
    tkFillListBox(kDialog, kList, static_cast<int>(shown.size()), rows.get());
}

template <typename T>
void showRecord(const T* r, BYTE T::*mark) {
    tkSetText(kDialog, kId, r ? std::to_string(r->id).c_str() : "");
    tkSetText(kDialog, kName, r ? r->name.c_str() : "");
    tkSetCheck(kDialog, kMark, r && r->*mark ? 1 : 0);
}

// The edit's text against the current name: a new text renames, an empty
// one is refused and the old name shown again.
template <typename T, typename L>
void checkName(const Editor<T, L>& e) {
    if (!e.current) return;
    char text[kNameSize] = {};
    tkGetString(kDialog, kName, text, sizeof text);
    const std::string typed = mtFittedName(text);
    if (typed == e.current->name) return;
    if (typed.empty()) {
        gnMessage(mkWarning, e.blankWarning);
        tkSetText(kDialog, kName, e.current->name.c_str());
        tkSetFocusEdit(kDialog, kName);
        return;
    }
    e.current->name = typed;
    e.refresh();
}

// The event loop of the open editor: true after OK, false after Cancel
// (asked about when something changed).
template <typename T, typename L>
bool run(const Editor<T, L>& e) {
    const auto each = [&e] {
        if (e.eachEvent) e.eachEvent();
    };
    each();
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) continue;
        each();
        if (code != EV_CANCEL && code != EV_CLOSE) checkName(e);
        if (code == EV_ENTER) return true;
        if (code == EV_CANCEL || code == EV_CLOSE) {
            if (e.changed) {
                unsigned char drop = 0;
                gnInquiry(mkInquiry, e.cancelQuestion, &drop);
                if (!drop) continue;
            }
            return false;
        }
        switch (code) {
            case kList: {
                e.changed = 1;
                tkGetSelection(kDialog, kList, &e.index);
                if (T* r = recordAt<T>(e.working, e.index)) e.current = r;
                e.show();
                tkSetFocusEdit(kDialog, kName);
                break;
            }
            case kNew: {
                T* r = e.make(e.working);
                if (!r) break;
                e.current = r;
                if (e.working->count == 1) enableEditing(true);
                e.refresh();
                tkSetFocusEdit(kDialog, kName);
                e.changed = 1;
                break;
            }
            case kDelete: {
                if (!e.current) break;
                e.remove(e.working, &e.current);
                e.current = e.working->head;
                e.refresh();
                tkSetFocusEdit(kDialog, kName);
                e.changed = 1;
                if (!e.working->head) enableEditing(false);
                break;
            }
            case kImport: e.importList(); break;
            case kName: e.changed = 1; break;
            case kMark: {
                e.changed = 1;
                if (!e.current) break;
                std::int8_t on = 0;
                tkGetCheck(kDialog, kMark, &on);
                e.current->*e.mark = on ? 1 : 0;
                e.refresh();
                tkSetFocusEdit(kDialog, kName);
                break;
            }
            default: break;
        }
        each();
    }
}

}  // namespace mttwin
