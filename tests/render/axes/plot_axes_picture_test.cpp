// A triangulated surface with its plot axes, drawn by the render module and
// painted from the recorded calls with the platform's lines, saved as
// plot-axes.png for a look at the layout of ticks, numbers and titles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "axes_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "render/geometry/trilist_draw.h"

namespace {

// The drawing layer's fixed colours 0 to 19.
const COLORREF kPalette[20] = {
    RGB(255, 255, 255), RGB(0, 0, 0),     RGB(204, 204, 204), RGB(153, 153, 153), RGB(102, 102, 102),
    RGB(255, 255, 102), RGB(255, 204, 0), RGB(255, 102, 0),   RGB(153, 102, 51),  RGB(255, 0, 0),
    RGB(153, 51, 51),   RGB(255, 153, 255), RGB(255, 0, 204), RGB(153, 0, 255),   RGB(0, 204, 255),
    RGB(0, 0, 255),     RGB(102, 153, 153), RGB(51, 51, 153), RGB(0, 255, 51),    RGB(51, 153, 51)};

// A hill of 13 x 13 points over 120 x 80, two triangles a cell.
TriList* hill() {
    const int n = 13;
    TriList* l = soInitTriList();
    // The loop below fills every vertex, so plain memory will do. The triangles are zeroed,
    // because only their corner indices are set here.
    l->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * n * n));
    l->tris = static_cast<TriListTriangle*>(std::calloc(2 * (n - 1) * (n - 1), sizeof(TriListTriangle)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Point (i, j) has index i * 13 + j, with j running along x in steps of 10 and i along
            // y from 0 to 80.
            const double x = 10.0 * j, y = 80.0 * i / (n - 1);
            l->verts[i * n + j] = {x, y, 20 + 12 * std::sin(x / 22.0) * std::cos(y / 18.0) + 0.1 * x};
        }
    int t = 0;
    for (int i = 1; i < n; ++i)
        for (int j = 1; j < n; ++j) {
            // k is the cell's corner at the higher x and y, kp the one at the lower y. For i = j =
            // 1, k is 14 and kp is 1, giving the triangles 0, 13, 14 and 14, 1, 0, which share the
            // diagonal from 0 to 14.
            const int k = i * n + j, kp = (i - 1) * n + j;
            l->tris[t].vertex[0] = kp - 1;
            l->tris[t].vertex[1] = k - 1;
            l->tris[t++].vertex[2] = k;
            l->tris[t].vertex[0] = k;
            l->tris[t].vertex[1] = kp;
            l->tris[t++].vertex[2] = kp - 1;
        }
    l->ntris = t;
    l->nverts = n * n;
    // Comes after the counts are set; the test takes its scene box from these bounds.
    soComputeTriListBounds(l);
    return l;
}

}  // namespace

using PlotAxesPicture = AxesScene;

TEST_F(PlotAxesPicture, ASurfaceWithItsAxes) {
    TriList* surface = hill();
    box({surface->bmin[0], surface->bmin[1], surface->bmin[2]},
        {surface->bmax[0], surface->bmax[1], surface->bmax[2]});
    // The three axes that are shown by default.
    for (int i : {0, 4, 8}) axPlotAxes.axes[i].line.u.line.width = 2;
    std::snprintf(axPlotAxes.axes[0].labelText, axLabelTextSize, "Easting (m)");
    std::snprintf(axPlotAxes.axes[4].labelText, axLabelTextSize, "Northing (m)");
    std::snprintf(axPlotAxes.axes[8].labelText, axLabelTextSize, "Elevation (m)");
    axPlacement.placement = 1;
    view(40, 25, 2);
    // Cleared after the view is set, so that only the surface and its axes are replayed. The
    // surface can go once drawn, since the replay needs nothing but the recorded calls.
    recorder.calls.clear();
    rdSetLineStyle(0, 1);
    dpDrawTriList(surface, 16, 0.0);
    axDrawPlotAxes(0, -1);
    soFreeTriList(&surface);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(recorder.width, recorder.height, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    platform::Surface& pixels = *platform::gdiBitmapSurface(bmp);
    // White, as the bitmap was created without any starting bits.
    for (auto& p : pixels.pixels) p = 0xFFFFFF;
    int color = 1, width = 1, style = 0, lines = 0;
    HPEN pen = nullptr;
    // The next pen is selected before the last one is deleted, since a pen must not be deleted
    // while a device context holds it. A colour outside 0 to 19 is painted black.
    auto choose = [&] {
        HPEN next = CreatePen(style == 1 ? PS_DASH : PS_SOLID, width, kPalette[color < 0 || color > 19 ? 1 : color]);
        SelectObject(dc, next);
        if (pen) DeleteObject(pen);
        pen = next;
    };
    // Gives the canvas a pen for lines that come before any colour or style call.
    choose();
    for (const CanvasCall& c : recorder.calls) {
        if (c.op == "color") {
            color = c.n;
            choose();
        } else if (c.op == "style") {
            style = static_cast<int>(c.a);
            width = c.n;
            choose();
        } else if (c.op == "move") {
            MoveToEx(dc, static_cast<int>(std::lround(c.a)), static_cast<int>(std::lround(c.b)), nullptr);
        } else if (c.op == "line") {
            // Draws from the current point and moves it to the end, so one move can be followed by
            // a chain of lines.
            LineTo(dc, static_cast<int>(std::lround(c.a)), static_cast<int>(std::lround(c.b)));
            ++lines;
        }
    }
    SelectObject(dc, old);
    if (pen) DeleteObject(pen);
    EXPECT_GT(lines, 500);
    // Every line of the picture landed on the canvas.
    for (const CanvasCall& c : recorder.calls) {
        if (c.op != "line") continue;
        EXPECT_TRUE(c.a >= 0 && c.a <= recorder.width && c.b >= 0 && c.b <= recorder.height) << c.a << " " << c.b;
    }
    // The picture is written only if the variable names a folder. An error in creating it is not
    // checked here, but shows when the writing fails.
    if (const char* dir = std::getenv("ZUV_TEST_OUTPUT"); dir && *dir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        EXPECT_TRUE(platform::writePng(pixels, std::string(dir) + "/plot-axes.png"));
    }
    // Comes after the writing, because pixels refers to the bitmap's own memory.
    DeleteObject(bmp);
    DeleteDC(dc);
}
