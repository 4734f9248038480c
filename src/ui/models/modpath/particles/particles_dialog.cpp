// The Particles/Paths dialog: the list of particle sets with import and
// delete, the display options of the current set, and the two rulers on
// which a click or a drag chooses the time window and the paths drawn.
#include "ui/models/modpath/particles/particles_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "data/models/modpath/particles/particle_set.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/pickers/pickers.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Control numbers within the dialog. Whole stretches are enabled or disabled by first and last
// number, so the order counts as well as the values.
enum Control : int {
    kDisplayCheck = 3,
    kCellsGroup = 5,
    kVisibleCellsRadio = 7,
    kSetList = 9,
    kSetLabel = 10,
    kDataSetList = 11,
    kImport = 14,
    kDelete = 15,
    kTimeKindFirst = 17,
    kBeginTimeLabel = 22,
    kStepEdit = 29,
    kColorGroup = 38,
    kDefaultColor = 39,
    kColorRamp = 40,
    kStartingZone = 41,
    kEndingZone = 42,
    kTerminationCode = 43,
    kLegendCheck = 44,
    kSymbolButton = 47,
    kLocationGroup = 48,
    kStartRadio = 49,
    kFinalRadio = 50,
    kLineStyleButton = 53,
    kOverlayCheck = 54,
    kPlotGroup = 55,
    kSpecifiedTimes = 56,
    kAtInterval = 57,
    kIntervalEdit = 59,
};
constexpr int kLastControl = 59;

// The bits of a set's displayFlags. One is taken from each choice and they are added up: all
// paths, at the start, with overlay gives 1 + 4 + 32 = 37.
enum : std::int32_t {
    kAllPaths = 1,
    kVisibleCells = 2,
    kAtStart = 4,
    kAtFinal = 8,
    kLegend = 16,
    kOverlay = 32,
    kSpecified = 64,
    kInterval = 128,
};

// Bits of a set's dirtyFlags: the first for changed display options, the second for another data
// set having been chosen.
constexpr std::int32_t kMarkRebuild = 1;
constexpr std::int32_t kMarkReload = 8;

// The values the dialog binds its controls to, and what the loop remembers
// between events.
struct DialogState {
    std::int32_t beginParticle = 0;
    std::int32_t endParticle = 0;
    double beginTime = 0.0;
    double endTime = 0.0;
    std::int32_t setSelection = -1;
    std::int32_t dataSetSelection = -1;
    std::int32_t pathStep = 1;
    double interval = 0.0;
    std::int8_t overlay = 0;
    std::int32_t cells = 0;     // radio group 5
    std::int32_t color = 0;     // radio group 38
    std::int32_t location = 0;  // radio group 48, -1 none
    std::int32_t plot = 0;      // radio group 55

    int lastEvent = 0;
    // The list selections last acted on. An event from a list whose selection still equals these
    // is no new pick.
    std::int32_t seenSet = -1;
    std::int32_t seenDataSet = -1;
    // The range the rulers were last drawn with; the event loop compares it with the bound values
    // to notice typed changes.
    std::int32_t drawnBeginParticle = 0;
    std::int32_t drawnEndParticle = 0;
    double drawnBeginTime = 0.0;
    double drawnEndTime = 0.0;
    // Where the press that began a drag landed. It stays fixed during the drag and decides which
    // end of the range moves.
    double firstTime = 0.0;
    std::int32_t firstParticle = 0;
    // The ruler a press started a drag on; 0 when the press was refused, so
    // that moving on afterwards changes nothing either.
    int dragRuler = 0;
};
// One state for the single dialog, reset at each opening. The controls are bound to the addresses
// of its members, so it has to outlive the event loop.
DialogState S;

// The position of the current set in the list, or -1 when there is none.
int currentSetIndex() {
    for (int i = 0; i < ptSetCount; ++i)
        if (ptSets[i] == ptCurrentSet) return i;
    return -1;
}

void greyOrEnable(int id, bool on) { tkSetControlEnabled(kPtDialog, id, on); }

// The warning for a set whose points all share one time: its time ruler
// has nothing to choose from, and the set stays.
void warnIfNoTimeSpan() {
    const ParticleSet* set = ptCurrentSet;
    if (set && set->type != ptEndpointSet && set->maxTime == set->minTime)
        gnMessage(mkWarning, "There is no difference between your beginning time and ending time.");
}

// Called after drawing, so the event loop does not take the values just shown for a change and
// draw the rulers again.
void rememberDrawn() {
    S.drawnBeginParticle = S.beginParticle;
    S.drawnEndParticle = S.endParticle;
    S.drawnBeginTime = S.beginTime;
    S.drawnEndTime = S.endTime;
}

// Needed whenever the code itself has changed the lists; otherwise the next list event would look
// like a pick by the user.
void rememberSelections() {
    tkGetSelection(kPtDialog, kSetList, &S.setSelection);
    tkGetSelection(kPtDialog, kDataSetList, &S.dataSetSelection);
    S.seenSet = S.setSelection;
    S.seenDataSet = S.dataSetSelection;
}

void drawBothRulers() {
    const int index = currentSetIndex();
    ptiDrawRuler(kPtTimeRuler, index);
    ptiDrawRuler(kPtParticleRuler, index);
    rememberDrawn();
}

// What follows a new current set: its distinct times when it is a time
// series, its options in the controls, its rulers.
void showNewCurrentSet() {
    if (ptCurrentSet && ptCurrentSet->type == ptTimeSeriesSet) ptiCollectSeriesTimes();
    // Without a set no ruler is drawn below, so the bars of the previous one are cleared here.
    if (!ptCurrentSet) ptiClearRangeBars();
    ptiLoadDialogValues();
    if (ptCurrentSet) {
        warnIfNoTimeSpan();
        drawBothRulers();
    }
}

void showTimes() {
    tkSetReal(kPtDialog, kPtBeginTimeEdit, S.beginTime, 3);
    tkSetReal(kPtDialog, kPtEndTimeEdit, S.endTime, 3);
    // Marked as drawn because the callers draw the range bar themselves; the loop would otherwise
    // redraw the ruler at the next event.
    S.drawnBeginTime = S.beginTime;
    S.drawnEndTime = S.endTime;
}

void showParticles() {
    tkSetLong(kPtDialog, kPtBeginParticleEdit, S.beginParticle);
    tkSetLong(kPtDialog, kPtEndParticleEdit, S.endParticle);
    S.drawnBeginParticle = S.beginParticle;
    S.drawnEndParticle = S.endParticle;
}

// The distinct time a click at t on a time-series ruler snaps to: the
// nearer of the two times around t, the last time from there on.
double snapToSeriesTime(double t) {
    // The smaller of the count and the vector's size bounds the search, so neither can lead past
    // the stored times.
    const int n = std::min<int>(ptSeriesTimeCount, static_cast<int>(ptSeriesTimes.size()));
    if (n <= 0) return t;
    const std::vector<double>& T = ptSeriesTimes;
    for (int i = 1; i < n; ++i) {
        // A tie goes to the earlier time. With times 0, 10 and 20, a click at 15 gives 10 and one
        // at 16 gives 20. A click before the first time gives the first.
        if (T[i] > t) return T[i] - t >= t - T[i - 1] ? T[i - 1] : T[i];
    }
    return T[n - 1];
}

void pressTimeRuler(int x) {
    ParticleSet* set = ptCurrentSet;
    // A span of 1.0 or less is refused. Written as a negated comparison, the test also refuses a
    // span that is not a number.
    if (!set || !(set->maxTime - set->minTime > 1.0)) return;
    // Drawing the ruler afresh comes before the new range bar.
    ptiDrawRuler(kPtTimeRuler, currentSetIndex());
    const double t = ptiRulerPositionToValue(kPtTimeRuler, set->minTime, set->maxTime, x);
    S.firstTime = t;
    S.beginTime = S.endTime = t;
    // A time series shows one moment, so the click snaps to a stored time and the window is only
    // 0.5 percent of the span wide: with times from 0 to 1000, a snap to 200 gives 200 to 205.
    if (set->type == ptTimeSeriesSet) {
        S.beginTime = snapToSeriesTime(t);
        const double span = ptSeriesTimes.empty() ? 0.0 : ptSeriesTimes.back() - ptSeriesTimes.front();
        S.endTime = S.beginTime + span * 0.005;
    }
    showTimes();
    ptiDrawRangeBar(1, kPtTimeRuler, S.beginTime, S.endTime, set->minTime, set->maxTime);
    // Set only once the press has been accepted; the caller cleared it beforehand.
    S.dragRuler = kPtTimeRuler;
}

void pressParticleRuler(int x) {
    ParticleSet* set = ptCurrentSet;
    // With fewer than two paths there is no range to choose.
    if (!set || set->pathCount < 2) return;
    ptiDrawRuler(kPtParticleRuler, currentSetIndex());
    // The cast drops the fraction, so a position worth 7.9 picks path 7.
    const std::int32_t p = static_cast<std::int32_t>(ptiRulerPositionToValue(kPtParticleRuler, 1.0, set->pathCount, x));
    S.firstParticle = p;
    S.beginParticle = S.endParticle = p;
    showParticles();
    ptiDrawRangeBar(1, kPtParticleRuler, S.beginParticle, S.endParticle, 1.0, set->pathCount);
    S.dragRuler = kPtParticleRuler;
}

void dragOnRuler(int x) {
    ParticleSet* set = ptCurrentSet;
    if (!set) return;
    // Drags are ignored for a time series, whose window was fixed by the press.
    if (S.dragRuler == kPtTimeRuler && set->type != ptTimeSeriesSet) {
        const double t = ptiRulerPositionToValue(kPtTimeRuler, set->minTime, set->maxTime, x);
        // The end on the pointer's side of the press moves. After a press at 50, a drag to 80
        // gives 50 to 80, while a drag straight to 30 gives 30 to 50.
        if (t > S.firstTime)
            S.endTime = t;
        else
            S.beginTime = t;
        showTimes();
        ptiDrawRangeBar(1, kPtTimeRuler, S.beginTime, S.endTime, set->minTime, set->maxTime);
    } else if (S.dragRuler == kPtParticleRuler) {
        const std::int32_t p = static_cast<std::int32_t>(ptiRulerPositionToValue(kPtParticleRuler, 1.0, set->pathCount, x));
        // The same rule in whole path numbers; staying on the pressed path sets the beginning to
        // itself.
        if (S.firstParticle >= p)
            S.beginParticle = p;
        else
            S.endParticle = p;
        showParticles();
        ptiDrawRangeBar(1, kPtParticleRuler, S.beginParticle, S.endParticle, 1.0, set->pathCount);
    }
}

void overlayChanged() {
    std::int8_t on = 0;
    // The box is read from the control here, not from the bound value.
    tkGetCheck(kPtDialog, kOverlayCheck, &on);
    if (!on) {
        for (int id : {kSpecifiedTimes, kAtInterval, kIntervalEdit}) greyOrEnable(id, false);
        return;
    }
    greyOrEnable(kAtInterval, true);
    // The interval can be typed only while the second plot choice, at an interval, is the selected
    // one.
    greyOrEnable(kIntervalEdit, S.plot == 1);
    // Sets read from a path file cannot use specified times, as in ptiLoadDialogValues.
    greyOrEnable(kSpecifiedTimes, !(ptCurrentSet && (ptCurrentSet->type & ptPathFileSet)));
}

void chooseSet() {
    std::int32_t selection = -1;
    tkGetSelection(kPtDialog, kSetList, &selection);
    // Picking the set already shown must not store and reload its options.
    if (selection == S.seenSet) return;
    // A pick beyond the list names no set.
    if (selection < 0 || selection >= ptSetCount) {
        tkSetSelection(kPtDialog, kSetList, S.seenSet);
        return;
    }
    // Must precede the change of current set, because the values are stored into whichever set
    // ptCurrentSet names.
    ptiStoreDialogValues();
    ptCurrentSet = ptSets[selection];
    showNewCurrentSet();
    rememberSelections();
}

void deleteChosenSet() {
    std::int32_t selection = -1;
    tkGetSelection(kPtDialog, kSetList, &selection);
    if (selection < 0 || selection >= ptSetCount) return;
    ptDeleteParticleSet(selection);
    // The first remaining set becomes current, whichever was deleted.
    ptCurrentSet = ptSetCount > 0 ? ptSets[0] : nullptr;
    // When the last set is gone this takes the path without a set, which leaves little more than
    // the import enabled.
    showNewCurrentSet();
    rememberSelections();
}

void importSet() {
    // The edits go into the set now current before the import can put another in its place. If the
    // import fails, the controls stay as they are.
    ptiStoreDialogValues();
    if (ptImportParticles()) showNewCurrentSet();
    rememberSelections();
}

// Handles one event; true when the dialog ends.
bool handle(int code, int x) {
    ParticleSet* set = ptCurrentSet;
    switch (code) {
    case EV_ENTER:
        // Storing reads some of the controls, so it has to happen while the window is still open;
        // the geometry is then updated from the stored options.
        ptiStoreDialogValues();
        drSelectCanvas(0, -1);
        tkCloseWindow(kPtDialog);
        ptUpdatePathlineGeometry();
        tkRequestRedraw(0);
        return true;
    case EV_CANCEL:
    case EV_CLOSE:
        // Options stored into a set on the way (changing sets, importing)
        // stay; the display switch goes back.
        tkRestoreBoundValues(kPtDialog);
        drSelectCanvas(0, -1);
        tkCloseWindow(kPtDialog);
        return true;
    case kSetList: chooseSet(); break;
    case kDataSetList: {
        std::int32_t selection = -1;
        tkGetSelection(kPtDialog, kDataSetList, &selection);
        if (selection != S.seenDataSet) {
            // The list is filled first and the pick set afterwards, so that the pick is what the
            // list ends up showing.
            ptiFillDataSetList();
            tkSetSelection(kPtDialog, kDataSetList, selection);
            S.seenDataSet = selection;
        }
        break;
    }
    case kImport: importSet(); break;
    case kDelete: deleteChosenSet(); break;
    case kPtTimeRuler:
        S.lastEvent = kPtTimeRuler;
        // Cleared before the press is judged, so a refused press cannot leave an earlier drag
        // active.
        S.dragRuler = 0;
        pressTimeRuler(x);
        break;
    case kPtParticleRuler:
        S.lastEvent = kPtParticleRuler;
        S.dragRuler = 0;
        pressParticleRuler(x);
        break;
    case EV_DRAG:
        // A move over another control measures x from that control.
        if ((S.lastEvent == kPtTimeRuler || S.lastEvent == kPtParticleRuler) && tkCurrentEvent.control == S.dragRuler)
            dragOnRuler(x);
        break;
    case EV_BUTTON_UP:
        S.lastEvent = 0;
        S.dragRuler = 0;
        break;
    case kPtBeginTimeEdit:
    case kPtEndTimeEdit:
    case kPtBeginParticleEdit:
    case kPtEndParticleEdit:
        // Entering one of the edits ends any drag, so later moves do not change the range.
        S.lastEvent = code;
        S.dragRuler = 0;
        break;
    case kDefaultColor:
    // The code legend goes with the zone and termination colours only, so these two choices turn
    // its box off and the next three turn it on.
    case kColorRamp: greyOrEnable(kLegendCheck, false); break;
    case kStartingZone:
    case kEndingZone:
    case kTerminationCode: greyOrEnable(kLegendCheck, true); break;
    case kSymbolButton:
        if (set) apSymbolPickerDialog(&set->symbolStyle, backgroundColor);
        break;
    case kLineStyleButton:
        if (set) {
            int sx = 0, sy = 0;
            drGetWindowScreenPosition(&sx, &sy, kPtDialog, kLineStyleButton);
            apLineAttributesDialog(sx, sy, &set->lineStyle);
        }
        break;
    case kOverlayCheck: overlayChanged(); break;
    case kSpecifiedTimes: greyOrEnable(kIntervalEdit, false); break;
    case kAtInterval: greyOrEnable(kIntervalEdit, true); break;
    case EV_DIALOG_REDRAW:
        // The rulers are drawn by this code, not by the toolkit's controls, and have to be
        // repeated when the dialog is redrawn.
        if (set) drawBothRulers();
        break;
    default: break;
    }
    return false;
}

}  // namespace

// Gives the ruler drawing the range being edited, which may not have been stored into the set yet.
// Any ruler but the time ruler gets the path range.
void ptiRulerRangeValues(int ruler, double* from, double* to) {
    if (ruler == kPtTimeRuler) {
        *from = S.beginTime;
        *to = S.endTime;
    } else {
        *from = S.beginParticle;
        *to = S.endParticle;
    }
}

// ---- Moving options between the set and the controls ------------------------------------

void ptiInitDisplayControls() {
    tkBindCheck(kPtDialog, kDisplayCheck, reinterpret_cast<std::int8_t*>(&ptDisplayParticles));
    ptiLoadDialogValues();
}

void ptiFillParticleSetList() { tkFillListBox(kPtDialog, kSetList, ptSetCount, ptSetNames); }

void ptiFillDataSetList() {
    const ParticleSet* set = ptCurrentSet;
    const ParticleData* data = set ? set->data : nullptr;
    // No set, no data, no data set array and a negative count all come out as 0.
    const int count = data && data->dataSets ? std::max(0, data->dataSetCount) : 0;
    if (count == 0) {
        tkFillListBox(kPtDialog, kDataSetList, 0, nullptr);
        // With no data sets there is nothing to list and nothing for the colour ramp to show.
        greyOrEnable(kDataSetList, false);
        greyOrEnable(kColorRamp, false);
        return;
    }
    auto rows = std::make_unique<char[][255]>(static_cast<std::size_t>(count));
    // Names are cut to 254 characters to fit a row with its terminator.
    for (int i = 0; i < count; ++i) std::snprintf(rows[i], sizeof rows[i], "%s", data->dataSets[i].name);
    tkFillListBox(kPtDialog, kDataSetList, count, rows.get());
}

// Fills the controls and the bound values from the current set, in layers: everything is enabled
// first, then greyed by the set's options and by its type. A later layer overrides an earlier one,
// so the order matters.
void ptiLoadDialogValues() {
    ParticleSet* set = ptCurrentSet;
    if (!set) {
        // The lists still show the set that was deleted last.
        ptiFillParticleSetList();
        tkFillListBox(kPtDialog, kDataSetList, 0, nullptr);
        // Everything from the cells group to the last control goes off, then the label and the
        // import come back, since importing is the way to get a set again.
        tkDisableControls(kPtDialog, kCellsGroup, kLastControl);
        tkEnableControl(kPtDialog, kSetLabel);
        tkEnableControl(kPtDialog, kImport);
        return;
    }
    tkEnableControls(kPtDialog, 1, kLastControl);
    ptiFillParticleSetList();
    ptiFillDataSetList();
    tkSetSelection(kPtDialog, kSetList, currentSetIndex());
    const ParticleData* data = set->data;
    if (data && data->dataSetCount > 0) tkSetSelection(kPtDialog, kDataSetList, data->currentDataSet);

    // A set without points has no time span to hold typed times to.
    if (std::isfinite(set->minTime) && std::isfinite(set->maxTime) && set->minTime <= set->maxTime) {
        tkSetRealLimits(kPtDialog, kPtBeginTimeEdit, set->minTime, set->maxTime);
        // A click on a time series puts the end a little after the time it
        // snapped to, past the last time when it snapped there.
        const double past = set->type == ptTimeSeriesSet ? (set->maxTime - set->minTime) * 0.005 : 0.0;
        tkSetRealLimits(kPtDialog, kPtEndTimeEdit, set->minTime, set->maxTime + past);
    }
    // At least 1, so that a set without paths gives the limits 1 to 1 and not an upper limit below
    // the lower.
    const std::int32_t paths = std::max<std::int32_t>(1, set->pathCount);
    for (int id : {static_cast<int>(kStepEdit), kPtBeginParticleEdit, kPtEndParticleEdit}) tkSetLongLimits(kPtDialog, id, 1, paths);

    const std::int32_t flags = set->displayFlags;
    tkSetSelection(kPtDialog, kCellsGroup, (flags & kAllPaths) ? 0 : 1);
    // The state is filled along with the controls because ptiStoreDialogValues takes the times,
    // the interval and the path range from it.
    S.beginTime = set->beginTime;
    S.endTime = set->endTime;
    S.interval = set->timeInterval;
    tkSetReal(kPtDialog, kPtBeginTimeEdit, set->beginTime, 4);
    tkSetReal(kPtDialog, kPtEndTimeEdit, set->endTime, 4);
    tkSetReal(kPtDialog, kIntervalEdit, set->timeInterval, 4);
    S.pathStep = set->pathStep;
    S.beginParticle = set->firstPath;
    S.endParticle = set->lastPath;
    tkSetLong(kPtDialog, kStepEdit, set->pathStep);
    tkSetLong(kPtDialog, kPtBeginParticleEdit, set->firstPath);
    tkSetLong(kPtDialog, kPtEndParticleEdit, set->lastPath);
    // Colour modes count from 1 and the radio buttons from 0: mode 3 selects button 2, the
    // starting zone.
    tkSetSelection(kPtDialog, kColorGroup, set->colorMode - 1);
    tkSetCheck(kPtDialog, kLegendCheck, (flags & kLegend) ? 1 : 0);
    // The start wins if both bits are set; with neither, no button is selected.
    tkSetSelection(kPtDialog, kLocationGroup, (flags & kAtStart) ? 0 : (flags & kAtFinal) ? 1 : -1);
    tkSetSelection(kPtDialog, kPlotGroup, (flags & kSpecified) ? 0 : 1);
    // The overlay box shows the set now current, not the one left.
    S.overlay = (flags & kOverlay) ? 1 : 0;
    tkSetCheck(kPtDialog, kOverlayCheck, S.overlay);

    if (flags & kOverlay) {
        // Specified times need no interval, so its edit is greyed even though the overlay is on.
        if (flags & kSpecified) greyOrEnable(kIntervalEdit, false);
    } else {
        for (int id : {kSpecifiedTimes, kAtInterval, kIntervalEdit}) greyOrEnable(id, false);
    }

    const auto grey = [](std::initializer_list<int> ids) {
        for (int id : ids) greyOrEnable(id, false);
    };
    const auto enable = [](std::initializer_list<int> ids) {
        for (int id : ids) greyOrEnable(id, true);
    };
    // What each kind of set can offer, applied on top of the option states above.
    switch (set->type) {
    case ptPathFileSet:
        tkSetLabel(kPtDialog, kBeginTimeLabel, "Begin time");
        enable({kPtEndTimeEdit, kLineStyleButton, kOverlayCheck});
        grey({kVisibleCellsRadio, 18, 19, kStartingZone, kEndingZone, kTerminationCode, kLegendCheck, kStartRadio,
              kFinalRadio, kSpecifiedTimes});
        break;
    case ptEndpointSet:
        tkSetLabel(kPtDialog, kBeginTimeLabel, "Begin time");
        // An endpoint set has no time window here, so the whole stretch from the time kinds to the
        // end time goes off.
        tkDisableControls(kPtDialog, kTimeKindFirst, kPtEndTimeEdit);
        grey({kLineStyleButton, kOverlayCheck, kPlotGroup});
        // The overlay cannot be chosen for this kind, so its bit is kept set in the set itself.
        set->displayFlags |= kOverlay;
        break;
    case ptPathlineSet:
        tkSetLabel(kPtDialog, kBeginTimeLabel, "Begin time");
        enable({kPtEndTimeEdit, kLineStyleButton, kOverlayCheck});
        grey({kStartingZone, kEndingZone, kTerminationCode, kStartRadio, kFinalRadio});
        break;
    case ptTimeSeriesSet:
        // Only one moment is shown, so the begin edit serves as the display time and the end edit
        // is greyed.
        tkSetLabel(kPtDialog, kBeginTimeLabel, "Display time");
        grey({kPtEndTimeEdit, kStartingZone, kEndingZone, kTerminationCode, kStartRadio, kFinalRadio,
              kLineStyleButton, kOverlayCheck, kPlotGroup});
        set->displayFlags |= kOverlay;
        break;
    default:
        gnMessage(mkStop, "Error:  Unknown particle type.  Choose another particle.");
        return;
    }
    // Modes 3 to 5 are the starting zone, the ending zone and the termination code, the same three
    // that enable the box in handle.
    greyOrEnable(kLegendCheck, set->colorMode >= 3 && set->colorMode <= 5);
}

// Writes the controls back into the current set and marks what has to be redone. It does nothing
// without a set, so callers need not test for one.
void ptiStoreDialogValues() {
    ParticleSet* set = ptCurrentSet;
    if (!set) return;
    // The new flags are built up from 0 and compared with the old ones bit by bit; a choice left
    // out below loses its bit.
    const std::int32_t old = set->displayFlags;
    std::int32_t flags = 0;
    bool mark = false;

    // The edits are bound: what the user typed reached these values when
    // the field was left, held to the limits by the toolkit.
    const std::int32_t first = S.beginParticle, last = S.endParticle, step = S.pathStep;
    const double begin = S.beginTime, end = S.endTime;
    // Compared exactly, so any difference in a time, however small, marks the set.
    if (first != set->firstPath || last != set->lastPath || step != set->pathStep || begin != set->beginTime ||
        end != set->endTime)
        mark = true;
    set->firstPath = first;
    set->lastPath = last;
    set->pathStep = step;
    set->beginTime = begin;
    set->endTime = end;

    ParticleData* data = set->data;
    if (data && data->dataSetCount > 0) {
        std::int32_t chosen = data->currentDataSet;
        tkGetSelection(kPtDialog, kDataSetList, &chosen);
        // A selection outside the list leaves the data set unchanged.
        if (chosen >= 0 && chosen < data->dataSetCount && chosen != data->currentDataSet) {
            data->currentDataSet = chosen;
            set->dirtyFlags |= kMarkReload;
        }
    }

    const std::int32_t cells = S.cells == 1 ? kVisibleCells : kAllPaths;
    flags |= cells;
    // The two choices exclude each other, so a change always shows as the new bit missing from the
    // old flags.
    if (!(old & cells)) mark = true;

    const int color = S.color;
    // Button 1 becomes mode 2; a selection outside 0 to 4 keeps the mode the set has.
    if (color >= 0 && color <= 4 && color + 1 != set->colorMode) {
        set->colorMode = color + 1;
        mark = true;
    }

    std::int8_t legend = 0;
    tkGetCheck(kPtDialog, kLegendCheck, &legend);
    // Switching the legend changes the flag alone and does not mark the set for rebuilding.
    if (legend) flags |= kLegend;

    const int location = S.location;
    // With no location selected (-1) neither bit is stored.
    if (location == 0 || location == 1) {
        const std::int32_t bit = location == 1 ? kAtFinal : kAtStart;
        flags |= bit;
        if (!(old & bit)) mark = true;
    }

    // These two kinds have the overlay box greyed, so the bit is set without reading the box.
    if (set->type == ptEndpointSet || set->type == ptTimeSeriesSet) {
        flags |= kOverlay;
        if (!(old & kOverlay)) mark = true;
    } else {
        std::int8_t overlay = 0;
        tkGetCheck(kPtDialog, kOverlayCheck, &overlay);
        if (overlay) {
            flags |= kOverlay;
            if (!(old & kOverlay)) mark = true;
        }
        const int plot = S.plot;
        if (plot == 0 || plot == 1) {
            const std::int32_t bit = plot == 1 ? kInterval : kSpecified;
            flags |= bit;
            if (!(old & bit)) mark = true;
        }
        // The interval is compared and stored even while the overlay or the interval choice is
        // off, so a typed value is kept.
        if (S.interval != set->timeInterval) {
            set->timeInterval = S.interval;
            mark = true;
        }
    }
    set->displayFlags = flags;
    // Added to the marks already there, so a pending reload is not lost.
    if (mark) set->dirtyFlags |= kMarkRebuild;
}

// ---- The dialog -------------------------------------------------------------------------

void ptParticlesPathsDialog() {
    // Starts from fresh values, so no drag or selection survives from an earlier opening.
    S = DialogState{};
    tkFindWindow(kPtDialog, 1, 1);
    tkBindLong(kPtDialog, kPtBeginParticleEdit, &S.beginParticle);
    tkBindLong(kPtDialog, kPtEndParticleEdit, &S.endParticle);
    tkBindReal(kPtDialog, kPtBeginTimeEdit, &S.beginTime, 3);
    tkBindReal(kPtDialog, kPtEndTimeEdit, &S.endTime, 3);
    tkBindSelection(kPtDialog, kSetList, &S.setSelection);
    tkBindSelection(kPtDialog, kDataSetList, &S.dataSetSelection);
    tkBindLong(kPtDialog, kStepEdit, &S.pathStep);
    tkBindSelection(kPtDialog, kCellsGroup, &S.cells);
    tkBindSelection(kPtDialog, kColorGroup, &S.color);
    tkBindSelection(kPtDialog, kLocationGroup, &S.location);
    tkBindSelection(kPtDialog, kPlotGroup, &S.plot);
    tkBindReal(kPtDialog, kIntervalEdit, &S.interval, 4);
    // The rulers of a time series snap to its times, which belong to
    // whichever set was current when they were collected.
    if (ptCurrentSet && ptCurrentSet->type == ptTimeSeriesSet) ptiCollectSeriesTimes();
    // Runs after the controls are bound, since it fills the same state members they are bound to.
    ptiInitDisplayControls();
    rememberSelections();
    S.overlay = ptCurrentSet && (ptCurrentSet->displayFlags & kOverlay) ? 1 : 0;
    tkBindCheck(kPtDialog, kOverlayCheck, &S.overlay);
    rememberDrawn();
    warnIfNoTimeSpan();

    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        const int dialogs[1] = {kPtDialog};
        const int code = tkWaitEvent(0, dialogs, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        // Typed values reach the state through the bindings without an event of their own here, so
        // each event first checks whether a ruler is out of date. The closing events are left out
        // because the window is about to go.
        if (ptCurrentSet && code != EV_ENTER && code != EV_CANCEL && code != EV_CLOSE) {
            if (S.beginParticle != S.drawnBeginParticle || S.endParticle != S.drawnEndParticle) {
                ptiDrawRuler(kPtParticleRuler, currentSetIndex());
                S.drawnBeginParticle = S.beginParticle;
                S.drawnEndParticle = S.endParticle;
            }
            if (S.beginTime != S.drawnBeginTime || S.endTime != S.drawnEndTime) {
                ptiDrawRuler(kPtTimeRuler, currentSetIndex());
                S.drawnBeginTime = S.beginTime;
                S.drawnEndTime = S.endTime;
            }
        }
        // The rulers are brought up to date before the event is handled, so a press draws its
        // range bar on top of them.
        if (handle(code, x)) break;
    }
}
