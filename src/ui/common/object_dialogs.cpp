// The object list of the current module (TINs, boreholes, solids, scatter
// sets) and the Duplicate Nodes options: standard dialogs that know the
// objects and the selections.
#include "ui/common/object_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/common/module_codes.h"
#include "data/geology/boreholes/borehole.h"
#include "data/interp/scatter/scatter.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "platform/controls/controls.h"
#include "render/render_hooks.h"
#include "toolkit/controls/dialog_steps.h"
#include "toolkit/toolkit.h"
#include "ui/select/selection/selection_lists.h"
#include "data/geology/solids/solid.h"

namespace {

constexpr int kListDialog = 30;
constexpr int kDuplicateDialog = 60;
// Bytes per name in the list's single name block, terminator included: name i starts at 255 * i,
// so name 2 starts at byte 510.
constexpr std::size_t kSlot = 255;
const int kOkCancel[] = {EV_ENTER, EV_CANCEL};

}  // namespace

namespace {

// A row of the list for one object. The pointers are borrowed, so a row is good only while its
// object exists.
struct ListedObject {
    void* object;
    const char* name;
    bool selected;
};

// The objects of the current module in list order.
std::vector<ListedObject> objectsOfModule() {
    // Rows follow the order of the module's linked list, which gnWinListDialog relies on to match
    // marks with objects by index. Other modules give an empty vector.
    std::vector<ListedObject> out;
    switch (ModuleCode) {
    case 3:
        for (Tin* t = tnFirstTin; t; t = t->next) out.push_back({t, t->name, seInSelection(&seSelectedTins, t)});
        break;
    case 4:
        // The selection holds a borehole's contacts, not the borehole, so one without contacts
        // cannot be looked up there and is not listed.
        for (Borehole* b = boreholeList; b; b = b->next)
            if (b->contacts) out.push_back({b, b->name, seInSelection(&seSelectedBoreholes, b->contacts)});
        break;
    case 5:
        for (Solid* s = solidList; s; s = s->next) out.push_back({s, s->name, seInSelection(&seSelectedSolids, s)});
        break;
    case 8:
        // Scatter sets carry their selection in a flag of their own, so no selection list is
        // searched.
        for (ScatterSet* s = sc2DScatterSets.first; s; s = s->next) out.push_back({s, s->name, s->selected != 0});
        break;
    case 11:
        for (ScatterSet* s = sc3DScatterSets.first; s; s = s->next) out.push_back({s, s->name, s->selected != 0});
        break;
    default: break;
    }
    return out;
}

void fillList(int window, int control, const char* names, int count) {
    HWND list = tkGetControlHandle(window, control);
    if (!list) return;
    const int waiting = tkWaiting;
    tkWaiting = 0;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        // A sorted list box may insert the text elsewhere than at i, so the position it returns is
        // used to attach the original index as item data.
        const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names + kSlot * i));
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
    }
    tkWaiting = waiting;
}

}  // namespace

// Returns 1 with two blocks that the caller must release with free, or 0 with both pointers null
// when the module has no objects or memory runs out.
int gniMakeWinList(int window, int control, char** marks, char** names, int* count) {
    if (!marks || !names || !count) return 0;
    *marks = nullptr;
    *names = nullptr;
    *count = 0;
    const std::vector<ListedObject> objects = objectsOfModule();
    if (objects.empty()) return 0;
    char* nameBlock = static_cast<char*>(std::calloc(objects.size(), kSlot));
    char* markBlock = static_cast<char*>(std::calloc(objects.size(), 1));
    if (!nameBlock || !markBlock) {
        std::free(nameBlock);
        std::free(markBlock);
        gnOutOfMemory("gniMakeWinList");
        return 0;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // A selected object is shown with a three-character prefix, "Clay" as "** Clay". Text
        // beyond 254 characters is cut to fit the slot.
        std::snprintf(nameBlock + kSlot * i, kSlot, "%s%s", objects[i].selected ? "** " : "", objects[i].name);
        markBlock[i] = objects[i].selected ? 1 : 0;
    }
    *marks = markBlock;
    *names = nameBlock;
    *count = static_cast<int>(objects.size());
    fillList(window, control, nameBlock, *count);
    return 1;
}

// Clicks change only the marks and the shown names; the real selection is touched after EV_ENTER
// alone, so cancelling leaves it as it was. A nonzero toggle lets several marks stand, while zero
// clears the others at each click.
void gnWinListDialog(unsigned char* cancelled, unsigned char toggle) {
    const int n = kListDialog;
    int selection = -1;
    char* marks = nullptr;
    char* names = nullptr;
    int count = 0;
    gniBind(n, 3, &selection, BT_INDEX, 0);
    if (!gniMakeWinList(n, 3, &marks, &names, &count)) {
        tkCloseWindow(n);
        return;
    }
    auto unmark = [&](int i) {
        char* name = names + kSlot * i;
        // Drops the prefix by moving the rest down three bytes. The ranges overlap, hence memmove,
        // and the + 1 takes the terminator along: for "** Clay" five bytes move.
        std::memmove(name, name + 3, std::strlen(name + 3) + 1);
        marks[i] = 0;
    };
    auto mark = [&](int i) {
        char* name = names + kSlot * i;
        // The name is copied first because snprintf must not read from the buffer it is writing.
        const std::string was = name;
        std::snprintf(name, kSlot, "** %s", was.c_str());
        marks[i] = 1;
    };
    const int codes[] = {EV_ENTER, EV_CANCEL, 3};
    int code;
    while ((code = gniWaitFor(n, codes, 3)) == 3) {
        // selection starts at -1 and is used as an index below, so a click that gives no valid row
        // is ignored.
        if (selection < 0 || selection >= count) continue;
        const int clicked = selection;
        if (!toggle)
            for (int i = 0; i < count; ++i)
                if (marks[i] && i != clicked) unmark(i);
        if (marks[clicked])
            unmark(clicked);
        else
            mark(clicked);
        fillList(n, 3, names, count);
    }
    if (code == EV_ENTER) {
        // The list is built again to learn which objects are selected now. Marks and objects are
        // paired by index, and the loop stops at the shorter of the two.
        const std::vector<ListedObject> objects = objectsOfModule();
        for (int i = 0; i < count && i < static_cast<int>(objects.size()); ++i) {
            // The flag is 0 for a marked object and 1 for one that is selected but has lost its
            // mark; an object with neither is skipped.
            const std::uint8_t flag = marks[i] ? 0 : 1;
            if (!marks[i] && !objects[i].selected) continue;
            switch (ModuleCode) {
            case 3: seInsertTinIntoSelectedTins(static_cast<Tin*>(objects[i].object), flag); break;
            case 4:
                seInsertBoreholeIntoSelectedBoreholes(&seSelectedBoreholes,
                                                      static_cast<Borehole*>(objects[i].object)->contacts, flag);
                break;
            case 5: seInsertSolidIntoSelectedSolids(static_cast<Solid*>(objects[i].object), flag); break;
            case 8:
            case 11: seInsertScatterSetIntoSelecteds(static_cast<ScatterSet*>(objects[i].object), flag); break;
            default: break;
            }
        }
    }
    if (cancelled) *cancelled = code == EV_ENTER ? 0 : 1;
    std::free(names);
    std::free(marks);
    tkCloseWindow(n);
}

void gnDuplicateNodeOptions(unsigned char* cancelled) {
    const int n = kDuplicateDialog;
    // The controls are bound directly to mesh2DOptions, so the old values are kept here to be put
    // back if the dialog is cancelled.
    const double tolerance = mesh2DOptions.duplicateTolerance;
    const std::int32_t action = mesh2DOptions.removeDuplicateOption;
    gniBind(n, 4, &mesh2DOptions.duplicateTolerance, BT_REAL, 3);
    gniBind(n, 5, &mesh2DOptions.removeDuplicateOption, BT_INDEX, 0);
    const int code = gniWaitFor(n, kOkCancel, 2);
    unsigned char flag = 1;
    if (code == EV_ENTER) {
        tkReadBoundValue(gniControl(n, 4), 0);
        tkReadBoundValue(gniControl(n, 5), 0);
        flag = 0;
    } else {
        mesh2DOptions.duplicateTolerance = tolerance;
        mesh2DOptions.removeDuplicateOption = action;
    }
    tkCloseWindow(n);
    if (flag == 0 && mesh2DOptions.removeDuplicateOption == 1) {
        bool manyDataSets = false;
        for (int is3D = 0; is3D < 2; ++is3D) {
            // Both node lists are examined, is3D 0 and 1; without the hook there is no list and no
            // question.
            const NodeList* nodes = rdHooks.meshNodeList ? rdHooks.meshNodeList(is3D) : nullptr;
            // Counted per list: one scalar and one vector set on the same nodes make 2 and bring
            // up the question, while one set in each list does not.
            if (nodes && nodes->scalarDataSets.count + nodes->vectorDataSets.count > 1) manyDataSets = true;
        }
        if (manyDataSets) {
            unsigned char answer = 0;
            gnInquiry(mkInquiry, "If duplicate nodes are found, removing them will delete all data sets.", &answer);
            // answer starts at 0, so anything but a clear yes is reported to the caller as
            // cancelled.
            if (!answer) flag = 1;
        }
    }
    if (cancelled) *cancelled = flag;
}
