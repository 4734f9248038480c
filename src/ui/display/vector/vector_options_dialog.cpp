// The vector options: reading them from the settings file with the
// length, ratio and colour range derived from the data, and the "Vector
// Options" dialog.
#include <cmath>
#include <string>

#include "foundation/settings_file.h"
#include "platform/types.h"
#include "data/datasets/dataset.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/display/vector_options.h"
#include "render/scene/scene_extents.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

constexpr const char* kSection = "Vector Options";

double positiveOr(const char* key, double fallback, const char* file) {
    double value = 0.0;
    return stReadDouble(kSection, key, &value, file) && value > 0.0 ? value : fallback;
}

BYTE flagOr(const char* key, BYTE fallback, const char* file) {
    BYTE value = 0;
    return stReadBool(kSection, key, &value, file) ? value : fallback;
}

// Length, ratio and range from the active step of the list's active data
// set and the size of the scene; 1.0 each without one.
void deriveFromData(const DataSetList* list) {
    VectorOptions& o = vectorOptions;
    const DataSet* d = list && list->count > 0 ? list->active : nullptr;
    const DataSetTimeStep* step = d ? d->activeTimeStep : nullptr;
    // Only the length and the ratio are set here; rangeMin and rangeMax keep the values they had.
    if (!step) {
        o.arrowLength = 1.0;
        o.lengthRatio = 1.0;
        return;
    }
    const BoundingBox& e = worldExtents;
    const double dx = e.xmax - e.xmin, dy = e.ymax - e.ymin, dz = e.zmax - e.zmin;
    // The default length is a twentieth of the diagonal of the scene's bounding box, so arrows
    // suit the scene whatever its units. A box of 30 by 40 by 0 has diagonal 50 and gives length
    // 2.5.
    const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    o.rangeMin = step->min;
    o.rangeMax = step->max;
    o.arrowLength = 0.05 * diagonal;
    // Equal magnitudes give no spread to scale by: the largest magnitude
    // then gets the default length.
    const double spread = step->max - step->min;
    // With diagonal 50, magnitudes from 0 to 10 give the ratio 2.5 / 10 = 0.25. If all are 5, the
    // ratio is 2.5 / 5 = 0.5, and 5 times 0.5 is the default length again. A largest magnitude of
    // zero or less gives 1.0, which avoids dividing by zero.
    if (spread > 0.0)
        o.lengthRatio = 0.05 * diagonal / spread;
    else
        o.lengthRatio = step->max > 0.0 ? 0.05 * diagonal / step->max : 1.0;
}

BYTE defaultFormOf(int kind) {
    const VectorOptions& o = vectorOptions;
    switch (kind) {
        case akTin: return o.defaultTinType;
        case ak2DMesh: return o.default2DMeshType;
        case ak3DMesh: return o.default3DMeshType;
        case ak2DGrid: return o.default2DGridType;
        case ak3DGrid: return o.default3DGridType;
        case akCrossSections: return o.defaultXSectionType;
        default: return o.defaultTinType;
    }
}

// Decides whether opening the dialog may trigger the first reading of the options; in other
// modules they stay unread.
bool moduleHasVectors(int module) {
    return module == MODULE_TIN || module == MODULE_2DMESH || module == MODULE_3DMESH || module == MODULE_2DGRID ||
           module == MODULE_3DGRID;
}

// The dialog limits the number to 2 or more, so a value below 3 means 2 here.
const char* nthSuffix(int n) {
    if (n < 3) return "nd vector";
    if (n == 3) return "rd vector";
    return "th vector";
}

// The check box calls take a signed byte pointer. The cast keeps the address, so a bound check box
// works on the option itself and not on a copy.
std::int8_t* flagOf(BYTE* field) { return reinterpret_cast<std::int8_t*>(field); }

constexpr int kVectorOptionsDialog = 74;
enum : int {
    kPicture = 4,
    kLength = 6,
    kHeadWidth = 9,
    kHeadLength = 12,
    kStemWidth = 15,
    kVaryLength = 18,
    kRatio = 19,
    kVaryColor = 21,
    kEveryNth = 22,
    kNth = 23,
    kSuffix = 24,
    kDefaults = 25,
    kRangeMin = 26,
    kSpecifiedRange = 28,
    kRangeMax = 32,
    kFormGroup = 33,
};
constexpr int kArrowPicture = 63;

// Copies the options into the controls after the Defaults button has replaced them. The specified
// range check and the form group are left out because arReadVectorOptions changes neither of their
// fields. A new option that it reads and the dialog shows needs a line here too.
void showAll(int n) {
    const VectorOptions& o = vectorOptions;
    tkSetReal(n, kLength, o.arrowLength, 2);
    tkSetReal(n, kHeadWidth, o.headWidth, 2);
    tkSetReal(n, kHeadLength, o.headLength, 2);
    tkSetReal(n, kStemWidth, o.stemWidth, 2);
    tkSetCheck(n, kVaryLength, o.varyLengthWithMagnitude);
    tkSetReal(n, kRatio, o.lengthRatio, tkExponentDigits(o.lengthRatio, 4));
    tkSetCheck(n, kVaryColor, o.varyColorWithMagnitude);
    tkSetCheck(n, kEveryNth, o.displayEveryNth);
    tkSetLong(n, kNth, o.nthValue);
    tkSetReal(n, kRangeMin, o.rangeMin, 5);
    tkSetReal(n, kRangeMax, o.rangeMax, 5);
}

}  // namespace

void arReadVectorOptions(DataSetList* list, const char* iniPath) {
    // This string owns the characters that file points to, so it has to live until the last key is
    // read.
    const std::string path = iniPath ? std::string(iniPath) : gsDefaultSettingsFileName();
    const char* file = path.c_str();
    VectorOptions& o = vectorOptions;
    // Length, ratio and colour range come from the data alone; none of the keys read below
    // replaces them.
    deriveFromData(list);
    o.headWidth = positiveOr("Vector Head Width", 20.0, file);
    o.headLength = positiveOr("Vector Head Length", 20.0, file);
    o.stemWidth = positiveOr("Vector Stem Width", 2.0, file);
    o.varyLengthWithMagnitude = flagOr("Vary Vector Length With Magnitude", 0, file);
    o.varyColorWithMagnitude = flagOr("Vary Vector Color With Magnitude", 0, file);
    o.displayEveryNth = flagOr("Display Every nth Vector", 0, file);
    std::int32_t nth = 0;
    // A missing, zero or negative number becomes 3.
    o.nthValue = stReadInt(kSection, "nth Value", &nth, file) && nth > 0 ? nth : 3;
    // Keeps later openings of the dialog from reading the file again, which would discard what the
    // user chose in this session.
    o.optionsRead = 1;
    o.defaultTinType = flagOr("Default TIN Vector Type", 0, file);
    o.default2DMeshType = flagOr("Default 2D Mesh Vector Type", 0, file);
    o.default2DGridType = flagOr("Default 2D Grid Vector Type", 0, file);
    o.default3DMeshType = flagOr("Default 3D Mesh Vector Type", 1, file);
    o.default3DGridType = flagOr("Default 3D Grid Vector Type", 1, file);
    o.defaultXSectionType = flagOr("Default X-Section Vector Type", 1, file);
}

// The controls are bound to the fields of vectorOptions, so there is no separate working copy. OK
// rebuilds the arrows from those fields, and any other ending puts the bound values back.
BYTE arVectorOptionsDialog(int kind) {
    constexpr int n = kVectorOptionsDialog;
    VectorOptions& o = vectorOptions;
    const int module = currentModule;
    if (!o.optionsRead && moduleHasVectors(module)) arReadVectorOptions(arCurrentVectorList(), nullptr);
    // Has to come before the form group is bound below, so that the group opens on the default
    // form of this kind.
    o.arrowForm = defaultFormOf(kind);

    tkSetIconBitmap(n, kPicture, kArrowPicture, 0, 0, 0);
    const struct {
        int id;
        double* value;
    } sizes[] = {{kLength, &o.arrowLength}, {kHeadWidth, &o.headWidth}, {kHeadLength, &o.headLength},
                 {kStemWidth, &o.stemWidth}};
    for (const auto& s : sizes) {
        tkBindReal(n, s.id, s.value, 2);
        tkSetRealLimits(n, s.id, 0.0, 1e37);
    }
    tkBindCheck(n, kVaryLength, flagOf(&o.varyLengthWithMagnitude));
    tkBindReal(n, kRatio, &o.lengthRatio, tkExponentDigits(o.lengthRatio, 4));
    tkBindCheck(n, kVaryColor, flagOf(&o.varyColorWithMagnitude));
    tkBindCheck(n, kEveryNth, flagOf(&o.displayEveryNth));
    tkBindLong(n, kNth, &o.nthValue);
    tkSetLongLimits(n, kNth, 2, 2147483647);
    tkBindCheck(n, kSpecifiedRange, flagOf(&o.useSpecifiedRange));
    tkBindReal(n, kRangeMin, &o.rangeMin, 5);
    tkBindReal(n, kRangeMax, &o.rangeMax, 5);
    tkBindSelection(n, kFormGroup, &o.arrowForm);

    // Remembers the number the suffix was last written for, so the label is set again only when
    // the number changes. The event handler holds it by reference.
    std::int32_t shownNth = o.nthValue;
    tkSetLabel(n, kSuffix, nthSuffix(shownNth));
    // The range limits matter only to colouring by magnitude, so they can be edited only while
    // that is on. The handler repeats this after a click on the check box and after Defaults.
    tkSetControlsEnabled(n, kRangeMin, kRangeMax, o.varyColorWithMagnitude != 0);

    const bool ok = tkRunDialog(n, [&](int code) {
        if (code == kVaryColor) {
            std::int8_t on = 0;
            tkGetCheck(n, kVaryColor, &on);
            tkSetControlsEnabled(n, kRangeMin, kRangeMax, on != 0);
        } else if (code == kDefaults) {
            // This overwrites the options at once, before OK is pressed. The controls must then be
            // refreshed, and the range fields enabled anew, because the colour flag may have
            // changed.
            arReadVectorOptions(arCurrentVectorList(), nullptr);
            showAll(n);
            tkSetControlsEnabled(n, kRangeMin, kRangeMax, o.varyColorWithMagnitude != 0);
        }
        std::int32_t now = shownNth;
        // Runs after every event, so typing and the Defaults button both update the suffix. While
        // the field gives no valid number, the old label stays.
        if (tkGetLong(n, kNth, &now) == 0 && now != shownNth) {
            shownNth = now;
            tkSetLabel(n, kSuffix, nthSuffix(shownNth));
        }
    });
    if (ok) {
        // Only selection 1 means the 3D form; anything else is stored as 0.
        const BYTE form = o.arrowForm == 1 ? 1 : 0;
        // The module taken when the dialog opened decides which arrows are rebuilt, not the kind
        // passed in. The chosen form becomes that module's default, which defaultFormOf returns at
        // the next opening.
        switch (module) {
            case MODULE_TIN:
                arCreateArrows(akTin);
                o.defaultTinType = form;
                break;
            case MODULE_2DMESH:
                arCreateArrows(ak2DMesh);
                o.default2DMeshType = form;
                break;
            case MODULE_2DGRID:
                arCreateArrows(ak2DGrid);
                o.default2DGridType = form;
                break;
            case MODULE_3DMESH:
                arCreateArrows(ak3DMesh);
                o.default3DMeshType = form;
                break;
            case MODULE_3DGRID:
                arCreateArrows(ak3DGrid);
                o.default3DGridType = form;
                break;
            default: break;
        }
        // Cross sections are rebuilt after every OK, whichever module is current.
        arCreateArrows(akCrossSections);
    } else {
        tkRestoreBoundValues(n);
    }
    tkCloseWindow(n);
    return ok ? 1 : 0;
}
