// The Copy To Clipboard dialog: what to copy, and the copy itself through
// the scene, shaded render and plot drawers of the other subsystems.
#include "ui/common/clipboard_dialog.h"

#include <cstdio>
#include <set>
#include <string>

#include "render/shading/shaded_render.h"
#include "ui/select/selection/selection_lists.h"
#include "ui/series/plot_window.h"
#include "toolkit/clipboard/clipboard.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_steps.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kClipboardDialog = 279;
constexpr int kPlotWindow = 138;
constexpr int kMainWindow = 0;

// Controls of dialog 279: the radio groups and their buttons.
enum : int {
    kSourceGroup = 5,
    kMainButton = 6,
    kPlotButton = 7,
    kPictureGroup = 8,
    kWireframeButton = 9,
    kShadedButton = 10,
    kOutputGroup = 11,
    kObjectButton = 12,
    kBitmapButton = 13,
    kKindGroup = 14,
    kNormalButton = 15,
    kEnhancedButton = 16,
};

void noteEmptyHook(const char* name) {
    static std::set<std::string> said;
    if (said.insert(name).second) std::fprintf(stderr, "clipboard: %s is not connected; nothing is drawn\n", name);
}

void drawScene() {
    if (cbHooks.drawScene)
        cbHooks.drawScene();
    else
        noteEmptyHook("the scene drawing");
}


void enable(int id, bool on) {
    if (on)
        tkEnableControl(kClipboardDialog, id);
    else
        tkDisableControl(kClipboardDialog, id);
}

void unbind(int id) {
    ControlRecord* c = gniControl(kClipboardDialog, id);
    if (!c) return;
    c->variable = nullptr;
    c->options &= ~static_cast<std::uint32_t>(CO_BOUND);
}

// The enabled states of the choices, by the rules of the dialog.
class CopyDialog {
public:
    explicit CopyDialog(bool full) : full_(full) {}

    void plotWindowRule() {
        for (int id : {kWireframeButton, kShadedButton, kObjectButton, kEnhancedButton}) enable(id, false);
        if (full_) {
            enable(kNormalButton, false);
            enable(kBitmapButton, false);
        }
    }

    void mainWindowRule() {
        enable(kWireframeButton, true);
        // No shaded picture can be made without a shaded renderer.
        enable(kShadedButton, sdShadedRendererBuilt());
        if (cbCopySettings.picture == 0)
            wireframe(false);
        else
            shaded();
    }

    // Wireframe: no shaded output to choose, and any metafile kind.
    void wireframe(bool unbindOutput) {
        enable(kObjectButton, false);
        enable(kBitmapButton, false);
        if (full_) {
            enable(kNormalButton, true);
            enable(kEnhancedButton, true);
        }
        if (unbindOutput) unbind(kOutputGroup);
    }

    void shaded() {
        tkBindSelection(kClipboardDialog, kOutputGroup, &cbCopySettings.shadedOutput);
        enable(kObjectButton, true);
        // Without enhanced metafiles the bitmap cannot be chosen either.
        if (full_) enable(kBitmapButton, true);
        outputRule(cbCopySettings.shadedOutput == 0);
    }

    // The metafile kind matters for an object, not for a bitmap.
    void outputRule(bool metafile) {
        if (!full_) return;
        enable(kNormalButton, metafile);
        enable(kEnhancedButton, metafile);
    }

private:
    bool full_;
};

// The plot window draws through the plot module, and only while it is open:
// a copy of a closed window (or before the module is connected) would put an
// empty picture in place of what the clipboard held, so the dialog then
// offers the main window only.
bool plotWindowDraws() { return obHooks.displayAllPlots != nullptr && obPlotWindowShown; }

// The rendered picture through the renderer's entry point, which the
// render core fills when it is connected (the shaded choice is greyed
// until then).
void renderShaded() {
    if (sdHooks.renderScene)
        sdHooks.renderScene();
    else
        std::fprintf(stderr, "clipboard: no shaded renderer is connected\n");
}

void makeCopy() {
    const int enhanced = cbCopySettings.metafileKind == 1;
    if (cbCopySettings.source == 1) {
        cbBeginMetafile(kPlotWindow, -1, enhanced);
        obDisplayAllPlots();
        cbEndMetafile(kPlotWindow, -1, enhanced);
        return;
    }
    // The scene drawing also redraws the plot window while it is shown; the
    // copy takes the scene alone.
    const BYTE plotShown = obPlotWindowShown;
    obPlotWindowShown = 0;
    if (cbCopySettings.picture == 0) {
        cbBeginMetafile(kMainWindow, -1, enhanced);
        drawScene();
        cbEndMetafile(kMainWindow, -1, enhanced);
    } else if (cbCopySettings.shadedOutput == 1) {
        seClearAllSelections(1);
        renderShaded();
        cbCopyBitmap(kMainWindow, -1);
    } else {
        cbBeginMetafile(kMainWindow, -1, enhanced);
        seClearAllSelections(1);
        renderShaded();
        cbEndMetafile(kMainWindow, -1, enhanced);
    }
    obPlotWindowShown = plotShown;
}

}  // namespace

void cbCopyToClipboardDialog() {
    const bool full = tkIsFullWin32() != 0;
    // Cancel leaves every choice as it was, whichever groups were bound.
    const CbCopySettings before = cbCopySettings;
    if (full) cbCopySettings.metafileKind = 1;
    if (!full) cbCopySettings.metafileKind = 0;
    // Shaded cannot be chosen without a shaded renderer: wireframe is shown.
    if (!sdShadedRendererBuilt()) cbCopySettings.picture = 0;
    if (!plotWindowDraws()) cbCopySettings.source = 0;
    tkBindSelection(kClipboardDialog, kSourceGroup, &cbCopySettings.source);
    if (!plotWindowDraws()) tkDisableControl(kClipboardDialog, kPlotButton);
    tkBindSelection(kClipboardDialog, kPictureGroup, &cbCopySettings.picture);
    CopyDialog dialog(full);
    if (full) {
        tkBindSelection(kClipboardDialog, kKindGroup, &cbCopySettings.metafileKind);
    } else {
        tkDisableControl(kClipboardDialog, kKindGroup);
        tkDisableControl(kClipboardDialog, kBitmapButton);
    }
    if (cbCopySettings.source == 1)
        dialog.plotWindowRule();
    else
        dialog.mainWindowRule();

    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        const int n = kClipboardDialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        switch (code) {
        case kMainButton: dialog.mainWindowRule(); break;
        case kPlotButton: dialog.plotWindowRule(); break;
        case kWireframeButton: dialog.wireframe(true); break;
        case kShadedButton: dialog.shaded(); break;
        case kObjectButton: dialog.outputRule(true); break;
        case kBitmapButton: dialog.outputRule(false); break;
        default: break;
        }
        if (code == EV_CANCEL) break;
        if (code == EV_ENTER) {
            ok = true;
            break;
        }
    }
    unbind(kOutputGroup);
    tkCloseWindow(kClipboardDialog);
    if (!ok) {
        cbCopySettings = before;
        return;
    }
    gnBusyCursor(1);
    makeCopy();
    gnBusyCursor(0);
}
