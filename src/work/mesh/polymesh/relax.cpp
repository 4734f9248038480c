// Relaxation of the 2D mesh's interior nodes and the area-weighted smoothing.
#include "work/mesh/polymesh/relax.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "foundation/geom2d.h"
#include "foundation/messages.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

RelaxSettings mdRelaxSettings;
std::uint8_t mdBorderComputed = 0;

namespace {

// The 2D mesh's plane tolerance, which the smoothing's validity test takes
// ten times over as an area.
constexpr double kMeshTolerance = 0.001;
// Sweeps of the local swaps end long before this; it only bounds a mesh
// whose edges keep asking for a swap.
constexpr int kMaxSweeps = 1000;

int mdiSubTriangleCount(const Element* e) { return e->nodeCount == 3 ? 1 : e->nodeCount; }

// Every sub-triangle of the node's elements at least this large.
bool mdiAreasAtLeast(const MeshNode* node, double smallest) {
    for (const ElementLink* l = node->elementLinks; l; l = l->next) {
        const Element* e = l->element;
        for (int i = 0; i < mdiSubTriangleCount(e); ++i)
            if (!(elComputeSubTriangleArea(e, i) >= smallest)) return false;
    }
    return true;
}

// A node being moved: where it was, the midside nodes of its edges (which
// return to the midpoints after each step) and its elements' centroids.
class NodeMove {
public:
    explicit NodeMove(MeshNode* node) : node_(node), old_{node->x, node->y, node->z} {
        for (const ElementLink* l = node->elementLinks; l; l = l->next)
            if (l->element->nodeCount == 6 || l->element->nodeCount == 8) quadratic_ = true;
        if (quadratic_) meGetNodeNeighbors(node, &neighbors_);
    }
    ~NodeMove() { meFreeNeighborList(&neighbors_); }
    NodeMove(const NodeMove&) = delete;
    NodeMove& operator=(const NodeMove&) = delete;

    const Mpoint3& old() const { return old_; }
    void place(double x, double y, double z) {
        node_->x = x;
        node_->y = y;
        node_->z = z;
        if (quadratic_) mePlaceMidsideNodes(node_, neighbors_);
        meUpdateNodeElementCentroids(node_);
    }
    void restore() { place(old_.x, old_.y, old_.z); }
    double distance2FromOld() const {
        const double dx = node_->x - old_.x, dy = node_->y - old_.y;
        return dx * dx + dy * dy;
    }

private:
    MeshNode* node_;
    Mpoint3 old_;
    bool quadratic_ = false;
    NodeNeighbor* neighbors_ = nullptr;
};

// Helpers kept for one relaxation run: a block of sizes is a few hundred
// calls, far too little to start threads for each. The calling thread
// works too; a helper that wakes after the block is done finds nothing
// left and sleeps again.
class SizeTeam {
public:
    explicit SizeTeam(int helpers) {
        for (int i = 0; i < helpers; ++i) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;  // fewer helpers share the blocks
            }
        }
    }
    ~SizeTeam() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        start_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    SizeTeam(const SizeTeam&) = delete;
    SizeTeam& operator=(const SizeTeam&) = delete;

    bool helped() const { return !threads_.empty(); }

    // fill(i) for every i in [0, count), returning when all are done.
    void run(int count, const std::function<void(int)>& fill) {
        if (threads_.empty()) {
            for (int i = 0; i < count; ++i) fill(i);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &fill;
            count_ = count;
            next_.store(0);
            open_ = true;
            ++generation_;
        }
        start_.notify_all();
        drain(fill, count);
        std::unique_lock<std::mutex> lock(mutex_);
        open_ = false;
        done_.wait(lock, [this] { return active_ == 0; });
        job_ = nullptr;
    }

private:
    static constexpr int kChunk = 16;

    void drain(const std::function<void(int)>& fill, int count) {
        for (;;) {
            const int begin = next_.fetch_add(kChunk);
            if (begin >= count) return;
            const int end = begin + kChunk < count ? begin + kChunk : count;
            for (int i = begin; i < end; ++i) fill(i);
        }
    }
    void work() {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            start_.wait(lock, [&] { return quit_ || (open_ && generation_ != seen); });
            if (quit_) return;
            seen = generation_;
            const std::function<void(int)>* job = job_;
            const int count = count_;
            ++active_;
            lock.unlock();
            drain(*job, count);
            lock.lock();
            if (--active_ == 0) done_.notify_all();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int active_ = 0;
    std::uint64_t generation_ = 0;
    bool open_ = false, quit_ = false;
};

// The target size at an element's centroid, taken ahead of the node that
// asks for it.
struct SizeAhead {
    const Element* element;
    double x, y;
    double size;
};

// The sizes at the centroids of the elements of the next block of nodes,
// computed on every core while the mesh stands still. A node takes a size
// only when the element is the one seen then and its centroid has not
// moved by a bit since; otherwise it computes the size itself. The size is
// a function of the centroid alone, so every node gets the same numbers
// on one thread as on many, and the mesh the same bits.
class SizeLookahead {
public:
    explicit SizeLookahead(int threads) : team_(threads > 1 ? threads - 1 : 0) {}
    bool active() const { return team_.helped(); }

    // The next block: the nodes of the pass from `from` whose relax field
    // is set, at most kBlock of them.
    void fill(MeshNode* from) {
        nodes_.clear();
        begins_.clear();
        sizes_.clear();
        next_ = 0;
        try {
            for (MeshNode* n = from; n && nodes_.size() < kBlock; n = n->next) {
                if (!n->relax) continue;
                nodes_.push_back(n);
                begins_.push_back(static_cast<int>(sizes_.size()));
                for (const ElementLink* l = n->elementLinks; l; l = l->next)
                    sizes_.push_back({l->element, l->element->centroidX, l->element->centroidY, 0.0});
            }
            begins_.push_back(static_cast<int>(sizes_.size()));
        } catch (const std::bad_alloc&) {
            // No block: every node of it asks for its sizes itself.
            nodes_.clear();
            return;
        }
        if (!sizes_.empty()) {
            // The border loops are made on this thread, before any size.
            mdiGetElementSizeWeight(sizes_.front().x, sizes_.front().y);
            team_.run(static_cast<int>(sizes_.size()), [this](int i) {
                SizeAhead& s = sizes_[static_cast<std::size_t>(i)];
                s.size = mdiGetElementSizeWeight(s.x, s.y);
            });
        }
    }
    // The sizes taken for the node (nothing when it is not the block's
    // next node).
    void sizesFor(const MeshNode* node, const SizeAhead** first, int* count) {
        *first = nullptr;
        *count = 0;
        while (next_ < nodes_.size() && nodes_[next_] != node) ++next_;
        if (next_ == nodes_.size()) return;
        *first = sizes_.data() + begins_[next_];
        *count = begins_[next_ + 1] - begins_[next_];
    }
    bool exhausted() const { return nodes_.empty() || next_ + 1 >= nodes_.size(); }

private:
    // Nodes of one block that share an element cannot use the size taken
    // for it (the first one moves the centroid); the list runs through the
    // mesh in order, so longer blocks gain little and shorter ones wait
    // for their helpers more often.
    static constexpr std::size_t kBlock = 128;
    SizeTeam team_;
    std::vector<MeshNode*> nodes_;
    std::vector<int> begins_;
    std::vector<SizeAhead> sizes_;
    std::size_t next_ = 0;
};

bool mdiSameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// mdiRelocatePoint with the sizes taken ahead, where they still hold.
bool mdiRelocateWithSizes(MeshNode* node, Mpoint3* position, const SizeAhead* ahead, int aheadCount) {
    double sw = 0.0, sx = 0.0, sy = 0.0;
    int k = 0;
    for (const ElementLink* l = node->elementLinks; l; l = l->next, ++k) {
        Element* e = l->element;
        const double area = elComputeElementArea(e);
        double size;
        if (k < aheadCount && ahead[k].element == e && mdiSameBits(ahead[k].x, e->centroidX) &&
            mdiSameBits(ahead[k].y, e->centroidY))
            size = ahead[k].size;
        else
            size = mdiGetElementSizeWeight(e->centroidX, e->centroidY);
        const double w = area / (mdiSubTriangleCount(e) * size);
        sw += w;
        sx += w * e->centroidX;
        sy += w * e->centroidY;
    }
    if (!(sw > 0.0) || !std::isfinite(sw)) return false;
    const double x = sx / sw, y = sy / sw;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    position->x = x;
    position->y = y;
    return true;
}

// One node of one pass; true when its z changed.
bool mdiRelaxNode(MeshNode* node, int interpolate, int display, SizeLookahead* lookahead) {
    Mpoint3 p{};
    const SizeAhead* ahead = nullptr;
    int aheadCount = 0;
    if (lookahead) lookahead->sizesFor(node, &ahead, &aheadCount);
    if (!mdiRelocateWithSizes(node, &p, ahead, aheadCount)) return false;
    p.z = node->z;
    if (interpolate && !mdiLocateAndInterpolateZ(node, &p)) return false;
    NodeMove move(node);
    if (display) myiDrawNode(node, true);
    move.place(p.x, p.y, p.z);
    const double smallest = 10.0 * gmTolerance;
    bool halved = false;
    while (!mdiAreasAtLeast(node, smallest) && move.distance2FromOld() > gmTolerance) {
        move.place((node->x + move.old().x) / 2.0, (node->y + move.old().y) / 2.0, node->z);
        halved = true;
    }
    if (!mdiAreasAtLeast(node, smallest)) {
        // Even a step too short to tell from the old place turns an element
        // over: the node stays where it was.
        move.restore();
    } else if (halved && interpolate) {
        // The surface's z where the node ended, read from the mesh as it
        // was before the move.
        Mpoint3 q{node->x, node->y, move.old().z};
        move.restore();
        if (mdiLocateAndInterpolateZ(node, &q)) move.place(q.x, q.y, q.z);
    }
    const bool zChanged = node->z != move.old().z;
    mdiUpdateLocalTriangleTopology(node, display);
    if (display) myiDrawNode(node, false);
    return zChanged;
}

}  // namespace

int mdiMarkMovableNodes(bool selectedOnly, bool preserveMaterial) {
    for (Element* e = me2DMesh.elements.first; e; e = e->next) e->mark = !selectedOnly || e->selected ? 1 : 0;
    int movable = 0;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
        bool ok = !mesh2DOptions.lockNodes && !n->midside && n->elementLinks && !meIsBoundaryNode(n);
        const Material* material = n->elementLinks ? n->elementLinks->element->material : nullptr;
        for (const ElementLink* l = n->elementLinks; l && ok; l = l->next) {
            if (!l->element->mark) ok = false;
            if (preserveMaterial && l->element->material != material) ok = false;
        }
        n->relax = ok ? 1 : 0;
        if (ok) ++movable;
    }
    return movable;
}

bool mdiRelaxCoordinatesFinite() {
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) {
        if (!e->mark) continue;
        for (int i = 0; i < e->nodeCount; ++i) {
            const MeshNode* n = e->nodes[i];
            if (std::isfinite(n->x) && std::isfinite(n->y) && std::isfinite(n->z)) continue;
            const std::string text =
                gnFormatText("Node %d has a coordinate that is not a number.  The mesh was not relaxed.", n->id);
            gnMessage(mkStop, text.c_str());
            return false;
        }
    }
    return true;
}

void mdiRelaxNodes(int interpolate, int display, bool progress) {
    mdBorderComputed = 0;
    NodeList* nodes = &me2DMesh.nodes;
    const int passes = mdRelaxSettings.iterations;
    long total = 0;
    for (const MeshNode* n = nodes->first; n; n = n->next)
        if (n->relax) ++total;
    total *= passes > 0 ? passes : 0;
    const bool bar = progress && total > 0;
    if (bar) gnProgress(0.0, "Relaxing...", 0);
    long done = 0;
    int shownPercent = 0;
    bool stopped = false, zChanged = false;
    // Sizes ahead only where there are other cores to compute them.
    std::unique_ptr<SizeLookahead> lookahead;
    if (total > 0 && gnThreadCount() > 1) {
        try {
            lookahead = std::make_unique<SizeLookahead>(gnThreadCount());
            if (!lookahead->active()) lookahead.reset();
        } catch (const std::bad_alloc&) {
            lookahead.reset();  // the sizes are asked for on this thread alone
        }
    }
    for (int pass = 0; pass < passes && !stopped; ++pass) {
        MeshNode* next = nullptr;
        bool refill = true;
        for (MeshNode* node = nodes->first; node && !stopped; node = next) {
            next = node->next;
            if (!node->relax) continue;
            if (lookahead && refill) {
                lookahead->fill(node);
                refill = false;
            }
            if (mdiRelaxNode(node, interpolate, display, lookahead.get())) zChanged = true;
            if (lookahead && lookahead->exhausted()) refill = true;
            ++done;
            const int percent = static_cast<int>(100.0 * static_cast<double>(done) / static_cast<double>(total));
            if (bar && percent > shownPercent) {
                shownPercent = percent;
                if (!gnProgress(static_cast<double>(done) / static_cast<double>(total), "Relaxing...", 1)) stopped = true;
            }
        }
    }
    if (bar && !stopped) gnProgress(1.0, "Relaxing...", 2);
    elComputeAllCentroids(&me2DMesh.elements);
    if (zChanged) {
        nodes->elevationStale = 1;
        fnDataSetsChanged = 1;
    }
}

bool mdiRelocatePoint(MeshNode* node, Mpoint3* position) { return mdiRelocateWithSizes(node, position, nullptr, 0); }

double mdiGetElementSizeWeight(double x, double y) {
    if (!mdBorderComputed) {
        mdBorderComputed = 1;
        myGetPolygonFromBorder();
    }
    return myiGetTargetSize(x, y);
}

bool mdiLocateAndInterpolateZ(MeshNode* node, Mpoint3* position) {
    for (const ElementLink* l = node->elementLinks; l; l = l->next) {
        SubTriangle s{l->element, 0};
        if (!myiWalkToPoint(&me2DMesh.elements, &s, position->x, position->y)) continue;
        position->z = myiEvaluateZInSubTriangle(s, position->x, position->y);
        return true;
    }
    return false;
}

void mdiUpdateLocalTriangleTopology(MeshNode* node, int display) {
    std::vector<Element*> elements;
    for (const ElementLink* l = node->elementLinks; l; l = l->next) elements.push_back(l->element);
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        bool swappedAny = false;
        for (Element* e : elements) {
            const int corners = elGetCornerCount(e);
            int slot = 0;
            for (int k = 0; k < corners; ++k, slot = elNextCornerIndex(e, slot)) {
                int swapped = 0;
                mdiSwapEdgeIfNeeded(e, elGetEdgeNeighbor(e, slot), &swapped, display);
                if (swapped) swappedAny = true;
            }
        }
        if (!swappedAny) return;
    }
}

void mdiSmoothNodesByArea(int iterations, int interpolate) {
    const double smallest = 10.0 * kMeshTolerance;
    for (int pass = 0; pass < iterations; ++pass) {
        for (MeshNode* node = me2DMesh.nodes.first; node; node = node->next) {
            if (!node->relax) continue;
            double sa = 0.0, sx = 0.0, sy = 0.0;
            for (const ElementLink* l = node->elementLinks; l; l = l->next) {
                Element* e = l->element;
                const double a = elComputeElementArea(e);
                sa += a;
                sx += a * e->centroidX;
                sy += a * e->centroidY;
            }
            if (!(sa > 0.0) || !std::isfinite(sa)) continue;
            Mpoint3 p{sx / sa, sy / sa, node->z};
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            if (interpolate && !mdiLocateAndInterpolateZ(node, &p)) continue;
            NodeMove move(node);
            move.place(p.x, p.y, p.z);
            if (!mdiAreasAtLeast(node, smallest)) move.restore();
        }
    }
    elComputeAllCentroids(&me2DMesh.elements);
}
