// The DXF Display Options dialog: layers shown, hidden and deleted, and
// each layer drawn in its DXF colours or in its own style per entity kind.
// The dialog edits the layer records in place; Cancel puts back the colour
// modes and styles, while visibility changes and deletions stay.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "data/map/dxf/dxf.h"
#include "ui/map/dxf/dxf_ui.h"
#include "data/map/dxf/dxf_internal.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

// Index into dxfLayers. It can outlive the layers it was chosen from, so the dialog clamps it on
// opening and after a deletion.
int dxfSelectedLayer = 0;

namespace {

constexpr int kDxfLayersDialog = 196;
// Kind k has its check box at kFirstKindCheck + k and its sample at kFirstSample + k, so k = 2
// uses controls 11 and 23. The order of the dxs kinds must therefore match the order of the
// controls in the dialog.
constexpr int kShowAll = 4, kHideAll = 5, kDelete = 6, kList = 7, kFirstKindCheck = 9, kFirstSample = 21;
constexpr int kVisible = 34, kColorGroup = 35, kLayerColors = 36, kOriginalColors = 37;

// Holds what Cancel puts back for one layer. The shown flag is not among it, so restoring cannot
// touch visibility.
struct SavedLayer {
    int colorMode;
    DisplayStyle styles[dxsCount];
};
// Entry i belongs to dxfLayers[i] while the dialog is open, so whatever moves the layer records
// must move these too.
std::vector<SavedLayer> savedLayers;

// Gives the check box calls the record's own byte under the type they take; nothing is copied
// here.
std::int8_t* flag(BYTE* b) { return reinterpret_cast<std::int8_t*>(b); }

// The order of the tests matters: with no layers the first gives -1 and the second raises it to 0.
// The result is a valid index only when there is at least one layer; with three layers a selection
// of 3 becomes 2.
void clampSelection() {
    if (dxfSelectedLayer >= dxfLayerCount) dxfSelectedLayer = dxfLayerCount - 1;
    if (dxfSelectedLayer < 0) dxfSelectedLayer = 0;
}

void drawSample(int k, const DisplayStyle* style) {
    const int id = kFirstSample + k;
    if (k == dxsPoints)
        apDrawPointSample(kDxfLayersDialog, id, style);
    else if (k == dxsTexts || k == dxsDimensions)
        apDrawTextSample(kDxfLayersDialog, id, style, "ABC");
    else
        apDrawLineSample(kDxfLayersDialog, id, style);
}

// Repaints the samples after a redraw event or an attribute dialog. Hidden layers and kinds with
// colour -1 are skipped, matching the controls that dxiUpdateLayerControls disables.
void drawSamples() {
    if (dxfSelectedLayer < 0 || dxfSelectedLayer >= dxfLayerCount) return;
    DxfLayer& l = dxfLayers[dxfSelectedLayer];
    if (!l.shown) return;
    for (int k = 0; k < dxsCount; ++k)
        if (l.styles[k].color != -1) drawSample(k, &l.styles[k]);
}

// Frees every record of the list on the layer, keeping the others' order.
template <class R>
void dropLayer(R*& head, int layer) {
    // at points to the link that leads to the current record, so removing the head needs no
    // special case. After a removal it stays where it is and the successor is tested next: layers
    // 2, 3, 3, 1 with layer 3 dropped leave 2, 1.
    for (R** at = &head; *at;) {
        R* r = *at;
        if (r->layer == layer) {
            *at = r->next;
            // The link has already been moved past the record, so its next field is not needed
            // once it is freed.
            dxiFreeRecord(r);
        } else {
            at = &r->next;
        }
    }
}

// Closes the gap in the numbering: when layer 2 goes, 3 becomes 2 and 1 stays. Records on the
// removed layer itself are left alone, so they must have been dropped before.
template <class R>
void lowerAbove(R* r, int layer) {
    for (; r; r = r->next)
        if (r->layer > layer) --r->layer;
}

// The lists hold different record types, so f must be generic. It gets the heads themselves, by
// reference, which lets dropLayer replace them.
template <class F>
void eachListOf(DxfLists& l, F f) {
    f(l.points), f(l.lines), f(l.circles), f(l.arcs), f(l.traces), f(l.solids);
    f(l.texts), f(l.inserts), f(l.polylines), f(l.faces);
}

// Every entity list head of the drawing and of each block (dimensions are
// never kept).
template <class F>
void forEachList(F f) {
    if (dxfDrawing) eachListOf(*static_cast<DxfLists*>(dxfDrawing), f);
    for (DxfBlock* b = dxfBlocks; b; b = b->next) eachListOf(b->lists, f);
}

}  // namespace

// Fills the caller's rows and hands them to the list box. A failed allocation is reported and
// leaves the list box as it was.
void dxSetUpLayerWindow(int window, int control, std::vector<std::array<char, 255>>& rows) {
    try {
        rows.assign(static_cast<std::size_t>(std::max(dxfLayerCount, 0)), std::array<char, 255>{});
    } catch (const std::bad_alloc&) {
        rows.clear();
        gnOutOfMemory("dxSetUpLayerWindow");
        return;
    }
    // A row fits exactly: 3 characters of mark, at most 251 of the name and the terminator make
    // 255.
    for (int i = 0; i < dxfLayerCount; ++i)
        std::snprintf(rows[static_cast<std::size_t>(i)].data(), 255, "%s%.251s", dxfLayers[i].shown ? "v  " : "   ",
                      dxfLayers[i].name);
    tkFillListBox(window, control, static_cast<int>(rows.size()),
                  rows.empty() ? nullptr : reinterpret_cast<const char(*)[255]>(rows.data()));
    if (!rows.empty()) tkSetSelection(window, control, dxfSelectedLayer);
}

// Binds the controls to the records of layer n. With draw false only their state is set, as on
// opening, where the samples are left to the redraw event.
void dxiUpdateLayerControls(int n, bool draw) {
    const int lastCheck = kFirstKindCheck + dxsCount - 1, lastSample = kFirstSample + dxsCount - 1;
    // A hidden layer is treated like a missing one: its styles cannot be edited, and its controls
    // are unlinked as well as disabled so that they do not stay tied to a record shown earlier.
    if (dxfLayerCount <= 0 || n < 0 || n >= dxfLayerCount || !dxfLayers[n].shown) {
        tkDisableControls(kDxfLayersDialog, kLayerColors, kOriginalColors);
        tkDisableControls(kDxfLayersDialog, kFirstKindCheck, lastCheck);
        tkDisableControls(kDxfLayersDialog, kFirstSample, lastSample);
        tkUnlinkControl(kDxfLayersDialog, kColorGroup);
        tkUnlinkControls(kDxfLayersDialog, kFirstKindCheck, lastCheck);
        return;
    }
    DxfLayer& l = dxfLayers[n];
    tkEnableControls(kDxfLayersDialog, kLayerColors, kOriginalColors);
    tkBindSelection(kDxfLayersDialog, kColorGroup, &l.colorMode);
    for (int k = 0; k < dxsCount; ++k) {
        DisplayStyle& s = l.styles[k];
        tkBindCheck(kDxfLayersDialog, kFirstKindCheck + k, flag(&s.display));
        if (s.color == -1) {
            // No entity of this kind lies on the layer.
            tkDisableControl(kDxfLayersDialog, kFirstKindCheck + k);
            tkDisableControl(kDxfLayersDialog, kFirstSample + k);
            continue;
        }
        tkEnableControl(kDxfLayersDialog, kFirstKindCheck + k);
        // A layer's own styles count only in this mode, so samples can be clicked only then. The
        // check boxes stay usable in both modes, because entityPen tests display before it looks
        // at the colour mode.
        if (l.colorMode == dxcLayerColors)
            tkEnableControl(kDxfLayersDialog, kFirstSample + k);
        else
            tkDisableControl(kDxfLayersDialog, kFirstSample + k);
        if (draw) drawSample(k, &s);
    }
}

// Returns 0 on success and 1 when memory runs out, the reverse of a bool. It must run before the
// first edit, or Cancel would restore edited values.
int dxiInitializeTempDXFDisplayAttributes() {
    try {
        savedLayers.assign(static_cast<std::size_t>(std::max(dxfLayerCount, 0)), SavedLayer{});
    } catch (const std::bad_alloc&) {
        savedLayers.clear();
        gnOutOfMemory("dxiInitializeTempDXFDisplayAttributes");
        return 1;
    }
    for (int i = 0; i < dxfLayerCount; ++i) {
        SavedLayer& s = savedLayers[static_cast<std::size_t>(i)];
        s.colorMode = dxfLayers[i].colorMode;
        for (int k = 0; k < dxsCount; ++k) dpCopyDisplayStyle(&s.styles[k], &dxfLayers[i].styles[k]);
    }
    return 0;
}

void dxiRestoreDXFDisplayAttributes() {
    // The smaller count keeps both arrays in range; when no copies are held, nothing is restored.
    const int n = std::min(dxfLayerCount, static_cast<int>(savedLayers.size()));
    for (int i = 0; i < n; ++i) {
        const SavedLayer& s = savedLayers[static_cast<std::size_t>(i)];
        dxfLayers[i].colorMode = s.colorMode;
        for (int k = 0; k < dxsCount; ++k) dpCopyDisplayStyle(&dxfLayers[i].styles[k], &s.styles[k]);
    }
}

// Swapping with an empty vector gives the storage back, which clear() need not do.
void dxiFreeTempDXFDisplayAttributes() { std::vector<SavedLayer>().swap(savedLayers); }

// Takes the layer's entities out of the drawing and every block, but leaves the layer record. Call
// it before dxiRenumberLayers: afterwards the same index belongs to the following layer, whose
// entities would be lost.
void dxiDeleteLayerEntities(int layer) {
    forEachList([layer](auto*& head) { dropLayer(head, layer); });
}

// Removes the layer record and moves the later ones down. Deleting layer 1 of four turns entity
// layers 2 and 3 into 1 and 2, moves their records likewise and leaves a count of 3. An index out
// of range changes nothing.
void dxiRenumberLayers(int layer) {
    if (layer < 0 || layer >= dxfLayerCount) return;
    forEachList([layer](auto*& head) { lowerAbove(head, layer); });
    for (int i = layer; i + 1 < dxfLayerCount; ++i) dxfLayers[i] = dxfLayers[i + 1];
    --dxfLayerCount;
    // The next file's layers are looked up from here on.
    if (dxfFirstFileLayer > layer) --dxfFirstFileLayer;
    // The saved copies follow the records, so that Cancel restores each
    // layer's own styles.
    if (layer < static_cast<int>(savedLayers.size())) savedLayers.erase(savedLayers.begin() + layer);
}

// Runs the dialog until it is accepted, closed or the drawing is erased. The result is true after
// EV_ENTER and also once the deletion question was accepted, even if the dialog is then cancelled.
bool dxDisplayOptionsDialog() {
    if (dxfLayerCount <= 0 || !dxfLayers) return false;
    clampSelection();
    // The canvas in use is noted here and selected again on both ways out below; -1 means there
    // was none to return to.
    int canvasWindow = -1, canvasControl = -1;
    drGetCurrentCanvas(&canvasWindow, &canvasControl);
    std::vector<std::array<char, 255>> rows;
    tkFindWindow(kDxfLayersDialog, 1, 1);
    tkBindSelection(kDxfLayersDialog, kList, &dxfSelectedLayer);
    dxSetUpLayerWindow(kDxfLayersDialog, kList, rows);
    // Without the saved copies Cancel could not be honoured, so the dialog closes before anything
    // can be edited.
    if (dxiInitializeTempDXFDisplayAttributes()) {
        gnMessage(mkWarning, "Not Enough Memory to bring up the DXF Display Options Dialog");
        tkCloseWindow(kDxfLayersDialog);
        if (canvasWindow >= 0) drSelectCanvas(canvasWindow, canvasControl);
        return false;
    }
    tkBindCheck(kDxfLayersDialog, kVisible, flag(&dxfLayers[dxfSelectedLayer].shown));
    dxiUpdateLayerControls(dxfSelectedLayer, false);

    bool changed = false, ok = false, erased = false;
    // Binds everything anew, because the selection or a deletion may have put another record
    // behind the controls. It indexes dxfLayers, so at least one layer must be left.
    const auto refresh = [&] {
        tkBindCheck(kDxfLayersDialog, kVisible, flag(&dxfLayers[dxfSelectedLayer].shown));
        dxSetUpLayerWindow(kDxfLayersDialog, kList, rows);
        dxiUpdateLayerControls(dxfSelectedLayer, true);
    };
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int n = kDxfLayersDialog;
        // The code is either one of the EV_ events handled first or the number of the control that
        // was used, which the switch sorts out.
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_ENTER) {
            ok = changed = true;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code == EV_DIALOG_REDRAW) {
            drawSamples();
            continue;
        }
        switch (code) {
            case kList: {
                // The selection is read into a local and checked, so that a value outside the list
                // never becomes an index into dxfLayers.
                std::int32_t selected = dxfSelectedLayer;
                tkGetSelection(kDxfLayersDialog, kList, &selected);
                if (selected >= 0 && selected < dxfLayerCount) dxfSelectedLayer = selected;
                refresh();
                break;
            }
            case kVisible:
                tkGetCheck(kDxfLayersDialog, kVisible, flag(&dxfLayers[dxfSelectedLayer].shown));
                refresh();
                break;
            case kShowAll:
            case kHideAll:
                for (int i = 0; i < dxfLayerCount; ++i) dxfLayers[i].shown = code == kShowAll ? 1 : 0;
                refresh();
                break;
            case kDelete: {
                unsigned char answer = 0;
                gnInquiry(mkInformation, "This will delete the currently selected layer.", &answer);
                if (!answer) break;
                tkSetLabel(kDxfLayersDialog, 2, "Close");
                changed = true;
                // The last layer is not renumbered away: the whole DXF data is freed instead, and
                // erased ends the loop before the layer records are used again.
                if (dxfLayerCount == 1) {
                    unsigned char yes = 0;
                    gnInquiryYesNo(mkInformation,
                                   "Since there is only one layer, this will erase your entire DXF file.  Continue?",
                                   &yes);
                    if (yes) {
                        dxFreeDXFData();
                        erased = true;
                    }
                    break;
                }
                // Entities go first, then the numbering closes up, then the selection is clamped:
                // deleting the last of three layers leaves index 2, which becomes 1 before refresh
                // uses it.
                dxiDeleteLayerEntities(dxfSelectedLayer);
                dxiRenumberLayers(dxfSelectedLayer);
                clampSelection();
                refresh();
                break;
            }
            case kLayerColors:
            case kOriginalColors:
                // Both radio buttons arrive here, and the group's value is read into the mode. The
                // update then enables or disables the samples to match.
                tkGetSelection(kDxfLayersDialog, kColorGroup, &dxfLayers[dxfSelectedLayer].colorMode);
                dxiUpdateLayerControls(dxfSelectedLayer, true);
                break;
            default:
                if (code >= kFirstSample && code < kFirstSample + dxsCount) {
                    const int k = code - kFirstSample;
                    DisplayStyle* s = &dxfLayers[dxfSelectedLayer].styles[k];
                    if (s->color == -1) s->color = 1;
                    int fx = 0, fy = 0, cx = 0, cy = 0;
                    tkGetCursorPosition(kDxfLayersDialog, code, &fx, &fy, &cx, &cy);
                    if (k == dxsPoints)
                        apPointAttributesDialog(fx, fy, s);
                    else if (k == dxsTexts)
                        apColorDialog(fx, fy, s);
                    else
                        apLineAttributesDialog(fx, fy, s);
                    drawSamples();
                }
                break;
        }
        if (erased) break;
    }
    // Accepted edits are already in the records, and after an erase there are no layers to
    // restore; every other way out puts the saved modes and styles back.
    if (!ok && !erased) dxiRestoreDXFDisplayAttributes();
    // Bit 1 of the layer flags is set for hidden layers and cleared for shown ones, with the other
    // bits kept: flags 5 become 4 when shown, and 4 become 5 when hidden.
    if (changed)
        for (int i = 0; i < dxfLayerCount; ++i)
            dxfLayers[i].flags = dxfLayers[i].shown ? (dxfLayers[i].flags & ~1) : (dxfLayers[i].flags | 1);
    dxiFreeTempDXFDisplayAttributes();
    if (canvasWindow >= 0) drSelectCanvas(canvasWindow, canvasControl);
    // A deletion may have changed this label to "Close", so it is set back for the next opening.
    tkSetLabel(kDxfLayersDialog, 2, "Cancel");
    tkCloseWindow(kDxfLayersDialog);
    return changed;
}
