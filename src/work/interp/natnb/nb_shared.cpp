// The pieces 2D and 3D natural neighbour interpolation share: the window,
// the jitter generator, the target extents and the visit stamps.
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "foundation/types.h"
#include "data/grid/grid.h"
#include "work/interp/natnb/natnb.h"
#include "data/mesh/mesh.h"
#include "foundation/messages.h"

// Keeps the state that both interpolations read and the helpers that set up their working box and
// point list. nbiUnionBox spans the scatter points and the target, whose box it gets from
// nbiGetTargetExtents, and nbiWidenWindow enlarges a box by a percentage. Pseudo vertices enter
// and leave a point list through a temporary holder list. Jitter draws advance one shared state
// unless the calling thread has bound its own, and visit stamps come from two separate counters.
NbWindow nbWindow = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
NbHooks nbHooks;
double nbJitterX = 0.0;
double nbJitterY = 0.0;
double nbJitterZ = 0.0;
std::int32_t nbVertexFlagCounter = -2147483647;
std::int32_t nbVertexVisitedFlagCounter = -2147483647;

namespace {

// splitmix64: small, fast and the same on every platform, so a run can be
// repeated value for value.
std::uint64_t jitterState = 0;
constexpr std::uint64_t kJitterSeed = 0x5a55a55a12345678ULL;

// Points at the caller's six variables, so add() can be const and still write. They must hold an
// inverted box (min above max) before the first add.
struct Box {
    double* xmin;
    double* ymin;
    double* zmin;
    double* xmax;
    double* ymax;
    double* zmax;
    void add(double x, double y, double z) const {
        *xmin = std::min(*xmin, x);
        *ymin = std::min(*ymin, y);
        *zmin = std::min(*zmin, z);
        *xmax = std::max(*xmax, x);
        *ymax = std::max(*ymax, y);
        *zmax = std::max(*zmax, z);
    }
};

// Increments before returning, so the first stamp is -2147483646. At 2147483647 another step would
// overflow a signed integer, so the counter stays put and that value is returned again after the
// message.
int advance(std::int32_t* counter, const char* message) {
    if (*counter == 2147483647) {
        gnMessage(mkStop, message);
        return *counter;
    }
    return ++*counter;
}

// Being odd, this step takes the state through all 2^64 values before one repeats.
constexpr std::uint64_t kJitterStep = 0x9e3779b97f4a7c15ULL;

// A worker's own run of the sequence, when it is bound to one (in the
// static block of the threads' variables, as nb2d.cpp says why).
__attribute__((tls_model("initial-exec"))) thread_local bool jitterBound = false;
__attribute__((tls_model("initial-exec"))) thread_local std::uint64_t boundJitterState = 0;

}  // namespace

void nbiSeedJitter() { jitterState = kJitterSeed; }

std::uint64_t nbiJitterState() { return jitterState; }

void nbiSetJitterState(std::uint64_t state) { jitterState = state; }

// A draw adds the step exactly once, so the state after n draws is a single multiplication,
// wrapping modulo 2^64 just as the draws do: 3 draws from s end at s + 3 * kJitterStep.
std::uint64_t nbiJitterAdvanced(std::uint64_t state, std::uint64_t draws) { return state + draws * kJitterStep; }

// Affects the calling thread alone. While bound, its draws leave the shared state untouched; with
// bound false the stored state is not read.
void nbiBindJitter(bool bound, std::uint64_t state) {
    jitterBound = bound;
    boundJitterState = state;
}

double nbiJitterUniform() {
    std::uint64_t& state = jitterBound ? boundJitterState : jitterState;
    std::uint64_t z = (state += kJitterStep);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 53 bits give an integer from 0 to 2^53 - 1, divided by that maximum, so both 0 and 1
    // can occur.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740991.0);
}

// An empty or unknown target leaves the box inverted, at 1e37 and -1e37, which callers can detect
// as min > max.
void nbiGetTargetExtents(int target, double* xmin, double* ymin, double* zmin, double* xmax, double* ymax,
                         double* zmax) {
    *xmin = *ymin = *zmin = 1e37;
    *xmax = *ymax = *zmax = -1e37;
    const Box box{xmin, ymin, zmin, xmax, ymax, zmax};
    switch (target) {
    case 3:
        if (tnActiveTin)
            for (const TinVertex* v = tnActiveTin->vertices.first; v; v = v->next) box.add(v->x, v->y, v->z);
        break;
    case 6:
    case 9: {
        const Mesh& mesh = target == 6 ? me2DMesh : me3DMesh;
        for (const MeshNode* n = mesh.nodes.first; n; n = n->next) box.add(n->x, n->y, n->z);
        break;
    }
    case 7: {
        int cells = 0, nodes = 0;
        gdGet2DGridCellAndNodeCounts(&cells, &nodes);
        if (!gd2DGrid.nodes) break;
        for (int id = 1; id <= nodes; ++id) {
            if (!gd2DGrid.nodes[id - 1]) continue;
            const Mpoint3 p = gdGet2DGridNodeXYZ(id);
            box.add(p.x, p.y, p.z);
        }
        break;
    }
    case 10: {
        // A rotated grid's box is that of its eight world corners, not its
        // origin and origin plus size.
        int ni = -1, nj = -1, nk = -1;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        if (ni <= 0 || nj <= 0 || nk <= 0) break;
        // The bits of c pick the low or high end on each axis; ni cells have ni + 1 nodes. For c =
        // 5 the corner is (ni + 1, 1, nk + 1).
        for (int c = 0; c < 8; ++c) {
            double x, y, z;
            gdGet3DGridNodeXYZFromIJK(&x, &y, &z, (c & 1) ? ni + 1 : 1, (c & 2) ? nj + 1 : 1, (c & 4) ? nk + 1 : 1);
            box.add(x, y, z);
        }
        break;
    }
    default:
        break;
    }
}

int nbNextVertexFlag() { return advance(&nbVertexFlagCounter, "Error in nbNextVertexFlag"); }

int nbiNextVertexVisitedFlag() { return advance(&nbVertexVisitedFlagCounter, "Error in nbiNextVertexVisitedFlag"); }

TinVertex* nbiNewPseudoVertex(VertexList* points, double x, double y, double z, double value, const char* caller) {
    TinVertex* v = new (std::nothrow) TinVertex{};
    if (!v) {
        gnOutOfMemory(caller);
        return nullptr;
    }
    v->x = x;
    v->y = y;
    v->z = z;
    // A corner's extrapolated value may lie beyond what a scalar can hold.
    v->value = static_cast<float>(std::clamp(value, -3.4e38, 3.4e38));
    v->active = 1;
    v->visible = 1;
    v->redrawMark = 0;
    v->secondMark = 0;
    // Moved in directly: a new vertex made in the list would drop the
    // list's data sets outside the scatter modules.
    VertexList holder;
    vrInitTempVertexList(&holder);
    holder.first = v;
    holder.count = 1;
    vrMoveVertexToList(v, &holder, points);
    v->id = points->count;
    v->labelId = 0;
    return v;
}

// Each vertex is unlinked from the list before it is deleted. Slots are nulled and null slots
// skipped, so a repeated call does nothing.
void nbiDeletePseudoVertices(VertexList* points, TinVertex** corners, int count) {
    for (int i = 0; i < count; ++i) {
        TinVertex*& v = corners[i];
        if (!v) continue;
        VertexList holder;
        vrInitTempVertexList(&holder);
        vrMoveVertexToList(v, points, &holder);
        delete v;
        v = nullptr;
    }
}

NbWindow nbiUnionBox(const VertexList* points, int target, double targetZScale) {
    NbWindow w{1e37, -1e37, 1e37, -1e37, 1e37, -1e37};
    for (const TinVertex* v = points->first; v; v = v->next) {
        w.xmin = std::min(w.xmin, v->x), w.xmax = std::max(w.xmax, v->x);
        w.ymin = std::min(w.ymin, v->y), w.ymax = std::max(w.ymax, v->y);
        w.zmin = std::min(w.zmin, v->z), w.zmax = std::max(w.zmax, v->z);
    }
    double tx0, ty0, tz0, tx1, ty1, tz1;
    nbiGetTargetExtents(target, &tx0, &ty0, &tz0, &tx1, &ty1, &tz1);
    // An empty target must stay inverted: a negative scale would turn it into a huge real box. For
    // real extents such a scale reverses the ends, so 2..5 times -1 becomes -2..-5 and is swapped
    // to -5..-2.
    if (tz0 <= tz1 && targetZScale != 1.0) {
        tz0 *= targetZScale;
        tz1 *= targetZScale;
        if (tz0 > tz1) std::swap(tz0, tz1);
    }
    w.xmin = std::min(w.xmin, tx0), w.xmax = std::max(w.xmax, tx1);
    w.ymin = std::min(w.ymin, ty0), w.ymax = std::max(w.ymax, ty1);
    w.zmin = std::min(w.zmin, tz0), w.zmax = std::max(w.zmax, tz1);
    return w;
}

// The percentage applies to each side: a width of 200 at 10 percent grows by 20 at both ends, to
// 240. Widths are taken before any edge moves.
void nbiWidenWindow(NbWindow* w, double percent) {
    const double dx = w->xmax - w->xmin, dy = w->ymax - w->ymin, dz = w->zmax - w->zmin;
    const double f = percent * 0.01;
    w->xmin -= dx * f, w->xmax += dx * f;
    w->ymin -= dy * f, w->ymax += dy * f;
    w->zmin -= dz * f, w->zmax += dz * f;
}
