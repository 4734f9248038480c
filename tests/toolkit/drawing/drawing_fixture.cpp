/*
 * Runs test bodies inside a headless toolkit and gives them canvases to draw on and read back.
 * runDrawing sets the depth, empties the process-wide message list and installs its recorder
 * before the body runs, so messages() holds the texts since the latest run began. MirrorPage and
 * MemoryCanvas work by changing the drawing layer's global mirror mapping and current canvases, so
 * they belong inside a running body. Their destructors set plain defaults rather than the values
 * found before, so two of a kind should not be nested.
 */
#include "drawing_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "platform/resource/resource.h"
#include "platform/system/files.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

std::vector<std::string> gMessages;

void recordMessage(int, const char* text) { gMessages.emplace_back(text ? text : ""); }

}  // namespace

void runDrawing(int depth, const std::function<void()>& body) {
    zuvtest::useHeadless();
    // The depth is set before the program starts; if it is refused, the assertion returns from
    // here and the body never runs.
    ASSERT_TRUE(platform::gdiSetDisplayDepth(depth));
    gMessages.clear();
    gnSetMessagePresenter(recordMessage);
    zuvtest::runAsProgram(body);
    // The program never narrows the viewport: a later picture drawn into
    // a quarter of its rows would show too little.
    drSetViewport(0.0, 1.0, 0.0, 1.0);
}

const std::vector<std::string>& messages() { return gMessages; }

Canvas* ownCanvas(int n, int control) { return tkGetCanvas(n, control, 0x1000); }
Canvas* backingCanvas(int n, int control) { return tkGetCanvas(n, control, 0x2000); }

std::uint32_t pixelAt(const Canvas* canvas, int x, int y) {
    const COLORREF c = GetPixel(canvas->dc, x, y);
    // A COLORREF keeps red in its lowest byte, so the parts change places: RGB(255, 0, 0) is
    // 0x0000FF there and comes out as 0xFF0000.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

std::uint32_t pagePixel(const platform::Surface& page, int x, int y) {
    // A point off the page gives a value wider than 24 bits, which equals no 0x00RRGGBB colour.
    return page.contains(x, y) ? page.at(x, y) : 0xFFFFFFFFu;
}

MirrorPage::MirrorPage(int n, double xScale, double xOffset, double yScale, double yOffset, int width, int height)
    : page(width, height), n_(n) {
    canvas_ = tkNewCanvas();
    canvas_->dc = platform::gdiCreatePageDC(&page, 300, 300);
    tkFindWindow(n, 0, 1)->mirrorCanvas = canvas_;
    drMirrorXScale = xScale;
    drMirrorXOffset = xOffset;
    drMirrorYScale = yScale;
    drMirrorYOffset = yOffset;
    drSelectCanvas(n, -1);
}

MirrorPage::~MirrorPage() {
    tkFindWindow(n_, 0, 1)->mirrorCanvas = nullptr;
    // The handle is copied out first, since canvas_ is not touched again once tkFreeDisplay has
    // had it.
    HDC dc = canvas_->dc;
    tkFreeDisplay(canvas_, nullptr);
    DeleteDC(dc);
    drMirrorXScale = drMirrorYScale = 1;
    drMirrorXOffset = drMirrorYOffset = 0;
    drSelectCanvas(n_, -1);
}

MemoryCanvas::MemoryCanvas(int width, int height) {
    canvas = tkNewCanvas();
    HDC reference = GetDC(tkFrame);
    canvas->dc = CreateCompatibleDC(reference);
    canvas->bitmap = CreateCompatibleBitmap(reference, width, height);
    ReleaseDC(tkFrame, reference);
    previous_ = static_cast<HBITMAP>(SelectObject(canvas->dc, canvas->bitmap));
    canvas->width = static_cast<std::uint16_t>(width);
    canvas->height = static_cast<std::uint16_t>(height);
    drCurrentCanvas = canvas;
    drCurrentBacking = nullptr;
    drCurrentMirror = nullptr;
    drCanvasWidth = width;
    drCanvasHeight = height;
    drCanvasOriginX = drCanvasOriginY = 0;
}

MemoryCanvas::~MemoryCanvas() {
    if (drCurrentCanvas == canvas) drClearCurrentCanvases();
    // GDI does not delete a bitmap that is still selected into a device context, so the previous
    // one goes back in first.
    SelectObject(canvas->dc, previous_);
    DeleteObject(canvas->bitmap);
    DeleteDC(canvas->dc);
    canvas->dc = nullptr;
    canvas->bitmap = nullptr;
    tkRecycleCanvas(canvas);
}

namespace {

// The test's own temporary folder, removed when the process ends.
struct TempFolder {
    std::string path;
    pid_t owner = getpid();
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zuv-drawing-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        platformSetTempDirectory(path.c_str());
    }
    ~TempFolder() {
        std::error_code ignored;
        // A death test's child ends through exit() as well; the folder is
        // the parent's to remove.
        if (!path.empty() && getpid() == owner) std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string tempPath(const std::string& name) {
    // Made on the first call and shared by the whole process, so the same name in two tests means
    // the same file.
    static TempFolder folder;
    return folder.path + "/" + name;
}
