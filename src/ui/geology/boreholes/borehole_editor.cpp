// Dialog 182 "Borehole Editor".
#include "ui/geology/boreholes/borehole_editor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/geology/boreholes/borehole_file.h"
#include "ui/geology/boreholes/borehole_tools.h"
#include "platform/window/window.h"
#include "render/scene/scene_extents.h"
#include "ui/select/selection/selection_lists.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace {

// The wait loop in bhBoreholeEditorDialog switches on these control ids as event codes, so each id
// handled there must differ from the others and from the EV_ codes.
constexpr int kBoreholeEditorDialog = 182;
constexpr int kNewHole = 3, kCopyHole = 4, kDeleteHole = 5;
constexpr int kAddAbove = 6, kAddBelow = 7, kDeleteContact = 8, kMaterialsEditor = 9;
constexpr int kName = 20, kWaterTable = 21, kNameLabel = 30, kContactsLabel = 32;
constexpr int kHoles = 40, kMaterials = 41, kSheet = 60, kColumn = 70, kHasWaterTable = 71;
// Sheet columns count from 0 in the order x, y, z, mat.
constexpr int kMatColumn = 3, kZColumn = 2;

// One run of the dialog.
struct EditorState {
    // Deep copy of the hole list taken before the dialog opens. OK frees it; cancelling makes it
    // the live boreholeList, and this pointer is then nulled because ownership has moved.
    Borehole* backup = nullptr;
    // The sample data sets that belong to the backup, copied and freed together with it.
    DataSetList backupSets{};
    // Points into boreholeList and owns nothing; null when the list is empty, which
    // bhiShowBoreholeInEditor turns into a cleared, disabled dialog.
    Borehole* current = nullptr;
    // Index of current in boreholeList. The list box is bound to this very variable, so it must
    // stay alive until closeDialog unbinds kHoles.
    int position = 0;
    // One material id per sheet row. The mat column is bound to this storage, so any resize has to
    // be followed by a new binding.
    std::vector<std::int32_t> materialIds;
    // The sheet cell being edited and its values before the edit.
    bool editPending = false;
    // Cell noted by noteSheetEdit; the row is also the index of the contact within current.
    int editColumn = 0, editRow = 0;
    std::int32_t idBefore = 0;
    double zBefore = 0.0;
};

// The field no longer shows or writes the variable (its hole may go).
void unbind(int id) {
    if (ControlRecord* c = tkFindWindowControl(kBoreholeEditorDialog, id, 0)) {
        c->variable = nullptr;
        c->options &= ~static_cast<std::uint32_t>(CO_BOUND);
    }
}

// These three controls are bound straight to fields of the current hole, so they have to let go
// before that hole is freed.
void unbindHoleFields() {
    for (int id : {kName, kWaterTable, kHasWaterTable}) unbind(id);
}

// A contact without material shows as id 0 in the sheet.
int materialIdOf(const BoreholeContact* c) { return c->material ? c->material->id : 0; }

Material* materialById(int id) {
    std::uint8_t created = 0;
    return mlGetMaterialById(id, &created);
}

// The contact of a new hole or of a new layer, linked between prev and next.
BoreholeContact* newContact(Borehole* b, double x, double y, double z, int materialId, BoreholeContact* prev,
                            BoreholeContact* next) {
    // On failure nothing has been linked yet, so the hole's chain is unchanged and the caller gets
    // null.
    BoreholeContact* c = nullptr;
    if (!bhNewInterface(&c, b)) return nullptr;
    c->x = x;
    c->y = y;
    c->z = z;
    c->material = materialById(materialId);
    c->prev = prev;
    c->next = next;
    // Without a prev the contact becomes the head of the chain. The hole's topPoint and
    // bottomPoint are not touched here; callers bring them up to date, directly or through
    // keepEnds.
    if (prev)
        prev->next = c;
    else
        b->contacts = c;
    if (next) next->prev = c;
    return c;
}

void copyPoint(Mpoint3* to, const BoreholeContact* c) { *to = {c->x, c->y, c->z}; }

// Copies the first and last contact into topPoint and bottomPoint, which bhiDrawBoreholeColumn
// uses for its scale. A hole without contacts keeps its old end points.
void keepEnds(Borehole* b) {
    if (!b->contacts) return;
    copyPoint(&b->topPoint, b->contacts);
    const BoreholeContact* last = b->contacts;
    while (last->next) last = last->next;
    copyPoint(&b->bottomPoint, last);
}

// Gives each z cell the elevations of its neighbours as limits. With contacts at 0, -10 and -25,
// the middle row accepts -25 to 0, while the top row has 1e37 above it and the bottom row -1e37
// below it. The limits go to the current cell, so the loop moves the cell row by row and the
// user's own cell is put back at the end.
void bhiSetContactElevationLimits(Borehole* b) {
    int column = 0, row = 0, id = kSheet;
    tkGetSheetCurrentCell(kBoreholeEditorDialog, &id, &column, &row);
    int r = 0;
    for (const BoreholeContact* c = b->contacts; c; c = c->next, ++r) {
        const double low = c->next ? c->next->z : -1e37;
        const double high = c->prev ? c->prev->z : 1e37;
        tkSetSheetCurrentCell(kBoreholeEditorDialog, kSheet, kZColumn, r);
        tkSetRealLimits(kBoreholeEditorDialog, kSheet, low, high);
    }
    tkSetSheetCurrentCell(kBoreholeEditorDialog, kSheet, column, row);
}

// Rebuilds the whole sheet from the contact chain. It has to run after contacts are added or
// removed and when another hole is shown, because the cells hold addresses inside the contacts and
// inside ids.
void bhiSetUpContactSpreadSheet(Borehole* b, std::vector<std::int32_t>* ids) {
    const int count = bhCountContacts(b);
    if (count <= 0) return;
    int column = 0, row = 0, id = kSheet;
    // Read before the sheet is resized, so the user's place can be restored below.
    tkGetSheetCurrentCell(kBoreholeEditorDialog, &id, &column, &row);
    tkSetSheetSize(kBoreholeEditorDialog, kSheet, 4, count);
    tkSetSheetColumnWidth(kBoreholeEditorDialog, kSheet, -1, 30);
    static const char* const titles[4] = {"x", "y", "z", "mat"};
    static const int widths[4] = {80, 80, 80, 50};
    for (int i = 0; i < 4; ++i) {
        tkSetSheetColumnTitle(kBoreholeEditorDialog, kSheet, i, titles[i]);
        tkSetSheetColumnWidth(kBoreholeEditorDialog, kSheet, i, widths[i]);
    }
    // May move the vector's storage; the mat column gets the new address further down.
    ids->assign(static_cast<std::size_t>(count), 0);
    int r = 0;
    for (BoreholeContact* c = b->contacts; c; c = c->next, ++r) {
        char title[16];
        std::snprintf(title, sizeof title, "%d", r + 1);
        tkSetSheetRowTitle(kBoreholeEditorDialog, kSheet, r, title);
        tkSetSheetRowHeight(kBoreholeEditorDialog, kSheet, r, 25);
        // Coordinates are bound directly to the contact, so an edit in the sheet lands in the
        // contact itself. Material ids go through the vector instead, and applyPendingEdits
        // carries them over.
        double* xyz[3] = {&c->x, &c->y, &c->z};
        for (int k = 0; k < 3; ++k) tkBindSheetReals(kBoreholeEditorDialog, kSheet, 1, 1, k, r, &xyz[k], 6);
        (*ids)[static_cast<std::size_t>(r)] = materialIdOf(c);
    }
    std::int32_t* column0 = ids->data();
    // One binding covers the full column, count rows starting at row 0.
    tkBindSheetLongs(kBoreholeEditorDialog, kSheet, 1, count, kMatColumn, 0, &column0);
    keepEnds(b);
    // The sheet may have shrunk: with 3 contacts left, a former row 3 becomes row 2.
    if (row >= count) row = count - 1;
    tkSetSheetCurrentCell(kBoreholeEditorDialog, kSheet, column < 0 ? 0 : column, row < 0 ? 0 : row);
    bhiSetContactElevationLimits(b);
    tkRedrawControl(kBoreholeEditorDialog, kSheet);
}

// Binds all controls to s.current, or clears and disables them when there is no hole. Called
// whenever current changes, and again after a failed delete to restore the bindings.
void bhiShowBoreholeInEditor(EditorState& s) {
    // kWaterTable is left out because its state depends on the hole's hasWaterTable flag and is
    // set separately.
    static const int live[] = {kCopyHole, kDeleteHole, kAddAbove, kAddBelow, kDeleteContact, kMaterialsEditor,
                               kName, kHasWaterTable, kHoles, kMaterials, kSheet, kNameLabel, kContactsLabel};
    if (!boreholeList || !s.current) {
        tkFillListBox(kBoreholeEditorDialog, kHoles, 0, nullptr);
        tkFillListBox(kBoreholeEditorDialog, kMaterials, 0, nullptr);
        // The bindings go first, so the empty texts set next belong to no hole.
        unbindHoleFields();
        tkSetText(kBoreholeEditorDialog, kName, "");
        tkSetText(kBoreholeEditorDialog, kWaterTable, "");
        // The sheet loses its rows before the ids they are bound to are cleared.
        tkSetSheetSize(kBoreholeEditorDialog, kSheet, 4, 0);
        s.materialIds.clear();
        for (int id : live) tkDisableControl(kBoreholeEditorDialog, id);
        tkDisableControl(kBoreholeEditorDialog, kWaterTable);
        return;
    }
    Borehole* b = s.current;
    bhSetUpHoleNamesWindow(&s.position, kBoreholeEditorDialog, kHoles);
    tkBindString(kBoreholeEditorDialog, kName, b->name, sizeof b->name);
    // The check box works on a signed byte, so the cast relies on hasWaterTable occupying one
    // byte.
    tkBindCheck(kBoreholeEditorDialog, kHasWaterTable, reinterpret_cast<std::int8_t*>(&b->hasWaterTable));
    tkBindReal(kBoreholeEditorDialog, kWaterTable, &b->waterTableElevation, 6);
    bhiSetUpContactSpreadSheet(b, &s.materialIds);
    tkSetFocusEdit(kBoreholeEditorDialog, kName);
    for (int id : live) tkEnableControl(kBoreholeEditorDialog, id);
    mlUpdateMaterialNames(mlMaterialList, kBoreholeEditorDialog, kMaterials);
    if (b->hasWaterTable)
        tkEnableControl(kBoreholeEditorDialog, kWaterTable);
    else
        tkDisableControl(kBoreholeEditorDialog, kWaterTable);
}

void redrawColumn(const EditorState& s) { bhiDrawBoreholeColumn(kBoreholeEditorDialog, kColumn, s.current); }

// Remembers the cell and its values so that applyPendingEdits can tell later what changed. On a
// sheet event the loop first settles the previous edit and then calls this for the new one. A row
// without a contact or id starts no edit.
void noteSheetEdit(EditorState& s) {
    int id = kSheet;
    tkGetSheetCurrentCell(kBoreholeEditorDialog, &id, &s.editColumn, &s.editRow);
    const BoreholeContact* c = s.current ? bhiGetContactByIndex(s.current, s.editRow) : nullptr;
    if (!c || s.editRow < 0 || s.editRow >= static_cast<int>(s.materialIds.size())) return;
    s.idBefore = s.materialIds[static_cast<std::size_t>(s.editRow)];
    s.zBefore = c->z;
    s.editPending = true;
}

// What was typed since the last event: the name and a sheet cell.
void applyPendingEdits(EditorState& s) {
    // Everything below applies to the current hole, so this has to run before an event handler
    // switches to another one.
    Borehole* b = s.current;
    if (!b) return;
    char typed[255] = {};
    tkGetString(kBoreholeEditorDialog, kName, typed, sizeof typed);
    if (std::strncmp(typed, b->name, sizeof typed) != 0) {
        // Copies sizeof b->name bytes out of the 255-byte buffer, so the name field must not be
        // larger than that.
        std::memcpy(b->name, typed, sizeof b->name);
        // The list box shows the names as well and is refilled with the new one.
        bhSetUpHoleNamesWindow(&s.position, kBoreholeEditorDialog, kHoles);
        tkSetText(kBoreholeEditorDialog, kName, b->name);
        tkSetFocusEdit(kBoreholeEditorDialog, kName);
    }
    // Text still in the cell editor counts as typed: the values before it
    // are noted first when the sheet has not told of the edit yet.
    HWND sheet = ssGetSpreadsheetWindow(kBoreholeEditorDialog, kSheet);
    const SheetState* state = sheet ? ssState(sheet) : nullptr;
    if (state && (state->flags & SS_EDITING)) {
        if (!s.editPending) noteSheetEdit(s);
        ssCommitCellEdit(sheet);
    }
    if (!s.editPending) return;
    // Cleared before the work starts, so an edit is handled once even if the row turns out to be
    // invalid.
    s.editPending = false;
    BoreholeContact* c = bhiGetContactByIndex(b, s.editRow);
    if (!c || s.editRow >= static_cast<int>(s.materialIds.size())) return;
    const std::int32_t id = s.materialIds[static_cast<std::size_t>(s.editRow)];
    // The sheet has changed just the id in the vector; here the contact receives the matching
    // material.
    if (s.editColumn == kMatColumn && id != s.idBefore) {
        c->material = materialById(id);
        redrawColumn(s);
        mlUpdateMaterialNames(mlMaterialList, kBoreholeEditorDialog, kMaterials);
    }
    if (c->z != s.zBefore) {
        // The sheet only beeps at a value outside the cell's limits and keeps
        // it; the contacts must stay ordered downwards, so it is clamped here.
        if (!std::isfinite(c->z)) c->z = s.zBefore;
        // Between neighbours at 0 and -20, a typed 5 becomes 0 and a typed -30 becomes -20. Equal
        // elevations are allowed.
        if (c->prev && c->z > c->prev->z) c->z = c->prev->z;
        if (c->next && c->z < c->next->z) c->z = c->next->z;
        // The new z is also a limit for the rows above and below, so the sheet is rebuilt with
        // fresh limits.
        bhiSetUpContactSpreadSheet(b, &s.materialIds);
        if (!c->prev) copyPoint(&b->topPoint, c);
        if (!c->next) copyPoint(&b->bottomPoint, c);
        redrawColumn(s);
    }
}

// Common ending for adding and deleting: rows, bindings, limits and end points first, then the
// column, which is scaled by those end points.
void afterContactChange(EditorState& s) {
    bhiSetUpContactSpreadSheet(s.current, &s.materialIds);
    redrawColumn(s);
    mlUpdateMaterialNames(mlMaterialList, kBoreholeEditorDialog, kMaterials);
}

// A negative row, meaning no current cell, counts as the first contact. The result is null when
// the row has no contact.
BoreholeContact* sheetContact(const EditorState& s) {
    int id = kSheet, column = 0, row = 0;
    tkGetSheetCurrentCell(kBoreholeEditorDialog, &id, &column, &row);
    return bhiGetContactByIndex(s.current, row < 0 ? 0 : row);
}

// Inserts a contact next to the one in the current row. Between two contacts it takes the
// midpoint, so 0 and -10 give -5; beyond either end it keeps x and y and moves 10 units outwards.
// New contacts above get material id 1, those below id 2.
void addContact(EditorState& s, bool above) {
    BoreholeContact* c = sheetContact(s);
    if (!c) return;
    Borehole* b = s.current;
    if (above) {
        if (c->prev)
            newContact(b, (c->prev->x + c->x) / 2, (c->prev->y + c->y) / 2, (c->prev->z + c->z) / 2, 1, c->prev, c);
        else if (BoreholeContact* n = newContact(b, c->x, c->y, c->z + 10, 1, nullptr, c))
            copyPoint(&b->topPoint, n);
    } else {
        if (c->next)
            newContact(b, (c->next->x + c->x) / 2, (c->next->y + c->y) / 2, (c->next->z + c->z) / 2, 2, c, c->next);
        else if (BoreholeContact* n = newContact(b, c->x, c->y, c->z - 10, 2, c, nullptr))
            copyPoint(&b->bottomPoint, n);
    }
    afterContactChange(s);
}

void deleteContact(EditorState& s) {
    BoreholeContact* c = sheetContact(s);
    if (!c) return;
    // The rest of the editor counts on a hole having a first contact, so the last remaining one
    // stays.
    if (bhCountContacts(s.current) <= 1) {
        gnMessage(mkStop, "There must be at least one contact per borehole.");
        return;
    }
    // The bottom row is about to vanish, so the current cell moves up one row beforehand.
    if (!c->next) {
        int id = kSheet, column = 0, row = 0;
        tkGetSheetCurrentCell(kBoreholeEditorDialog, &id, &column, &row);
        tkSetSheetCurrentCell(kBoreholeEditorDialog, kSheet, column, row > 0 ? row - 1 : 0);
    }
    // Sheet cells still hold addresses inside this contact, so the rebuild has to follow at once.
    bhiDeleteContact(c);
    afterContactChange(s);
}

// Adds a hole with two contacts, at 0 and -10, which gives one interval with material id 1, and
// makes it the current hole.
void newHole(EditorState& s) {
    Borehole* b = nullptr;
    if (!bhNewBorehole(&boreholeList, &b)) return;
    std::snprintf(b->name, sizeof b->name, "%s", "new hole");
    BoreholeContact* top = newContact(b, 0, 0, 0, 1, nullptr, nullptr);
    if (top) newContact(b, 0, 0, -10, 2, top, nullptr);
    keepEnds(b);
    s.current = b;
    // With the hole given, this finds its position in the list; selectListedHole uses the same
    // call the other way round, from position to hole.
    bhiLocateBorehole(boreholeList, &s.current, &s.position);
    bhiShowBoreholeInEditor(s);
    redrawColumn(s);
}

void copyHole(EditorState& s) {
    if (!s.current) return;
    Borehole* b = nullptr;
    if (!bhNewBorehole(&boreholeList, &b)) return;
    // The original's own top is passed as the copy's place, so the copy starts out at the same
    // spot.
    const Mpoint3 top = s.current->topPoint;
    // Both steps must succeed. Otherwise the half-made hole is dropped and the original stays
    // current.
    if (!bhiCopyBorehole(b, s.current, top.x, top.y, top.z) || !bhCopySelectedBoreholes(b)) {
        bhiDropFailedCopy(b);
        return;
    }
    s.current = b;
    bhiLocateBorehole(boreholeList, &s.current, &s.position);
    bhiShowBoreholeInEditor(s);
    redrawColumn(s);
}

void deleteHole(EditorState& s) {
    if (!s.current) return;
    Borehole* gone = s.current;
    Borehole* next = gone->next;
    // Chooses the hole to show afterwards: the following one, or for the last hole the one before
    // it. With A, B and C, deleting B shows C and deleting C shows B; deleting a lone hole leaves
    // null and the dialog is emptied.
    if (!next) {
        next = nullptr;
        for (Borehole* b = boreholeList; b && b != gone; b = b->next) next = b;
    }
    // Nothing may point into the hole once it is gone.
    unbindHoleFields();
    tkSetSheetSize(kBoreholeEditorDialog, kSheet, 4, 0);
    // If the delete fails, the hole is still current and its fields are bound again.
    if (!bhDeleteBorehole(gone, &boreholeList)) {
        bhiShowBoreholeInEditor(s);
        return;
    }
    s.current = next;
    s.position = 0;
    if (next) bhiLocateBorehole(boreholeList, &s.current, &s.position);
    bhiShowBoreholeInEditor(s);
    redrawColumn(s);
}

void selectListedHole(EditorState& s) {
    std::int32_t index = 0;
    tkGetSelection(kBoreholeEditorDialog, kHoles, &index);
    Borehole* b = nullptr;
    // A local copy is used, since bhiLocateBorehole takes the position by address.
    int position = index;
    bhiLocateBorehole(boreholeList, &b, &position);
    // Choosing the hole already shown changes nothing, which spares a full rebuild.
    if (!b || b == s.current) return;
    s.current = b;
    s.position = index;
    bhiShowBoreholeInEditor(s);
    redrawColumn(s);
}

// The hole the editor opens on: that of the first selected hole, region or
// contact (that selection is emptied), else the first hole.
Borehole* openingHole() {
    // Items of all three lists are read as contacts, and the hole comes from the contact's
    // borehole field. It is fetched before the list is emptied. If an item yields no hole, the
    // search goes on with the next list.
    for (SelectionList* list : {&seSelectedBoreholes, &seSelectedBhRegions, &seSelectedInterfaces}) {
        if (!list->first) continue;
        const auto* c = static_cast<const BoreholeContact*>(list->first->item);
        Borehole* b = c ? c->borehole : nullptr;
        if (list == &seSelectedBoreholes)
            seClearSelectedBoreholes(list, 0);
        else if (list == &seSelectedBhRegions)
            seClearSelectedBhRegions(0);
        else
            seClearSelectedInterfaces(0);
        if (b) return b;
    }
    return boreholeList;
}

void closeDialog(EditorState& s) {
    s.materialIds.clear();
    tkFillListBox(kBoreholeEditorDialog, kHoles, 0, nullptr);
    tkFillListBox(kBoreholeEditorDialog, kMaterials, 0, nullptr);
    unbindHoleFields();
    // The list box is bound to s.position, a local of the dialog function, so it must be released
    // before that function returns.
    unbind(kHoles);
    tkSetSheetSize(kBoreholeEditorDialog, kSheet, 4, 0);
    // Drawing goes back to the main canvas, in case the column was the last target.
    drSelectCanvas(0, -1);
    tkCloseWindow(kBoreholeEditorDialog);
}

}  // namespace

// Fills a list box with the hole names in list order and binds its selection to position. The
// address is kept, so the caller's variable has to outlive the binding. With an empty list the
// control is left as it is.
void bhSetUpHoleNamesWindow(int* position, int window, int control) {
    if (!boreholeList) return;
    const int count = bhCountBoreholes(boreholeList);
    // The names go over as one block of fixed 255-byte rows, matching the size of the name field.
    std::unique_ptr<char[][255]> rows(new char[static_cast<std::size_t>(count)][255]);
    int i = 0;
    for (const Borehole* b = boreholeList; b; b = b->next, ++i) {
        std::memcpy(rows[i], b->name, sizeof b->name);
        // Guarantees a terminated string even when the name fills its whole field.
        rows[i][254] = '\0';
    }
    tkFillListBox(window, control, count, rows.get());
    tkBindSelection(window, control, reinterpret_cast<std::int32_t*>(position));
}

// Draws the hole as a vertical strip, with topPoint at the upper edge and bottomPoint at the
// lower. The end points must therefore be current. With a null hole just the background is
// painted.
void bhiDrawBoreholeColumn(int window, int control, const Borehole* b) {
    drSelectCanvas(window, control);
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, window, control);
    drSetFillPattern(0);
    drSetColor(3);
    drDrawFilledRectangle(0, 0, width, height);
    if (b) {
        const double top = b->topPoint.z;
        const double range = top - b->bottomPoint.z;
        // A hole of practically no height is skipped, since range is the divisor below.
        if (std::fabs(range) >= 0.00001) {
            for (const BoreholeContact* c = b->contacts; c && c->next; c = c->next) {
                // With the top at 0, the bottom at -20 and a height of 200 pixels, a contact at -5
                // falls on pixel 50.
                const double y1 = (top - c->z) / range * height;
                const double y2 = (top - c->next->z) / range * height;
                if (!std::isfinite(y1) || !std::isfinite(y2)) continue;
                // Held within a million pixels either way, so the rounded value fits an int.
                const int a = static_cast<int>(std::lround(std::fmin(std::fmax(y1, -1e6), 1e6)));
                const int e = static_cast<int>(std::lround(std::fmin(std::fmax(y2, -1e6), 1e6)));
                // An interval takes colour and pattern from its upper contact; without a material
                // it gets colour 1 and pattern 0.
                const int color = c->material ? c->material->color : 1;
                drSetColor(color);
                drSetFillPattern(c->material ? c->material->pattern : 0);
                drDrawFilledRectangle(0, a, width, e - a);
                // Pattern 0 is set again before the outline is drawn over the filled interval.
                drSetFillPattern(0);
                drDrawRectangle(0, a, width, e - a);
            }
        }
    }
    drSetFillPattern(0);
    if (HWND h = tkGetControlHandle(window, control)) {
        InvalidateRect(h, nullptr, FALSE);
        // Forces the repaint now instead of waiting for the next paint message.
        UpdateWindow(h);
    }
    drSelectCanvas(0, -1);
}

// Edits the live holes directly while a backup waits. OK discards the backup; cancel or close
// frees the edited holes and puts the backup in their place.
void bhBoreholeEditorDialog() {
    EditorState s;
    gnBusyCursor(1);
    // Sorted before copying, so live list and backup start in the same order.
    daSortBoreholes(&boreholeList);
    if (!bhCopyBoreholeList(&s.backup, boreholeList, &s.backupSets, &boreholeDataSets)) {
        // Frees whatever part of the copy was made before it failed.
        bhFreeBoreholeList(&s.backup, &s.backupSets);
        gnBusyCursor(0);
        gnMessage(mkStop, "Could not copy borehole list.");
        return;
    }
    s.current = openingHole();
    s.position = 0;
    if (s.current) bhiLocateBorehole(boreholeList, &s.current, &s.position);
    // A position below zero would not be a valid list index, so the first row is taken.
    if (s.position < 0) s.position = 0;

    tkFindWindow(kBoreholeEditorDialog, 1, 1);
    bhiShowBoreholeInEditor(s);
    // The busy cursor stays until the dialog has been drawn for the first time.
    bool busy = true;
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kBoreholeEditorDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        // Settles typed values while s.current and the noted row still belong together, because
        // the handlers below may change hole or rows.
        if (code > 0) applyPendingEdits(s);
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        switch (code) {
            case EV_DIALOG_REDRAW:
                redrawColumn(s);
                if (busy) gnBusyCursor(0);
                busy = false;
                break;
            case kNewHole: newHole(s); break;
            case kCopyHole: copyHole(s); break;
            case kDeleteHole: deleteHole(s); break;
            case kAddAbove:
                if (s.current) addContact(s, true);
                break;
            case kAddBelow:
                if (s.current) addContact(s, false);
                break;
            case kDeleteContact:
                if (s.current) deleteContact(s);
                break;
            case kMaterialsEditor:
                // Names and colours may have changed in there, so both the material list and the
                // column are refreshed.
                mlMaterialsEditorDialog();
                mlUpdateMaterialNames(mlMaterialList, kBoreholeEditorDialog, kMaterials);
                redrawColumn(s);
                break;
            case kHoles: selectListedHole(s); break;
            case kSheet: noteSheetEdit(s); break;
            // The check box has written the flag through its binding; here just the elevation
            // field follows it.
            case kHasWaterTable:
                if (s.current && s.current->hasWaterTable)
                    tkEnableControl(kBoreholeEditorDialog, kWaterTable);
                else
                    tkDisableControl(kBoreholeEditorDialog, kWaterTable);
                break;
            default: break;
        }
    }
    // Balances the first call when the dialog ends before any redraw event came.
    if (busy) gnBusyCursor(0);
    // Has to come before either list is freed, since the controls are bound to fields of the live
    // holes.
    closeDialog(s);
    if (ok) {
        bhFreeBoreholeList(&s.backup, &s.backupSets);
        vwFrameImage();
        tkRequestRedraw(0);
        return;
    }
    // The selections point into the live holes, which go now.
    seClearSelectedBoreholes(&seSelectedBoreholes, 1);
    seClearSelectedBhRegions(1);
    seClearSelectedInterfaces(1);
    // Frees the edited holes with their sample data sets, so the backup can take their place
    // without leaking them.
    bhFreeBoreholeList(&boreholeList, &boreholeDataSets);
    boreholeList = s.backup;
    s.backup = nullptr;
    // Counted on the restored list, because the data sets copied back must match its sample
    // points.
    const int total = bhCountAllSamplePoints(boreholeList);
    if (s.backupSets.first &&
        !fnCopyScalarFunctionList(&boreholeDataSets, &s.backupSets, total, total, dokBorehole, dokBorehole))
        gnMessage(mkWarning, "The sample data sets could not be restored.");
    // The sets were copied, not moved, so the backup's own are freed here whether or not the copy
    // succeeded.
    fnDeleteAllFunctions(&s.backupSets);
}
