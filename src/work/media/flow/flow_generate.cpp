// Traces of flow-trace particles: drawn as fading curves into a grey image
// over the surface's screen extent, written as a temporary texture and
// draped on the surface through a material of its own for one frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "data/display/vector_options.h"
#include "data/files/temp_directory.h"
#include "foundation/bezier.h"
#include "foundation/messages.h"
#include "foundation/trilist.h"
#include "work/media/flow/flow_generate.h"
#include "work/media/flow/flow_particles.h"
#include "work/media/flow/trilist_neighbors.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"

// Both hooks must be set before flGenFlowData can lay out a trace; it stops with a message when
// either is null.
FlowViewHooks flViewHooks;

namespace {

// A texture made for one surface: what it replaced, to be put back.
struct FlowTexture {
    std::string fileName;
    std::string materialName;  // the new material's id
    Material* oldMaterial = nullptr;
    // The caller's material slot, written again when the old material is put back, so it must stay
    // valid until flSetFlowFrame has done that.
    Material** place = nullptr;
};

// The state that links flGenFlowData, which fills it surface by surface, with flSetFlowFrame,
// which moves the frame on and undoes the textures.
struct FlowRun {
    // Set by each flGenFlowData call and cleared by flSetFlowFrame, which uses it to tell whether
    // anything was traced since it last ran.
    bool generated = false;
    int frame = 0;
    const TriList* traced = nullptr;
    FlowTraceImage image;
    double decay = 0;
    double xScale = 1, xOffset = 0, yScale = 1, yOffset = 0;
    std::vector<FlowTexture> textures;
    // The texture coordinates of the traced lists, which point into them.
    std::map<TriList*, std::vector<Mpoint2>> texCoords;
};
FlowRun flRun;

// The files outlive no run of the program.
struct FlowTextureFiles {
    ~FlowTextureFiles() {
        for (const FlowTexture& t : flRun.textures) std::remove(t.fileName.c_str());
    }
};
// Defined after flRun and therefore destroyed before it, while the list of textures still exists.
FlowTextureFiles flTextureFiles;

// Deep enough for any curve to reach single pixels inside an image that
// fits in memory, and a bound on the work for wild control points.
constexpr int kMaxCurveDepth = 30;

void fliPlotTracePoint(FlowTraceImage& image, double u, double v, double g) {
    const double column = std::trunc(u * image.width), row = std::trunc(v * image.height);
    // The test is made on the doubles, before the casts, because converting an out-of-range double
    // to an integer is undefined. Written as a negation it also turns away NaN. A u or v of
    // exactly 1 falls just outside and is not drawn.
    if (!(column >= 0 && column < image.width && row >= 0 && row < image.height)) return;
    const auto grey = static_cast<std::uint8_t>(g > 0 ? std::min(255.0, std::trunc(g)) : 0.0);
    std::uint8_t& pixel =
        image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(column)];
    // Keeping the brighter value makes the result independent of drawing order, and lets shared
    // curve ends be plotted more than once.
    pixel = std::max(pixel, grey);
}

// Plots the two ends and halves the curve until the ends are at most one pixel apart in both
// directions. The points are four control points of u, v and grey, so the brightness is split
// along with the position. For ends in columns 20 and 22 with the middle in 21, one split is
// enough.
void fliDrawTraceCurveAt(FlowTraceImage& image, BezCrv* curve, int depth) {
    const double* p = curve->points;
    const double u0 = p[0], v0 = p[1], g0 = p[2], u1 = p[9], v1 = p[10], g1 = p[11];
    fliPlotTracePoint(image, u0, v0, g0);
    fliPlotTracePoint(image, u1, v1, g1);
    // Infinite or NaN control points would make the distances below meaningless, so such a curve
    // is not split.
    for (int i = 0; i < 12; ++i)
        if (!std::isfinite(p[i])) return;
    const double c0 = std::trunc(u0 * image.width), c1 = std::trunc(u1 * image.width);
    const double r0 = std::trunc(v0 * image.height), r1 = std::trunc(v1 * image.height);
    const bool apart = std::fabs(c0 - c1) > 1 || std::fabs(r0 - r1) > 1;
    const bool lit = g0 > 0 || g1 > 0;
    // Just curves with both ends beyond the same edge are given up; ends beyond different edges
    // may still have the image between them.
    const bool off = (c0 < 0 && c1 < 0) || (c0 >= image.width && c1 >= image.width) || (r0 < 0 && r1 < 0) ||
                     (r0 >= image.height && r1 >= image.height);
    if (!apart || !lit || off || depth >= kMaxCurveDepth) return;
    double leftPoints[12], rightPoints[12];
    // The copies take over the curve's degree, dimension and kind, then get point arrays of their
    // own, so the split does not overwrite the curve it reads.
    BezCrv left = *curve, right = *curve;
    left.points = leftPoints;
    right.points = rightPoints;
    if (utSplitBezCrv(curve, 0.5, 0, &left, &right) != 0) return;
    fliDrawTraceCurveAt(image, &left, depth + 1);
    fliDrawTraceCurveAt(image, &right, depth + 1);
}

// A particle's velocity in texture units per step under the run's view.
void fliVelocityToTexture(const double velocity[3], double* du, double* dv) {
    double x = velocity[0], y = velocity[1], z = velocity[2];
    // The origin is sent through the same transform and subtracted, which cancels any shift and
    // leaves the velocity as a direction and length. The screen offsets are left out for the same
    // reason. The run's image must already hold its dx and dy.
    double ox = 0, oy = 0, oz = 0;
    flViewHooks.transform(&x, &y, &z);
    flViewHooks.transform(&ox, &oy, &oz);
    *du = (x - ox) * flRun.xScale / flRun.image.dx;
    *dv = (y - oy) * flRun.yScale / flRun.image.dy;
}

void fliDropTexCoords(TriList* list) {
    const auto it = flRun.texCoords.find(list);
    if (it == flRun.texCoords.end()) return;
    // The list's pointer is cleared just when it still points at this storage; coordinates set by
    // someone else are kept. The list is read here, so it must still exist when its entry is
    // dropped.
    if (list->texCoords == it->second.data()) list->texCoords = nullptr;
    flRun.texCoords.erase(it);
}

}  // namespace

void fliDrawTraceCurve(FlowTraceImage& image, BezCrv* curve) {
    // The drawing reads twelve doubles, which is what a cubic with three values per point has;
    // other shapes are turned away.
    if (!curve || !curve->points || curve->degree != 3 || curve->dimension != 3 || curve->kind != 0) return;
    fliDrawTraceCurveAt(image, curve, 0);
}

// The frames form a loop, and each particle has its birth marked in one of them. Its points are
// collected from there once round the loop, then joined by curves whose brightness falls with the
// number of frames since the particle passed.
void fliDrawTraces(const TriList* list, const FlowParticleSet& set, int frame, double decay,
                   void (*velocityToTexture)(const double velocity[3], double* du, double* dv),
                   FlowTraceImage& image) {
    const int n = set.frameCount;
    // The frame array must have exactly frameCount entries, because the indices below are taken
    // modulo that count.
    if (!list || !list->texCoords || n <= 0 || static_cast<int>(set.frames.size()) != n) return;
    struct TracePoint {
        double u, v, du, dv, intensity;
    };
    std::vector<TracePoint> points;
    points.reserve(static_cast<std::size_t>(n));
    const double fade = decay * 255;
    for (int i = 0; i < set.particleCount; ++i) {
        int e = -1;
        // A negative triangle number marks the frame of birth, and the first one found is taken; a
        // particle without one leaves no trace.
        for (int f = 0; f < n && e < 0; ++f)
            if (set.frames[f][i].triangle < 0) e = f;
        if (e < 0) continue;
        points.clear();
        for (int j = 0; j < n; ++j) {
            const FlowParticle& p = set.frames[(e + j) % n][i];
            // Triangle numbers start at 1, with the sign used just as the mark. A 0 or a number
            // beyond the list ends the trace at the points found so far.
            const int t = std::abs(p.triangle);
            if (t == 0 || t > list->ntris) break;
            const TriListTriangle& tri = list->tris[t - 1];
            // Two corner weights are stored as bytes and the third is what remains: 51 and 102
            // give 0.2, 0.4 and 0.4.
            const double a = p.w0 / 255.0, b = p.w1 / 255.0, c = 1 - a - b;
            const Mpoint2 &A = list->texCoords[tri.vertex[0]], &B = list->texCoords[tri.vertex[1]],
                          &C = list->texCoords[tri.vertex[2]];
            TracePoint point{a * A.x + b * B.x + c * C.x, a * A.y + b * B.y + c * C.y, 0, 0,
                             static_cast<double>(p.intensity)};
            // Without the callback du and dv stay 0, the inner control points fall on the ends,
            // and the segments are straight.
            if (velocityToTexture) velocityToTexture(p.velocity, &point.du, &point.dv);
            points.push_back(point);
        }
        if (points.size() < 2) continue;
        // Frames since birth, from 1 to n. The second modulo is needed because the first can be
        // negative: with n 12, frame 2 and birth in frame 9, -7 becomes 5. A birth in the current
        // frame counts as n, so the whole trace belongs to the round before.
        int age = ((frame - e) % n + n) % n;
        if (age == 0) age = n;
        // The first point takes the intensity of the frame after birth, less the fading for its
        // age.
        double start = set.frames[(e + 1) % n][i].intensity - age * fade;
        for (std::size_t j = 1; j < points.size(); ++j) {
            --age;
            const TracePoint &p0 = points[j - 1], &p1 = points[j];
            const double end = p1.intensity - age * fade;
            // One bright end is enough to draw the segment; the grey then runs below 0 along it
            // and is plotted as 0.
            if (start > 0 || end > 0) {
                // Cubic control points that leave p0 and reach p1 with the particles' velocities,
                // hence a third of a step on either side, so consecutive segments join smoothly.
                // The grey is set at even thirds and so changes linearly.
                double control[12] = {p0.u, p0.v, start,
                                      p0.u + p0.du / 3, p0.v + p0.dv / 3, start + (end - start) / 3,
                                      p1.u - p1.du / 3, p1.v - p1.dv / 3, start + 2 * (end - start) / 3,
                                      p1.u, p1.v, end};
                BezCrv curve{0, 3, 3, {0, 0, 0, 0, 0, 0}, control};
                fliDrawTraceCurve(image, &curve);
            }
            // Age 0 is where the particle is now. Points after it were last passed almost a whole
            // round ago, so the age jumps back to n, and the next start is taken from this same
            // point at that age.
            if (age == 0) {
                // The trace ahead of this frame is the oldest part of it.
                age = n;
                start = p1.intensity - n * fade;
            } else {
                start = end;
            }
        }
    }
}

int fliWriteTraceTexture(const FlowTraceImage& image, const std::string& fileName) {
    // The image has twice the texture's resolution each way, and each block of 2 x 2 pixels
    // becomes one texel.
    const int w = image.width / 2, h = image.height / 2;
    if (w <= 0 || h <= 0) return 1;
    std::vector<std::uint8_t> rgb;
    try {
        rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fliWriteTraceTexture");
        return 1;
    }
    const auto at = [&](int row, int column) {
        return static_cast<int>(
            image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(column)]);
    };
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // Half the sum is twice the average, so a line one pixel wide keeps its brightness:
            // 100, 100, 0 and 0 give 100.
            const int sum = at(2 * r, 2 * c) + at(2 * r, 2 * c + 1) + at(2 * r + 1, 2 * c) + at(2 * r + 1, 2 * c + 1);
            // Four bright pixels would overflow a byte at half their sum.
            const auto grey = static_cast<std::uint8_t>(std::min(255, sum / 2));
            // Rows are written bottom up: image row 0, where v is 0, becomes the last row of the
            // file.
            std::uint8_t* out = &rgb[(static_cast<std::size_t>(h - 1 - r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c)) * 3];
            out[0] = out[1] = out[2] = grey;
        }
    }
    return tfWriteRgbAsPaletteTiff(w, h, rgb.data(), fileName.c_str());
}

// Lays the surface out on the screen, seeds particles in frame 0, draws their traces, and swaps in
// a material that carries them as a texture. Any early return leaves the caller's material as it
// was, so the surface is then drawn without traces.
void flGenFlowData(TriList* list, Material** material) {
    if (!list || !material) return;
    // Set before anything can fail, so that flSetFlowFrame still moves on after a surface that
    // gave no trace.
    flRun.generated = true;
    flRun.traced = list;
    if (flOptions.frameCount < 3) flOptions.frameCount = 3;
    const int n = flOptions.frameCount;
    flVelocityScale = vectorOptions.lengthRatio;
    if (!flViewHooks.transform || !flViewHooks.screenMapping) {
        gnMessage(mkStop, "Flow tracing needs a view to lay the traces out in.");
        return;
    }
    flViewHooks.screenMapping(&flRun.xScale, &flRun.xOffset, &flRun.yScale, &flRun.yOffset);

    std::vector<Mpoint2> coords;
    try {
        coords.resize(static_cast<std::size_t>(std::max(0, list->nverts)));
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("flGenFlowData");
        return;
    }
    // Starts inside out so that the first vertex sets both bounds; with no vertices the extent
    // stays negative and is rejected below.
    double xmin = 1e37, ymin = 1e37, xmax = -1e37, ymax = -1e37;
    for (int i = 0; i < list->nverts; ++i) {
        double x = list->verts[i].x, y = list->verts[i].y, z = list->verts[i].z;
        flViewHooks.transform(&x, &y, &z);
        x = x * flRun.xScale + flRun.xOffset;
        y = y * flRun.yScale + flRun.yOffset;
        coords[i] = {x, y};
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
    const double dx = xmax - xmin, dy = ymax - ymin;
    // An edge-on or empty surface has nothing to show a trace on; a wildly
    // large one would not fit in memory.
    if (!(std::trunc(dx) > 0 && std::trunc(dy) > 0) || dx > 1e5 || dy > 1e5) return;

    FlowTraceImage image;
    // The extent is cut to whole units before doubling, so 100.7 gives 200 pixels and the halved
    // texture is exactly 100 wide.
    image.width = 2 * static_cast<int>(dx);
    image.height = 2 * static_cast<int>(dy);
    image.dx = dx;
    image.dy = dy;
    try {
        image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("flGenFlowData");
        return;
    }
    // The share of full brightness lost per frame. With 12 frames and a ratio of 0.5 it is 1/6, or
    // 42.5 grey levels, so a trace of intensity 255 is gone after 6 frames.
    flRun.decay = 1.0 / (n * flOptions.decayRatio);
    // Maps the screen extent to 0..1, the same range the texture is assigned over below.
    for (Mpoint2& c : coords) c = {(c.x - xmin) / dx, (c.y - ymin) / dy};
    // Old coordinates go first, while the list's pointer can still be matched to them; the new
    // ones are then stored and the pointer set to their final place.
    fliDropTexCoords(list);
    std::vector<Mpoint2>& kept = flRun.texCoords[list];
    kept = std::move(coords);
    list->texCoords = kept.data();
    // Must precede the drawing, because fliVelocityToTexture takes dx and dy from the run's image.
    flRun.image = std::move(image);

    // Neighbours, normals and particles are prepared in frame 0 alone; later frames look up the
    // set made then, so a cycle has to begin with frame 0.
    if (flRun.frame == 0) {
        flGetTrilistNeighbors(list);
        int count = 0;
        Mpoint3* normals = soAveragePartNormals(list->tris, list->verts, list->ntris, list->nverts, &count);
        if (normals) {
            // The list owns its normals and they are released with free, so they must come from
            // malloc. When no new ones are returned the old stay in use.
            std::free(list->normals);
            list->normals = normals;
            list->nnormals = count;
        }
        if (fliInitParticles(list) != 0) return;
    }
    const FlowParticleSet* set = flGetParticleSet(list);
    if (!set) return;  // the seeding failed or was escaped: no trace
    fliDrawTraces(list, *set, flRun.frame, flRun.decay, fliVelocityToTexture, flRun.image);

    std::string fileName;
    if (!daMakeTempFilePath("flowtrace.tif", fileName)) return;
    if (fliWriteTraceTexture(flRun.image, fileName) != 0) {
        std::remove(fileName.c_str());
        return;
    }
    Material* fresh = mlMaterialList ? mlNewMaterial(mlMaterialList) : nullptr;
    if (!fresh) {
        std::remove(fileName.c_str());
        return;
    }
    fresh->color = 5;
    const double extents[6] = {0, 1, 0, 1, 0, 0};
    if (txCreateTexture(fileName, fileName, 2, 0, 0, nullptr) != 0 ||
        txAssignTexture(reinterpret_cast<TexMap**>(&fresh->texture), fileName, 2, extents, 0) != 0) {
        txDeleteTexture(fileName, 2);
        mlDeleteMaterial(mlMaterialList, &fresh);
        std::remove(fileName.c_str());
        return;
    }
    try {
        // The swap is recorded before it is made: if the record cannot be stored, the material and
        // texture are removed and the caller's slot has not changed.
        flRun.textures.push_back({fileName, std::to_string(fresh->id), *material, material});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("flGenFlowData");
        mlDeleteMaterial(mlMaterialList, &fresh);
        txDeleteTexture(fileName, 2);
        std::remove(fileName.c_str());
        return;
    }
    *material = fresh;
}

// Moves to another frame, or with -999 releases the run. When nothing was traced since the last
// call it returns 0 and keeps the stored frame.
int flSetFlowFrame(int frame) {
    // A release always goes through, so that the next cycle starts afresh.
    if (!flRun.generated && frame != -999) return 0;
    flRun.generated = false;
    if (frame == -999) {
        flRun.image = FlowTraceImage{};
        while (!flRun.texCoords.empty()) fliDropTexCoords(flRun.texCoords.begin()->first);
        flFreeParticleSets(nullptr);
    }
    // Asking for the same frame again keeps its textures. A release always gets in here, since
    // -999 is stored as 0 and never equals the stored frame.
    if (frame != flRun.frame) {
        // Latest first: a surface traced twice gets back the material it had
        // before the first trace, not the first trace's.
        for (auto it = flRun.textures.rbegin(); it != flRun.textures.rend(); ++it) {
            FlowTexture& t = *it;
            // The material goes first: it holds the texture's map.
            Material* m = mlMaterialList ? mlFindMaterialById(mlMaterialList, std::atoi(t.materialName.c_str())) : nullptr;
            // The material was looked up by its id rather than by a kept pointer, so one no longer
            // in the list is simply passed over.
            if (m) mlDeleteMaterial(mlMaterialList, &m);
            txDeleteTexture(t.fileName, 2);
            std::remove(t.fileName.c_str());
            if (t.place) *t.place = t.oldMaterial;
        }
        flRun.textures.clear();
    }
    // A release goes back to frame 0, which makes the next flGenFlowData seed new particles.
    flRun.frame = frame == -999 ? 0 : frame;
    if (frame == -999) flRun.traced = nullptr;
    return flRun.frame;
}

int flGetFlowFrame() { return flRun.frame; }

// Refers to the live image, which the next trace replaces and a release empties; copy it to keep
// it.
const FlowTraceImage& flGetTraceImage() { return flRun.image; }

std::vector<std::string> flGetTraceTextureFiles() {
    std::vector<std::string> files;
    for (const FlowTexture& t : flRun.textures) files.push_back(t.fileName);
    return files;
}
