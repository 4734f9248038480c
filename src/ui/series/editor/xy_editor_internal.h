// The editor's state and the operations its parts share: the dialog loop
// (xy_editor_dialog.cpp), the table (xy_editor_table.cpp) and the plot
// editing (xy_editor_points.cpp). One editor is open at a time.
#pragma once

#include <string>
#include <vector>

#include "data/series/xy/xy_series.h"

constexpr int kXyDialog = 57;
constexpr int kXyName = 5;
constexpr int kXyScroll = 43;
constexpr int kXyCanvas = 53;
constexpr int kXyList = 65;
constexpr int kXyRows = 12;

// Control ids of table row r (0 to 11).
constexpr int xyRowLabel(int r) { return 7 + 3 * r; }
constexpr int xyRowX(int r) { return 8 + 3 * r; }
constexpr int xyRowY(int r) { return 9 + 3 * r; }
constexpr int xyRowXText(int r) { return 108 + 3 * r; }
constexpr bool xyIsTableField(int id) { return id >= 8 && id <= 42 && (id - 8) % 3 != 2; }

struct XyEditorState {
    TimeSeriesList* callerList = nullptr;
    TimeSeriesList* working = nullptr;
    TimeSeries* current = nullptr;
    int requiredCount = 0;
    bool step = false;
    bool changed = false;
    std::int32_t listSelection = -1;

    int selectedPoint = -1;
    std::vector<int> box;
    int focused = -1;
    int focusedBefore = -1;
    int offset = 0;
    std::vector<XyCellText> xText, yText;  // one per slot of the current series
    bool dragging = false;
    bool optionsAccepted = false;
    int canvasWidth = 1, canvasHeight = 1;
    std::string xHeading, yHeading;  // the caller's column headings
};

extern XyEditorState xyEditor;

// The plot tool of the editor's canvas and its buttons, set again.
void xyiSetEditTool(int tool);

// Puts the focus in a field. Its focus event is not queued while the
// editor handles an event, so the editor notes the field itself.
void xyiFocusField(int id);

// ---- Table (xy_editor_table.cpp) ----
// The texts of every slot of the current series.
void xyiInitTimeValueStrings();
// The text of one slot's column as shown (delta display included).
std::string xyiSlotText(const TimeSeries* s, int slot, bool xColumn);
// The end (exclusive) of the slots the table shows at the current offset.
int xyiRowsEnd();
void xyiShowTimeValueStrings(bool scrollUpdate);
// 1 when a value was refused; changed set when a value changed.
int xyiCommitTimeValueField(int control, bool* changed);
int xyiCommitTimeValueStrings();
void xyiInsertLineIntoTimeSeries();
void xyiClearTimeValueLine();
void xyiDeleteSelectedPoints();
void xyiSetScrollBar();
// Tab past the last row and Shift-Tab before the first.
void xyiTabScroll(bool backwards);
// The texts of one slot (and with a delta display the next defined one)
// again, and the fields that show them.
void xyiRefreshSlotTexts(int slot);

// ---- Plot editing (xy_editor_points.cpp) ----
void xyiRedrawPlot();
int xyiFindDataPointAt(int x, int y);
void xyiHighlightDataPoint(int slot);
inline void xyiUnhighlightDataPoint(int slot) { xyiHighlightDataPoint(slot); }
void xyiHighlightSelectedPoints();
void xyiClearPointSelection(bool unhighlight);
void xyiDropSelectedPoint(bool unhighlight);
bool xyiIsFarFromDataPoint(int slot, int x, int y);
void xyiDragDataPoint(int slot, int x, int y, bool ctrl, bool shift);
// A press in the plot with the current tool.
void xyiPlotPress(int x, int y, bool shift);
void xyiFocusSlot(int slot);

// ---- Curve generators (xy_generators.cpp) ----
struct XySimpleHarmonicSettings;
struct XyGrowthDecaySettings;
// The generator dialogs on the settings records: continuing a series that
// ends at (lastX, lastY) unless both are 0. incompleteRow: the row after
// which an Append would replace slots that hold values (0: none), asked
// about at OK. On OK the record's values go to `out` (the harmonic's
// frequency as the angular one) and the result is 1; 0 after Cancel.
int xyiXYSimpleHarmonicDialog(XySimpleHarmonicSettings* out, double lastX, double lastY, int step, int incompleteRow);
int xyiXYGrowthDecayDialog(XyGrowthDecaySettings* out, double lastX, double lastY, int step, int incompleteRow);
// A dialog's curve into the series (Append after its leading run of
// complete slots, else from slot 0), the row texts sized to it and the
// repeated junction points removed. False after Cancel or a failure, with
// the series as it was.
bool xyidefineTimeseriesHarmonic(TimeSeries* series, std::vector<XyCellText>* xTexts, std::vector<XyCellText>* yTexts,
                                 int step);
bool xyidefineTimeseriesGrowthDecay(TimeSeries* series, std::vector<XyCellText>* xTexts,
                                    std::vector<XyCellText>* yTexts, int step);

// ---- Options (xy_options_dialog.cpp) ----
// Dialog 66 on the current series: 1 after OK (applied, the table offset
// 0), 2 after Cancel (nothing changed).
int xyiXYOptionsDialog(const char* xHeading, const char* yHeading, TimeSeries* series, int* offset, int step);
// Applies the options: the slots of a free series (kind 1), the filled
// columns, the gaps, the delta columns that changed, then the table and
// plot. False after the out-of-memory report, with nothing applied.
bool xyiApplyXYOptions(TimeSeries* series, int kind, int fillX, int fillY, int fields, int oldXDelta, int oldYDelta,
                       int step);
