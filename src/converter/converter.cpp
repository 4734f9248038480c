// The converter's own logic: its main loop, the conversion with the frame
// timer writing one frame per tick, and the quality dialog.
#include "converter/converter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/resource/resource.h"
#include "platform/system/files.h"
#include "platform/window/window.h"
#include "toolkit/controls/controls.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/filmloop.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/help_texts.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"
#include "ui/media/avi/avi.h"
#include "ui/media/filmloop/alp.h"

// cvConvert sets it from the probe before converting. cvConvertFilmLoop takes the type 2 path for
// any value other than 1, so 0 must be turned away beforehand.
int filmType = 0;
// Counted in hundredths of a percent: 10000 is 100 percent and 7550 is 75.5.
int aviQuality = 10000;
int frameTotal = 0;
// The zero-based number of the next frame to write. It moves on only after a frame was appended,
// so after a failure it still names the frame that failed.
int frameNumber = 0;
// Ends the loop in cvPumpFrames. It must be 0 before the timer starts, or writeNext returns at
// once and no frame is written.
int conversionDone = 0;
// Borrowed from cvConvertFilmLoop, which sets it before the timer starts and clears it after
// releasing the stream.
VidStream* frameStream = nullptr;

namespace {

constexpr int kQualityDialog = 3;
constexpr int kQualityScroll = 3;
constexpr int kQualityEdit = 4;
// Frames the writers appended in the conversion under way.
int gFramesAppended = 0;

// Each byte is widened to unsigned before its shift; a top byte of 128 or more would otherwise be
// shifted into the sign bit of an int. The bytes 40, 0, 0, 0 give 40 on a machine of either byte
// order.
std::uint32_t readLE32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

int markerType(std::uint32_t w) {
    if (w == DR_FRAME_PALETTE || w == DR_FRAME_RUNS || w == DR_FRAME_BLOCK) return 1;
    if (w == ALP2_MARKER_PALETTE || w == ALP2_MARKER_PLAIN) return 2;
    return 0;
}

void finishFrames() {
    tkSetTimerCallback(nullptr);
    conversionDone = 1;
    tkRequestRedraw(0);
}

// Set while a frame is written: the message about a damaged frame waits in
// a loop of its own, in which the frame timer keeps ticking.
bool gWriting = false;

// One timer tick: writes at most one frame. A positive result from the writer counts as an
// appended frame, 0 ends the conversion quietly, and a negative one ends it as a failure.
void writeNext(int (*write)(int n)) {
    if (gWriting || conversionDone) return;
    // Escape, pressed whichever window has the keyboard, ends the frames here:
    // those written so far stay in the file.
    if (tkCheckEscape() != 0) {
        finishFrames();
        return;
    }
    // With three frames, the ticks write 0, 1 and 2; the third raises frameNumber to 3 and falls
    // through to finishFrames in the same tick, so no empty tick is needed to end.
    if (frameNumber < frameTotal) {
        gWriting = true;
        const int result = write(frameNumber);
        gWriting = false;
        if (result == 0) {
            tkSetTimerCallback(nullptr);
            conversionDone = 1;
            return;
        }
        // A frame that fails ends the conversion, said once (a damaged
        // frame by its reader): the frames before it stay in the file.
        if (result < 0) {
            // The value -1 means that the reader has already told the user, so only other negative
            // results are reported here. The message counts from one: a failure at frameNumber 4
            // is called frame 5, with 4 frames kept.
            if (result != -1)
                gnMessage(mkStop, gnFormatText("Frame %d could not be written to the AVI file; the %d frames before it "
                                               "are kept.",
                                               frameNumber + 1, gFramesAppended)
                                      .c_str());
            finishFrames();
            return;
        }
        ++gFramesAppended;
        ++frameNumber;
        if (frameNumber < frameTotal) return;
    }
    finishFrames();
}

// These two bring the writers to the one signature writeNext takes, adding the current stream and
// the fixed arguments.
int writeType1(int n) { return avWriteAlpFrame1(n, 0, -1, frameStream); }
int writeType2(int n) { return avWriteAlpFrame2(n, 0, frameStream); }

}  // namespace

// A missing path, a file that cannot be opened and one shorter than four bytes all give 0, the
// same answer as a file of another kind.
int cvProbeFilmLoopType(const char* path) {
    if (!path) return 0;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::uint8_t b[4];
    const bool read = std::fread(b, 1, 4, f) == 4;
    std::fclose(f);
    if (!read) return 0;
    const std::uint32_t w = readLE32(b);
    if (const int t = markerType(w)) return t;
    return markerType(avSwap32(w));
}

// The timer callback carries no argument, so each film type has a function of its own.
void cvWriteNextFrame1() { writeNext(writeType1); }
void cvWriteNextFrame2() { writeNext(writeType2); }

// The frames are written by the timer callback while this loop waits for events; the loop itself
// only watches conversionDone. Escape can end it from two sides, through the event here or through
// the check in writeNext.
void cvPumpFrames() {
    while (!conversionDone) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        // The graphics window, shown by the wait, is where the frames play.
        const int graphics = 0;
        const int code = tkWaitEvent(1, nullptr, 0, &graphics, 1, &x, &y, &dialog, &window, modifiers);
        if (code == EV_ESCAPE) {
            // The frames written so far stay in the file.
            tkSetTimerCallback(nullptr);
            conversionDone = 1;
        }
    }
}

// avLoadLibrary must have run before: without a library this returns 0 with no message. The early
// returns all come before calls.init, so every path after it reaches calls.exit.
int cvConvertFilmLoop(const char* source, const char* aviPath) {
    void* lib = avState.library;
    if (!lib) return 0;
    VidFileCalls calls;
    if (!vidFindFileCalls(lib, &calls)) {
        gnMessage(2, "Didn't find AVI Init component.");
        return 0;
    }
    // Both branches give the number of frames; zero or less means there is nothing to convert, and
    // the frame stream is closed again before returning.
    const int count = filmType == 1 ? drOpenFrameStream(source) : avCountAlpFrames2(source, 1);
    if (count <= 0) {
        drCloseFrameStream();
        return 0;
    }
    calls.init();
    VidFile* file = nullptr;
    VidStream* raw = nullptr;
    VidStream* compressed = nullptr;
    bool finished = false;
    gFramesAppended = 0;
    if (calls.open(&file, aviPath, VID_OPEN_CREATE_WRITE, nullptr) == 0) {
        AviStreamHeader header{};
        // The four-letter codes are copied without a terminating zero, as their fields hold
        // exactly four characters.
        std::memcpy(header.type, "vids", 4);
        std::memcpy(header.handler, "MJPG", 4);
        header.priority = 1;
        header.scale = 1;
        // Rate divided by scale is the playing speed: 10 / 1 is ten frames a second, so 25 frames
        // last 2.5 seconds.
        header.rate = 10;
        header.length = static_cast<std::uint32_t>(count);
        header.quality = static_cast<std::uint32_t>(aviQuality);
        std::strncpy(header.name, "ZUV Film Loop", sizeof header.name - 1);
        AviCompressOptions options{};
        std::memcpy(options.type, "vids", 4);
        std::memcpy(options.handler, "MJPG", 4);
        options.keyFrameEvery = 7;
        options.quality = static_cast<std::uint32_t>(aviQuality);
        options.flags = 8;
        // The compressed stream is built on the raw one, so the second call is made only if the
        // first succeeded.
        if (calls.createStream(file, &raw, &header) == 0 &&
            calls.makeCompressed(&compressed, raw, &options, nullptr) == 0) {
            drSelectCanvas(0, -1);
            drClearCanvas();
            // The keyboard goes to the window the frames play in, so that
            // Escape reaches the pump whatever had it before.
            if (HWND graphics = tkGetWindowHandle(0)) SetFocus(graphics);
            // The counters and the stream are set before the timer is, since the first tick
            // already reads them.
            frameNumber = 0;
            frameTotal = count;
            conversionDone = 0;
            frameStream = compressed;
            tkSetTimerCallback(filmType == 1 ? cvWriteNextFrame1 : cvWriteNextFrame2);
            cvPumpFrames();
            // No tick may arrive once the stream is released, so the timer is stopped first,
            // however the pump ended.
            tkSetTimerCallback(nullptr);
            calls.streamRelease(compressed);
            frameStream = nullptr;
        }
        // Stands outside the block above because the raw stream can exist even when making the
        // compressed one failed. Streams go before the file that holds them.
        if (raw) calls.streamRelease(raw);
        finished = calls.fileRelease(file) == 0;
    }
    calls.exit();
    // The film-loop file is done with: the next conversion opens its own.
    drCloseFrameStream();
    // A cleanly closed file without frames still counts as 0, so no empty film is offered for
    // saving. Escape after 12 of 40 frames gives 1, and the short film can be saved.
    return finished && gFramesAppended > 0 ? 1 : 0;
}

bool cvReplaceFile(const std::string& from, const std::string& to) { return avReplaceFile(from, to); }

void cvConvert() {
    filmType = 1;
    std::string directory, name;
    if (!ouGetOpenFileName("Save Animation File", directory, name, 0, "*.alp")) return;
    // Directory and name are joined as they are, so the directory must end with its separator.
    const std::string source = directory + name;
    // The temporary AVI is made in the temporary folder under a name of its
    // own, so that neither the film loop's folder nor another run is touched.
    std::string temp;
    int fd = -1;
    if (!platformCreateTempFile(platformTempDirectory(), "reelwright", temp, &fd)) {
        gnMessage(mkStop, "The temporary AVI file could not be made.");
        return;
    }
    // Only the name is needed, since the AVI file is opened by its path later. The empty file
    // stays and keeps the name taken.
    close(fd);
    // Loaded before the conversion, which uses avState.library, and freed at the end on every path
    // from here.
    avLoadLibrary();
    filmType = cvProbeFilmLoopType(source.c_str());
    if (filmType == 0) {
        gnMessage(mkStop, "Invalid file or improper permissions.");
    } else if (cvConvertFilmLoop(source.c_str(), temp.c_str()) == 1) {
        std::string saveDirectory = directory, saveName = "film.avi";
        if (ouGetSaveFileName("Save Animation File", saveDirectory, saveName, 0, "Save Animation File")) {
            const std::string target = saveDirectory + saveName;
            if (!cvReplaceFile(temp, target))
                gnMessage(mkStop, gnWithReason(gnFormatText("The AVI file %s could not be saved.", target.c_str()), errno)
                                      .c_str());
        }
    }
    // Reached after success, failure or a cancelled save dialog alike. If the file was renamed to
    // its target, nothing is left under this name to remove.
    std::remove(temp.c_str());
    avFreeLibrary();
}

// Edits a copy in percent, so aviQuality changes only when the dialog is confirmed. Scroll bar and
// edit field are bound to that same copy.
void cvQualityDialog() {
    double value = aviQuality / 100.0;
    const int n = kQualityDialog;
    tkBindReal(n, kQualityScroll, &value, 0);
    tkBindReal(n, kQualityEdit, &value, 0);
    tkSetRealLimits(n, kQualityScroll, 0, 100);
    tkSetRealLimits(n, kQualityEdit, 0, 100);
    tkLinkScrollEdit(n, kQualityEdit, kQualityScroll);
    tkSetScrollStep(n, kQualityScroll, 0.02);
    tkSetScrollNotify(n, kQualityScroll, 1);
    for (;;) {
        int x = 0, y = 0, dialog = n, window = -1, modifiers[6] = {};
        int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &window, modifiers);
        // Closing the window counts as control 2, which leaves the quality as it was.
        if (code == EV_CLOSE) code = 2;
        if (code == 1) {
            double typed;
            // The text is read once more on confirming; if it gives no number, the bound value
            // stands. The limits are then applied again, so the stored quality stays within 0 to
            // 10000.
            if (tkGetReal(n, kQualityEdit, &typed) == 0) value = typed;
            if (value < 0) value = 0;
            if (value > 100) value = 100;
            // Adding a half rounds to the nearest step: 72.35 * 100 may come out just under 7235,
            // and plain truncation would then store 7234.
            aviQuality = static_cast<int>(value * 100 + 0.5);
            break;
        }
        if (code == 2) break;
    }
    tkCloseWindow(n);
}

bool cvHandleMenuPick(int menu, int item) {
    if (menu == 0 && item == 0) cvConvert();
    if (menu == 0 && item == 2) return true;
    if (menu == 1 && item == 0) cvQualityDialog();
    return false;
}

int cvStatusCallback(int, const char*) { return 1; }

// The text is emptied first, so a window without an entry, such as 2, shows none instead of an
// earlier one.
void cvLoadHelpText(int window, ControlRecord* record) {
    if (!record) return;
    record->helpText[0] = 0;
    int id = 0;
    switch (window) {
    case 0: id = 1; break;
    case 1: id = 2; break;
    case 3: id = 3; break;
    case 4: id = 4; break;
    default: return;
    }
    if (LoadStringA(tkInstance, static_cast<UINT>(id), record->helpText, sizeof record->helpText) <= 0)
        record->helpText[0] = 0;
}

int cvIsDitherOn() { return 1; }

std::uint16_t cvDibColorCount(const void* header) {
    if (!header) return 0;
    const auto* b = static_cast<const std::uint8_t*>(header);
    const std::uint32_t size = readLE32(b);
    // The 12-byte core header keeps its bit count at offset 10, the longer ones at offset 14. The
    // bytes are read singly, so the header needs no alignment.
    const int bits = size == 12 ? (b[10] | b[11] << 8) : (b[14] | b[15] << 8);
    if (bits > 8) return 0;
    // A core header ends before offset 32, so the count of used colours is read only from longer
    // ones. Zero there means the full table: 4 bits give 16 entries.
    if (size != 12) {
        const std::uint32_t used = readLE32(b + 32);
        if (used) return static_cast<std::uint16_t>(used);
    }
    return static_cast<std::uint16_t>(1u << bits);
}

int cvDibColorTableSize(const void* header) {
    if (!header) return 0;
    const auto* b = static_cast<const std::uint8_t*>(header);
    const int count = cvDibColorCount(header);
    if (readLE32(b) == 12) return count * 3;
    // Compression 3 puts three 4-byte colour masks after the header, hence the extra 12 bytes. An
    // 8-bit picture with a full table takes 1024 bytes here, against 768 with the core header's
    // 3-byte entries.
    return readLE32(b + 16) == 3 ? count * 4 + 12 : count * 4;
}

int cvMain(int, char**) {
    aviQuality = 10000;
    tkSetStatusCallback([](int show, const char* text) { cvStatusCallback(show, text); });
    tkSetHelpTextLoader(cvLoadHelpText);
    drInitialize();
    tkResetWindowTable();
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        const int graphics = 0;
        const int code = tkWaitEvent(1, nullptr, 0, &graphics, 1, &x, &y, &dialog, &window, modifiers);
        // Only menu events matter here. A conversion or the quality dialog runs its own event loop
        // inside cvHandleMenuPick, so this loop stands still until it returns.
        if (code != EV_MENU) continue;
        int menu = 0, item = 0;
        if (tkGetMenuPick(&menu, &item) != 0) continue;
        if (cvHandleMenuPick(menu, item)) break;
    }
    tkSetHelpTextLoader(nullptr);
    return 0;
}
