#include "data/tin/tin_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/fancheck.h"
#include "foundation/large_pages.h"
#include "foundation/parallel.h"
#include "foundation/predicates.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"

namespace {

int idOf(const TinVertex* v) { return v ? static_cast<int>(v->id) : 0; }

inline int turn(const TinVertex* a, const TinVertex* b, const TinVertex* c) {
    return gmOrient2D(a->x, a->y, b->x, b->y, c->x, c->y);
}

// The corner index of a link within its triangle, or -1 when the link is
// not one of the triangle's own.
int linkIndex(const TriangleCornerLink* link) {
    const TinTriangle* t = link->triangle;
    if (!t) return -1;
    for (int k = 0; k < 3; ++k)
        if (link == &t->cornerLinks[k]) return k;
    return -1;
}

// For u, v, w on one line: v lies between u and w.
bool between(const TinVertex* u, const TinVertex* v, const TinVertex* w) {
    const double along = (v->x - u->x) * (w->x - u->x) + (v->y - u->y) * (w->y - u->y);
    const double beyond = (w->x - v->x) * (w->x - u->x) + (w->y - v->y) * (w->y - u->y);
    return along > 0.0 && beyond > 0.0;
}

using Edge = std::pair<const TinVertex*, const TinVertex*>;

// The boundary edges (each from its start, the triangles on its right) as
// one convex loop round the hull.
std::string checkConvexLoop(std::vector<Edge>& boundary) {
    if (boundary.size() < 3) return "the triangles have no boundary round them";
    std::sort(boundary.begin(), boundary.end());
    for (std::size_t i = 1; i < boundary.size(); ++i)
        if (boundary[i].first == boundary[i - 1].first)
            return gnFormatText("the boundary meets itself at vertex %d", idOf(boundary[i].first));
    auto following = [&](const TinVertex* v) -> const TinVertex* {
        auto at = std::lower_bound(boundary.begin(), boundary.end(), Edge{v, nullptr});
        return at != boundary.end() && at->first == v ? at->second : nullptr;
    };
    // The loop in order, from any of its vertices.
    std::vector<const TinVertex*> loop;
    const TinVertex* start = boundary.front().first;
    for (const TinVertex* v = start;;) {
        loop.push_back(v);
        v = following(v);
        if (!v) return gnFormatText("the boundary breaks off at vertex %d", idOf(loop.back()));
        if (v == start) break;
        if (loop.size() > boundary.size()) return "the boundary does not close";
    }
    if (loop.size() != boundary.size()) return "the boundary is more than one loop";
    const std::size_t n = loop.size();
    int eastward = 0;  // how often the direction turns through +x
    for (std::size_t i = 0; i < n; ++i) {
        const TinVertex *u = loop[(i + n - 1) % n], *v = loop[i], *w = loop[(i + 1) % n];
        const int t = turn(u, v, w);
        // Clockwise round the triangles: every corner turns right or runs on.
        if (t > 0 || (t == 0 && !between(u, v, w)))
            return gnFormatText("the boundary is not convex at vertex %d", idOf(v));
        // Turning right by less than half a turn, the direction passes +x
        // exactly when it goes from pointing up to not pointing up.
        if (v->y > u->y && w->y <= v->y) ++eastward;
    }
    if (eastward != 1) return "the boundary winds round more than once";
    return std::string();
}

// The first thing wrong found in a chunk of a list, named on the calling
// thread once every chunk is done: the chunks are cut by list position
// alone and each stops at its first fault, so the earliest in list order
// wins, as it would one item after another on one thread.
struct CheckFault {
    enum Kind { kNone, kCorners, kTurned, kChainEndless, kForeignChain, kUnused, kRepeatedEdge, kOpenBoundary, kOverlap };
    Kind kind = kNone;
    const TinTriangle* triangle = nullptr;
    const TinVertex* vertex = nullptr;
};

std::string describe(const CheckFault& f) {
    switch (f.kind) {
    case CheckFault::kCorners:
        return gnFormatText("triangle %d does not have three distinct corners", f.triangle->id);
    case CheckFault::kTurned: {
        const TinVertex* const* c = f.triangle->corners;
        return gnFormatText("triangle %d (vertices %d, %d, %d) is flat or turned over", f.triangle->id, idOf(c[0]),
                            idOf(c[1]), idOf(c[2]));
    }
    case CheckFault::kChainEndless:
        return gnFormatText("the triangle chain of vertex %d does not end", idOf(f.vertex));
    case CheckFault::kForeignChain:
        return gnFormatText("the triangle chain of vertex %d holds a triangle it is no corner of", idOf(f.vertex));
    case CheckFault::kUnused: return gnFormatText("vertex %d is in no triangle", idOf(f.vertex));
    case CheckFault::kRepeatedEdge:
        return gnFormatText("an edge at vertex %d belongs to two triangles on the same side", idOf(f.vertex));
    case CheckFault::kOpenBoundary: return gnFormatText("the boundary at vertex %d does not close", idOf(f.vertex));
    case CheckFault::kOverlap: return gnFormatText("the triangles round vertex %d overlap", idOf(f.vertex));
    case CheckFault::kNone: break;
    }
    return std::string();
}

constexpr int kTriangleChunk = 1 << 15;
// Fans are gathered a batch of vertices at a time; a chunk holds whole
// batches, so what a chunk finds does not depend on where it runs.
constexpr int kBatch = 16;
constexpr int kVertexChunk = kBatch << 9;

// Each triangle alone: three distinct corners turning clockwise. Its work
// mark gets, in bit k, whether corner k covers +x counter-clockwise from
// the corner before it: the corners are at hand here, where the fans would
// fetch them from all over memory.
void checkTriangles(const UtLargeVector<TinTriangle*>& list, int begin, int end, CheckFault* fault) {
    for (int i = begin; i < end; ++i) {
        // The records a few places on, and their corners, are asked for
        // early: the corners lie all over memory.
        if (i + 16 < end) __builtin_prefetch(list[static_cast<std::size_t>(i + 16)]);
        if (i + 8 < end)
            for (const TinVertex* c : list[static_cast<std::size_t>(i + 8)]->corners) __builtin_prefetch(c);
        TinTriangle* t = list[static_cast<std::size_t>(i)];
        const TinVertex* a = t->corners[0];
        const TinVertex* b = t->corners[1];
        const TinVertex* c = t->corners[2];
        if (!a || !b || !c || a == b || b == c || c == a) {
            *fault = {CheckFault::kCorners, t, nullptr};
            return;
        }
        // Clockwise seen from above: the exact turn is negative.
        if (turn(a, b, c) >= 0) {
            *fault = {CheckFault::kTurned, t, nullptr};
            return;
        }
        const TinVertex* corner[3] = {a, b, c};
        std::uint8_t east = 0;
        for (int k = 0; k < 3; ++k)
            if (gmFanCoversEast(corner[k]->y, corner[trPrevIndex(k)]->y, corner[trNextIndex(k)]->y))
                east = static_cast<std::uint8_t>(east | (1u << k));
        t->workMark = east;
    }
}

struct VertexChunk {
    CheckFault fault;
    long links = 0, used = 0;
    std::vector<Edge> boundary;
};

struct FanSettings {
    long linkLimit;
    const std::vector<const TinVertex*>* aside;
    const TinCheckOptions* options;
};

// The fan round each vertex of [begin, end), from its chain. The work
// marks are only read here: a triangle is in three chains, which other
// threads may be walking.
void checkFans(const UtLargeVector<const TinVertex*>& list, int begin, int end, const FanSettings& settings,
               VertexChunk* chunk) {
    // The chains of a batch are walked side by side: links lie all over
    // memory, and fetching several chains' links together overlaps the
    // waits for them.
    struct Fan {
        const TinVertex* vertex;
        const TriangleCornerLink* link;
        std::vector<GmFanTriangle> triangles;
    };
    std::array<Fan, kBatch> fans{};
    std::vector<const void*> leaving;
    const bool hull = settings.options->convexHull;
    for (int at = begin; at < end; at += kBatch) {
        const int batch = std::min(kBatch, end - at);
        for (int i = 0; i < batch; ++i) {
            const TinVertex* v = list[static_cast<std::size_t>(at + i)];
            fans[i].vertex = v;
            fans[i].link = v->triangles;
            fans[i].triangles.clear();
            if (v->triangles) __builtin_prefetch(v->triangles);
        }
        for (bool more = true; more;) {
            more = false;
            for (int i = 0; i < batch; ++i) {
                Fan& f = fans[i];
                const TriangleCornerLink* link = f.link;
                if (!link) continue;
                if (++chunk->links > settings.linkLimit) {
                    chunk->fault = {CheckFault::kChainEndless, nullptr, f.vertex};
                    return;
                }
                const int k = linkIndex(link);
                if (k < 0 || link->triangle->corners[k] != f.vertex) {
                    chunk->fault = {CheckFault::kForeignChain, nullptr, f.vertex};
                    return;
                }
                // Clockwise the triangle runs v, next, prev: counter-clockwise
                // v, prev, next.
                const TinTriangle* t = link->triangle;
                const bool east = (t->workMark >> k) & 1u;
                f.triangles.push_back({t->corners[trPrevIndex(k)], t->corners[trNextIndex(k)], east});
                f.link = link->next;
                if (f.link) {
                    __builtin_prefetch(f.link);
                    more = true;
                }
            }
        }
        for (int i = 0; i < batch; ++i) {
            const TinVertex* v = fans[i].vertex;
            if (fans[i].triangles.empty()) {
                if (settings.options->everyVertexUsed &&
                    !std::binary_search(settings.aside->begin(), settings.aside->end(), v)) {
                    chunk->fault = {CheckFault::kUnused, nullptr, v};
                    return;
                }
                continue;
            }
            ++chunk->used;
            leaving.clear();
            bool interior = false;
            CheckFault::Kind kind = CheckFault::kNone;
            switch (gmCheckFan(fans[i].triangles, &interior, hull ? &leaving : nullptr)) {
            case GmFanFault::none: break;
            case GmFanFault::repeatedEdge: kind = CheckFault::kRepeatedEdge; break;
            case GmFanFault::openBoundary: kind = CheckFault::kOpenBoundary; break;
            case GmFanFault::overlap: kind = CheckFault::kOverlap; break;
            }
            if (kind != CheckFault::kNone) {
                chunk->fault = {kind, nullptr, v};
                return;
            }
            // A boundary edge runs from v to the corner after it, the
            // triangle on its right.
            for (const void* to : leaving) chunk->boundary.emplace_back(v, static_cast<const TinVertex*>(to));
        }
    }
}

// A list in its own order, read once, at most `count` + 1 records: one
// past the count says it is longer than its count. On large pages: a
// million records' addresses would otherwise fault in page by page while
// the walk runs.
template <class Record>
UtLargeVector<Record*> listed(Record* first, long count) {
    UtLargeVector<Record*> out;
    out.reserve(static_cast<std::size_t>(std::max(count, 0L)) + 1);
    for (Record* r = first; r && static_cast<long>(out.size()) <= count; r = r->next) out.push_back(r);
    return out;
}

// The vertex list read in its order on a thread of its own while the
// triangles are listed and checked: both are walks along chains through
// memory, and on a large set each takes as long as the triangles' check.
// Only the vertices' `next` is read, which the check never writes.
class VertexListing {
public:
    explicit VertexListing(const VertexList* vertices) : vertices_(vertices) {
        if (vertices->count >= kAside && gnThreadCount() > 1) {
            try {
                worker_ = std::thread([this] { run(); });
                return;
            } catch (const std::system_error&) {
                // No thread to be had: read here.
            }
        }
        run();
    }
    VertexListing(const VertexListing&) = delete;
    VertexListing& operator=(const VertexListing&) = delete;
    ~VertexListing() {
        if (worker_.joinable()) worker_.join();
    }
    UtLargeVector<const TinVertex*> take() {
        if (worker_.joinable()) worker_.join();
        if (failed_) throw std::bad_alloc();
        return std::move(list_);
    }

private:
    static constexpr long kAside = 1L << 14;
    void run() {
        try {
            list_ = listed<const TinVertex>(vertices_->first, vertices_->count);
        } catch (const std::bad_alloc&) {
            failed_ = true;
        }
    }
    const VertexList* vertices_;
    UtLargeVector<const TinVertex*> list_;
    bool failed_ = false;
    std::thread worker_;
};

std::string checkOnCores(const VertexList* vertices, TriangleList* triangles, const TinCheckOptions& options) {
    VertexListing vertexListing(vertices);
    const long triangleCount = triangles->count;
    // The triangles first, each on its own, on every core.
    UtLargeVector<TinTriangle*> list = listed(triangles->first, triangleCount);
    const bool longer = static_cast<long>(list.size()) > triangleCount;
    if (longer) list.pop_back();
    const int n = static_cast<int>(list.size());
    std::vector<CheckFault> faults(static_cast<std::size_t>((n + kTriangleChunk - 1) / kTriangleChunk));
    gnRunParallel(
        n, kTriangleChunk, gnThreadCount(),
        [&](int, int begin, int end) {
            checkTriangles(list, begin, end, &faults[static_cast<std::size_t>(begin / kTriangleChunk)]);
            return true;
        },
        {});
    for (const CheckFault& f : faults)
        if (f.kind != CheckFault::kNone) return describe(f);
    if (longer) return "the triangle list is longer than its count";
    if (n != triangleCount) return "the triangle list is shorter than its count";

    // Then the fan round every vertex, vertices on every core.
    std::vector<const TinVertex*> aside(options.setAside.begin(), options.setAside.end());
    std::sort(aside.begin(), aside.end());
    UtLargeVector<const TinVertex*> round = vertexListing.take();
    const bool moreVertices = static_cast<long>(round.size()) > vertices->count;
    if (moreVertices) round.pop_back();
    const int m = static_cast<int>(round.size());
    std::vector<VertexChunk> chunks(static_cast<std::size_t>((m + kVertexChunk - 1) / kVertexChunk));
    const FanSettings settings{3 * triangleCount, &aside, &options};
    const GnParallelResult fans = gnRunParallel(
        m, kVertexChunk, gnThreadCount(),
        [&](int, int begin, int end) {
            try {
                checkFans(round, begin, end, settings, &chunks[static_cast<std::size_t>(begin / kVertexChunk)]);
            } catch (const std::bad_alloc&) {
                return false;
            }
            return true;
        },
        {});
    if (fans != GnParallelResult::done) throw std::bad_alloc();
    for (const VertexChunk& c : chunks)
        if (c.fault.kind != CheckFault::kNone) return describe(c.fault);
    if (moreVertices) return "the vertex list is longer than its count";
    if (m != vertices->count) return "the vertex list is shorter than its count";
    long links = 0, used = 0;
    std::vector<Edge> boundary;
    for (VertexChunk& c : chunks) {
        links += c.links;
        used += c.used;
        boundary.insert(boundary.end(), c.boundary.begin(), c.boundary.end());
    }
    chunks.clear();
    if (links != 3 * triangleCount) return "a triangle has a corner outside the vertex list or outside its chain";
    if (options.convexHull) {
        std::string problem = checkConvexLoop(boundary);
        if (!problem.empty()) return problem;
        // A disc: vertices - edges + triangles = 1, each interior edge
        // counted from both its triangles.
        const long edges = (3 * triangleCount + static_cast<long>(boundary.size())) / 2;
        if (used - edges + triangleCount != 1) return "the triangles do not form one piece without holes";
    }
    // Nothing wrong: the work marks are 0 again, each triangle cleared by
    // the one thread that owns its place in the list.
    gnRunParallel(
        n, kTriangleChunk, gnThreadCount(),
        [&](int, int begin, int end) {
            for (int i = begin; i < end; ++i) list[static_cast<std::size_t>(i)]->workMark = 0;
            return true;
        },
        {});
    return std::string();
}

bool checkNear(TriangleList* triangles, const TinCheckOptions& options, const TinCheckNear& near) {
    UtLargeVector<const TinVertex*> around(near.vertices.begin(), near.vertices.end());
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    auto isAround = [&](const TinVertex* v) { return std::binary_search(around.begin(), around.end(), v); };
    // Their triangles, from their chains (checked again by the fans).
    const long linkLimit = 3 * static_cast<long>(triangles->count);
    UtLargeVector<TinTriangle*> list;
    for (const TinVertex* v : around) {
        long links = 0;
        for (const TriangleCornerLink* link = v->triangles; link; link = link->next) {
            const int k = linkIndex(link);
            if (++links > linkLimit || k < 0 || link->triangle->corners[k] != v) return false;
            list.push_back(link->triangle);
        }
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    const int n = static_cast<int>(list.size());
    CheckFault fault;
    checkTriangles(list, 0, n, &fault);
    bool sound = fault.kind == CheckFault::kNone;
    if (sound) {
        std::vector<const TinVertex*> aside(options.setAside.begin(), options.setAside.end());
        std::sort(aside.begin(), aside.end());
        const FanSettings settings{linkLimit, &aside, &options};
        VertexChunk chunk;
        checkFans(around, 0, static_cast<int>(around.size()), settings, &chunk);
        // Every corner of these triangles among the vertices is in that
        // vertex's chain, and the list holds these and those elsewhere.
        long corners = 0;
        for (const TinTriangle* t : list)
            for (const TinVertex* c : t->corners)
                if (isAround(c)) ++corners;
        sound = chunk.fault.kind == CheckFault::kNone && chunk.links == corners &&
                triangles->count == near.trianglesElsewhere + n;
        if (sound && options.convexHull) {
            const long used = near.usedElsewhere + chunk.used;
            const long edges = (3 * static_cast<long>(triangles->count) + static_cast<long>(chunk.boundary.size())) / 2;
            sound = checkConvexLoop(chunk.boundary).empty() && used - edges + triangles->count == 1;
        }
    }
    // The work marks are 0 again whatever was found: the whole check that
    // follows a doubt starts from them.
    for (TinTriangle* t : list) t->workMark = 0;
    return sound;
}

}  // namespace

bool tnCheckTriangulationNear(TriangleList* triangles, const TinCheckOptions& options, const TinCheckNear& near) {
    try {
        return checkNear(triangles, options, near);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::string tnCheckTriangulation(const VertexList* vertices, TriangleList* triangles,
                                 const TinCheckOptions& options) {
    try {
        return checkOnCores(vertices, triangles, options);
    } catch (const std::bad_alloc&) {
        return "there is not enough memory to check it";
    }
}
