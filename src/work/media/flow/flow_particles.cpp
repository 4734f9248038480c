// Particle motion over a triangle list: the velocity at a particle and one
// time step that hops across the edges it lies on, clips at the edge it
// reaches, shortens itself where the flow turns or changes speed too fast
// and carries on in the triangle across.
#include "work/media/flow/flow_particles.h"

#include <algorithm>
#include <cmath>

#include "foundation/geom3d.h"
#include "foundation/trilist.h"

// Moves a particle, held as a triangle and two corner weights in bytes, one time step over the
// surface. fliAdvectParticle checks its pointers and hands over to advect, which turns the weights
// into a point, aims along the stored velocity, hops or clips at edges and calls itself for the
// part of the step still left. fliParticleVelocity gives the velocity at the point reached, which
// decides whether the step is short enough and is averaged into the velocity carried on. The
// neighbor links of the list must be set beforehand, because a link of 0 counts as the boundary.
FlowOptions flOptions;
// Already multiplied into the velocities that particles store, so it has to stay the same from the
// seeding of a surface to the last step of its particles.
double flVelocityScale = 1.0;

namespace {

// One unit of a byte weight, so corner 0 at byte 0 or 1 counts as lying on the edge opposite.
constexpr double kOnEdge = 1.0 / 255.0;
// Serves as a length, as a weight and as a part of a step, so a change here shifts all three kinds
// of test.
constexpr double kTiny = 0.0001;
// Hops around a vertex, and continuations of one step, that a real surface
// never needs; past them the step ends where it is.
constexpr int kMaxHops = 64;
constexpr int kMaxContinuations = 256;

// Precomputed terms for the weights in one triangle; they hold for that triangle alone and must be
// rebuilt after every hop.
struct Frame {
    Mpoint3 minimum{};
    double c[6] = {};
    int axis = 0;
};

const Mpoint3& corner(const TriList* list, int t, int k) { return list->verts[list->tris[t].vertex[k]]; }

// Guards each triangle index before corners or normals are read. A link of 0 becomes index -1
// after the subtraction and fails here, which is how an open edge turns into a boundary.
bool usable(const TriList* list, int t) {
    if (t < 0 || t >= list->ntris) return false;
    const TriListTriangle& tri = list->tris[t];
    if (tri.kind < 0 || tri.kind > 3) return false;
    for (int k = 0; k < 3; ++k)
        if (tri.vertex[k] < 0 || tri.vertex[k] >= list->nverts) return false;
    return list->normals && tri.fnormal >= 0 && tri.fnormal < list->nnormals;
}

Frame frameOf(const TriList* list, int t) {
    Frame f;
    gmPrepareBarycentric(&corner(list, t, 0), &corner(list, t, 1), &corner(list, t, 2),
                         &list->normals[list->tris[t].fnormal], &f.minimum, f.c, &f.axis);
    return f;
}

// A negative weight means that p lies beyond the edge opposite that corner; advect relies on the
// sign to pick the edge. False when a weight is not finite.
bool weightsAt(const Frame& f, const Mpoint3& p, double w[3]) {
    gmComputeBarycentric(&p, &f.minimum, f.c, f.axis, w);
    return std::isfinite(w[0]) && std::isfinite(w[1]) && std::isfinite(w[2]);
}

Mpoint3 pointOf(const TriList* list, int t, double a, double b, double c) {
    const Mpoint3 &A = corner(list, t, 0), &B = corner(list, t, 1), &C = corner(list, t, 2);
    return {a * A.x + b * B.x + c * C.x, a * A.y + b * B.y + c * C.y, a * A.z + b * B.z + c * C.z};
}

// Rounds to nearest, so weights 0.5 and 0.5 both become 128 and sum to 256; advect corrects such a
// pair before storing it.
std::uint8_t toByte(double w) { return static_cast<std::uint8_t>(std::lround(255 * std::clamp(w, 0.0, 1.0))); }

double distance(const Mpoint3& p, const Mpoint3& q) {
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

// The code of a crossing: the old edge (0 A-B, 10 B-C, 20 C-A) and which
// link of the new triangle leads back (+0 link 1, +1 link 2, +2 link 3).
int crossingCode(const TriList* list, int edgeCode, int from, int to) {
    const TriListTriangle& n = list->tris[to];
    // Link 0 is the fallback and is not tested. Leaving triangle 4 over B-C (10) into one whose
    // neighbor[2] is 5 gives 12.
    if (n.neighbor[1] == from + 1) return edgeCode + 1;
    if (n.neighbor[2] == from + 1) return edgeCode + 2;
    return edgeCode;
}

// Relies on both triangles running along the shared edge in opposite directions. With code 12, old
// B is new A and C stays C, so (0, 0.3, 0.7) becomes (0.3, 0, 0.7). The order of assignments
// matters, as later ones still read old weights.
void reexpressWeights(int code, double& a, double& b, double& c) {
    switch (code) {
    case 0: std::swap(a, b), c = 0; break;
    case 1: c = 1 - b, b = 1 - a, a = 0; break;
    case 2: c = 1 - a, a = 1 - b, b = 0; break;
    case 10: a = 1 - b, b = 1 - c, c = 0; break;
    case 11: b = 1 - b, c = 1 - c, a = 0; break;
    case 12: a = 1 - c, c = 1 - b, b = 0; break;
    case 20: b = 1 - a, a = 1 - c, c = 0; break;
    case 21: b = 1 - c, c = 1 - a, a = 0; break;
    case 22: a = 1 - a, c = 1 - c, b = 0; break;
    }
}

// The byte form of reexpressWeights; the third weight is implied as 255 - w0 - w1. Code 10 with w1
// = 100 gives w0 = 155 and leaves w1, the old B, as it is.
void reexpressBytes(int code, std::uint8_t& w0, std::uint8_t& w1) {
    switch (code) {
    case 0: std::swap(w0, w1); break;
    case 1: w0 = 0; break;
    case 2: w1 = 0; break;
    case 10: w0 = static_cast<std::uint8_t>(255 - w1); break;
    case 11: w1 = static_cast<std::uint8_t>(255 - w1); break;
    case 12: w0 = w1, w1 = 0; break;
    case 20: w1 = static_cast<std::uint8_t>(255 - w0); break;
    case 21: w1 = w0, w0 = 0; break;
    case 22: w0 = static_cast<std::uint8_t>(255 - w0); break;
    }
}


// Works with signed steps, so a backward step keeps done and remaining negative. Throughout, done
// + remaining equals h, and the part reported in *step is built from that.
int advect(const TriList* list, const FlowParticle* in, double* step, FlowParticle* out, int depth) {
    const double h = *step;
    int t = std::abs(in->triangle) - 1;
    if (!usable(list, t) || !std::isfinite(h)) {
        *out = *in;
        *step = 0;
        return 2;
    }
    double a = in->w0 / 255.0, b = in->w1 / 255.0, c = 1 - a - b;
    const Mpoint3 x = pointOf(list, t, a, b, c);
    const double* v = in->velocity;
    Mpoint3 target{x.x + h * v[0], x.y + h * v[1], x.z + h * v[2]};
    // Written as a negation so that a NaN distance also ends here. *step keeps its value, so
    // standing still counts as a whole step done.
    if (!(distance(target, x) >= kTiny)) {
        *out = *in;
        return 0;
    }
    Frame frame = frameOf(list, t);
    double w[3];
    if (!weightsAt(frame, target, w)) {
        *out = *in;
        *step = 0;
        return 2;
    }

    // On an edge and moving out through it: into the triangle across.
    for (int hops = 0; hops < kMaxHops; ++hops) {
        int edgeCode = -1, link = -1;
        if (a <= kOnEdge && w[0] < 0) edgeCode = 10, link = 1;
        if (b <= kOnEdge && w[1] < 0) edgeCode = 20, link = 2;
        if (c <= kOnEdge && w[2] < 0) edgeCode = 0, link = 0;
        // At a corner two edges can qualify; the last match above wins and the next round deals
        // with the other.
        if (edgeCode < 0) break;
        const int across = list->tris[t].neighbor[link] - 1;
        if (!usable(list, across)) {
            *out = *in;
            *step = 0;
            return 2;
        }
        // Only the description of the start point changes: x and target stay where they are, and
        // the target is weighed again in the new triangle.
        reexpressWeights(crossingCode(list, edgeCode, t, across), a, b, c);
        t = across;
        frame = frameOf(list, t);
        if (!weightsAt(frame, target, w)) {
            *out = *in;
            *step = 0;
            return 2;
        }
    }

    // Clipped where the path leaves the triangle.
    double done = h, remaining = 0;
    int clippedCode = -1, across = -1;
    Mpoint3 reached = target;
    std::uint8_t w0 = toByte(w[0]), w1 = toByte(w[1]);
    if (w[0] < kTiny || w[1] < kTiny || w[2] < kTiny) {
        // Part of the step after which a weight reaches 0: from 0.4 to -0.1 it is 0.4 / 0.5 = 0.8.
        // The 2.0 marks a weight that does not shrink or starts on its edge, so it can never be
        // the smallest.
        auto fraction = [](double old, double now) { return old - now <= 0 || old <= kOnEdge ? 2.0 : old / (old - now); };
        const double fa = fraction(a, w[0]), fb = fraction(b, w[1]), fc = fraction(c, w[2]);
        double s = 1;
        if (fa < s) s = fa, clippedCode = 10, across = list->tris[t].neighbor[1] - 1;
        if (fb < s) s = fb, clippedCode = 20, across = list->tris[t].neighbor[2] - 1;
        if (fc < s) s = fc, clippedCode = 0, across = list->tris[t].neighbor[0] - 1;
        if (clippedCode >= 0) {
            reached = {(1 - s) * x.x + s * target.x, (1 - s) * x.y + s * target.y, (1 - s) * x.z + s * target.z};
            w0 = toByte((1 - s) * a + s * w[0]);
            w1 = toByte((1 - s) * b + s * w[1]);
            remaining = (1 - s) * h;
            done = s * h;
        }
    }

    // Shorter while the flow changes too fast over the step.
    FlowParticle probe;
    probe.triangle = t + 1;
    probe.w0 = w0, probe.w1 = w1;
    double v2[3];
    fliParticleVelocity(list, &probe, v2);
    Mpoint3 dir1{}, dir2{};
    double len1 = 0, len2 = 0;
    gmNormalizeVectorLength(v[0], v[1], v[2], &dir1, &len1);
    // Each round moves the end point halfway back to x. After a clip at 0.8 of a step of 1, done
    // 0.8 and remaining 0.2 become 0.4 and 0.6. It ends once the flow is even enough or the point
    // is almost back at x.
    for (;;) {
        gmNormalizeVectorLength(v2[0], v2[1], v2[2], &dir2, &len2);
        const double cosine = gmComputeDotProduct(dir1.x, dir1.y, dir1.z, dir2.x, dir2.y, dir2.z);
        if (!(std::fabs(len2 - len1) > flOptions.magnitudeLimit || cosine < flOptions.directionLimit)) break;
        const Mpoint3 half{(x.x + reached.x) / 2, (x.y + reached.y) / 2, (x.z + reached.z) / 2};
        if (distance(half, x) < kTiny) break;
        reached = half;
        double hw[3];
        if (!weightsAt(frame, reached, hw)) break;
        w0 = static_cast<std::uint8_t>(255 * std::clamp(hw[0], 0.0, 1.0));
        w1 = static_cast<std::uint8_t>(255 * std::clamp(hw[1], 0.0, 1.0));
        remaining += done / 2;
        done /= 2;
        // The shortened end point no longer lies on the clipped edge, so the rest must continue in
        // this triangle and not across.
        clippedCode = -1, across = -1;
        probe.w0 = w0, probe.w1 = w1;
        fliParticleVelocity(list, &probe, v2);
    }
    // The position used the starting velocity alone; this mean is what the next part or the next
    // step starts with.
    const double mean[3] = {(v[0] + v2[0]) / 2, (v[1] + v2[1]) / 2, (v[2] + v2[2]) / 2};

    // Two weights rounded up can sum past 255: the third corner's weight
    // would be below 0 and the point off the surface.
    if (w0 + w1 > 255) w1 = static_cast<std::uint8_t>(255 - w0);
    const bool boundary = clippedCode >= 0 && !usable(list, across);
    if (std::fabs(remaining) <= kTiny || boundary || depth >= kMaxContinuations) {
        out->triangle = t + 1;
        out->w0 = w0, out->w1 = w1;
        std::copy_n(mean, 3, out->velocity);
        *step = done;
        if (boundary) return 2;
        if (clippedCode < 0) return 1;
        // The particle stays in t with its weights on the edge; the hops at the start of its next
        // step take it across.
        return -across;
    }
    // The rest of the step: from the edge in the triangle across, or, when
    // the step was shortened inside the triangle, from where it got to.
    FlowParticle next;
    next.triangle = (clippedCode >= 0 ? across : t) + 1;
    next.w0 = w0, next.w1 = w1;
    if (clippedCode >= 0) reexpressBytes(crossingCode(list, clippedCode, t, across), next.w0, next.w1);
    std::copy_n(mean, 3, next.velocity);
    double rest = remaining;
    // The last part decides the result for the whole step, and the signed parts add up: -0.8 and
    // -0.2 give -1.
    const int result = advect(list, &next, &rest, out, depth + 1);
    *step = done + rest;
    return result;
}

}  // namespace

void fliParticleVelocity(const TriList* list, const FlowParticle* particle, double velocity[3]) {
    // Cleared first, so each early return below leaves a zero velocity.
    velocity[0] = velocity[1] = velocity[2] = 0;
    if (!list || !particle || particle->triangle == 0 || !list->vertVectors) return;
    const int t = std::abs(particle->triangle) - 1;
    if (!usable(list, t)) return;
    const double a = particle->w0 / 256.0, b = particle->w1 / 256.0, c = 1 - a - b;
    const TriListTriangle& tri = list->tris[t];
    const Mpoint3 &va = list->vertVectors[tri.vertex[0]], &vb = list->vertVectors[tri.vertex[1]],
                  &vc = list->vertVectors[tri.vertex[2]];
    const Mpoint3 v{a * va.x + b * vb.x + c * vc.x, a * va.y + b * vb.y + c * vc.y, a * va.z + b * vb.z + c * vc.z};
    const Mpoint3& n = list->normals[tri.fnormal];
    Mpoint3 across{}, tangential{};
    // n x (v x n) drops the part of v along the normal: v = (1, 2, 3) and n = (0, 0, 1) give (2,
    // -1, 0), then (1, 2, 0). The length is kept only for a normal of length 1.
    gmComputeCrossProduct(v.x, v.y, v.z, n.x, n.y, n.z, &across);
    gmComputeCrossProduct(n.x, n.y, n.z, across.x, across.y, across.z, &tangential);
    velocity[0] = tangential.x * flVelocityScale;
    velocity[1] = tangential.y * flVelocityScale;
    velocity[2] = tangential.z * flVelocityScale;
}

int fliAdvectParticle(const TriList* list, const FlowParticle* in, double* step, FlowParticle* out) {
    if (!list || !in || !step || !out) return 2;
    return advect(list, in, step, out, 0);
}
