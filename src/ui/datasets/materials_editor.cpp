// The Materials Editor: materials are created, deleted, copied, renamed and
// given their colour, pattern, opacity and fringe override on a working
// list of copies, which reaches the global list only through OK. Also the
// pattern swatch the material dialogs share and the material legend of the
// graphics window.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "platform/window/window.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/services/standard_dialogs.h"
#include "toolkit/toolkit.h"

MaterialList* mlDialogMaterialList = nullptr;
Material* mlDialogCurrentMaterial = nullptr;

namespace {

// A material's name field takes the text cut to fit; the callers have
// already refused or shortened what the user would miss.
template <std::size_t N>
void mliSetName(char (&name)[N], const std::string& text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(name, text.data(), n);
    name[n] = '\0';
}

constexpr int kMaterialsEditorDialog = 95;
constexpr int kFemwaterDialog = 73;
constexpr int kSeepDialog = 258;
constexpr int kNewButton = 3;
constexpr int kDeleteButton = 4;
constexpr int kCopyButton = 5;
constexpr int kColourSwatch = 13;
constexpr int kPatternSwatch = 14;
constexpr int kNameEdit = 38;
constexpr int kMaterialList = 53;
constexpr int kIdLabel = 72;
constexpr int kOverrideCheck = 74;
constexpr int kLegendCheck = 75;
constexpr int kOpacityBar = 76;
constexpr int kOpacityLabel = 1001;

constexpr std::size_t kLongestName = 20;
constexpr FontValue kLegendFont = 2;

// The row of the material list box, bound to it while the editor is open.
std::int32_t mliListSelection = 0;

void mliFreeWorkingList() {
    MaterialList* list = mlDialogMaterialList;
    mlDialogMaterialList = nullptr;
    mlDialogCurrentMaterial = nullptr;
    if (!list) return;
    while (list->first) {
        Material* m = list->first;
        mlDeleteMaterial(list, &m);
    }
    delete list;
}

// A global material's link may only ever point at a live copy.
void mliForgetLinksTo(const Material* copy) {
    if (!mlMaterialList) return;
    for (Material* m = mlMaterialList->first; m; m = m->next)
        if (m->dialogLink == copy) m->dialogLink = nullptr;
}

bool mliInWorkingList(const Material* copy) {
    if (!copy || !mlDialogMaterialList) return false;
    for (const Material* c = mlDialogMaterialList->first; c; c = c->next)
        if (c == copy) return true;
    return false;
}

void mliSelectCurrent() {
    if (!mlDialogCurrentMaterial) return;
    mliListSelection = mlDialogCurrentMaterial->listIndex;
    tkSetSelection(kMaterialsEditorDialog, kMaterialList, mliListSelection);
}

// After the list changed: sorted, shown, the current material on show and
// selected, the name ready for typing.
void mliRefreshList(bool focusName) {
    mlSortMaterialsByName(mlDialogMaterialList);
    mlUpdateMaterialNames(mlDialogMaterialList, kMaterialsEditorDialog, kMaterialList);
    mliShowMaterialValues(kMaterialsEditorDialog, true);
    mliSelectCurrent();
    if (focusName) tkSetFocusEdit(kMaterialsEditorDialog, kNameEdit);
}

void mliCursor(int* x, int* y) {
    POINT p{};
    GetCursorPos(&p);
    *x = p.x;
    *y = p.y;
}

// The name typed into the edit, taken when it is acceptable (*renamed tells
// whether it differed); false when it was refused (the material keeps its
// name and the edit keeps the text).
bool mliTakeTypedName(bool* renamed) {
    Material* m = mlDialogCurrentMaterial;
    if (!m) return true;
    char typed[256] = {};
    tkGetString(kMaterialsEditorDialog, kNameEdit, typed, sizeof typed);
    if (std::strcmp(typed, m->name) == 0) return true;
    const std::size_t length = std::strlen(typed);
    if (length > kLongestName || length == 0) {
        gnMessage(mkWarning, length > 0 ? "Please refrain from using large names for material descriptions"
                                        : "Please refrain from using blanks names for material descriptions");
        tkSetFocusEdit(kMaterialsEditorDialog, kNameEdit);
        return false;
    }
    mliSetName(m->name, typed);
    *renamed = true;
    mliRefreshList(false);
    return true;
}

// The colour or pattern picker at the cursor; the swatch shows a new choice.
void mliPickSwatch(bool colour, std::int32_t* value) {
    int x = 0, y = 0;
    mliCursor(&x, &y);
    int chosen = *value;
    apColorPatternDialog(colour ? 1 : 2, x, y, *value, &chosen);
    if (chosen == *value) return;
    *value = chosen;
    if (colour)
        gnFillCanvas(kMaterialsEditorDialog, kColourSwatch, chosen);
    else
        mlDrawPatternSwatch(kMaterialsEditorDialog, kPatternSwatch, chosen);
}

void mliShowOpacity(double* shown) {
    const Material* m = mlDialogCurrentMaterial;
    if (!m || m->opacity == *shown) return;
    char text[32];
    std::snprintf(text, sizeof text, "%-6.2f", m->opacity);
    tkSetLabel(kMaterialsEditorDialog, kOpacityLabel, text);
    *shown = m->opacity;
}

}  // namespace

bool mliInitMaterialsDialog(int n) {
    mliFreeWorkingList();
    MaterialList* list = new (std::nothrow) MaterialList{};
    if (!list) {
        gnOutOfMemory("mliInitMaterialsDialog");
        return false;
    }
    mlDialogMaterialList = list;
    if (mlMaterialList) {
        for (Material* m = mlMaterialList->first; m; m = m->next) {
            Material* copy = mlCopyMaterial(list, m);
            m->dialogLink = copy;
            // A material without its copy would be taken for one deleted in
            // the editor; rather no editor at all.
            if (!copy) {
                for (Material* g = mlMaterialList->first; g; g = g->next) g->dialogLink = nullptr;
                mliFreeWorkingList();
                return false;
            }
        }
    }
    Material* current = mlCurrentMaterial ? mlCurrentMaterial->dialogLink : nullptr;
    mlDialogCurrentMaterial = current ? current : list->first;
    mlSortMaterialsByName(list);
    mlUpdateMaterialNames(list, n, kMaterialList);
    return true;
}

void mliDiscardMaterialsDialog() {
    // No global material may keep a link to a copy that goes.
    if (mlMaterialList)
        for (Material* g = mlMaterialList->first; g; g = g->next) g->dialogLink = nullptr;
    mliFreeWorkingList();
}

void mliShowMaterialValues(int n, bool redrawSwatches) {
    Material* m = mlDialogCurrentMaterial;
    if (n == kFemwaterDialog) return mliShowFemwaterMaterialValues(redrawSwatches);
    if (n == kSeepDialog) return mliShowSeep2DMaterialValues();
    if (!m || n != kMaterialsEditorDialog) return;
    char id[16];
    std::snprintf(id, sizeof id, "%d", m->id);
    tkSetLabel(n, kIdLabel, id);
    tkSetText(n, kNameEdit, m->name);
    tkBindCheck(n, kOverrideCheck, reinterpret_cast<std::int8_t*>(&m->overrideFringe));
    tkSetRealLimits(n, kOpacityBar, 0.0, 1.0);
    tkBindReal(n, kOpacityBar, &m->opacity, 3);
    tkSetScrollNotify(n, kOpacityBar, 1);
    if (redrawSwatches) {
        gnFillCanvas(n, kColourSwatch, m->color);
        mlDrawPatternSwatch(n, kPatternSwatch, m->pattern);
    }
}

Material* mliDuplicateMaterial(const Material* source) {
    if (!source || !mlDialogMaterialList) return nullptr;
    Material* m = mlNewMaterial(mlDialogMaterialList);
    if (!m) return nullptr;
    if (std::strlen(source->name) <= 16)
        mliSetName(m->name, std::string("copy of ") + source->name);
    else
        mliSetName(m->name, "copy of material_" + std::to_string(source->id));
    m->color = source->color;
    m->pattern = source->pattern;
    m->overrideFringe = source->overrideFringe;
    m->opacity = source->opacity;
    // The FEMWATER values travel with the copy; the MODFLOW, MT3D and SEEP2D
    // ones stay those of a new material.
    const MaterialProperties& s = source->properties;
    MaterialProperties& p = m->properties;
    p.kxx = s.kxx, p.kyy = s.kyy, p.kzz = s.kzz;
    p.kxy = s.kxy, p.kxz = s.kxz, p.kyz = s.kyz;
    p.compressibility = s.compressibility;
    m->saturatedMoistureContent = source->saturatedMoistureContent;
    p.distributionCoefficient = s.distributionCoefficient;
    p.bulkDensity = s.bulkDensity;
    p.longitudinalDispersivity = s.longitudinalDispersivity;
    p.lateralDispersivity = s.lateralDispersivity;
    p.molecularDiffusion = s.molecularDiffusion;
    p.tortuosity = s.tortuosity;
    p.decayConstant = s.decayConstant;
    p.freundlichOrLangmuir = s.freundlichOrLangmuir;
    p.rateConstantDissolved = s.rateConstantDissolved;
    p.rateConstantAdsorbed = s.rateConstantAdsorbed;
    return m;
}

void mliApplyMaterialsDialog() {
    MaterialList* working = mlDialogMaterialList;
    if (!working) return;
    if (mlMaterialList) {
        Material* m = mlMaterialList->first;
        while (m) {
            Material* next = m->next;
            Material* copy = mliInWorkingList(m->dialogLink) ? m->dialogLink : nullptr;
            if (copy) {
                // The copy carries no texture: the material keeps its own.
                void* texture = m->texture;
                *m = *copy;
                m->next = next;
                m->texture = texture;
                m->dialogLink = copy;
                copy->dialogLink = copy;
                if (copy == mlDialogCurrentMaterial) mlDialogCurrentMaterial = m;
            } else {
                Material* gone = m;
                mlDeleteMaterial(mlMaterialList, &gone);
            }
            m = next;
        }
        for (Material* c = working->first; c; c = c->next) {
            if (c->dialogLink) continue;
            Material* added = mlCopyMaterial(mlMaterialList, c);
            if (added && c == mlDialogCurrentMaterial) mlDialogCurrentMaterial = added;
        }
        for (Material* g = mlMaterialList->first; g; g = g->next) g->dialogLink = nullptr;
    }
    Material* shown = mliInWorkingList(mlDialogCurrentMaterial) ? nullptr : mlDialogCurrentMaterial;
    mliFreeWorkingList();
    mlDialogCurrentMaterial = shown;
    mlSortMaterialsByName(mlMaterialList);
    // New objects must never meet a default that was deleted in the editor.
    if (!mlDefaultListMaterial && mlMaterialList) mlDefaultListMaterial = shown ? shown : mlMaterialList->first;
}

bool mlMaterialsEditorDialog() {
    tkFindWindow(kMaterialsEditorDialog, 1, 1);
    if (!mliInitMaterialsDialog(kMaterialsEditorDialog) || !mlDialogMaterialList->first) {
        mliFreeWorkingList();
        tkCloseWindow(kMaterialsEditorDialog);
        return false;
    }
    mliShowMaterialValues(kMaterialsEditorDialog, false);
    mliListSelection = mlDialogCurrentMaterial->listIndex;
    tkBindSelection(kMaterialsEditorDialog, kMaterialList, &mliListSelection);
    const BYTE legendBefore = mlDisplayMaterialLegend;
    tkBindCheck(kMaterialsEditorDialog, kLegendCheck, reinterpret_cast<std::int8_t*>(&mlDisplayMaterialLegend));
    bool changes = false;
    bool ok = false;
    double shownOpacity = -1e37;

    bool running = true;
    while (running) {
        mliShowOpacity(&shownOpacity);
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int n = kMaterialsEditorDialog;
        int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_CLOSE) code = EV_CANCEL;
        // A name is taken at any control's event; one refused keeps the
        // dialog open, also for OK, so that the typing is not lost.
        if (code > 0 && code != EV_CANCEL && !mliTakeTypedName(&changes) && code == EV_ENTER) continue;
        Material* current = mlDialogCurrentMaterial;
        switch (code) {
            case EV_CANCEL: {
                unsigned char answer = 1;
                if (changes) gnInquiry(mkInquiry, "Delete changes made to the materials editor?", &answer);
                if (!answer) break;
                changes = false;
                mlDisplayMaterialLegend = legendBefore;
                running = false;
                break;
            }
            case EV_ENTER:
                ok = true;
                running = false;
                break;
            case kNewButton: {
                Material* m = mlNewMaterial(mlDialogMaterialList);
                if (!m) break;
                mlDialogCurrentMaterial = m;
                changes = true;
                mliRefreshList(true);
                break;
            }
            case kDeleteButton:
                if (mlDialogMaterialList->count < 2) {
                    gnMessage(mkWarning, "At least one material must always exist.");
                } else if (mlIsMaterialUsed(current, mkcAll)) {
                    gnMessage(mkWarning, "One or more entities are currently using this material");
                } else {
                    mliForgetLinksTo(current);
                    mlDeleteMaterial(mlDialogMaterialList, &current);
                    mlDialogCurrentMaterial = nullptr;
                    mlSortMaterialsByName(mlDialogMaterialList);
                    mlDialogCurrentMaterial = mlDialogMaterialList->first;
                    changes = true;
                    mliRefreshList(true);
                }
                break;
            case kCopyButton: {
                changes = true;
                Material* copy = mliDuplicateMaterial(current);
                if (!copy) break;
                mlDialogCurrentMaterial = copy;
                mliRefreshList(true);
                break;
            }
            case kColourSwatch:
            case kPatternSwatch:
                changes = true;
                mliPickSwatch(code == kColourSwatch, code == kColourSwatch ? &current->color : &current->pattern);
                break;
            // The fringe override and the opacity are edits like the others:
            // OK must report them and Cancel must ask before dropping them.
            // The name edit reports every focus change; only a new name (taken
            // above) counts.
            case kLegendCheck:
            case kOverrideCheck:
            case kOpacityBar: changes = true; break;
            case kMaterialList: {
                changes = true;
                std::int32_t row = mliListSelection;
                tkGetSelection(kMaterialsEditorDialog, kMaterialList, &row);
                for (Material* m = mlDialogMaterialList->first; m; m = m->next)
                    if (m->listIndex == row) mlDialogCurrentMaterial = m;
                mliListSelection = mlDialogCurrentMaterial->listIndex;
                mliShowMaterialValues(kMaterialsEditorDialog, true);
                tkSetFocusEdit(kMaterialsEditorDialog, kNameEdit);
                break;
            }
            case EV_DIALOG_REDRAW:
                gnFillCanvas(kMaterialsEditorDialog, kColourSwatch, current->color);
                mlDrawPatternSwatch(kMaterialsEditorDialog, kPatternSwatch, current->pattern);
                break;
            default: break;
        }
    }
    // The controls are bound to the copies: the window goes before they do.
    tkCloseWindow(kMaterialsEditorDialog);
    if (ok) {
        mliApplyMaterialsDialog();
        if (mlDialogCurrentMaterial) mlCurrentMaterial = mlDialogCurrentMaterial;
        mlDialogCurrentMaterial = nullptr;
    } else {
        mliFreeWorkingList();
    }
    drSelectCanvas(0, -1);
    return ok && changes;
}

void mlDrawPatternSwatch(int window, int control, int pattern) {
    int savedWindow = 0, savedControl = -1;
    drGetCurrentCanvas(&savedWindow, &savedControl);
    drSelectCanvas(window, control);
    drSetWindowBackground(0, window, control);
    drClearCanvas();
    int width = 0, height = 0;
    drGetWindowCanvasSize(&width, &height, window, control);
    drSetColor(1);
    drSetFillEnabled(1);
    drSetFillPattern(pattern);
    drDrawFilledRectangle(0, 0, width, height);
    drSetFillEnabled(0);
    drFlush();
    tkRedrawControl(window, control);
    drSelectCanvas(savedWindow, savedControl);
}

void mlDrawMaterialLegend(int x, int* y) {
    if (!y || !mlMaterialList || !mlMaterialList->first) return;
    drSelectCanvas(0, -1);
    *y -= 20 * mlMaterialList->count + 15;
    int top = *y;
    const int textColour = backgroundColor == 1 ? 0 : 1;
    drDrawTextInColor("Materials", x, top, kLegendFont, 0, textColour);
    top += 20;
    x += 29;
    for (const Material* m = mlMaterialList->first; m; m = m->next) {
        drDrawTextInColor(m->name, x, top, kLegendFont, 0, textColour);
        drSetColor(m->color);
        drDrawFilledRectangle(x - 29, top - 16, 24, 20);
        drSetColor(textColour);
        drSetLineStyle(0, 1);
        drDrawRectangle(x - 29, top - 16, 24, 20);
        top += 20;
    }
    int width = 0, ascent = 0, descent = 0;
    tkMeasureText("Materials", reinterpret_cast<const void*>(kLegendFont), &width, &ascent, &descent);
    *y -= ascent;
}
