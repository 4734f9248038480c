// The FEMWATER and SEEP2D material property dialogs. Both edit the working
// list of copies that the Materials Editor sets up, show one copy at a time
// and hand the list back through mliApplyMaterialsDialog on OK.
#include "ui/datasets/material_dialogs.h"

#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "data/datasets/material.h"
#include "data/datasets/material_property_flag.h"
#include "data/models/femwater/femwater_model.h"
#include "ui/models/seep2d/seep2d.h"
#include "platform/window/window.h"
#include "ui/series/editor/xy_editor.h"
#include "data/series/xy/xy_series.h"
#include "ui/series/xyplot/xy_plot.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kFemwaterDialog = 73;
constexpr int kSeepDialog = 258;
constexpr int kMaterialList = 53;
constexpr int kIdLabel = 72;
constexpr int kNameLabel = 73;
constexpr int kTensorTitle = 16;
constexpr int kHomogeneous = 6;
constexpr int kFlagGroup = 54;
constexpr int kConductivityRadio = 55;
constexpr int kPermeabilityRadio = 56;
constexpr int kGenerateCurves = 80;
constexpr int kCancelButton = 2;

const char* const kDiscardQuestion = "Delete changes made to the materials editor?";
const char* const kNotDefined = "Not Defined";

// The three curves of a material: edit button, name label, canvas, the
// editor's title and y-axis title.
struct CurveSlot {
    int button, nameLabel, canvas;
    const char* title;
    const char* yTitle;
};
constexpr CurveSlot kCurves[3] = {
    {7, 33, 10, "Moisture Content", "moisture content"},
    {8, 34, 11, "Relative Conductivity", "relative conductivity"},
    {9, 35, 12, "Water Capacity", "water capacity"},
};

TimeSeries*& curveOf(Material* m, int k) { return mliMaterialCurve(m, k); }
TimeSeries* curveOf(const Material* m, int k) { return mliMaterialCurve(const_cast<Material*>(m), k); }
TimeSeriesList* curveList(int k) { return mliFemwaterCurveList(k); }

// The tensor values keep six digits, the transport and sorption values
// three; both switch to exponent form for values too small or too large to
// read in the ordinary one.
void bindShown(int n, int id, double* value, int digits) { tkBindReal(n, id, value, tkExponentDigits(*value, digits)); }

void showIdAndName(int n, const Material* m) {
    char id[16];
    std::snprintf(id, sizeof id, "%d", m->id);
    tkSetLabel(n, kIdLabel, id);
    tkSetLabel(n, kNameLabel, m->name);
}

void showFlagTitle() {
    tkSetLabel(kFemwaterDialog, kTensorTitle, mlMaterialPropertyFlag == 1 ? "Permeability" : "Conductivity");
}

// A series the editor is about to free may be the curve of any material, on
// the global list or a working copy: none may keep it.
void forgetMarkedCurves() {
    auto forget = [](Material* m) {
        for (int k = 0; k < 3; ++k)
            if (TimeSeries*& c = curveOf(m, k); c && c->deleteMark) c = nullptr;
    };
    for (MaterialList* materials : {mlMaterialList, mlDialogMaterialList})
        for (Material* m = materials ? materials->first : nullptr; m; m = m->next) forget(m);
}

// The XY Series Editor on the curve list; true when it ended with OK.
bool editCurve(int k) {
    Material* m = mlDialogCurrentMaterial;
    TimeSeriesList* list = curveList(k);
    if (!m) return false;
    if (!list) {
        gnMessage(mkWarning, "The FEMWATER curve lists do not exist: no FEMWATER model is set up.");
        return false;
    }
    tkFindWindow(XY_EDITOR_DIALOG, 1, 1);
    tkSetWindowTitle(XY_EDITOR_DIALOG, kCurves[k].title, 7);
    TimeSeries* chosen = curveOf(m, k);
    if (xyXYSeriesEditorDialog(list, &chosen, 500, 0, 0, "pressure head", kCurves[k].yTitle, 0) != 1) return false;
    forgetMarkedCurves();
    curveOf(m, k) = chosen && !chosen->deleteMark ? chosen : nullptr;
    xyDeleteMarkedTimeSeries(list);
    return true;
}

// The canvas current before a drawing, unless its dialog has closed
// meanwhile (selecting it would open the dialog again).
void restoreCanvas(int window, int control) {
    if (window == 0 || tkIsWindowShown(window)) drSelectCanvas(window, control);
}

void drawCurve(int canvas, TimeSeries* curve) {
    drSelectCanvas(kFemwaterDialog, canvas);
    if (curve) {
        xyComputeTimeSeriesPlotRange(curve, 0);
        xyDrawTimeSeries(curve, 0);
        return;
    }
    drSetWindowBackground(0, kFemwaterDialog, canvas);
    drClearCanvas();
    drFlush();
    tkRedrawControl(kFemwaterDialog, canvas);
}

void selectListed(int n, std::int32_t* selection) {
    std::int32_t row = *selection;
    tkGetSelection(n, kMaterialList, &row);
    for (Material* m = mlDialogMaterialList->first; m; m = m->next)
        if (m->listIndex == row) mlDialogCurrentMaterial = m;
    *selection = mlDialogCurrentMaterial->listIndex;
}

// OK: the working list goes back, the material shown last becomes current.
void acceptWorkingList() {
    mliApplyMaterialsDialog();
    if (mlDialogCurrentMaterial) mlCurrentMaterial = mlDialogCurrentMaterial;
    mlDialogCurrentMaterial = nullptr;
}

// The next event of dialog n; closing the window is its Cancel.
int nextEvent(int n) {
    int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
    int dialog = n;
    const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
    return code == EV_CLOSE ? EV_CANCEL : code;
}

// OK, or Cancel with nothing changed or the loss confirmed: the loop ends.
// Discarded changes count as none.
bool endsDialog(int code, bool* unchanged, bool* accepted) {
    if (code == EV_ENTER) {
        *accepted = true;
        return true;
    }
    if (code != EV_CANCEL) return false;
    if (!*unchanged) {
        unsigned char answer = 0;
        gnInquiry(mkInquiry, kDiscardQuestion, &answer);
        if (!answer) return false;
    }
    *unchanged = true;
    return true;
}

// The selection bound to list box 53 while a dialog is open.
std::int32_t mliPropertySelection = 0;

bool openWorkingList(int n) {
    tkFindWindow(n, 1, 1);
    if (!mliInitMaterialsDialog(n) || !mlDialogMaterialList->first) {
        mliDiscardMaterialsDialog();
        tkCloseWindow(n);
        return false;
    }
    mliShowMaterialValues(n, false);
    mliPropertySelection = mlDialogCurrentMaterial->listIndex;
    tkBindSelection(n, kMaterialList, &mliPropertySelection);
    tkSetSelection(n, kMaterialList, mliPropertySelection);
    return true;
}

bool isValueEdit(int code) {
    return code == 45 || (code >= 47 && code <= 52) || (code >= 81 && code <= 84);
}

}  // namespace

TimeSeries*& mliMaterialCurve(Material* m, int k) {
    return k == 0 ? m->moistureContentCurve : k == 1 ? m->relativeConductivityCurve : m->waterCapacityCurve;
}

TimeSeriesList* mliFemwaterCurveList(int k) {
    return k == 0 ? fwMoistureContentCurves : k == 1 ? fwRelativeConductivityCurves : fwWaterCapacityCurves;
}

void mliShowMaterialCurveNames() {
    const Material* m = mlDialogCurrentMaterial;
    for (int k = 0; k < 3; ++k) {
        const TimeSeries* c = m ? curveOf(m, k) : nullptr;
        tkSetLabel(kFemwaterDialog, kCurves[k].nameLabel, c ? c->name : kNotDefined);
    }
}

void mliDrawMaterialCurves(const Material* material) {
    int window = 0, control = -1;
    drGetCurrentCanvas(&window, &control);
    for (int k = 0; k < 3; ++k) drawCurve(kCurves[k].canvas, material ? curveOf(material, k) : nullptr);
    restoreCanvas(window, control);
}

void mliShowFemwaterMaterialValues(bool redraw) {
    Material* m = mlDialogCurrentMaterial;
    if (!m) return;
    const int n = kFemwaterDialog;
    mliShowMaterialCurveNames();
    showIdAndName(n, m);
    MaterialProperties& p = m->properties;
    const struct {
        int id;
        double* value;
        int digits;
    } edits[] = {
        {39, &p.kxx, 6},
        {40, &p.kxy, 6},
        {41, &p.kxz, 6},
        {42, &p.kyy, 6},
        {43, &p.kyz, 6},
        {44, &p.kzz, 6},
        {81, &p.distributionCoefficient, 3},
        {45, &p.bulkDensity, 3},
        {49, &p.longitudinalDispersivity, 3},
        {50, &p.lateralDispersivity, 3},
        {51, &p.molecularDiffusion, 3},
        {47, &p.tortuosity, 3},
        {52, &p.decayConstant, 3},
        {48, &p.compressibility, 3},
        {82, &p.freundlichOrLangmuir, 3},
        {83, &p.rateConstantDissolved, 3},
        {84, &p.rateConstantAdsorbed, 3},
    };
    for (const auto& e : edits) bindShown(n, e.id, e.value, e.digits);
    if (redraw) mliDrawMaterialCurves(m);
}

void mliShowSeep2DMaterialValues() {
    Material* m = mlDialogCurrentMaterial;
    if (!m) return;
    const int n = kSeepDialog;
    showIdAndName(n, m);
    bindShown(n, 3, &m->seepK1, 6);
    bindShown(n, 5, &m->seepK2, 6);
    tkBindReal(n, 6, &m->seepAngle, 3);
    tkBindReal(n, 7, &m->vanGenuchtenAlpha, 3);
    tkBindReal(n, 19, &m->vanGenuchtenN, 4);
    tkBindReal(n, 20, &m->seepHo, 4);
    tkBindReal(n, 21, &m->seepKro, 4);
    for (int id : {3, 5, 21, 7, 19}) tkSetRealLimits(n, id, 0.0, 1e37);

    const bool unsaturated = seep2dModel.unconfined != 0;
    const int model = seep2dModel.modelType;
    if (unsaturated && (model < 0 || model > 2)) return;
    const bool linearFront = unsaturated && model == 1;
    const bool vanGenuchten = unsaturated && model == 2;
    for (int id : {3, 5, 6, 10, 16, 17}) tkEnableControl(n, id);
    for (int id : {20, 21, 27, 28}) tkSetControlEnabled(n, id, linearFront);
    for (int id : {7, 19, 18, 26}) tkSetControlEnabled(n, id, vanGenuchten);
}

bool mlFemwaterMaterialsDialog() {
    const int n = kFemwaterDialog;
    const int flagBefore = mlMaterialPropertyFlag;
    if (!openWorkingList(n)) return true;
    tkBindSelection(n, kFlagGroup, &mlMaterialPropertyFlag);
    showFlagTitle();
    bool unchanged = true;
    bool accepted = false;

    for (;;) {
        const int code = nextEvent(n);
        if (endsDialog(code, &unchanged, &accepted)) break;
        Material* m = mlDialogCurrentMaterial;
        switch (code) {
            case kHomogeneous: {
                unchanged = false;
                MaterialProperties& p = m->properties;
                p.kzz = p.kyy = p.kxx;
                p.kxy = p.kxz = p.kyz = 0.0;
                for (auto [id, value] : {std::pair{40, &p.kxy}, {41, &p.kxz}, {42, &p.kyy}, {43, &p.kyz}, {44, &p.kzz}})
                    bindShown(n, id, value, 6);
                break;
            }
            case 7:
            case 8:
            case 9:
            case 10:
            case 11:
            case 12: {
                unchanged = false;
                const int k = code <= 9 ? code - 7 : code - 10;
                if (!editCurve(k)) break;
                tkSetLabel(n, kCancelButton, "Close");
                mliShowMaterialCurveNames();
                int w = 0, c = -1;
                drGetCurrentCanvas(&w, &c);
                drawCurve(kCurves[k].canvas, curveOf(mlDialogCurrentMaterial, k));
                restoreCanvas(w, c);
                break;
            }
            case kMaterialList:
                selectListed(n, &mliPropertySelection);
                mliShowMaterialValues(n, true);
                break;
            case kFlagGroup:
            case kConductivityRadio:
            case kPermeabilityRadio: {
                std::int32_t choice = mlMaterialPropertyFlag;
                tkGetSelection(n, kFlagGroup, &choice);
                mlMaterialPropertyFlag = code == kConductivityRadio ? 0 : code == kPermeabilityRadio ? 1 : choice;
                showFlagTitle();
                break;
            }
            case kGenerateCurves: mlVanGenuchtenCurveDialog(); break;
            case EV_DIALOG_REDRAW: mliDrawMaterialCurves(m); break;
            default:
                if (isValueEdit(code)) unchanged = false;
                break;
        }
    }
    tkSetLabel(n, kCancelButton, "Cancel");
    // The controls are bound to the copies: the window goes before they do.
    tkCloseWindow(n);
    if (accepted) {
        acceptWorkingList();
    } else {
        mliDiscardMaterialsDialog();
        // The radio group writes the flag itself; a discarded switch must
        // not reach the next boundary-condition file.
        mlMaterialPropertyFlag = flagBefore;
    }
    drSelectCanvas(0, -1);
    return unchanged;
}

bool mlSeep2DMaterialsDialog() {
    const int n = kSeepDialog;
    if (!openWorkingList(n)) return true;
    bool unchanged = true;
    bool accepted = false;

    for (;;) {
        const int code = nextEvent(n);
        if (endsDialog(code, &unchanged, &accepted)) break;
        switch (code) {
            case kMaterialList:
                selectListed(n, &mliPropertySelection);
                mliShowMaterialValues(n, true);
                break;
            case EV_DIALOG_REDRAW: break;
            default: unchanged = false; break;
        }
    }
    tkSetLabel(n, kCancelButton, "Cancel");
    tkCloseWindow(n);
    if (accepted)
        acceptWorkingList();
    else
        mliDiscardMaterialsDialog();
    return unchanged;
}

void mlUpdateMaterialNames(const MaterialList* list, int n, int control) {
    if (!list) return;
    std::unique_ptr<char[][255]> rows(new (std::nothrow) char[static_cast<std::size_t>(list->count > 0 ? list->count : 1)][255]);
    if (!rows) {
        gnOutOfMemory("mlUpdateMaterialNames");
        return;
    }
    mlMaterialListLines(list, rows.get());
    tkFillListBox(n, control, list->count, rows.get());
}
