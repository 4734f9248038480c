// What several benches set up alike: a 1920 x 1080 canvas current, as the
// graphics window's is, and a TIN on a square lattice of one unit.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "render/style/display_style.h"
#include "render/view/view.h"
#include "foundation/messages.h"
#include "ui/select/marks/markers.h"
#include "data/tin/tin.h"
#include "toolkit/drawing/canvas.h"
#include "toolkit/drawing/draw.h"

namespace benchscene {

// Makes a 1920 x 1080 headless window's canvas the current one, with the
// selection markers drawn as one-pixel lines.
inline void useCanvas1080(const char* windowClass) {
    setenv("ZUV_DISPLAY", "headless", 1);
    platform::gdiSetScreenSize(2100, 1200);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = windowClass;
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, windowClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr,
                                  nullptr, nullptr);
    drInitialize();
    Canvas* own = tkNewCanvas();
    tkInitCanvas(own, window, true, CF_CREATED_DC);
    drCurrentCanvas = own;
    drCanvasWidth = own->width;
    drCanvasHeight = own->height;
    dpSetDisplayStyle(&seMarkerStyle, dsLine, 0, 0, 1, 0);
}

// A plan view of one unit per pixel with the screen's y running down from
// 1000 (the screen y of a point is 1000 - y), messages kept quiet.
inline void usePlanViewOneUnitPerPixel() {
    gnSetMessagePresenter([](int, const char*) {});
    vwAllocViewMatrices();
    vwSetIdentity(vwView.viewMatrix);
    vwView.planView = 1;
    vwView.xScale = 1.0;
    vwView.yScale = -1.0;
    vwView.yOffset = 1000.0;
}

// A new TIN of squares x squares unit squares, two triangles each, its
// vertices at whole x and y with z = slopeX x + slopeY y. With alternate the
// diagonals turn square by square, so that every other inner vertex meets
// eight triangles; otherwise every diagonal runs the same way. The vertex
// at (i, j) is vertices[j (squares + 1) + i].
inline Tin* latticeTin(int squares, bool alternate, double slopeX, double slopeY,
                       std::vector<TinVertex*>* vertices = nullptr) {
    Tin* t = tnNewTin();
    std::vector<TinVertex*> at;
    at.reserve(static_cast<std::size_t>((squares + 1) * (squares + 1)));
    for (int j = 0; j <= squares; ++j)
        for (int i = 0; i <= squares; ++i) {
            TinVertex* v = nullptr;
            vrNewVertex(&t->vertices, &v);
            v->x = i;
            v->y = j;
            v->z = slopeX * i + slopeY * j;
            at.push_back(v);
        }
    auto vertex = [&](int i, int j) { return at[static_cast<std::size_t>(j * (squares + 1) + i)]; };
    auto add = [&](TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle* tr = nullptr;
        trNewTriangle(&t->triangles, &tr);
        tr->corners[0] = a;
        tr->corners[1] = b;
        tr->corners[2] = c;
        trAttachToVertices(tr);
    };
    for (int j = 0; j < squares; ++j)
        for (int i = 0; i < squares; ++i) {
            if (!alternate || (i + j) % 2 == 0) {
                add(vertex(i, j), vertex(i + 1, j + 1), vertex(i + 1, j));
                add(vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1));
            } else {
                add(vertex(i, j), vertex(i, j + 1), vertex(i + 1, j));
                add(vertex(i + 1, j), vertex(i, j + 1), vertex(i + 1, j + 1));
            }
        }
    if (vertices) vertices->swap(at);
    return t;
}

}  // namespace benchscene
