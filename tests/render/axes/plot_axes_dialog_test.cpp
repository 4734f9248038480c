/*
 * Exercises the plot axes dialog by calling its functions directly on an AxDialogSession and
 * reading back axPlotAxes, axPlacement and the recorded canvas calls. Tests that pick axes open
 * the session and redraw the preview first, because the clicks are worked out from the axes'
 * laid-out end points. Choices and edits reach the shared axes while the session is still open;
 * ending it with false puts back what opening found, with true keeps them. Messages are collected
 * in a list, and beeps are caught from standard error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "axes_fixture.h"
#include "toolkit/services/messages.h"

namespace {

// The presenter lambda captures nothing, so what it hears has to live in static storage. The list
// therefore outlasts a test, and SetUp empties it.
std::vector<std::string>& told() {
    static std::vector<std::string> said;
    return said;
}

class AxesDialog : public AxesScene {
protected:
    // The scene comes first, then the presenter is swapped and the old one kept for TearDown,
    // which undoes the two in reverse.
    void SetUp() override {
        AxesScene::SetUp();
        told().clear();
        previous_ = gnSetMessagePresenter([](int, const char* text) { told().push_back(text); });
    }
    void TearDown() override {
        gnSetMessagePresenter(previous_);
        AxesScene::TearDown();
    }
    // Opens the session and draws the preview, as the dialog's first paint.
    void open() {
        ASSERT_TRUE(axiBeginPlotAxesDialog(&session));
        // The redraw rebuilds the axes, so the end points nearAxis reads and the automatic ranges
        // are current once this returns.
        axiRedrawPreview();
    }
    // The screen point 'away' pixels off the middle of an axis, across it.
    static void nearAxis(int axis, double away, int* x, int* y) {
        // Takes the axis's middle on the screen and steps along its unit normal (dy/l, -dx/l). For
        // an axis from (100, 300) to (500, 300) and 'away' 8 that gives (300, 292). The axis must
        // not be seen end-on, or l is zero. Rounding to whole pixels shifts the distance slightly,
        // so tests of the ten pixel limit stay clear of it with 8 and 12.
        const PlotAxis& a = axPlotAxes.axes[axis];
        double sx, sy, ex, ey;
        vwWorldToScreen(a.start[0], a.start[1], a.start[2], &sx, &sy);
        vwWorldToScreen(a.end[0], a.end[1], a.end[2], &ex, &ey);
        const double dx = ex - sx, dy = ey - sy, l = std::hypot(dx, dy);
        *x = static_cast<int>(std::lround((sx + ex) / 2 + away * dy / l));
        *y = static_cast<int>(std::lround((sy + ey) / 2 - away * dx / l));
    }
    // Clicks near the axis and passes on the result of axiPickAxes. The tests expect false for a
    // hit and for a miss alike, so a hit has to be read from the selection.
    bool pickNear(int axis, double away, bool shift, std::string* err = nullptr) {
        int x, y;
        nearAxis(axis, away, &x, &y);
        testing::internal::CaptureStderr();
        const bool memory = axiPickAxes(x, y, shift);
        // Fetched even when the caller wants no text: this call ends the capture, and Google Test
        // allows only one at a time.
        const std::string e = testing::internal::GetCapturedStderr();
        if (err) *err = e;
        return memory;
    }
    // The states are asked for afresh at each call; a map taken earlier does not follow later
    // changes to the view, the grids or the selection.
    std::map<int, AxControlState> controls() const {
        std::map<int, AxControlState> m;
        for (const AxControlState& c : axiPlotAxesControlStates(&session)) m[c.id] = c;
        return m;
    }

    AxDialogSession session{};

private:
    GnMessagePresenter previous_ = nullptr;
};

}  // namespace

TEST_F(AxesDialog, AnEmptySceneShowsTheMessageAndChangesNothing) {
    sceneShown() = false;
    // A colour other than the default 1, so that a reset of the settings by the refused opening
    // would show.
    axPlotAxes.axes[2].line.color = 13;
    EXPECT_FALSE(axiBeginPlotAxesDialog(&session));
    EXPECT_EQ(told(), std::vector<std::string>{
                          "No object is defined in ZUV.  Define an object before specifying the plot axes."});
    EXPECT_EQ(axPlotAxes.axes[2].line.color, 13);
}

TEST_F(AxesDialog, ControlsFollowTheViewTheGridsAndTheSelection) {
    open();
    auto c = controls();
    // Plan view: no z axes, the z note instead.
    for (int id : {300, 304, 308, 310, 311, 312}) EXPECT_FALSE(c[id].shown) << id;
    for (int id = 329; id <= 334; ++id) EXPECT_TRUE(c[id].shown) << id;
    for (int id = 317; id <= 328; ++id) EXPECT_FALSE(c[id].shown) << id;
    EXPECT_TRUE(c[104].shown);
    EXPECT_FALSE(c[104].enabled);  // automatic scale
    EXPECT_TRUE(c[110].enabled);
    EXPECT_FALSE(c[56].enabled);   // no 3D grid
    EXPECT_FALSE(c[57].enabled);
    EXPECT_FALSE(c[60].enabled);   // world origin: no local frame
    // Controls 4 to 11 act on selected axes and stay disabled until the pick further down.
    for (int id = 4; id <= 11; ++id) EXPECT_FALSE(c[id].enabled) << id;

    // Dimension 0 (x) goes to manual scale, which frees control 104.
    axiChooseScaleMode(0, 1);
    EXPECT_TRUE(controls()[104].enabled);

    fakeGrid(gd3DGrid, 0, 0, 0, 0);
    axiChooseOrigin(&session, 1);
    c = controls();
    EXPECT_TRUE(c[56].enabled);
    EXPECT_FALSE(c[59].enabled);  // a grid that is not turned
    // The angle alone changes, with no new choice of origin: the next query reads the grid as it
    // is then.
    gd3DGrid.angle = 30;
    EXPECT_TRUE(controls()[61].enabled);

    ASSERT_FALSE(pickNear(0, 0, false));
    for (int id = 4; id <= 11; ++id) EXPECT_TRUE(controls()[id].enabled) << id;

    // Hiding the axes outranks the other conditions: 4, 11, 56, 61, 104 and 110 were all enabled
    // above.
    axPlotAxes.displayAxes = 0;
    c = controls();
    for (int id : {3, 4, 11, 55, 56, 61, 64, 104, 110, 335}) EXPECT_FALSE(c[id].enabled) << id;
}

TEST_F(AxesDialog, ClickingPicksTheAxisWithinTenPixels) {
    open();
    std::string err;
    EXPECT_FALSE(pickNear(0, 12, false, &err));
    EXPECT_EQ(axiSelectedAxisCount(), 0);
    EXPECT_NE(err.find('\a'), std::string::npos);  // a beep

    // Cleared so that only the marker's own calls are counted.
    recorder.calls.clear();
    EXPECT_FALSE(pickNear(0, 8, false, &err));
    EXPECT_TRUE(axiIsAxisSelected(0));
    EXPECT_EQ(err.find('\a'), std::string::npos);
    EXPECT_EQ(recorder.count("mode"), 2);  // the marker in exclusive-or, then copy again

    EXPECT_FALSE(pickNear(4, 3, true));  // Shift adds
    EXPECT_EQ(axiSelectedAxisCount(), 2);
    EXPECT_FALSE(pickNear(0, 8, true));  // Shift on a selected axis removes it
    EXPECT_FALSE(axiIsAxisSelected(0));
    EXPECT_TRUE(axiIsAxisSelected(4));
    EXPECT_FALSE(pickNear(5, 2, false));  // a plain click starts afresh
    EXPECT_EQ(axiSelectedAxisCount(), 1);
    EXPECT_TRUE(axiIsAxisSelected(5));
}

TEST_F(AxesDialog, SelectedAxesThatDifferAreMixedAndCheckBoxesSetThemAlike) {
    PlotAxis& a = axPlotAxes.axes[0];
    PlotAxis& b = axPlotAxes.axes[1];
    // The copy takes over a's list pointers too. They are nulled below, since two axes holding the
    // same lists would both free them; the rebuild in open() then gives b its own.
    b = a;  // the same in everything but the id and the ticks
    b.id = 1;
    b.lineList = b.labelList = b.tickLists = b.numberLists = nullptr;
    // Only the tick items are made to differ, so the ticks alone may come out as mixed.
    a.ticks.color = 3;
    b.ticks.color = 12;
    b.ticks.u.line.width = 4;
    open();
    ASSERT_FALSE(pickNear(0, 0, false));
    ASSERT_FALSE(pickNear(1, 0, true));  // axis 2 selected last: its values show
    axiLoadSelectionValues(&session);
    // The colour comes from b, the axis picked last; a still has 3 at this point.
    EXPECT_EQ(session.current.tickColor, 12);
    EXPECT_TRUE(session.mixed[axTicksItem]);
    EXPECT_FALSE(session.mixed[axLabelItem]);
    EXPECT_FALSE(session.mixed[axLineItem]);
    EXPECT_FALSE(session.mixed[axNumbersItem]);
    EXPECT_EQ(session.current.labelColor, 9);

    // "Display ticks" on: both take the current colour and width.
    axiSetSelectedItemShown(&session, axTicksItem, true);
    EXPECT_EQ(a.ticks.color, 12);
    EXPECT_EQ(a.ticks.u.line.width, 4);
    EXPECT_NE(a.tickLists, nullptr);
    EXPECT_NE(b.tickLists, nullptr);
    // Off: the lists go, the other axes keep theirs.
    axiSetSelectedItemShown(&session, axTicksItem, false);
    EXPECT_EQ(a.tickLists, nullptr);
    EXPECT_EQ(b.tickLists, nullptr);
    // Only the tick lists are dropped; the numbers of the same axis keep theirs.
    EXPECT_NE(a.numberLists, nullptr);
    axiSetSelectedItemShown(&session, axLineItem, false);
    EXPECT_EQ(a.lineList, nullptr);
    EXPECT_FALSE(a.line.display);

    // An attribute dialog's OK gives the selection its values.
    session.current.tickLengthManual = 1;
    session.current.tickLength = 0.25;
    session.current.tickStyle = 1;
    // Set by hand, so that the check below proves that applying the attributes asks for a new
    // layout.
    axPlotAxes.layoutValid = 1;
    axiApplyTickAttributes(&session);
    EXPECT_EQ(a.tickLength, 0.25);
    EXPECT_EQ(b.tickStyle, 1);
    EXPECT_FALSE(axPlotAxes.layoutValid);
    std::snprintf(session.current.labelText, sizeof session.current.labelText, "Easting");
    session.current.labelSizeManual = 0;
    // With the manual flag at 0 this 99 must not reach the axes.
    session.current.labelSize = 99;
    const double before = a.labelSize;
    axiApplyLabelAttributes(&session);
    EXPECT_STREQ(b.labelText, "Easting");
    EXPECT_EQ(a.labelSize, before);  // only a manual size is taken
}

TEST_F(AxesDialog, AfterARepaintEachSelectedAxisHasOneMarker) {
    open();
    ASSERT_FALSE(pickNear(0, 0, false));
    ASSERT_FALSE(pickNear(4, 0, true));
    recorder.calls.clear();
    axiRedrawPreview();
    EXPECT_EQ(recorder.count("clear"), 1);
    int markers = 0;
    // A marker makes two mode calls, and only one of them has n equal to 1, so this counts
    // markers. The number matters because drawing the same marker twice in exclusive-or erases it.
    for (const CanvasCall& c : recorder.calls) markers += c.op == "mode" && c.n == 1;
    EXPECT_EQ(markers, 2);
    // Each marker is a closed band of four lines of width 3.
    int wide = 0;
    for (const CanvasCall& c : recorder.calls) wide += c.op == "style" && c.n == 3;
    EXPECT_EQ(wide, 2);
}

TEST_F(AxesDialog, TypedValuesAreHeldToTheirLimits) {
    open();
    // The preview's rebuild wrote the automatic ranges: seen once, then quiet.
    axiNoteEditedValues(&session);
    axPlotAxes.layoutValid = 1;
    // A second call with nothing edited reports no change and leaves the layout valid, so an idle
    // dialog causes no rebuild.
    EXPECT_FALSE(axiNoteEditedValues(&session));
    EXPECT_TRUE(axPlotAxes.layoutValid);
    axPlotAxes.rangeMax[0] = 20;
    axPlotAxes.rangeMin[0] = 50;  // above the maximum
    axPlotAxes.tickInterval[1] = -3;
    axPlotAxes.labelEvery[2] = 0;
    EXPECT_TRUE(axiNoteEditedValues(&session));
    // The minimum is pulled down to the maximum of 20. The interval of -3 becomes the tiny
    // positive 1e-37 and the label step of 0 becomes 1, so neither can be zero or negative.
    EXPECT_EQ(axPlotAxes.rangeMin[0], 20);
    EXPECT_EQ(axPlotAxes.tickInterval[1], 1e-37);
    EXPECT_EQ(axPlotAxes.labelEvery[2], 1);
    EXPECT_FALSE(axPlotAxes.layoutValid);
    axPlotAxes.rangeMax[2] = std::nan("");
    // Read before the call, which may update lastSeen. A value that is not a number has no nearest
    // limit, so the last one seen comes back.
    const double seen = session.lastSeen[7];
    EXPECT_TRUE(axiNoteEditedValues(&session));
    EXPECT_EQ(axPlotAxes.rangeMax[2], seen);
}

TEST_F(AxesDialog, CancelPutsEverythingBackAndOkKeepsTheChanges) {
    // Fit placement is in force at opening; cancelling must return to it, and the x axis then ends
    // at the box's own 10.
    axPlacement.placement = 0;
    open();
    axiChooseScaleMode(0, 1);
    axPlotAxes.rangeMin[0] = -100;
    axPlotAxes.rangeMax[0] = 100;
    axPlotAxes.tickInterval[0] = 50;
    axiChoosePlacement(&session, 1);
    fakeGrid(gd2DGrid, 5, 5, 0, 15);
    axiChooseOrigin(&session, 2);
    axiChooseCoordinates(&session, 1);
    ASSERT_FALSE(pickNear(0, 0, false));
    axiLoadSelectionValues(&session);
    session.current.lineColor = 18;
    session.current.lineWidth = 5;
    axiApplyLineAttributes(&session);
    EXPECT_EQ(axPlotAxes.axes[0].line.color, 18);

    axiEndPlotAxesDialog(&session, false);
    EXPECT_EQ(axPlotAxes.scaleMode[0], 0);
    EXPECT_EQ(axPlotAxes.axes[0].line.color, 1);
    EXPECT_EQ(axPlotAxes.axes[0].line.u.line.width, 1);
    EXPECT_EQ(axPlacement.placement, 0);
    EXPECT_EQ(axPlacement.origin, 0);
    EXPECT_EQ(axPlacement.coordinates, 0);
    EXPECT_EQ(axiSelectedAxisCount(), 0);
    EXPECT_TRUE(axPlotAxes.layoutValid);  // rebuilt: the axes are shown
    EXPECT_NE(axPlotAxes.axes[0].lineList, nullptr);
    // The second vertex is back at 10, not at the 100 typed above, so the lists were rebuilt from
    // the restored ranges.
    EXPECT_EQ(axPlotAxes.axes[0].lineList->verts[1].x, 10);
    EXPECT_EQ(recorder.window, 0);  // the canvas at opening

    // The same session object is opened again, and the 2D grid set up above is still there to be
    // chosen as origin.
    open();
    axiChooseOrigin(&session, 2);
    axiChooseCoordinates(&session, 1);
    axiToggleExponentForm();
    axiEndPlotAxesDialog(&session, true);
    EXPECT_EQ(axPlacement.origin, 2);
    EXPECT_EQ(axPlacement.coordinates, 1);
    EXPECT_EQ(axPlotAxes.useExponential, 1);
}

TEST_F(AxesDialog, TheWorldOriginResetsTheCoordinateChoice) {
    fakeGrid(gd3DGrid, 1, 2, 3, 10);
    axPlacement.origin = 1;
    axPlacement.coordinates = 1;
    open();
    // Opening takes the session's choice from the placement already in force.
    EXPECT_EQ(session.coordinateChoice, 1);
    axPlotAxes.layoutValid = 1;
    axiChooseOrigin(&session, 1);  // unchanged: nothing happens
    EXPECT_TRUE(axPlotAxes.layoutValid);
    axiChooseOrigin(&session, 0);
    EXPECT_FALSE(axPlotAxes.layoutValid);
    // The world origin has no local frame, so both the session's choice and the placement fall
    // back to 0.
    EXPECT_EQ(session.coordinateChoice, 0);
    EXPECT_EQ(axPlacement.coordinates, 0);
}
