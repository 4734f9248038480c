// The Film Loop dialog: Setup records the current object's animation into a
// temporary AVI file, Run, Stop, Step and the frame controls play it in the
// AVI layer's playback window over the graphics window, Save moves it to a
// file of the user's, Read plays an AVI file from disk.
#include <cerrno>
#include <cstdio>
#include <string>

#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "data/grid/grid.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/system/files.h"
#include "render/style/colors.h"
#include "render/view/view.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "ui/media/avi/avi.h"
#include "ui/media/film/film_loop.h"
#include "data/display/isosurface_data.h"

namespace {

constexpr int kD = kFilmLoopDialog;
// tkWaitEvent returns these control ids as its event code, so the loop in flFilmLoopDialog
// switches on them beside the EV_ codes.
enum : int {
    kDone = 1,
    kRepeatGroup = 3,
    kSpeed = 8,
    kStop = 9,
    kRun = 10,
    kStep = 11,
    kOncePicture = 15,
    kBackForthPicture = 16,
    kSetup = 19,
    kRead = 20,
    kFrameBar = 24,
    kFrameEdit = 25,
    kSave = 26,
    kSpeedLabel = 143,
};
constexpr int kAviFileType = 27;

// haveFilm says there is a film to play. saved says it lives in a file of the user's, so the
// temporary file is neither opened nor deleted for it. playbackOpen is false right after a
// recording, and the film is then opened by the first Run, Step or frame move.
struct DialogState {
    bool haveFilm = false;
    bool saved = false;
    bool playbackOpen = false;
    bool running = false;
    // The frames moved the object's surface: Done puts it back.
    bool elevationsMoved = false;
    // A film just read shows its first frame already: Step goes on from it.
    bool firstFrameShown = false;
};
DialogState D;

void enable(int id, bool on) { tkSetControlEnabled(kD, id, on); }
void enableList(std::initializer_list<int> ids, bool on) {
    for (int id : ids) enable(id, on);
}

void setFrameLimits() {
    // A film without frames still gets the range 1 to 1, so the upper limit never falls below the
    // lower one. With 21 frames the arrow step below is 1 / 20 = 0.05 of the bar.
    const int last = std::max(1, flPlayback.lastFrame);
    tkSetLongLimits(kD, kFrameBar, 1, last);
    tkSetLongLimits(kD, kFrameEdit, 1, last);
    // An arrow of the bar moves one frame (a film of one frame has no step
    // to take: the whole range).
    tkSetScrollStep(kD, kFrameBar, last > 1 ? 1.0 / (last - 1) : 1.0);
}

void showFrame() {
    tkSetLong(kD, kFrameBar, flPlayback.currentFrame);
    tkSetLong(kD, kFrameEdit, flPlayback.currentFrame);
}

void resetGraphicsCanvas() {
    drSetCanvasOrigin(0, 0, 0, -1);
    drSetCanvasSize(flPlayback.graphicsWidth, flPlayback.graphicsHeight, 0, -1);
}

void storeGraphicsSize() {
    int w = 0, h = 0;
    drGetWindowClientSize(&w, &h, 0, -1);
    // A window without area leaves the last good size in place, because resetGraphicsCanvas and
    // the end of flCreateFilmLoop size the canvas from these values.
    if (w > 0 && h > 0) flPlayback.graphicsWidth = w, flPlayback.graphicsHeight = h;
}

// Clearing the path marks the file as gone, so a second call does nothing. The playback has to be
// closed first, as the callers do.
void removeTempFile() {
    std::string& path = flPlayback.tempAviPath;
    if (!path.empty()) std::remove(path.c_str());
    path.clear();
}

// Opens the temporary film in the playback window when it is not shown.
void openTempPlayback() {
    avCloseAll();
    drSelectCanvas(0, -1);
    drClearCanvas();
    // The frame count now comes from the file itself. currentFrame is left alone, so each caller
    // sets or clamps it afterwards.
    flPlayback.lastFrame = avOpenPlayback(flPlayback.tempAviPath.c_str(), 0);
    D.playbackOpen = true;
}

void stopRunning(bool escape) {
    tkSetTimerCallback(nullptr);
    enableList({kSetup, kSave, kRead, kDone}, true);
    // Escape shuts off all the playback controls until Setup or Read makes a film available again.
    // The Stop button leaves Step and Run ready to go on with the same film.
    if (escape) {
        enableList({kStep, kRun, kStop, kFrameBar, kFrameEdit, kSpeed, kRepeatGroup}, false);
        tkSetFocusEdit(kD, -1);
    } else {
        enableList({kStep, kRun}, true);
        enable(kStop, false);
    }
    D.running = false;
}

bool objectToAnimate() {
    const FlObject o = fliCurrentObject();
    // Particles on show are enough by themselves, even when the module has no object.
    if (fliParticlesDisplayed()) return true;
    if (o.exists) return true;
    tkBeep();
    switch (o.module) {
        case MODULE_TIN: gnMessage(mkWarning, "No TIN currently defined to animate"); break;
        case MODULE_2DMESH: gnMessage(mkWarning, "No 2D mesh defined to animate."); break;
        case MODULE_2DGRID: gnMessage(mkWarning, "No 2D grid defined to animate"); break;
        case MODULE_3DMESH: gnMessage(mkWarning, "No 3D mesh defined to animate"); break;
        case MODULE_3DGRID: gnMessage(mkWarning, "No 3D grid defined to animate"); break;
        default: break;
    }
    return false;
}

void setup() {
    avClearLibrary();
    if (!objectToAnimate()) return;
    if (!flFilmLoopOptionsDialog()) return;
    // The old film is given up only here, after OK in the options dialog, so a cancel keeps it
    // playable. Its playback is closed now because flCreateFilmLoop deletes the old temporary
    // file.
    if (D.haveFilm) {
        resetGraphicsCanvas();
        D.haveFilm = D.saved = false;
        avCloseAll();
        D.playbackOpen = false;
    }
    // The recording waits on no event for its length: the dialog is
    // painted whole first.
    tkRedrawNow(kD);
    gnBusyCursor(1);
    flPlayback.currentFrame = 1;
    setFrameLimits();
    showFrame();
    enableList({kFrameBar, kFrameEdit, kSpeed, kRepeatGroup}, true);
    dpSelectColorRamp(1);
    flPlayback.creating = 1;
    // Noted before the recording starts, so that finish() puts the surface back even when the
    // recording fails and haveFilm stays false.
    if (flPlayback.mapElevations && flLoopOptions.transient) D.elevationsMoved = true;
    const int result = flCreateFilmLoop();
    flPlayback.creating = 0;
    // fliAdvanceRecordedFrame moved the number on during the recording, so the controls go back to
    // the start of the film.
    flPlayback.currentFrame = 1;
    showFrame();
    if (result == 0) {
        enableList({kStep, kRun, kStop}, true);
        D.haveFilm = true;
        D.saved = false;
    } else {
        enableList({kFrameBar, kFrameEdit, kSpeed, kRepeatGroup}, false);
        D.haveFilm = D.saved = false;
        avCloseAll();
        D.playbackOpen = false;
    }
    gnBusyCursor(0);
}

void run() {
    if (D.running) return;
    drSelectCanvas(0, -1);
    drClearCanvas();
    enableList({kDone, kSetup, kSave, kRead, kStep, kRun}, false);
    enable(kStop, true);
    // A saved or read film was already opened by save() or read(), and tempAviPath does not lead
    // to it. Only a fresh recording may need opening here.
    if (!D.saved && !D.playbackOpen) openTempPlayback();
    flPlayback.currentFrame = 1;
    flPlayback.direction = 1;
    // From here the timer drives the film: each tick calls flPlayNextFrame, which shows a frame
    // only when fliFrameDue says so. stopRunning and finish remove the callback.
    tkSetTimerCallback([] { flPlayNextFrame(); });
    D.running = true;
}

void save() {
    if (!D.haveFilm) {
        gnMessage(mkWarning, "No animation file defined");
        return;
    }
    if (D.saved) {
        gnMessage(mkWarning, "This animation has already been saved");
        return;
    }
    std::string directory, name = "film.avi";
    ouGetStartDirectory(directory);
    if (!ouGetSaveFileName("Save Animation File", directory, name, kAviFileType, "Save Animation File")) return;
    const std::string chosen = directory + name;
    // The playback lets go of the temporary file before it is moved. If the move fails,
    // playbackOpen is false while tempAviPath is still set, so the next Run or Step opens the
    // temporary film again.
    avCloseAll();
    D.playbackOpen = false;
    gnBusyCursor(1);
    // The chosen file is replaced whole.
    if (!avReplaceFile(flPlayback.tempAviPath, chosen)) {
        gnBusyCursor(0);
        gnMessage(mkWarning, gnWithReason("The animation could not be saved as " + chosen, errno).c_str());
        return;
    }
    // The temporary file is gone: nothing is left for Done to delete.
    flPlayback.tempAviPath.clear();
    drSelectCanvas(0, -1);
    drClearCanvas();
    flPlayback.lastFrame = avOpenPlayback(chosen.c_str(), 0);
    D.playbackOpen = true;
    gnBusyCursor(0);
    enable(kSave, false);
    D.saved = true;
}

void read() {
    if (D.haveFilm) {
        unsigned char go = 0;
        gnInquiry(mkInquiry, "This will delete current animation file", &go);
        if (!go) return;
        avCloseAll();
        D.playbackOpen = false;
        // A saved film is the user's own file and stays on disk; only an unsaved recording is
        // deleted.
        if (!D.saved) removeTempFile();
        // The film is gone even when no other is chosen.
        D.haveFilm = D.saved = false;
        enableList({kStep, kRun, kStop, kFrameBar, kFrameEdit, kSpeed, kRepeatGroup}, false);
        // Undoes the disabling that a successful save() left behind.
        enable(kSave, true);
    }
    std::string directory, name;
    ouGetStartDirectory(directory);
    if (!ouGetOpenFileName("Read Animation File", directory, name, kAviFileType)) return;
    const std::string file = directory + name;
    flPlayback.currentFrame = 1;
    gnBusyCursor(1);
    drSelectCanvas(0, -1);
    drClearCanvas();
    flPlayback.lastFrame = avOpenPlayback(file.c_str(), 0);
    D.playbackOpen = true;
    gnBusyCursor(0);
    if (flPlayback.lastFrame < 1) {
        gnMessage(mkWarning,
                  "No images were read from the file.  Check the file permissions, or the amount of free memory.  "
                  "If the selected file was in the .ALP format, it must be converted using reelwright.");
        avCloseAll();
        D.playbackOpen = false;
        D.haveFilm = D.saved = false;
        return;
    }
    setFrameLimits();
    showFrame();
    enableList({kStep, kRun, kStop, kFrameBar, kFrameEdit, kSpeed, kRepeatGroup}, true);
    // A film read from disk counts as saved: Save refuses it, Run does not look for a temporary
    // file, and a later Read does not delete it.
    D.haveFilm = D.saved = true;
    D.firstFrameShown = true;
}

// The frame controls show the frame the user moved them to, opening the
// film first when it is not shown.
void ensurePlayback() {
    if (D.playbackOpen) return;
    // openTempPlayback renews lastFrame, so the wanted frame is clamped after it. In a film of 8
    // frames a wanted 12 becomes 8, and a 0 becomes 1.
    const int wanted = flPlayback.currentFrame;
    openTempPlayback();
    flPlayback.currentFrame = std::min(std::max(1, wanted), std::max(1, flPlayback.lastFrame));
}

void finish() {
    FilmLoopPlayback& p = flPlayback;
    // The order matters: the timer stops before the film it plays is closed, the window size is
    // read before the canvas is set to it, the film is closed before its temporary file is
    // deleted, and the AVI library goes last.
    tkSetTimerCallback(nullptr);
    storeGraphicsSize();
    resetGraphicsCanvas();
    drSelectCanvas(0, -1);
    drClearCanvas();
    if (D.haveFilm) avCloseAll();
    removeTempFile();
    tkCloseWindow(kD);
    p.resetPlaneDefaults = 1;
    if ((D.haveFilm || D.elevationsMoved) && p.mapElevations) {
        const FlObject o = fliCurrentObject();
        DataSet* mapped = o.scalars ? o.scalars->mapped : nullptr;
        if (mapped) {
            if (o.module == MODULE_TIN) vrSetElevationsFromDataSet(mapped);
            else if (o.module == MODULE_2DMESH) noMapFunctionToMeshElevations(mapped);
            else if (o.module == MODULE_2DGRID) noMapFunctionToGridElevations(mapped);
        }
        fnRefreshActiveFunction(false, o.module);
    }
    tkRequestRedraw(0);
    fliFreeParticleTimes();
    avFreeLibrary();
}

}  // namespace

void fliFreeParticleTimes() {
    // A reference to the shared pointer, so setting it to null at the end is seen everywhere and a
    // second call returns at once. Each time step is unlinked before it is deleted, so its next
    // pointer is read while still valid.
    DataSet*& d = flPlayback.particleTimes;
    if (!d) return;
    while (DataSetTimeStep* s = d->timeSteps) {
        d->timeSteps = s->next;
        delete s;
    }
    delete d;
    d = nullptr;
}

void fliAdvanceRecordedFrame() {
    FilmLoopPlayback& p = flPlayback;
    // After the last frame the number stays where it is: with lastFrame 10, the call made after
    // frame 10 changes nothing.
    if (p.currentFrame + 1 > p.lastFrame) return;
    ++p.currentFrame;
    showFrame();
}

int flPlayNextFrame() {
    FilmLoopPlayback& p = flPlayback;
    // Step and the frame controls set their flag around the call and so skip the timing; a timer
    // tick has to wait until its frame is due.
    if (!p.stepping && !p.scrolling && !fliFrameDue(1)) return 0;
    D.firstFrameShown = false;
    showFrame();
    // Frames count from 1 in the dialog and from 0 in the AVI layer, so frame 1 seeks to 0.
    avSeekPlayback(p.currentFrame - 1);
    // A frame the user picked stays the current one. Otherwise currentFrame is stepped after the
    // show, so between calls it holds the frame to show next.
    if (p.scrolling) return 1;
    fliStepPlaybackFrame(p);
    return 1;
}

int flCreateFilmLoop() {
    FilmLoopOptions& o = flLoopOptions;
    FilmLoopPlayback& p = flPlayback;
    const FlObject object = fliCurrentObject();
    DataSet* scalar = object.scalar();
    DataSet* vector = object.vector();
    // A transient film needs the data set it animates, the vector one for dataChoice 1 and else
    // the scalar one, unless particles are on show. The checks up to the copy of the iso-surfaces
    // come before the view and canvas are touched, so they can simply return.
    if (o.transient && !(o.dataChoice == 1 ? vector : scalar) && !fliParticlesDisplayed()) return 1;
    if (!o.transient && object.is2D) return 1;
    if (!isoSurfaceData.initialised && !isInitIsoSurface()) return 1;
    // The iso-surface records are kept as copies and put back at the end, so whatever the frames
    // do to them does not outlast the recording.
    IsoSurfaceValue* keptValues[kIsoSurfaceCount] = {};
    IsoCapRange* keptCaps[kIsoCapCount] = {};
    if (!isCopyIsoSurfaces(isoSurfaceData.surfaces, isoSurfaceData.caps, keptValues, keptCaps)) return 1;

    // The film fits the world window to its own frame; the user's view
    // comes back exactly afterwards (fitting it to the window again would
    // widen it a little at every film).
    const ViewWindow keptWindow = vwView.viewWindow;
    const double xScale = vwView.xScale, xOffset = vwView.xOffset, yScale = vwView.yScale, yOffset = vwView.yOffset;
    // From here to the end there must be no early return: the canvas size, the view mapping and
    // the iso-surfaces are restored only at the bottom. A failure is reported through result
    // instead.
    drSelectCanvas(0, -1);
    drClearCanvas();
    drSetCanvasOrigin(0, 0, 0, -1);
    drSetCanvasSize(p.recordWidth, p.recordHeight, 0, -1);
    vwSetUpViewMapping();
    // One scale for both axes, the world window's bottom on the canvas's.
    const ViewWindow& world = vwView.viewWindow;
    if (world.xMax > world.xMin && p.recordWidth > 0) {
        // For example, a 640 by 480 frame with world x from 10 to 330 and yMin 20 gives xScale 2,
        // xOffset -20, yScale -2 and yOffset 480 + 40 = 520. World y 20 then lands on -40 + 520 =
        // 480, the bottom edge; the negative scale is there because canvas y grows downwards.
        vwView.xScale = p.recordWidth / (world.xMax - world.xMin);
        vwView.xOffset = -vwView.xScale * world.xMin;
        vwView.yScale = -vwView.xScale;
        vwView.yOffset = p.recordHeight - vwView.yScale * world.yMin;
    }
    // The meshes keep their nodes' screen positions for the wire frame:
    // the frames are drawn where the film's mapping puts them.
    vwProjectScreenPositions();

    int result = 1;
    std::string directory;
    ouGetTempDirectory(directory);
    removeTempFile();
    std::string temp;
    // The path is stored only when the file was really created, so an empty path below stands for
    // a missing temporary directory as well as for a failed creation.
    if (!directory.empty() && platformCreateTempFile(directory, "zuv_film", temp)) p.tempAviPath = temp;
    if (p.tempAviPath.empty() || avCreateFile(p.tempAviPath.c_str(), 0, o.frameCount, o.quality * 100) != 0) {
        // Without a file there is nothing to record into.
        tkBeep();
        gnMessage(mkWarning, "There was a problem initializing the AVI file.");
    } else if (o.frameCount > 0) {
        result = o.transient ? fliMakeTransientFrames(scalar, vector) : fliMakeSteadyFrames(scalar);
        // The file is complete once released; playback opens it again.
        avCloseAll();
    }

    // The records used while recording are freed before the kept ones are copied over them, and
    // then the kept copies are freed too. If the copy back fails, the whole call reports failure
    // even when the film was recorded.
    isFreeIsoSurfaceRecords(isoSurfaceData.surfaces, isoSurfaceData.caps);
    const bool back = isCopyIsoSurfaces(keptValues, keptCaps, isoSurfaceData.surfaces, isoSurfaceData.caps);
    isFreeIsoSurfaceRecords(keptValues, keptCaps);
    drSetCanvasSize(p.graphicsWidth, p.graphicsHeight, 0, -1);
    vwView.viewWindow = keptWindow;
    vwView.xScale = xScale, vwView.xOffset = xOffset, vwView.yScale = yScale, vwView.yOffset = yOffset;
    // The screen positions were computed for the film's mapping, so they are computed again once
    // the user's scales and offsets are back.
    vwProjectScreenPositions();
    return back ? result : 1;
}

void flFilmLoopDialog() {
    FilmLoopPlayback& p = flPlayback;
    avLoadLibrary();
    if (!avState.library) {
        gnMessage(mkStop, "Cannot open the AVI library.");
        return;
    }
    // D outlives the dialog, so flags from an earlier showing are cleared here.
    D = DialogState{};
    tkFindWindow(kD, 1, 1);
    tkSetIconBitmap(kD, kStop, 73, 0, 0, 0);
    tkSetIconBitmap(kD, kRun, 74, 0, 0, 0);
    tkSetIconBitmap(kD, kStep, 75, 0, 0, 0);
    tkSetIconBitmap(kD, kOncePicture, 76, 0, 0, 0);
    tkSetIconBitmap(kD, kBackForthPicture, 77, 0, 0, 0);
    p.currentFrame = 1;
    p.direction = 1;
    // The bar and the edit field are bound to the same currentFrame, so a move of either is
    // already in it when its event arrives.
    tkBindLong(kD, kFrameBar, &p.currentFrame);
    tkBindLong(kD, kFrameEdit, &p.currentFrame);
    setFrameLimits();
    tkLinkScrollEdit(kD, kFrameBar, kFrameEdit);
    tkBindSelection(kD, kRepeatGroup, &p.repeatMode);
    tkSetLabel(kD, kSpeedLabel, "Speed");
    tkSetScrollNotify(kD, kFrameBar, 1);
    tkBindLong(kD, kSpeed, &p.speed);
    tkSetLongLimits(kD, kSpeed, 1, 60);
    enableList({kStep, kRun, kStop, kFrameBar, kFrameEdit, kSpeed, kRepeatGroup}, false);
    tkSetFocusEdit(kD, -1);
    storeGraphicsSize();
    fliFrameDue(0);

    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kD;
        const int graphics = 0;
        const int code = tkWaitEvent(0, &dialog, 1, &graphics, 1, &x, &y, &window, &control, modifiers);
        // The dialog's Escape comes as its cancel: it stops a running film.
        if (code == EV_CANCEL || code == EV_ESCAPE) {
            // Escape never closes the dialog; with no film running it does nothing.
            if (D.running) stopRunning(true);
            continue;
        }
        if (code == EV_ENTER || code == EV_CLOSE) {
            // Closing is ignored while a film runs, so finish() is reached only after the run was
            // stopped.
            if (D.running) continue;
            break;
        }
        switch (code) {
            case kSetup: setup(); break;
            case kRun: run(); break;
            case kStop:
                if (D.running) stopRunning(false);
                break;
            case kStep:
                p.stepping = 1;
                // A film not yet opened starts at frame 1. One just read already shows that frame,
                // so the number is stepped before the show instead of only after it.
                if (!D.playbackOpen) {
                    openTempPlayback();
                    p.currentFrame = 1;
                } else if (D.firstFrameShown) {
                    fliStepPlaybackFrame(p);
                }
                flPlayNextFrame();
                p.stepping = 0;
                break;
            case kFrameBar:
            case kFrameEdit:
                ensurePlayback();
                // Moving the bar ends a run, while a number typed in the edit field leaves the
                // timer going.
                if (code == kFrameBar && D.running) stopRunning(false);
                p.scrolling = 1;
                flPlayNextFrame();
                p.scrolling = 0;
                break;
            case kSave: save(); break;
            case kRead: read(); break;
            case EV_WINDOW_REDRAW:
                // During a recording the stored size is left alone, since flCreateFilmLoop sets
                // the canvas back to it at its end.
                if (!p.creating) storeGraphicsSize();
                break;
            default: break;
        }
    }
    finish();
}
