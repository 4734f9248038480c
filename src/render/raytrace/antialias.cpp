/*
 * Colours a rectangle of pixels by tracing the four corners of each pixel and splitting the square
 * into quarters wherever the corners disagree. rtiAdaptiveAntiAlias plans column strips and hands
 * bands of rows to workers; a band walks its pixels, traces their corners and calls
 * rtiCombineQuad, which either averages the corners or goes through rtiSubdivideQuad back to
 * itself. Transmitted and reflected rays are combined by the same recursion on the child samples.
 * A worker keeps its trees, midpoint grid and pool in one RtAntiAlias, set up at its first band
 * and reused for later ones. Midpoints must be released between pixels, since the grid describes
 * one pixel at a time.
 */
#include "render/raytrace/antialias.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#include "foundation/messages.h"
#include "render/raytrace/ray_cast.h"
#include "render/raytrace/rt_bands.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_image.h"
#include "render/raytrace/rt_options.h"
#include "render/raytrace/rt_scene.h"
#include "render/raytrace/voxel_space.h"

namespace {

// Entries in one pool block. The destructor and rtiGrowPool both loop over a block by this
// constant, as the array does not carry its length.
constexpr int rtiPoolStep = 21;
// Zero means no limit for both values. The piece limit bounds the probe in rtiPlanStrips; the pool
// limit is copied into a worker's state when that is made, so a later change does not reach it.
std::size_t rtiPieceLimit = 0;
std::size_t rtiPoolLimit = 0;

// Clamped to 0..30, which bounds the recursion over sample trees and the power of two taken in
// rtiPlanStrips.
int rtiMaxDepth() {
    const int d = rtGetRayTraceOptions()->sampling.maxDepth;
    return std::max(0, std::min(d, 30));
}

// Levels a tree holds: the sample's own and one per depth it may pass on.
int rtiTreeLevels() { return rtiMaxDepth() + 1; }

}  // namespace

void rtSetSampleMemoryLimits(std::size_t piece, std::size_t pool) {
    rtiPieceLimit = piece;
    rtiPoolLimit = pool;
}

// Sums the levels of a tree, each wider than the last by the number of ray kinds switched on. With
// maxDepth 2, both kinds give 1 + 2 + 4 = 7 records and one kind gives 3; with neither, the level
// drops to zero after the first pass and the total is 1.
std::size_t rtiTreeSamples() {
    const RtSampling& o = rtGetRayTraceOptions()->sampling;
    const int branches = (o.transparency ? 1 : 0) + (o.reflections ? 1 : 0);
    std::size_t total = 0, level = 1;
    for (int l = 0; l < rtiTreeLevels(); ++l) {
        total += level;
        level *= static_cast<std::size_t>(branches);
        if (level == 0) break;
    }
    return total;
}

// Resets the record, then makes missing children recursively. Children that already exist are left
// as they are, neither remade nor reset. A child is linked to its parent before its own subtree is
// tried, so after a failure rtiFreeSample still reaches all that was made.
int rtiInitSample(RtSample* s, int level) {
    const RtSampling& o = rtGetRayTraceOptions()->sampling;
    s->traced = 0;
    s->hasTransmitted = s->hasReflected = 0;
    for (int a = 0; a < 3; ++a) s->startCell[a] = s->cell[a] = -1;
    std::fill(s->shadowMask.begin(), s->shadowMask.end(), 0xFF);
    // Level maxDepth + 1 is the leaf level: with maxDepth 0 a pixel's own sample, at level 1, gets
    // no children.
    if (level > rtiMaxDepth()) return 0;
    if (o.transparency && !s->transmitted) {
        s->transmitted = new (std::nothrow) RtSample;
        if (!s->transmitted || rtiInitSample(s->transmitted, level + 1) != 0) return 1;
    }
    if (o.reflections && !s->reflected) {
        s->reflected = new (std::nothrow) RtSample;
        if (!s->reflected || rtiInitSample(s->reflected, level + 1) != 0) return 1;
    }
    return 0;
}

// Frees depth first, because a child's own children can no longer be reached once it is deleted.
// The pointers are nulled, so a second call on the same sample finds nothing to do.
void rtiFreeSample(RtSample* s) {
    for (RtSample** child : {&s->transmitted, &s->reflected}) {
        if (!*child) continue;
        rtiFreeSample(*child);
        delete *child;
        *child = nullptr;
    }
}

// Pool trees are found through the blocks and not through the free or used lists, so entries of a
// block that failed halfway, which are on neither list, are released too.
RtAntiAlias::~RtAntiAlias() {
    for (auto& block : blocks)
        for (int i = 0; i < rtiPoolStep; ++i) rtiFreeSample(&block[static_cast<std::size_t>(i)].sample);
    for (RtSample& s : top) rtiFreeSample(&s);
    rtiFreeSample(&bottom[0]);
    rtiFreeSample(&bottom[1]);
}

namespace {

// Adds one block of entries with complete trees to the free list. The limit is tested before
// anything is allocated, so a limit smaller than one block makes the very first growth fail.
bool rtiGrowPool(RtAntiAlias* aa) {
    const std::size_t bytes = rtiPoolStep * rtiTreeSamples() * sizeof(RtSample);
    if (aa->limit && aa->held + bytes > aa->limit) return false;
    std::unique_ptr<RtCacheEntry[]> block(new (std::nothrow) RtCacheEntry[rtiPoolStep]);
    if (!block) return false;
    bool made = true;
    // The call stands before "&& made" so that it runs for the remaining entries even after one
    // has failed.
    for (int i = 0; i < rtiPoolStep; ++i) made = rtiInitSample(&block[static_cast<std::size_t>(i)].sample, 1) == 0 && made;
    // The block is handed over before the failure test because the destructor frees trees only
    // through blocks; returning earlier would lose the children already made. Growing this vector
    // moves the owning pointers, not the entries, so sample pointers stay valid.
    aa->blocks.push_back(std::move(block));
    if (!made) return false;
    RtCacheEntry* b = aa->blocks.back().get();
    // Linked from the back, so that entry 0 ends up at the head of the free list.
    for (int i = rtiPoolStep - 1; i >= 0; --i) {
        b[i].next = aa->freeList;
        aa->freeList = &b[i];
    }
    aa->held += bytes;
    return true;
}

}  // namespace

// The grid side is a power of two plus one, so that halving a square's bounds stays exact down to
// the finest level. With 3 subdivisions n is 9 and the positions 0..8 halve to 4, 2 and 1; with 0,
// n is 2 and there are just the corners.
int rtiInitSampleCache(RtAntiAlias* aa) {
    const int subdivisions = std::max(0, std::min(rtGetRayTraceOptions()->sampling.subdivisions, 12));
    aa->subdivisions = subdivisions;
    aa->n = (1 << subdivisions) + 1;
    aa->cache.assign(static_cast<std::size_t>(aa->n) * aa->n, nullptr);
    if (!rtiGrowPool(aa)) return 0;
    return aa->n;
}

// Takes an entry from the free list, growing the pool when that is empty, and puts it on the used
// list. A failed growth also sets outOfMemory, which the band loop reads after the row.
RtSample* rtiGetCacheSample(RtAntiAlias* aa, int x, int y, bool cached) {
    if (!aa->freeList && !rtiGrowPool(aa)) {
        aa->outOfMemory = true;
        return nullptr;
    }
    RtCacheEntry* e = aa->freeList;
    aa->freeList = e->next;
    e->next = aa->used;
    aa->used = e;
    e->x = x;
    e->y = y;
    e->cached = cached;
    // Cleared so that the caller traces the ray anew; the child records stay allocated and are
    // reused.
    e->sample.traced = 0;
    if (cached) aa->cache[static_cast<std::size_t>(y) * aa->n + x] = &e->sample;
    return &e->sample;
}

// Takes the used list apart: every entry leaves the grid, then goes either to the free list or, as
// a kept right-edge midpoint, to column 0. The next pixel's left edge is this pixel's right edge,
// so those rays need not be traced again.
void rtiReleaseCache(RtAntiAlias* aa, bool keepRightEdge) {
    RtCacheEntry* kept = nullptr;
    RtCacheEntry* e = aa->used;
    // Kept entries are registered after the walk, not during it. With n = 5, the sample at (4, 2)
    // moves to (0, 2), where the old left-edge sample may still stand; releasing that one later in
    // the walk would wipe the new registration.
    std::vector<RtCacheEntry*> moving;
    while (e) {
        // Saved first, as both branches below overwrite the link.
        RtCacheEntry* next = e->next;
        if (e->cached) aa->cache[static_cast<std::size_t>(e->y) * aa->n + e->x] = nullptr;
        if (keepRightEdge && e->cached && e->x == aa->n - 1 && e->sample.traced) {
            e->next = kept;
            kept = e;
            moving.push_back(e);
        } else {
            e->sample.traced = 0;
            e->cached = false;
            e->next = aa->freeList;
            aa->freeList = e;
        }
        e = next;
    }
    aa->used = kept;
    for (RtCacheEntry* m : moving) {
        m->x = 0;
        aa->cache[static_cast<std::size_t>(m->y) * aa->n] = &m->sample;
    }
}

namespace {

// The face normal of the triangle a primitive is.
const Mpoint3* rtiFaceNormal(int prim) {
    // Null when the triangle has no face normal, which callers must test. The argument must be a
    // triangle's index; rtiCombineQuad asks after finding that the corners share one rtTriangle
    // node.
    RtPrim* prims = nullptr;
    vxGetPrims(&prims);
    const RtSceneArrays& scene = rtGetSceneArrays();
    const RtTriangle& t = scene.triangles[prims[prim].geometry];
    return t.fnormal >= 0 ? &scene.normals[t.fnormal] : nullptr;
}

}  // namespace

// Sorts the masked corners into misses, surfaces and volumes, then decides whether to subdivide or
// to average. Averaging shades one group per node and follows transparency and reflection by
// calling itself on the child samples, one ray depth further.
void rtiCombineQuad(RtAntiAlias* aa, const RtQuad& q, int mask, double colour[3]) {
    const RtSampling& o = rtGetRayTraceOptions()->sampling;
    // The records are fetched once a quad: every pixel asks for its corners'
    // nodes several times.
    RtPrim* prims = nullptr;
    vxGetPrims(&prims);
    const RtNode* nodes = rtGetSceneArrays().nodes;
    const auto indexOf = [prims](int prim) { return prims[prim].node; };
    const auto nodeOf = [prims, nodes](int prim) -> const RtNode& { return nodes[prims[prim].node]; };
    // m keeps the corners that hit a surface, volumeMask those that met a volume; a corner can be
    // in both. P is the last surface hit found, or -1.
    int m = mask & 15, misses = 0, volumeMask = 0, P = -1;
    for (int i = 0; i < 4; ++i) {
        const int bit = 1 << i;
        // A corner outside the mask is neither a hit nor a miss and has no part in the average,
        // while a null or untraced one inside the mask counts as a miss.
        if (!(m & bit)) continue;
        const RtSample* s = q.corners[i];
        const bool hit = s && s->traced && s->hitPrim >= 0;
        const bool volume = s && s->traced && s->volume;
        if (!hit && !volume) {
            ++misses;
            m &= ~bit;
            continue;
        }
        if (hit) P = s->hitPrim;
        if (volume) volumeMask |= bit;
        if (!hit) m &= ~bit;
    }
    if (misses == 4) {
        for (int a = 0; a < 3; ++a) colour[a] = aa->background[a];
    } else {
        bool uniform = true;
        // Subdivision needs a level to spare and at least one surface: corners that show only
        // volume or background are averaged directly.
        if (q.level < aa->subdivisions && P >= 0) {
            const RtNode& node = nodeOf(P);
            const int nodeIndex = indexOf(P);
            // A miss, a corner with volume alone or one left out of the mask ends the comparison
            // here. Past this test all four corners are non-null surface hits, so the loops below
            // can read them unchecked.
            if (m != 15) uniform = false;
            for (int i = 0; i < 4 && uniform; ++i)
                if ((m & (1 << i)) && indexOf(q.corners[i]->hitPrim) != nodeIndex) uniform = false;
            if (uniform && o.transparency)
                for (int i = 1; i < 4 && uniform; ++i)
                    if (q.corners[i]->hasTransmitted != q.corners[0]->hasTransmitted) uniform = false;
            // Corners on one triangle node may still lie on faces that meet at an edge. For unit
            // normals, a dot product under 0.9 is an angle above roughly 26 degrees, and the quad
            // is split there.
            if (uniform && node.type == rtTriangle) {
                const Mpoint3* np = rtiFaceNormal(P);
                for (int i = 0; i < 4 && uniform && np; ++i) {
                    const Mpoint3* ni = rtiFaceNormal(q.corners[i]->hitPrim);
                    if (ni && ni->x * np->x + ni->y * np->y + ni->z * np->z < 0.9) uniform = false;
                }
            }
            // Differing masks mean that a shadow border crosses the quad.
            if (uniform && o.shadows)
                for (int i = 1; i < 4 && uniform; ++i)
                    if (q.corners[i]->shadowMask != q.corners[0]->shadowMask) uniform = false;
        }
        if (!uniform) {
            rtiSubdivideQuad(aa, q, colour);
        } else {
            double sum[3];
            // Sums are divided by the sample count at the end, so each miss enters as one whole
            // background sample.
            for (int a = 0; a < 3; ++a) sum[a] = misses * aa->background[a];
            // A corner whose ray met the volume before its surface is one
            // sample: the volume's colour over the surface's, which shows
            // through as much as the volume lets light pass. (Counted apart,
            // a surface inside a clear volume came out half dark.)
            double through[4] = {1.0, 1.0, 1.0, 1.0};
            int count = misses;
            // A volume over a surface is counted once, later, with its surface; a volume alone is
            // counted here. With opacity 204, through is 0.2, so a volume colour of 0.4 over a
            // surface of 0.5 adds 0.4 + 0.1 = 0.5 as one sample.
            for (int i = 0; i < 4; ++i)
                if (volumeMask & (1 << i)) {
                    for (int a = 0; a < 3; ++a) sum[a] += q.corners[i]->volumeColor[a] / 255.0;
                    if (m & (1 << i))
                        through[i] = 1.0 - q.corners[i]->opacity / 255.0;
                    else
                        ++count;
                }
            const double* ambient = rtGetAmbientColor();
            int grouped = 0;
            // At the finest level the corners may still lie on different nodes, so they are shaded
            // one node at a time. For nodes A, B, A, A the first pass groups corners 0, 2 and 3
            // with E = 3, the second takes corner 1, and the grouped bits keep 2 and 3 from
            // starting again.
            for (int first = 0; first < 4; ++first) {
                const int firstBit = 1 << first;
                if (!(m & firstBit) || (grouped & firstBit)) continue;
                const int nodeIndex = indexOf(q.corners[first]->hitPrim);
                const RtNode& K = nodeOf(q.corners[first]->hitPrim);
                int group = 0, E = 0;
                // The group's corners as much as each shows through the volume.
                double shown = 0.0;
                for (int i = first; i < 4; ++i)
                    if ((m & (1 << i)) && !(grouped & (1 << i)) && indexOf(q.corners[i]->hitPrim) == nodeIndex) {
                        group |= 1 << i;
                        ++E;
                        shown += through[i];
                    }
                grouped |= group;
                double C[3] = {K.color[0], K.color[1], K.color[2]};
                const RtTextureLookup lookup = rtGetTextureLookup();
                if (K.texture && lookup) {
                    // One lookup serves the group, at the centre of the rectangle its corners span
                    // in u and v and with an extent 1.1 times that span. A group of one corner
                    // asks with extent zero.
                    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
                    for (int i = 0; i < 4; ++i)
                        if (group & (1 << i)) {
                            u0 = std::min(u0, q.corners[i]->u), u1 = std::max(u1, q.corners[i]->u);
                            v0 = std::min(v0, q.corners[i]->v), v1 = std::max(v1, q.corners[i]->v);
                        }
                    // Looked up into a copy, so that a failed lookup leaves the node's plain
                    // colour in C.
                    double t[3] = {C[0], C[1], C[2]};
                    if (lookup(K.texture, (u0 + u1) / 2, (v0 + v1) / 2, 1.1 * (u1 - u0), 1.1 * (v1 - v0), t) == 0)
                        for (int a = 0; a < 3; ++a) C[a] = t[a];
                }
                double local[3];
                // local is a sum over the group, not a mean: ambient is scaled by shown, and the
                // light terms add up corner by corner. A metallic node tints its highlight with C;
                // otherwise the highlight is added untinted.
                for (int a = 0; a < 3; ++a) {
                    double Sp = 0.0, Df = 0.0;
                    for (int i = 0; i < 4; ++i)
                        if (group & (1 << i)) {
                            Sp += through[i] * q.corners[i]->specular[a];
                            Df += through[i] * q.corners[i]->diffuse[a];
                        }
                    Sp /= 255.0;
                    Df /= 255.0;
                    const double A = K.ambient * shown * ambient[a];
                    local[a] = K.metallic ? C[a] * (A + Df + Sp) : C[a] * (A + Df) + Sp;
                }
                // The weight shrinks from depth to depth, and a branch is dropped once its share
                // no longer exceeds colorTolerance. A transparency of 0.5 twice over gives child
                // weights 0.5 and then 0.25.
                const double Ot = K.transparency * q.weight, Or = K.reflectivity * q.weight;
                bool withT = false, withR = false;
                double T[3] = {0, 0, 0}, Rf[3] = {0, 0, 0};
                if (Ot > o.colorTolerance) {
                    RtQuad child = q;
                    child.depth = static_cast<std::int16_t>(q.depth + 1);
                    child.weight = Ot;
                    int tmask = 0;
                    // Corners outside the group are passed on too, though not in the mask, because
                    // a subdivision of the child quad builds its midpoints from all non-null
                    // corners.
                    for (int i = 0; i < 4; ++i) {
                        RtSample* c = q.corners[i];
                        const bool has = c && c->hasTransmitted && c->transmitted;
                        child.corners[i] = has ? c->transmitted : nullptr;
                        if ((group & (1 << i)) && has) tmask |= 1 << i;
                    }
                    if (tmask) {
                        rtiCombineQuad(aa, child, tmask, T);
                        // The recursion returns a mean, whereas local is a sum over the group's
                        // corners; the factor brings both to the same scale before they are mixed.
                        for (double& t : T) t *= shown;
                        withT = true;
                    }
                }
                if (q.corners[first]->hasReflected && Or > o.colorTolerance) {
                    RtQuad child = q;
                    child.depth = static_cast<std::int16_t>(q.depth + 1);
                    child.weight = Or;
                    int rmask = 0;
                    for (int i = 0; i < 4; ++i) {
                        RtSample* c = q.corners[i];
                        const bool has = c && c->hasReflected && c->reflected;
                        child.corners[i] = has ? c->reflected : nullptr;
                        if ((group & (1 << i)) && has) rmask |= 1 << i;
                    }
                    rtiCombineQuad(aa, child, rmask, Rf);
                    for (double& r : Rf) r *= shown;
                    withR = true;
                }
                for (int a = 0; a < 3; ++a) {
                    if (withT && withR)
                        sum[a] += Ot * T[a] + (1 - Or - Ot) * local[a] + Or * Rf[a];
                    else if (withT)
                        sum[a] += Ot * T[a] + (1 - Ot) * local[a];
                    else if (withR)
                        sum[a] += (1 - Or) * local[a] + Or * Rf[a];
                    else
                        sum[a] += local[a];
                }
                // Adds the full number of corners and not shown, since the part a volume hides was
                // already filled with the volume's own colour.
                count += E;
            }
            // The count is zero only for an empty mask, as every masked corner adds one as a miss,
            // a volume or a member of a group.
            for (int a = 0; a < 3; ++a) colour[a] = count > 0 ? sum[a] / count : aa->background[a];
        }
    }
    for (int a = 0; a < 3; ++a) colour[a] = rtiUnitClamp(colour[a]);
}

namespace {

// The midpoint of the given corners (null ones left out): looked up in the
// cache or taken from the pool, and traced when it is new.
RtSample* rtiMidpoint(RtAntiAlias* aa, const RtQuad& q, int x, int y, std::initializer_list<int> from) {
    RtSample* s = nullptr;
    // Rays beyond the first depth share the grid coordinates of the primary ones, so registering
    // them would hand a refracted or mirrored sample to a primary quad.
    const bool cached = q.depth == 1;
    if (cached) s = aa->cache[static_cast<std::size_t>(y) * aa->n + x];
    if (!s) s = rtiGetCacheSample(aa, x, y, cached);
    // Null here means that the pool could not grow; the quarter then treats this corner as a miss
    // until the band gives up at the end of the row.
    if (!s || s->traced) return s;
    int count = 0;
    double start[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
    bool sameCell = true;
    const RtSample* any = nullptr;
    // The new ray starts at the mean of the corners' starts and runs along their summed direction,
    // made unit length. The start cell is taken over only if all corners agree on it; otherwise it
    // is -1, as for a pixel's own corner rays.
    for (int i : from) {
        const RtSample* c = q.corners[i];
        if (!c) continue;
        if (any)
            for (int a = 0; a < 3; ++a) sameCell = sameCell && c->startCell[a] == any->startCell[a];
        else
            any = c;
        ++count;
        for (int a = 0; a < 3; ++a) {
            start[a] += c->start[a];
            direction[a] += c->direction[a];
        }
    }
    if (!any) return nullptr;
    // Corner directions that cancel out give length zero, and the direction is then left at zero
    // instead of being divided.
    const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                    direction[2] * direction[2]);
    for (int a = 0; a < 3; ++a) {
        s->start[a] = start[a] / count;
        s->direction[a] = length > 0.0 ? direction[a] / length : 0.0;
        s->startCell[a] = sameCell ? any->startCell[a] : -1;
    }
    s->startPrim = any->startPrim;
    s->depth = q.depth;
    rtiTraceSample(aa->ray, s, q.weight);
    return s;
}

}  // namespace

// In a pixel with n = 9, the bounds 0..8 split at 4 into 0..4 and 4..8. Neighbouring primary
// quarters ask for the same midpoints on their common edges and get them from the grid without
// another ray.
void rtiSubdivideQuad(RtAntiAlias* aa, const RtQuad& q, double colour[3]) {
    const int xm = (q.x0 + q.x1) / 2, ym = (q.y0 + q.y1) / 2;
    RtSample* top = rtiMidpoint(aa, q, xm, q.y0, {0, 1});
    RtSample* bottom = rtiMidpoint(aa, q, xm, q.y1, {2, 3});
    RtSample* left = rtiMidpoint(aa, q, q.x0, ym, {0, 2});
    RtSample* right = rtiMidpoint(aa, q, q.x1, ym, {1, 3});
    RtSample* centre = rtiMidpoint(aa, q, xm, ym, {0, 1, 2, 3});
    RtQuad quarter = q;
    // The level is what ends the recursion, since rtiCombineQuad splits only below the configured
    // number. Depth and weight stay as they were: a quarter belongs to the same ray generation.
    quarter.level = static_cast<std::int16_t>(q.level + 1);
    quarter.area = q.area / 2;
    struct Part {
        RtSample* c[4];
        int x0, x1, y0, y1;
    };
    // Corners must follow the order of RtQuad, top-left, top-right, bottom-left, bottom-right,
    // because the mask bits and the midpoint pairs index them that way.
    const Part parts[4] = {
        {{q.corners[0], top, left, centre}, q.x0, xm, q.y0, ym},
        {{left, centre, q.corners[2], bottom}, q.x0, xm, ym, q.y1},
        {{centre, right, bottom, q.corners[3]}, xm, q.x1, ym, q.y1},
        {{top, q.corners[1], centre, right}, xm, q.x1, q.y0, ym},
    };
    double sum[3] = {0, 0, 0};
    for (const Part& p : parts) {
        for (int i = 0; i < 4; ++i) quarter.corners[i] = p.c[i];
        quarter.x0 = p.x0, quarter.x1 = p.x1, quarter.y0 = p.y0, quarter.y1 = p.y1;
        double c[3];
        rtiCombineQuad(aa, quarter, 15, c);
        for (int a = 0; a < 3; ++a) sum[a] += c[a];
    }
    for (int a = 0; a < 3; ++a) colour[a] = sum[a] / 4;
}

// Finds the smallest strip count whose piece fits the limit and can be allocated, then settles the
// width. Records are counted as a full binary tree, 2^(maxDepth + 1) - 1 a corner, whichever ray
// kinds are on, and in double so that large depths do not overflow.
bool rtiPlanStrips(int columns, int* strips, int* width) {
    // The probe asks for the trees of a whole row in one piece, then half,
    // a third and so on; it is released at once.
    const double records = (std::ldexp(1.0, rtiMaxDepth() + 1) - 1.0) * (static_cast<double>(columns) + 1.0);
    const double bytes = records * sizeof(RtSample);
    int s = 1;
    for (;; ++s) {
        // A strip keeps at least two columns, so ten columns try five strips at most.
        if (2 * s > columns) return false;
        const double piece = bytes / s;
        if (rtiPieceLimit && piece > static_cast<double>(rtiPieceLimit)) continue;
        // Rejected before the cast below, which would be undefined for a value beyond size_t.
        if (piece > static_cast<double>(SIZE_MAX) / 2) continue;
        void* probe = std::malloc(static_cast<std::size_t>(piece));
        if (!probe) continue;
        std::free(probe);
        break;
    }
    // Rounding down can leave the last strip wider than the others, so strips are added until it
    // fits. Ten columns in 3 strips give w = 3 and a rest of 4; a fourth strip leaves 3, 3, 3 and
    // 1.
    const int w = columns / s;
    for (;;) {
        const int rest = columns - (s - 1) * w;
        if (rest > w) {
            ++s;
        } else if (rest <= 0) {
            --s;
        } else {
            break;
        }
    }
    *strips = s;
    *width = w;
    return true;
}

namespace {

// Moves a traced bottom corner into a top-row slot: the slot takes its
// tree, the bottom the slot's old one to trace anew.
void rtiMoveIntoTop(RtSample** slot, RtSample** bottom) {
    // The swap comes first: clearing the flag before it would discard the sample just traced.
    std::swap(*slot, *bottom);
    (*bottom)->traced = 0;
}

// Returns at once for a corner that a neighbouring pixel or the row above has traced, which is
// what lets pixels share corners. The position is relative to the picture's first column and row.
void rtiTraceCorner(RtAntiAlias* aa, RtSample* s, double a, double b) {
    if (s->traced) return;
    rtiPixelRay(a, b, s->start, s->direction);
    s->depth = 1;
    s->startPrim = -1;
    for (int k = 0; k < 3; ++k) s->startCell[k] = -1;
    rtiTraceSample(aa->ray, s, 1.0);
}

// One band: every strip, each starting with an untraced top row, but for
// a single strip whose top row the band above left traced in topRow: a
// ray gives the same sample whichever band traces it.
bool rtiTraceAntiAliasBand(RtAntiAlias* aa, int x0, int x1, int y0, int first, int rows, int strips, int w,
                           bool topRowTraced, double* out) {
    const int W = x1 - x0 + 1;
    for (int k = 0; k < strips; ++k) {
        const int sx0 = x0 + k * w;
        const int sx1 = k == strips - 1 ? x1 : sx0 + w - 1;
        // With several strips topRow still holds the corners of another strip's columns, so they
        // have to be traced anew.
        if (!topRowTraced || strips != 1)
            for (RtSample* t : aa->topRow) t->traced = 0;
        aa->spare[0]->traced = aa->spare[1]->traced = 0;
        for (int l = first; l < first + rows; ++l) {
            // bl and br change places after each pixel, so the right bottom corner becomes the
            // next pixel's left one. Past a strip's first row and first pixel, a pixel therefore
            // traces just one new corner, its bottom-right.
            RtSample** bl = &aa->spare[0];
            RtSample** br = &aa->spare[1];
            for (int c = sx0; c <= sx1; ++c) {
                // The first pixel of a row has no neighbour on its left, so nothing is carried
                // over to it.
                rtiReleaseCache(aa, c > sx0);
                const std::size_t i = static_cast<std::size_t>(c - sx0);
                RtQuad q;
                q.corners[0] = aa->topRow[i];
                q.corners[1] = aa->topRow[i + 1];
                q.corners[2] = *bl;
                q.corners[3] = *br;
                q.x1 = q.y1 = aa->n - 1;
                const double a = c - x0, b = l - y0;
                rtiTraceCorner(aa, q.corners[0], a, b);
                rtiTraceCorner(aa, q.corners[1], a + 1, b);
                rtiTraceCorner(aa, q.corners[2], a, b + 1);
                rtiTraceCorner(aa, q.corners[3], a + 1, b + 1);
                // Rows of out are as wide as the whole picture, so strips fill different columns
                // of the same rows.
                double* colour = out + 3 * (static_cast<std::size_t>(l - first) * W + (c - x0));
                rtiCombineQuad(aa, q, 15, colour);
                ++aa->pixelsCombined;
                rtiMoveIntoTop(&aa->topRow[i], bl);
                std::swap(bl, br);
            }
            // After the last swap bl holds the row's final bottom-right corner. Moving it
            // completes the top row for the next line and leaves both spare trees untraced.
            rtiMoveIntoTop(&aa->topRow[static_cast<std::size_t>(sx1 - sx0 + 1)], bl);
            rtiReleaseCache(aa, false);
            if (aa->outOfMemory) return false;
        }
    }
    return true;
}

}  // namespace

// Returns 0 when done or when the rectangle is empty, and 1 when strips cannot be planned or a
// band fails.
int rtiAdaptiveAntiAlias(int x0, int x1, int y0, int y1) {
    const int columns = x1 - x0 + 1;
    if (columns <= 0 || y1 < y0) return 0;
    int strips = 1, w = columns;
    if (!rtiPlanStrips(columns, &strips, &w)) return 1;
    const RtSampling& options = rtGetRayTraceOptions()->sampling;
    const double* background = rtGetCamera().background;
    const int bands = (y1 - y0 + 1 + rtBandRows - 1) / rtBandRows;
    const int workers = rtiImageWorkers(bands);
    // One slot per worker, indexed by the worker's number; rowMemory is atomic because all workers
    // share it.
    std::vector<std::unique_ptr<RtAntiAlias>> state(static_cast<std::size_t>(workers));
    std::atomic<bool> rowMemory{true};
    const RtBandTrace trace = [&](int worker, RtRayContext& ray, int band, bool follows, double* out) {
        std::unique_ptr<RtAntiAlias>& aa = state[static_cast<std::size_t>(worker)];
        if (!aa) {
            aa.reset(new (std::nothrow) RtAntiAlias);
            if (!aa) return false;
            aa->ray = &ray;
            aa->limit = rtiPoolLimit;
            for (int a = 0; a < 3; ++a) aa->background[a] = background[a];
            // The rows' trees first: without them there is no picture and
            // nothing to tell but the failure.
            const std::size_t rowTrees = static_cast<std::size_t>(w) + 2;
            try {
                aa->top.resize(rowTrees);
            } catch (const std::bad_alloc&) {
                rowMemory.store(false);
                return false;
            }
            bool made = true;
            for (RtSample& s : aa->top) made = rtiInitSample(&s, 1) == 0 && made;
            made = rtiInitSample(&aa->bottom[0], 1) == 0 && made;
            made = rtiInitSample(&aa->bottom[1], 1) == 0 && made;
            try {
                aa->topRow.resize(rowTrees);
            } catch (const std::bad_alloc&) {
                rowMemory.store(false);
                return false;
            }
            // These point into top, so top must not be resized from here on.
            for (std::size_t i = 0; i < rowTrees; ++i) aa->topRow[i] = &aa->top[i];
            aa->spare[0] = &aa->bottom[0];
            aa->spare[1] = &aa->bottom[1];
            if (!made) {
                rowMemory.store(false);
                return false;
            }
            // A shortage here is marked in outOfMemory and so gets reported below, unlike one in
            // the rows' trees, which clears rowMemory and silences the message.
            if (rtiInitSampleCache(aa.get()) == 0) {
                aa->outOfMemory = true;
                return false;
            }
        }
        const int first = y0 + band * rtBandRows;
        const int rows = std::min(rtBandRows, y1 - first + 1);
        // A band that follows the one its worker traced just before, in
        // the same run, finds its top row in that band's corners; the first
        // band of a run traces it again, so that the picture's ray count
        // hangs on the runs alone, not on which worker took which.
        const bool topRowTraced = follows && aa->lastBand == band - 1;
        aa->lastBand = band;
        return rtiTraceAntiAliasBand(aa.get(), x0, x1, y0, first, rows, strips, w, topRowTraced, out);
    };
    const RtBandsResult result = rtiRunBands(x0, x1, y0, y1, rtBandRows,
                                             options.showRows ? RtBandDrawing::rows : RtBandDrawing::rowsHidden,
                                             workers, trace);
    bool poolShort = false;
    // Has to be read before the states are cleared; clearing them frees the trees before the
    // message is given.
    for (const auto& aa : state) poolShort = poolShort || (aa && aa->outOfMemory);
    state.clear();
    if (result == RtBandsResult::failed) {
        if (poolShort && rowMemory) gnOutOfMemory("rtiAdaptiveAntiAlias");
        return 1;
    }
    return 0;
}
