#include "render/raytrace/rt_image.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "foundation/util.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_bands.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/rt_scene.h"
#include "render/raytrace/sampling_tables.h"
#include "render/raytrace/voxel_space.h"
#include "render/render_hooks.h"
#include "render/scene/legends.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

RtTiffHooks rtTiffHooks;

namespace {

using RtClock = std::chrono::steady_clock;
RtClock::time_point rtiStopwatch = RtClock::now();
std::atomic<std::int64_t> rtiImageRays{0};

// The TIFF stream of the image being traced: open, or failed once (its
// warning shown), after which rows are no longer offered to it.
struct RtTiffState {
    bool on = false;
    bool failed = false;
};
RtTiffState rtiTiff;

void rtiClearGlobals() {
    rtiClearAmbientColor();
    rtiFreeLights();
    rtiClearCamera();
}

}  // namespace

unsigned rtiElapsedSeconds() {
    const RtClock::time_point now = RtClock::now();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - rtiStopwatch).count();
    rtiStopwatch = now;
    return static_cast<unsigned>(seconds > 0 ? seconds : 0);
}

std::int64_t rtGetImageRayCount() { return rtiImageRays.load(); }

int rtiImageWorkers(int bands) { return std::max(1, std::min(gnThreadCount(), bands)); }

RtBandsResult rtiRunBands(int x0, int x1, int y0, int y1, int bandRows, RtBandDrawing drawing, int workers,
                          const RtBandTrace& trace) {
    const int W = x1 - x0 + 1, H = y1 - y0 + 1;
    if (W <= 0 || H <= 0 || bandRows <= 0) return RtBandsResult::done;
    const int bands = (H + bandRows - 1) / bandRows;
    workers = std::max(1, std::min(workers, bands));
    // Runs of bands: each is traced in order by one worker, which takes
    // over what a band shares with the one above; four runs a worker keep
    // the cores busy to the end. A lone worker's run is the picture, taken
    // a band at a time so that Escape is read between bands.
    const int run = workers == 1 ? bands : std::max(1, bands / (4 * workers));
    const int chunk = workers == 1 ? 1 : run;
    std::vector<int> lastTraced(static_cast<std::size_t>(workers), -1);

    // A band's rows, kept from when a worker finishes them until the
    // calling thread has drawn them.
    struct Band {
        std::vector<double> colours;
        std::atomic<bool> ready{false};
    };
    std::unique_ptr<Band[]> done(new Band[static_cast<std::size_t>(bands)]);
    std::vector<RtRayContext> rays(static_cast<std::size_t>(workers));
    std::atomic<bool> failed{false};

    const int canvasHeight = rtGetCamera().canvasHeight;
    int nextBand = 0;
    std::vector<ShadeColor> row(static_cast<std::size_t>(x1) + 2);
    std::vector<ShadeColor> block;
    // Drawn bands give their memory back for later ones: a fresh block for
    // every band costs page faults, which the workers' threads take in turn.
    std::mutex spareLock;
    std::vector<std::vector<double>> spare;
    // Rows not shown as they come are held, in order, until the picture is
    // done (or stopped), and drawn then: a picture is never left blank.
    struct HeldBand {
        int top;
        std::vector<double> colours;
    };
    std::vector<HeldBand> held;
    if (drawing == RtBandDrawing::rowsHidden) {
        try {
            held.reserve(static_cast<std::size_t>(bands));
        } catch (const std::bad_alloc&) {
            // Without room for the list, the rows are shown as they come.
            drawing = RtBandDrawing::rows;
        }
    }
    const auto drawRows = [&](int top, const double* c, int rows) {
        for (int j = 0; j < rows; ++j) {
            const double* r = c + 3 * static_cast<std::size_t>(j) * W;
            for (int i = 0; i < W; ++i) row[static_cast<std::size_t>(x0 + i)] = {r[3 * i], r[3 * i + 1], r[3 * i + 2]};
            // The drawing layer counts rows from the canvas's bottom:
            // traced row l lands on canvas row l, whatever part of the
            // canvas the window covers.
            drDrawPixelRow(canvasHeight - (top + j), x0, x1, row.data());
        }
    };
    const GnParallelBody body = [&](int worker, int begin, int end) {
        for (int b = begin; b < end; ++b) {
            const int rows = std::min(bandRows, H - b * bandRows);
            std::vector<double> out;
            {
                std::lock_guard<std::mutex> lock(spareLock);
                if (!spare.empty()) {
                    out = std::move(spare.back());
                    spare.pop_back();
                }
            }
            try {
                out.assign(static_cast<std::size_t>(rows) * W * 3, 0.0);
            } catch (const std::bad_alloc&) {
                failed.store(true);
                return false;
            }
            int& last = lastTraced[static_cast<std::size_t>(worker)];
            const bool follows = b % run != 0 && last == b - 1;
            last = b;
            if (!trace(worker, rays[static_cast<std::size_t>(worker)], b, follows, out.data())) {
                failed.store(true);
                return false;
            }
            done[static_cast<std::size_t>(b)].colours = std::move(out);
            done[static_cast<std::size_t>(b)].ready.store(true, std::memory_order_release);
        }
        return true;
    };
    // The finished bands at the head of the picture, in row order.
    auto drain = [&]() {
        while (nextBand < bands && done[static_cast<std::size_t>(nextBand)].ready.load(std::memory_order_acquire)) {
            Band& band = done[static_cast<std::size_t>(nextBand)];
            const int top = y0 + nextBand * bandRows;
            const int rows = static_cast<int>(band.colours.size() / (3 * static_cast<std::size_t>(W)));
            const double* c = band.colours.data();
            if (rtiTiff.on && !rtiTiff.failed) {
                if (drawing == RtBandDrawing::blocks) {
                    rtiTiff.failed = rtTiffHooks.putRows(0, rows, W, c) != 0;
                } else {
                    for (int j = 0; j < rows && !rtiTiff.failed; ++j)
                        rtiTiff.failed = rtTiffHooks.putRow(0, c + 3 * static_cast<std::size_t>(j) * W) != 0;
                }
            }
            if (drawing == RtBandDrawing::blocks) {
                block.resize(static_cast<std::size_t>(rows) * W);
                for (std::size_t i = 0; i < block.size(); ++i) block[i] = {c[3 * i], c[3 * i + 1], c[3 * i + 2]};
                drDrawPixelBlock(x0, top, W, rows, block.data());
            } else if (drawing == RtBandDrawing::rows) {
                drawRows(top, c, rows);
            } else {
                // The list has room for every band: no band is lost here.
                held.push_back(HeldBand{top, std::move(band.colours)});
                ++nextBand;
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(spareLock);
                try {
                    spare.push_back(std::move(band.colours));
                } catch (const std::bad_alloc&) {
                    // Not kept: freed below.
                }
            }
            std::vector<double>().swap(band.colours);
            ++nextBand;
        }
    };
    gnProgress(0.0, "Ray tracing", 0);
    bool escaped = false;
    const GnParallelProgress progress = [&](double) {
        drain();
        const double share = static_cast<double>(std::min(H, nextBand * bandRows)) / H;
        if (gnProgress(share, "Ray tracing", 1) == 0 || tkCheckEscape()) {
            escaped = true;
            return false;
        }
        return true;
    };
    const GnParallelResult result = gnRunParallel(bands, chunk, workers, body, progress);
    drain();
    for (const HeldBand& band : held)
        drawRows(band.top, band.colours.data(), static_cast<int>(band.colours.size() / (3 * static_cast<std::size_t>(W))));
    gnProgress(1.0, "Ray tracing", 2);
    std::int64_t casts = 0;
    for (const RtRayContext& r : rays) casts += r.rayNumber;
    rtiImageRays.fetch_add(casts);
    // Workers never show messages: what they met is told once, here.
    for (RtRayContext& r : rays) rtiReportUnknownPrimitives(&r);
    if (result == GnParallelResult::failed || failed.load()) return RtBandsResult::failed;
    if (result == GnParallelResult::stopped || escaped) return RtBandsResult::stopped;
    return RtBandsResult::done;
}

int rtiRenderImage() {
    const RtCamera& camera = rtGetCamera();
    RtSampling& options = rtGetRayTraceOptions()->sampling;
    rtiImageRays.store(0);
    rtiTiff = RtTiffState{};
    // An empty window draws nothing; a file asked for is then not written,
    // which the caller must hear.
    if (camera.x1 < camera.x0 || camera.y1 < camera.y0) return options.writeTiff ? 1 : 0;
    if (options.writeTiff) {
        rtiTiff.on = true;
        if (!rtTiffHooks.begin || !rtTiffHooks.putRow || !rtTiffHooks.putRows || !rtTiffHooks.end) {
            rdNoteEmptyHook("rtTiffHooks");
            rtiTiff.failed = true;
        } else if (rtTiffHooks.begin(options.tiffName.c_str(), camera.x1 - camera.x0 + 1, 24, 1) != 0) {
            // The stream has warned; the picture is still drawn.
            rtiTiff.failed = true;
        }
    }
    int method = options.method;
    if (options.blockWidth == 1 && options.blockHeight == 1) method = 0;
    const int result = method == 1 ? rtiInterpolateArea(camera.x0, camera.x1, camera.y0, camera.y1)
                                   : rtiAdaptiveAntiAlias(camera.x0, camera.x1, camera.y0, camera.y1);
    if (result != 0) {
        rtiTiff = RtTiffState{};
        return 1;
    }
    bool written = true;
    if (rtiTiff.on) {
        written = !rtiTiff.failed;
        if (rtTiffHooks.end) rtTiffHooks.end();
    }
    rtiTiff = RtTiffState{};
    char text[64];
    std::snprintf(text, sizeof text, "Raytrace time: %u secs.\n", rtiElapsedSeconds());
    uiPrintText(text);
    return written ? 0 : 1;
}

int rtRaytrace() {
    rtiElapsedSeconds();
    rtiFetchSceneArrays();
    if (rtiConvertLights() != 0) {
        gnMessage(mkStop, "Unable to convert scene to ray trace format in rt_main");
        return 1;
    }
    if (rtGetVoxelsStale()) {
        if (vxGenerateVoxel() != 0) {
            gnMessage(mkStop, "Unable to generate voxels for ray tracer in rt_main");
            vxFreeSpace();
            return 1;
        }
        rtSetVoxelsStale(0);
    }
    // The walk fetches the grid and the scene's arrays afresh.
    rtSetVoxelGridStale(1);
    rtiPrecomputePrimInfo();
    RtNode* nodes = nullptr;
    vxGetNodes(&nodes);
    const int result = rtiRenderImage();
    dpDrawOrientationTriad(0, -1, 0);
    return result;
}

const char* rtSingleRay(int x, int y) {
    rtiSetUpCamera();
    const RtCamera& camera = rtGetCamera();
    double start[3], direction[3], distance = -1.0, point[3], normal[3];
    rtiPixelRay(x - camera.x0, y - camera.y0, start, direction);
    int cell[3] = {-1, -1, -1};
    int hit = -1;
    RtRayContext ray;
    rtiCastRay(&ray, start, direction, 1, -1, &distance, &hit, point, normal, cell);
    if (!(distance > 0.0) || hit < 0) return nullptr;
    RtPrim* prims = nullptr;
    RtNode* nodes = nullptr;
    vxGetPrims(&prims);
    vxGetNodes(&nodes);
    return nodes[prims[hit].node].name;
}

int rtInitRaytracer() {
    vxFreeSpace();
    rtiForgetSceneArrays();
    rtInitJitterTables();
    rtiClearGlobals();
    return 0;
}
