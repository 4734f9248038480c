// Throughput of the software rasteriser on a full-HD surface: lines, filled
// polygons, text, and small triangles as the scene renderer draws them,
// beside a plain scan-line triangle fill on a raw buffer for comparison:
// the triangles' "vs_plain" counter is their time over that fill's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

// Times four kinds of GDI drawing into an off-screen 32-bit bitmap, plus a hand-written triangle
// fill that serves as the yardstick. Every GDI benchmark builds its own Target, prepares its
// shapes and pens or brushes before the timed loop, and puts a stock object back before deleting
// the one it created. Shapes come from generators with fixed seeds, so runs are comparable.
// BM_Triangles also runs the plain fill over its own triangles, after its timed loop, to get the
// ratio it reports.
constexpr int W = 1920, H = 1080;

struct Target {
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    Target() {
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateBitmap(W, H, 1, 32, nullptr);
        // The bitmap that was selected before is kept, because the destructor has to put it back:
        // GDI does not allow a bitmap to be deleted while a device context still holds it.
        old = SelectObject(dc, bmp);
    }
    ~Target() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};

struct Triangle {
    POINT p[3];
};

// The seed is fixed, so equal arguments give the same triangles in BM_Triangles and
// BM_PlainScanlineTriangles. A corner lies 0 to size - 1 from the triangle's origin, and the
// origin stays below W - size and H - size, so nothing needs clipping. Corners may coincide or
// line up, which leaves some triangles without area.
std::vector<Triangle> smallTriangles(int n, int size) {
    std::mt19937 rng(1);
    std::vector<Triangle> t(static_cast<std::size_t>(n));
    for (Triangle& k : t) {
        const int x = static_cast<int>(rng() % (W - size)), y = static_cast<int>(rng() % (H - size));
        for (POINT& p : k.p) p = {x + static_cast<int>(rng() % size), y + static_cast<int>(rng() % size)};
    }
    return t;
}

void BM_Lines(benchmark::State& state) {
    Target t;
    std::mt19937 rng(2);
    std::vector<POINT> pts(4096);
    for (POINT& p : pts) p = {static_cast<LONG>(rng() % W), static_cast<LONG>(rng() % H)};
    HPEN pen = CreatePen(PS_SOLID, static_cast<int>(state.range(0)), RGB(200, 30, 30));
    SelectObject(t.dc, pen);
    std::size_t i = 0;
    for (auto _ : state) {
        MoveToEx(t.dc, pts[i % pts.size()].x, pts[i % pts.size()].y, nullptr);
        LineTo(t.dc, pts[(i + 1) % pts.size()].x, pts[(i + 1) % pts.size()].y);
        // Stepping by two makes separate segments, 0-1, 2-3 and so on, so the 4096 points give
        // 2048 lines before they repeat.
        i += 2;
    }
    state.SetItemsProcessed(state.iterations());
    // The stock pen takes the place of the created one, so that the pen is no longer selected when
    // it is deleted.
    SelectObject(t.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}
BENCHMARK(BM_Lines)->Arg(1)->Arg(3);

void BM_FilledPolygons(benchmark::State& state) {
    Target t;
    std::mt19937 rng(3);
    const int size = static_cast<int>(state.range(0));
    std::vector<std::vector<POINT>> polys(512);
    for (auto& poly : polys) {
        const int cx = static_cast<int>(rng() % W), cy = static_cast<int>(rng() % H);
        for (int k = 0; k < 8; ++k) {
            // Eight corners, 45 degrees apart, at radii from 0.5 to 0.995 of size: 10 to 19.9
            // pixels for size 20. Centres may lie at the very edge of the surface, so some
            // polygons reach beyond it and clipping is part of the cost.
            const double a = k * 3.14159265 / 4, r = size * (0.5 + (rng() % 100) / 200.0);
            poly.push_back({static_cast<LONG>(cx + r * std::cos(a)), static_cast<LONG>(cy + r * std::sin(a))});
        }
    }
    HBRUSH brush = CreateSolidBrush(RGB(20, 120, 200));
    SelectObject(t.dc, brush);
    // Without a pen Polygon draws no outline, so the fill alone is timed.
    SelectObject(t.dc, GetStockObject(NULL_PEN));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = polys[i++ % polys.size()];
        Polygon(t.dc, p.data(), static_cast<int>(p.size()));
    }
    state.SetItemsProcessed(state.iterations());
    SelectObject(t.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}
BENCHMARK(BM_FilledPolygons)->Arg(20)->Arg(200);

void BM_Text(benchmark::State& state) {
    Target t;
    SelectObject(t.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(t.dc, TRANSPARENT);
    const char* text = "Contour interval 25.0, layer 3 of 12 (head)";
    int y = 0;
    for (auto _ : state) {
        TextOutA(t.dc, 10, y, text, 43);
        // Moves down 13 rows a call and wraps below H - 13 = 1067. From y = 1066 the next value is
        // 1079 % 1067 = 12, so the second sweep falls on other rows than the first.
        y = (y + 13) % (H - 13);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Text);

// The reference: a straightforward scan-line fill of the same triangles
// into a raw buffer, same pixel-centre rule, no clipping beyond the buffer.
void plainTriangle(std::uint32_t* buf, const POINT* p, std::uint32_t colour) {
    POINT v[3] = {p[0], p[1], p[2]};
    std::sort(v, v + 3, [](const POINT& a, const POINT& b) { return a.y < b.y; });
    // Divides by the edge's height, so it must not be given a horizontal edge. The loop below
    // ensures that: a row exists only if v[0].y < v[2].y, and the short edge chosen for a row is
    // one that spans it.
    auto edgeX = [](const POINT& a, const POINT& b, double y) {
        return a.x + (y - a.y) * double(b.x - a.x) / double(b.y - a.y);
    };
    for (int y = std::max<int>(v[0].y, 0); y < std::min<int>(v[2].y, H); ++y) {
        const double yc = y + 0.5;
        const double xa = edgeX(v[0], v[2], yc);
        const double xb = yc < v[1].y ? edgeX(v[0], v[1], yc) : edgeX(v[1], v[2], yc);
        // A pixel is filled when its centre lies in [left, right). Edges at 2.5 and 5.5 give x0 =
        // 2 and x1 = 5, so pixels 2, 3 and 4 are set, and pixel 5, centred on the right edge, is
        // left to a neighbour sharing that edge.
        int x0 = static_cast<int>(std::ceil(std::min(xa, xb) - 0.5));
        int x1 = static_cast<int>(std::ceil(std::max(xa, xb) - 0.5));
        x0 = std::max(x0, 0);
        x1 = std::min(x1, W);
        std::uint32_t* row = buf + static_cast<std::size_t>(y) * W;
        for (int x = x0; x < x1; ++x) row[x] = colour;
    }
}

// The plain fill's mean time per pass over the triangles: the anchor of
// the rasteriser's triangles ("vs_plain" is our mean time over it).
double plainSeconds(const std::vector<Triangle>& tris) {
    // Filling the buffer here writes to its memory before the clock starts, so first-touch costs
    // stay out of the measured passes.
    std::vector<std::uint32_t> buf(static_cast<std::size_t>(W) * H, 0xFFFFFF);
    constexpr int kPasses = 5;
    const auto began = std::chrono::steady_clock::now();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const Triangle& k : tris) plainTriangle(buf.data(), k.p, 0x5AA03C);
        benchmark::DoNotOptimize(buf.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / kPasses;
}

void BM_Triangles(benchmark::State& state) {
    Target t;
    const auto tris = smallTriangles(100000, static_cast<int>(state.range(0)));
    SelectObject(t.dc, GetStockObject(NULL_PEN));
    HBRUSH brush = CreateSolidBrush(RGB(90, 160, 60));
    SelectObject(t.dc, brush);
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (const Triangle& k : tris) Polygon(t.dc, k.p, 3);
    // Read straight after the loop, before plainSeconds runs, so the reference fill does not count
    // towards our time.
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(tris.size()));
    // Both sides are seconds for one pass over all the triangles: 2 s over 10 iterations against
    // 0.1 s for a plain pass gives 2.0.
    state.counters["vs_plain"] = ours / static_cast<double>(state.iterations()) / plainSeconds(tris);
    SelectObject(t.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}
BENCHMARK(BM_Triangles)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_PlainScanlineTriangles(benchmark::State& state) {
    std::vector<std::uint32_t> buf(static_cast<std::size_t>(W) * H, 0xFFFFFF);
    const auto tris = smallTriangles(100000, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const Triangle& k : tris) plainTriangle(buf.data(), k.p, 0x5AA03C);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(tris.size()));
}
BENCHMARK(BM_PlainScanlineTriangles)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
