// What the point, arc and polygon attribute dialogs share: one kind's
// editable values named uniformly (slots) so that gathering, the mixed
// states and applying run over a table instead of a branch per part, and
// the series canvases with their take-over rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "data/map/attributes/feature_attributes.h"

struct TimeSeries;

// The editable values of one kind of part. A slot the kind lacks is null.
// For points and polygons the main value is the head, stage or flux; for
// arcs it is the stream's flow rate.
struct KindSlots {
    std::int32_t* mainConstant = nullptr;
    double* main = nullptr;
    TimeSeries** mainSeries = nullptr;
    int mainList = 0;
    const char* mainTitle = nullptr;
    std::int32_t* concConstant = nullptr;
    double* conc = nullptr;
    TimeSeries** concSeries = nullptr;
    int concList = 0;
    const char* concTitle = nullptr;
    double* v114 = nullptr;  // conductance, streambed top or hydraulic characteristic
    double* v116 = nullptr;  // elevation or streambed bottom
    double* width = nullptr;
    double* sinuosity = nullptr;
    double* roughness = nullptr;
    BYTE* diversion = nullptr;
};

enum KindSlot : int {
    ksMainConstant,
    ksMain,
    ksConcConstant,
    ksConc,
    ks114,
    ks116,
    ksWidth,
    ksSinuosity,
    ksRoughness,
    ksDiversion,
    kKindSlotCount
};

// How the selected objects' series of one value compare: 0 one series (or
// one object), 1 the series shown replaces theirs, 2 each keeps its own.
using SeriesMark = BYTE;

// The differs marks of one kind: a set mark keeps each object's own value.
struct KindMarks {
    BYTE differs[kKindSlotCount] = {};
    SeriesMark mainSeries = 0;
    SeriesMark concSeries = 0;
};

// The control of each slot in a dialog (0: the dialog has none).
struct PanelControls {
    int mainGroup, mainEdit, mainCanvas;
    int concGroup, concEdit, concCanvas;
    int c114, c116, width, sinuosity, roughness, diversion;
};

// The slots of point kinds 1 (specified head) to 8 (well) in a point or a
// polygon record (the polygon has kinds 1 to 4); kind 0 has none.
KindSlots feiPointKindSlots(FpointAtts& atts, int kind);
KindSlots feiPolyKindSlots(FpolyAtts& atts, int kind);
// The slots of arc kinds 1 to 7.
KindSlots feiArcKindSlots(ArcAtts& atts, int kind);

// The bits of the parts the record holds.
AttPartMask feiFpointAttsMask(const FpointAtts& atts);
AttPartMask feiArcAttsMask(const ArcAtts& atts);
AttPartMask feiFpolyAttsMask(const FpolyAtts& atts);

// Sets the marks of the values in which b differs from a (exactly), and
// the series marks to 2 where their series differ.
void feiCompareKindSlots(const KindSlots& a, const KindSlots& b, KindMarks& marks);
// Copies every value whose mark is clear from `from` into `to`, then the
// series: none for a constant value, the object's own when its mark is 2,
// else the dialog's.
void feiApplyKindSlots(const KindSlots& from, const KindSlots& to, const KindMarks& marks);

// The panel's controls bound to the slots, with the marks shown as their
// mixed states; and the mixed states read back into the marks.
void feiBindKindSlots(int n, const PanelControls& c, const KindSlots& s, const KindMarks& marks);
void feiReadKindMarks(int n, const PanelControls& c, const KindSlots& s, KindMarks& marks);
// Leaving a kind's panel: the mixed states read back into its marks and
// the values typed stored.
void feiLeaveKindPanel(int n, const PanelControls& c, const KindSlots& s, KindMarks& marks);
// A control shown or hidden; whether a control is in the mixed state.
void feiShowControl(int n, int id, bool on);
bool feiIsMixed(int n, int id);
// The values typed into the shown panel's unmixed controls, stored.
void feiStoreKindSlots(int n, const PanelControls& c, const KindSlots& s);

// A series canvas: "MULTI" for mark 2, the series over its own range, or
// "Undefined".
void feiDrawSeriesCanvas(int n, int canvas, const TimeSeries* series, SeriesMark mark);
// A click on a series canvas by the take-over rule: 2 becomes 1 (2 again
// with Shift), 1 with Shift becomes 2, else the XY Series Editor runs on
// the list with the series. Series the editor deleted are dropped from the
// series variable and from every feature object before they are freed.
// True when the editor ran and changed the list.
bool feiClickSeriesCanvas(SeriesMark& mark, TimeSeries** series, int list, const char* title);

// The kind group (10) and the layer fields (121, 122) the three dialogs
// share: opened with their differs marks as mixed states and the layers
// bound; on OK the layers typed read back and, with several objects, the
// mixed states back into the marks.
void feiOpenKindAndLayers(int n, BYTE kindDiffers, BYTE beginDiffers, BYTE endDiffers, std::int32_t* begin,
                          std::int32_t* end);
void feiReadKindAndLayers(int n, bool several, BYTE* kindDiffers, BYTE* beginDiffers, BYTE* endDiffers,
                          std::int32_t* begin, std::int32_t* end);
// The end of an attribute dialog, OK or Cancel: series that vanished in the
// editor leave no object naming them; the graphics canvas is current again.
void feiEndAttsDialog(int n);

// What the point, arc and polygon attribute dialogs hold alike: the kind
// chosen in the kind group and the layers, each with its differs mark.
struct AttsDialogState {
    BYTE kindDiffers = 0;
    std::int32_t kind = 0;
    std::int32_t beginLayer = 1, endLayer = 1;
    BYTE beginDiffers = 0, endDiffers = 0;
};

// What the shared dialog loop asks of each dialog.
struct AttsDialogSteps {
    // A kind button was pressed; the state's kind and kindDiffers are read.
    std::function<void()> kindChosen;
    // The series canvases drawn again.
    std::function<void()> redraw;
    // Any other control's event.
    std::function<void(int code)> event;
    // OK: the shown panel's values stored; true when they may be applied,
    // else a Stop was shown and the dialog stays.
    std::function<bool()> accept;
    // After the accepted OK, before the layers are read: the panel left.
    std::function<void()> leave;
    // The values given to the one object or to the several.
    std::function<void(bool several)> apply;
    // The work records freed and the dialog closed, after OK or Cancel.
    std::function<void()> close;
};

// Runs an opened attribute dialog (kind group 10 with its buttons firstKind
// to lastKind) to its end: true when OK applied its values, false after
// Cancel.
bool feiRunAttsDialog(int n, int firstKind, int lastKind, AttsDialogState& state, std::size_t objects,
                      const AttsDialogSteps& steps);
