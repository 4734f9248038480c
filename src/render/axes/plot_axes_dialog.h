// What the plot axes options dialog (toolkit dialog 228) does, as calls
// that work without the dialog itself: opening and closing with the copy
// for Cancel, typed values held to their limits, which controls are shown
// and enabled, the choices of origin, coordinates, placement and scale,
// picking axes in the preview and the selection with its markers, the
// current values of the selected axes and what the check boxes and the
// attribute dialogs (229) give them, and the preview's mapping and drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "render/axes/plot_axes.h"

constexpr int axPreviewWindow = 228;
constexpr int axPreviewCanvas = 3;
constexpr int axAttributesWindow = 229;

// The four items of an axis, in the order of their canvases (4 to 7) and
// check boxes (8 to 11).
enum AxItem : int {
    axLineItem = 0,
    axLabelItem = 1,
    axTicksItem = 2,
    axNumbersItem = 3,
};

// The values shown for the selection: those of the axis selected last.
struct AxSelectionValues {
    BYTE lineShown;
    std::int32_t lineColor;
    std::int32_t lineWidth;
    BYTE labelShown;
    std::int32_t labelColor;
    std::int32_t labelSizeManual;
    double labelSize;
    std::int32_t labelOrientation;
    char labelText[axLabelTextSize];
    BYTE ticksShown;
    std::int32_t tickColor;
    std::int32_t tickWidth;
    std::int32_t tickLengthManual;
    double tickLength;
    std::int32_t tickStyle;
    BYTE numbersShown;
    std::int32_t numberColor;
    std::int32_t numberSizeManual;
    double numberSize;
};

struct AxDialogSession {
    // The copy for Cancel (no display lists) and the placement at opening.
    PlotAxes saved;
    std::int32_t savedOrigin, savedCoordinates, savedPlacement;
    // The choices last acted on, and the coordinate choice of radio group 59.
    std::int32_t lastOrigin, lastCoordinates, lastPlacement;
    std::int32_t coordinateChoice;
    // minimum, maximum and tick interval of x, y, z; label steps.
    double lastSeen[9];
    std::int32_t lastSeenSteps[3];
    AxSelectionValues current;
    bool mixed[4];
    // Put back at closing.
    double xScale, xOffset, yScale, yOffset;
    int canvasWindow, canvasControl;
};

// Opening: remembers the canvas and the mapping, frees the lists, and,
// unless the scene is empty (then the Information message and false),
// keeps the copy, finds the candidate axes and clears layoutValid.
bool axiBeginPlotAxesDialog(AxDialogSession* session);
// Closing after OK (the coordinate choice applied) or Cancel (everything
// put back, the lists rebuilt while the axes are shown); then the
// selection is cleared and window 0's canvas and the mapping restored.
void axiEndPlotAxesDialog(AxDialogSession* session, bool ok);

// After every event: typed ranges, intervals and label steps that changed
// are held to their limits (minimum -1e37 .. maximum, maximum minimum ..
// 1e37, interval at least 1e-37, steps 1 and more) and clear layoutValid.
// True when something had changed.
bool axiNoteEditedValues(AxDialogSession* session);

struct AxControlState {
    int id;
    bool shown;
    bool enabled;
};
// Dialog 228's controls as they must stand: each dimension's controls or
// its note by availability, and the enabled states of
// axiUpdatePlotAxesControls.
std::vector<AxControlState> axiPlotAxesControlStates(const AxDialogSession* session);

// Radio groups 54, 59, 62 and 110/210/310, and check box 335.
void axiChooseOrigin(AxDialogSession* session, int origin);
void axiChooseCoordinates(AxDialogSession* session, int choice);
void axiChoosePlacement(AxDialogSession* session, int placement);
void axiChooseScaleMode(int dimension, int mode);
void axiToggleExponentForm();

// Picks axes at a press in the preview: a click takes the first candidate
// axis within 10 pixels (Shift toggles it), a drag every candidate whose
// ends lie in the rubber band. True only when memory ran out.
bool axiPickAxes(int x, int y, bool extend);
// The current values from the axis selected last, and the mixed flags of
// the items in which the selected axes differ.
void axiLoadSelectionValues(AxDialogSession* session);
// A check box of the selection: every selected axis takes the shown flag
// with the current colour (and width) of the item, and its lists are built
// again. Nothing while the item is mixed.
void axiSetSelectedItemShown(AxDialogSession* session, int item, bool shown);
// What an attribute dialog's OK with a change gives every selected axis.
void axiApplyLineAttributes(AxDialogSession* session);
void axiApplyLabelAttributes(AxDialogSession* session);
void axiApplyTickAttributes(AxDialogSession* session);
void axiApplyNumberAttributes(AxDialogSession* session);

// ---- Preview and selection ---------------------------------------------------------------

// The view's mapping fitted to the preview canvas, a 20-pixel strip left
// free at the bottom.
void axiSetUpPreviewMapping();
// The candidate axes whose line is hidden, dashed.
void axiDrawHiddenAxes();
// axDrawPlotAxes into the preview, the hidden axes, end of drawing.
void axiRedrawPreview();
// True when the node could not be made (after the report).
bool axiAddAxisToSelected(int axis);
void axiRemoveAxisFromSelected(int axis);
bool axiIsAxisSelected(int axis);
void axiClearSelectedAxes();
int axiSelectedAxisCount();
// A 20-pixel band around the axis in exclusive-or: drawn twice, it is gone.
void axiDrawSelectionMarker(int axis);


// ---- The dialogs themselves ------------------------------------------------------------------

// Runs the plot axes options dialog (228) to OK or Cancel. The View menu
// frames the view and redraws window 0 after it.
void axPlotAxesOptionsDialog();

// The attribute dialog (229) of one item of the selection, on the values
// given: 1 after OK (*changed tells whether a value differs from its value
// at entry), 0 after Cancel (every value as at entry).
int axiAxisAttributesDialog(std::int32_t* color, std::int32_t* width, bool* changed);
// The label text is an axis's labelText.
int axiAxisLabelAttributesDialog(std::int32_t* color, std::int32_t* sizeManual, double* size,
                                 char (&text)[axLabelTextSize], std::int32_t* orientation, bool* changed);
int axiTickAttributesDialog(std::int32_t* color, std::int32_t* lengthManual, double* length, std::int32_t* style,
                            std::int32_t* width, bool* changed);
int axiTickNumbersAttributesDialog(std::int32_t* color, std::int32_t* sizeManual, double* size, bool* changed);

