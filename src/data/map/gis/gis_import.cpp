#include "data/map/gis/gis_import.h"

#include <algorithm>
#include <array>
#include <deque>
#include <cmath>
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "foundation/hash_within.h"
#include "foundation/heap.h"
#include "data/map/coverage/coverage_internal.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/gis/gis_files.h"
#include "data/map/topology/arc_reversal.h"
#include "data/map/topology/build_polygons.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

void (*giiPassStarted)(const char* text) = nullptr;

GisImport::GisImport(Coverage* coverage, std::string fileName) : c_(coverage), name_(std::move(fileName)) {}

GisImport::~GisImport() {
    endPass();
    utFreeHashTable(table_);
    std::free(values_);
}

void GisImport::addExtent(const Mpoint3& p) {
    min_.x = std::min(min_.x, p.x), min_.y = std::min(min_.y, p.y);
    max_.x = std::max(max_.x, p.x), max_.y = std::max(max_.y, p.y);
    ++total_;
}

bool GisImport::start(const char* owner, bool withTable) {
    if (!c_) return false;
    owner_ = owner;
    for (FeaturePoint* p = c_->nodes.head; p; p = p->next) oldNodes_.push_back(p), oldWork_.push_back(p->work);
    for (FeaturePoint* p = c_->points.head; p; p = p->next) oldPoints_.push_back(p), oldWork_.push_back(p->work);
    for (FeatureArc* a = c_->arcs.head; a; a = a->next) oldArcs_.push_back(a);
    for (FeaturePoly* p = c_->polys.head; p; p = p->next) oldPolys_.push_back(p);
    old_.reserve(oldNodes_.size() + oldPoints_.size() + oldArcs_.size() + oldPolys_.size());
    for (const FeaturePoint* p : oldNodes_) old_.insert(p);
    for (const FeaturePoint* p : oldPoints_) old_.insert(p);
    for (const FeatureArc* a : oldArcs_) old_.insert(a);
    for (const FeaturePoly* p : oldPolys_) old_.insert(p);
    oldLastNodeId_ = lastNodeId;
    oldArcGaps_ = c_->arcs.idGaps;
    oldPolyGaps_ = c_->polys.idGaps;
    polysInitialised_ = c_->polys.head != nullptr;
    for (const FeaturePoint* p = c_->nodes.head; p; p = p->next) addExtent(Mpoint3{p->x, p->y, 0});
    if (total_ == 0) min_ = max_ = Mpoint3{0, 0, 0};
    giExtents.min = min_, giExtents.max = max_;
    for (const Coverage* k = coverages; k; k = k->next) {
        for (const FeaturePoint* p = k->nodes.head; p; p = p->next)
            if (p->nodeData) nodeIds_.insert(p->nodeData->id);
        for (const FeaturePoint* p = k->points.head; p; p = p->next)
            if (p->nodeData) nodeIds_.insert(p->nodeData->id);
    }
    if (!withTable) return true;
    const long long room = std::max<long long>(total_, 1);
    if (room > 0x7FFFFFF0LL) {
        gnOutOfMemory(owner);
        return false;
    }
    table_ = utHashTableInit(static_cast<int>(room));
    if (table_) values_ = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * static_cast<std::size_t>(table_->capacity)));
    if (!table_ || !values_) {
        gnOutOfMemory(owner);
        return false;
    }
    // Points are one when the file's own precision cannot tell them apart:
    // a tolerance tied to the coordinates' size, never to the extent, which
    // one stray feature far off would make metres wide.
    const double magnitude = std::max({std::fabs(min_.x), std::fabs(min_.y), std::fabs(max_.x), std::fabs(max_.y), 1.0});
    tolerance_ = kRelativeTolerance * magnitude;
    table_->tolerance = tolerance_;
    at_.reserve(static_cast<std::size_t>(room));
    for (const FeatureArc* a = c_->arcs.head; a; a = a->next) arcIds_.insert(a->id), maxArcId_ = std::max(maxArcId_, a->id);
    for (const FeaturePoly* p = c_->polys.head; p; p = p->next)
        polygonIds_.insert(p->id), maxPolygonId_ = std::max(maxPolygonId_, p->id);
    for (FeaturePoint* p = c_->nodes.head; p; p = p->next) {
        const int index = look(Mpoint3{p->x, p->y, p->z});
        if (index >= 0 && !at_[static_cast<std::size_t>(index)]) at_[static_cast<std::size_t>(index)] = p;
    }
    oldIndices_ = static_cast<int>(at_.size());
    return true;
}

void GisImport::beginPass(const char* text, long long items) {
    endPass();
    if (!progress_) return;
    passText_ = text;
    passItems_ = std::max<long long>(items, 1);
    threshold_ = 0;
    inPass_ = gnProgress(0, passText_.c_str(), 0) != 0;
    if (giiPassStarted) giiPassStarted(text);
}

bool GisImport::step(long long done) {
    // Looked at after the 11th, 21st, 31st ... item, moved in steps of 0.05.
    if (!inPass_ || done < 11 || done % 10 != 1) return true;
    const double fraction = static_cast<double>(done) / static_cast<double>(passItems_);
    if (fraction <= threshold_) return true;
    threshold_ += 0.05;
    if (gnProgress(fraction, passText_.c_str(), 1)) return true;
    inPass_ = false;  // the bar has ended
    if (!canUndo()) {
        // What was reached can no longer be given back exactly: the import
        // finishes rather than leave the coverage half changed.
        progress_ = false;
        return true;
    }
    undo();
    return false;
}

void GisImport::endPass() {
    if (inPass_) gnProgress(1, passText_.c_str(), 2);
    inPass_ = false;
}

bool GisImport::canUndo() const {
    if (!repaired_) return true;
    if (reachedOld_ && !saved_) return false;
    std::size_t kept = 0;
    for (const FeatureArc* a = c_->arcs.head; a; a = a->next) kept += old_.count(a);
    return kept == oldArcs_.size();
}

bool GisImport::outOfMemory() {
    endPass();
    // Past the point where undo gives back the coverage there was, the
    // constructors' rule holds: the program ends.
    if (!canUndo()) feiOutOfMemoryEnd(owner_.c_str());
    undo();
    gnOutOfMemory(owner_.c_str());
    return false;
}

void GisImport::appendAtTails() {
    c_->arcs.idGaps = 0;
    c_->polys.idGaps = 0;
}

void GisImport::undo() {
    endPass();
    std::vector<FeaturePoly*> polys;
    for (FeaturePoly* p = c_->polys.head; p; p = p->next)
        if (!old_.count(p)) polys.push_back(p);
    for (FeaturePoly* p : polys) feDeleteFeaturePoly(c_, &p);
    std::vector<FeatureArc*> arcs;
    for (FeatureArc* a = c_->arcs.head; a; a = a->next)
        if (!old_.count(a)) arcs.push_back(a);
    for (FeatureArc* a : arcs) {
        for (ArcVertex* v = a->vertices; v;) {
            ArcVertex* next = v->next;
            std::free(v);
            v = next;
        }
        a->vertices = nullptr;
        // Its polygons went above; a side left on the universal polygon
        // must not make the deletion drop the polygons there were.
        for (PolygonSide& side : a->sides) side.polygon = nullptr;
        feDeleteFeatureArc(c_, &a, 0);
    }
    for (FeaturePoint* p : madeNodes_) feSetNodeOrVertex(&c_->nodes, p, 'v');
    for (FeaturePointList* list : {&c_->nodes, &c_->points}) {
        std::vector<FeaturePoint*> made;
        for (FeaturePoint* p = list->head; p; p = p->next)
            if (!old_.count(p)) made.push_back(p);
        for (FeaturePoint* p : made) feiFreeFeaturePoint(list, p);
    }
    // The lists in their old order.
    auto relinkPoints = [](FeaturePointList& list, const std::vector<FeaturePoint*>& order) {
        FeaturePoint* previous = nullptr;
        for (FeaturePoint* p : order) {
            p->prev = previous;
            (previous ? previous->next : list.head) = p;
            previous = p;
        }
        if (previous) previous->next = nullptr;
        else list.head = nullptr;
        list.count = static_cast<std::int32_t>(order.size());
    };
    relinkPoints(c_->nodes, oldNodes_);
    relinkPoints(c_->points, oldPoints_);
    std::size_t w = 0;
    for (FeaturePoint* p : oldNodes_) p->work = oldWork_[w++];
    for (FeaturePoint* p : oldPoints_) p->work = oldWork_[w++];
    FeatureArc* lastArc = nullptr;
    for (FeatureArc* a : oldArcs_) {
        a->prev = lastArc;
        (lastArc ? lastArc->next : c_->arcs.head) = a;
        lastArc = a;
    }
    if (lastArc) lastArc->next = nullptr;
    else c_->arcs.head = nullptr;
    c_->arcs.tail = lastArc;
    c_->arcs.count = static_cast<std::int32_t>(oldArcs_.size());
    c_->arcs.idGaps = oldArcGaps_;
    c_->arcs.gaplessTo = nullptr;
    if (!polysInitialised_) {
        feDeleteAllFeaturePolys(c_);
    } else {
        FeaturePoly* lastPoly = nullptr;
        for (FeaturePoly* p : oldPolys_) {
            p->prev = lastPoly;
            (lastPoly ? lastPoly->next : c_->polys.head) = p;
            lastPoly = p;
        }
        if (lastPoly) lastPoly->next = nullptr;
        c_->polys.tail = lastPoly;
        c_->polys.count = static_cast<std::int32_t>(oldPolys_.size());
        c_->polys.idGaps = oldPolyGaps_;
        c_->polys.gaplessTo = nullptr;
    }
    lastNodeId = oldLastNodeId_;
    if (saved_) restoreExisting();
    touched_.clear();
}

bool GisImport::saveExisting() {
    try {
        savedArcs_.reserve(oldArcs_.size());
        for (FeatureArc* a : oldArcs_) {
            SavedArc saved{a, *a, {}};
            for (const ArcVertex* v = a->vertices; v; v = v->next) saved.vertices.push_back(v->vertex);
            savedArcs_.push_back(std::move(saved));
        }
        for (FeaturePoint* p : oldNodes_) {
            if (!p->nodeData) continue;
            SavedChain chain{p, {}};
            // The ends of arcs this import made go with their arcs.
            for (ArcEnd* e = p->nodeData->arcEnds; e; e = e->next)
                if (old_.count(e->arc)) chain.ends.push_back(e);
            savedChains_.push_back(std::move(chain));
        }
        for (FeaturePoly* p : oldPolys_) {
            SavedPolygon saved{p, *p, {}};
            for (PolygonHole* h = p->holes; h; h = h->next) saved.holes.push_back(h);
            savedPolygons_.push_back(std::move(saved));
        }
    } catch (const std::bad_alloc&) {
        savedArcs_.clear();
        savedChains_.clear();
        savedPolygons_.clear();
        return false;
    }
    saved_ = true;
    return true;
}

void GisImport::restoreExisting() {
    for (SavedArc& saved : savedArcs_) {
        FeatureArc* a = saved.arc;
        for (ArcVertex* v = a->vertices; v;) {
            ArcVertex* next = v->next;
            std::free(v);
            v = next;
        }
        FeatureArc* const next = a->next;
        FeatureArc* const prev = a->prev;
        *a = saved.fields;
        a->next = next, a->prev = prev;
        a->vertices = nullptr;
        ArcVertex* last = nullptr;
        for (FeaturePoint* p : saved.vertices) {
            auto* cell = static_cast<ArcVertex*>(utCalloc(1, sizeof(ArcVertex)));
            // The cells given back are as many as the repairs freed or moved.
            if (!cell) feiOutOfMemoryEnd(owner_.c_str());
            cell->vertex = p;
            cell->prev = last;
            (last ? last->next : a->vertices) = cell;
            last = cell;
        }
    }
    for (SavedChain& chain : savedChains_) {
        // An existing vertex the import made a node is a vertex again.
        if (!chain.node->nodeData) continue;
        ArcEnd* head = nullptr;
        for (auto e = chain.ends.rbegin(); e != chain.ends.rend(); ++e) (*e)->next = head, head = *e;
        chain.node->nodeData->arcEnds = head;
    }
    for (SavedPolygon& saved : savedPolygons_) {
        FeaturePoly* p = saved.polygon;
        // Holes this import put in it go; its own come back in their order.
        for (PolygonHole* h = p->holes; h;) {
            PolygonHole* next = h->next;
            if (std::find(saved.holes.begin(), saved.holes.end(), h) == saved.holes.end()) utDelete(h);
            h = next;
        }
        FeaturePoly* const next = p->next;
        FeaturePoly* const prev = p->prev;
        *p = saved.fields;
        p->next = next, p->prev = prev;
        PolygonHole* head = nullptr;
        for (auto h = saved.holes.rbegin(); h != saved.holes.rend(); ++h) (*h)->next = head, head = *h;
        p->holes = head;
    }
}

int GisImport::look(const Mpoint3& p) {
    int found = 0;
    const int index = utFindOrAddMpoint3Within(table_, &values_, p.x, p.y, 0, max_.x - min_.x, max_.y - min_.y, 1,
                                               min_.x, min_.y, 0, &found);
    // A point taken for another that is not exactly where it is.
    if (index >= 0 && found && (values_[index].x != p.x || values_[index].y != p.y)) merged_.insert({p.x, p.y});
    if (index < 0 || found) return index;
    // A new place: the next index.
    const std::size_t at = static_cast<std::size_t>(index);
    if (at == at_.size()) at_.push_back(nullptr);
    else if (at > at_.size()) at_.resize(at + 1);
    // The first point met in a place gives the elevation of what is made
    // there; the places' elevations are held only once one is not zero
    // (a plain shapefile has none).
    if (p.z != 0.0 || std::signbit(p.z)) {
        if (at >= elevations_.size()) elevations_.resize(at + 1, 0.0);
        elevations_[at] = p.z;
    } else if (at < elevations_.size()) {
        elevations_[at] = p.z;
    }
    return index;
}

FeaturePoint* GisImport::nodeAt(int index) {
    FeaturePoint*& p = at_[static_cast<std::size_t>(index)];
    if (index < oldIndices_) {
        reachedOld_ = true;
        if (p && !p->nodeData) madeNodes_.push_back(p);
    }
    if (!p) {
        p = feiTryNewFeaturePoint(c_, 'n');
        if (!p) return nullptr;
        p->x = values_[index].x, p->y = values_[index].y, p->z = elevationAt(index);
        nodeIds_.insert(p->nodeData->id);
        touched_.push_back(p);
    } else if (!p->nodeData) {
        if (!feiTrySetNode(&c_->nodes, p, 'n')) return nullptr;
        nodeIds_.insert(p->nodeData->id);
        touched_.push_back(p);
    } else if (p->work != -7) {
        touched_.push_back(p);
    }
    p->work = -7;  // listed in touched_
    return p;
}

// A file's id is kept only when it leaves room for the fresh ids that come
// after the largest one: an id near the int limit would make the next new
// point, arc or polygon's id overflow.
constexpr int kLargestKeptId = 1000000000;

int GisImport::takeId(GisIdSet& used, int& largest, int wanted) {
    int id = wanted;
    if (id <= 0 || id > kLargestKeptId || used.count(id)) {
        if (id > 0) ++renumbered_;
        id = largest + 1;
    }
    used.insert(id);
    largest = std::max(largest, id);
    return id;
}

int GisImport::takeArcId(int wanted) { return takeId(arcIds_, maxArcId_, wanted); }
int GisImport::takePolygonId(int wanted) { return takeId(polygonIds_, maxPolygonId_, wanted); }

bool GisImport::addPoints(const std::vector<std::pair<int, Mpoint3>>& points) {
    if (nodesUnlisted_) {
        for (const FeaturePoint* p = c_->nodes.head; p; p = p->next)
            if (p->nodeData) nodeIds_.insert(p->nodeData->id);
        nodesUnlisted_ = false;
    }
    // The ids kept are known first, so the fresh ones given to the others
    // come after all of them and never take one a later point keeps.
    nodeIds_.reserve(nodeIds_.size() + points.size());
    std::vector<char> keep(points.size(), 0);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int id = points[k].first;
        if (id > 0 && id <= kLargestKeptId && nodeIds_.insert(id)) {
            keep[k] = 1;
            feUpdateLastNodeId(id);
        }
    }
    for (std::size_t k = 0; k < points.size(); ++k) {
        FeaturePoint* p = feiTryNewFeaturePoint(c_, 'p');
        if (!p) return outOfMemory();
        p->x = points[k].second.x, p->y = points[k].second.y, p->z = points[k].second.z;
        if (keep[k]) p->nodeData->id = points[k].first;
        else if (points[k].first > 0) ++renumbered_;  // a point without an id takes a fresh one unremarked
        nodeIds_.insert(p->nodeData->id);
    }
    return true;
}

bool GisImport::repeatsAnArc(const std::vector<int>& index) const {
    std::vector<const FeaturePoint*>& path = path_;
    path.clear();
    for (int i : index) {
        const FeaturePoint* p = at_[static_cast<std::size_t>(i)];
        if (!p) return false;
        if (path.empty() || path.back() != p) path.push_back(p);
    }
    if (path.size() < 2 || !path.front()->nodeData || !path.back()->nodeData) return false;
    for (const ArcEnd* e = path.front()->nodeData->arcEnds; e; e = e->next) {
        const FeatureArc* a = e->arc;
        for (int direction = 0; direction < 2; ++direction) {
            const bool forward = direction == 0;
            if ((forward ? a->beginNode : a->endNode) != path.front() ||
                (forward ? a->endNode : a->beginNode) != path.back())
                continue;
            const ArcVertex* v = a->vertices;
            if (!forward)
                while (v && v->next) v = v->next;
            std::size_t k = 1;
            while (v && k + 1 < path.size() && v->vertex == path[k]) v = forward ? v->next : v->prev, ++k;
            if (!v && k + 1 == path.size()) return true;
        }
    }
    return false;
}

bool GisImport::addLine(int id, const Mpoint3* points, int count) {
    if (count < 2) {
        ++skipped_;
        return true;
    }
    std::vector<int>& index = index_;
    index.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) index[static_cast<std::size_t>(k)] = look(points[k]);
    // Every point in one place: nothing to draw.
    if (std::all_of(index.begin(), index.end(), [&](int i) { return i == index[0]; })) {
        ++skipped_;
        return true;
    }
    if (repeatsAnArc(index)) return true;
    appendAtTails();
    // Made in the list first: a failure further on leaves it to undo with
    // what it holds by then.
    FeatureArc* arc = feiTryNewFeatureArc(c_);
    if (!arc) return outOfMemory();
    arc->id = takeArcId(id);
    arc->beginNode = nodeAt(index[0]);
    if (!arc->beginNode) return outOfMemory();
    ArcVertex* last = nullptr;
    int previous = index[0];
    for (int k = 1; k + 1 < count; ++k) {
        const int i = index[static_cast<std::size_t>(k)];
        if (i == previous) continue;
        FeaturePoint*& p = at_[static_cast<std::size_t>(i)];
        if (!p) {
            p = feiTryNewFeaturePoint(c_, 'v');
            if (!p) return outOfMemory();
            p->x = values_[i].x, p->y = values_[i].y, p->z = elevationAt(i);
        } else if (!nodeAt(i)) {
            // Shared with another arc (or met before on this one): a node at
            // which the repair splits every arc holding it.
            return outOfMemory();
        }
        auto* cell = static_cast<ArcVertex*>(utCalloc(1, sizeof(ArcVertex)));
        if (!cell) return outOfMemory();
        cell->vertex = p;
        cell->prev = last;
        (last ? last->next : arc->vertices) = cell;
        last = cell;
        previous = i;
    }
    const int end = index[static_cast<std::size_t>(count - 1)];
    if (end == previous && last) {
        (last->prev ? last->prev->next : arc->vertices) = nullptr;
        FeaturePoint* gone = last->vertex;
        std::free(last);
        // The vertex made for that place is now the end node.
        (void)gone;
    }
    arc->endNode = nodeAt(end);
    if (!arc->endNode) return outOfMemory();
    feLinkArcToNodes(arc);
    return true;
}

bool GisImport::repairArcs() {
    if (!repaired_ && !saveExisting()) return outOfMemory();
    repaired_ = true;
    giiMarkNodesUsedAsVertices(c_);
    std::vector<FeaturePoint*> marked;
    for (FeaturePoint* p = c_->nodes.head; p; p = p->next)
        if (p->nodeData && p->work == 1) marked.push_back(p);
    const bool split = splitAtNodes(marked);
    for (FeaturePoint* p = c_->nodes.head; p; p = p->next) p->work = 0;
    for (FeaturePoint* p : touched_) p->work = -7;
    if (!split) return outOfMemory();
    // Of an existing arc and a new one alike, the existing one stays: it
    // keeps its id and attributes, and undo finds it where it was.
    giDeleteDuplicateArcs(c_, [this](const FeatureArc* a) { return old_.count(a) != 0; });
    return true;
}

bool GisImport::splitAtNodes(const std::vector<FeaturePoint*>& marked) {
    if (marked.empty()) return true;
    // The arcs holding each marked node, in list order: the same arcs the
    // scan of the whole list meets, without visiting the others. An arc
    // made by a split goes to the end of the list, where the scan meets it
    // after the ones there were, in the order they were made.
    std::unordered_map<const FeatureArc*, long long> place;
    std::unordered_map<const FeaturePoint*, std::vector<FeatureArc*>> holders;
    long long next = 0;
    for (FeatureArc* a = c_->arcs.head; a; a = a->next) {
        place[a] = next++;
        for (const ArcVertex* v = a->vertices; v; v = v->next)
            if (v->vertex->nodeData && v->vertex->work == 1) {
                std::vector<FeatureArc*>& list = holders[v->vertex];
                if (list.empty() || list.back() != a) list.push_back(a);
            }
    }
    for (FeaturePoint* point : marked) {
        auto found = holders.find(point);
        if (found == holders.end()) continue;
        std::vector<FeatureArc*> queue = std::move(found->second);
        holders.erase(found);
        std::sort(queue.begin(), queue.end(),
                  [&](const FeatureArc* a, const FeatureArc* b) { return place[a] < place[b]; });
        queue.erase(std::unique(queue.begin(), queue.end()), queue.end());
        for (std::size_t q = 0; q < queue.size(); ++q) {
            FeatureArc* a = queue[q];
            ArcVertex* cell = a->vertices;
            while (cell && cell->vertex != point) cell = cell->next;
            if (!cell) continue;  // an arc that held it before a split moved it on
            appendAtTails();
            FeatureArc* b = feiTryNewFeatureArc(c_);
            if (!b) return false;
            feUnlinkArcFromNodes(a);
            // The list is in file order here, its tail's id not the largest:
            // the new arc's id comes after every id there is.
            b->id = std::max(b->id, maxArcId_ + 1);
            arcIds_.insert(b->id);
            maxArcId_ = b->id;
            place[b] = next++;
            b->atts.kind = a->atts.kind;
            b->beginNode = point;
            b->endNode = a->endNode;
            b->vertices = cell->next;
            if (b->vertices) b->vertices->prev = nullptr;
            if (cell->prev) cell->prev->next = nullptr;
            else a->vertices = nullptr;
            std::free(cell);
            a->endNode = point;
            feLinkArcToNodes(a);
            feLinkArcToNodes(b);
            // The cells that went to b: their marked nodes are now (also) b's.
            for (const ArcVertex* v = b->vertices; v; v = v->next) {
                if (v->vertex == point) {
                    if (queue.back() != b) queue.push_back(b);
                } else if (v->vertex->nodeData && v->vertex->work == 1) {
                    auto other = holders.find(v->vertex);
                    if (other != holders.end() && other->second.back() != b) other->second.push_back(b);
                }
            }
        }
    }
    return true;
}

namespace {

// The arc without vertices joining the two nodes, in either direction.
FeatureArc* straightArcBetween(const FeaturePoint* a, const FeaturePoint* b) {
    if (!a->nodeData || !b->nodeData) return nullptr;
    for (const ArcEnd* e = a->nodeData->arcEnds; e; e = e->next) {
        FeatureArc* arc = e->arc;
        if (!arc->vertices && ((arc->beginNode == a && arc->endNode == b) || (arc->beginNode == b && arc->endNode == a)))
            return arc;
    }
    return nullptr;
}

}  // namespace

bool GisImport::mergeAtNode(FeaturePoint* node) {
    if (!node->nodeData) return true;
    const ArcEnd* e = node->nodeData->arcEnds;
    if (!e || !e->next || e->next->next) return true;
    FeatureArc* a = e->arc;
    FeatureArc* b = e->next->arc;
    if (a == b) return true;
    // An existing node stays a node and existing arcs stay whole: a ring
    // passing through does not take them apart.
    if (old_.count(node) || old_.count(a) || old_.count(b)) return true;
    for (const FeatureArc* x : {a, b})
        if (x->sides[0].polygon || x->sides[1].polygon) return true;
    auto* cell = static_cast<ArcVertex*>(utCalloc(1, sizeof(ArcVertex)));
    if (!cell) return false;
    if (a->endNode != node) feReverseArc(a);
    if (b->beginNode != node) feReverseArc(b);
    feUnlinkArcFromNodes(a);
    feUnlinkArcFromNodes(b);
    cell->vertex = node;
    ArcVertex* last = a->vertices;
    while (last && last->next) last = last->next;
    cell->prev = last;
    (last ? last->next : a->vertices) = cell;
    cell->next = b->vertices;
    if (b->vertices) b->vertices->prev = cell;
    b->vertices = nullptr;
    a->endNode = b->endNode;
    arcIds_.erase(b->id);
    feDeleteFeatureArc(c_, &b, 0);
    feSetNodeOrVertex(&c_->nodes, node, 'v');
    feLinkArcToNodes(a);
    return true;
}

FeaturePoint* GisImport::freshNodeAt(int index) {
    FeaturePoint*& p = at_[static_cast<std::size_t>(index)];
    if (p) return p;
    p = feiTryNewFeaturePoint(c_, 'n');
    if (!p) return nullptr;
    p->x = values_[index].x, p->y = values_[index].y, p->z = elevationAt(index);
    // Its id is entered in nodeIds_ only if points come after (addPoints).
    nodesUnlisted_ = true;
    return p;
}

namespace {

// The keys of stretches: a directed edge between two places, or a ring
// without junctions by its lowest place.
std::uint64_t edgeKey(int from, int to) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
}

// An open-addressing table from stretch keys to their arcs, sized once.
class StretchTable {
public:
    explicit StretchTable(std::size_t most) {
        std::size_t size = 16;
        while (size < 2 * most) size *= 2;
        keys_.assign(size, kEmpty);
        arcs_.assign(size, nullptr);
    }
    // The slot of the key: its arc, or null where it is new (then set it).
    FeatureArc*& at(std::uint64_t key) {
        std::size_t i = slot(key);
        while (keys_[i] != kEmpty && keys_[i] != key) i = (i + 1) & (keys_.size() - 1);
        keys_[i] = key;
        return arcs_[i];
    }

    // The key's first slot, read ahead of its lookup: the slots lie at
    // random over a table larger than the caches.
    void prefetch(std::uint64_t key) const {
        const std::size_t i = slot(key);
        __builtin_prefetch(&keys_[i]);
        __builtin_prefetch(&arcs_[i]);
    }

private:
    std::size_t slot(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> 20 & (keys_.size() - 1); }
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    std::vector<std::uint64_t> keys_;
    std::vector<FeatureArc*> arcs_;
};

}  // namespace

bool GisImport::addRingsToEmptyCoverage(const std::vector<GisRing>& rings, const std::function<void()>& pointsRead) {
    const bool progress = progress_;
    progress_ = progress && rings.size() >= 30;
    const long long ringCount = static_cast<long long>(rings.size());
    // Every ring as its places, a repeated place and the closing point left
    // out.
    std::size_t total = 0;
    for (const GisRing& r : rings) total += static_cast<std::size_t>(std::max(r.count, 0));
    std::vector<int> places;
    std::vector<std::size_t> starts(rings.size() + 1, 0);
    places.reserve(total);
    beginPass("Generating Arcs for Polygons", ringCount);
    long long done = 0;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        if (!step(++done)) return false;
        const GisRing& r = rings[k];
        starts[k] = places.size();
        for (int i = 0; i < r.count; ++i) {
            // A point exactly where the place of the point before it or of
            // the ring's first point lies is that place: the points stored
            // lie farther apart than the tolerance, so the table would find
            // no other, and finding it changes nothing the table keeps
            // (every ring ends so).
            const Mpoint3& q = r.points[i];
            int at = -1;
            if (i > 0)
                for (const int known : {places.back(), places[starts[k]]})
                    if (values_[known].x == q.x && values_[known].y == q.y) {
                        at = known;
                        break;
                    }
            if (at < 0) at = look(q);
            if (at < 0) return outOfMemory();
            if (places.size() == starts[k] || places.back() != at) places.push_back(at);
        }
        while (places.size() - starts[k] > 1 && places.back() == places[starts[k]]) places.pop_back();
    }
    starts[rings.size()] = places.size();
    // Every point has its place: the table's search goes, and the points
    // themselves where the caller lets them go (only the places' own
    // coordinates are read from here on).
    utFreeHashTable(table_);
    table_ = nullptr;
    if (pointsRead) pointsRead();
    utReturnFreedMemory();
    auto ringOf = [&](std::size_t k) {
        return std::pair<const int*, int>(places.data() + starts[k], static_cast<int>(starts[k + 1] - starts[k]));
    };

    // A place is a junction where it has other than two neighbours along
    // the rings, or a ring turns back on itself there: arcs begin and end
    // at junctions, and every other place lies inside one arc.
    const std::size_t count = at_.size();
    std::vector<int> neighbours(2 * count, -1);
    std::vector<char> junction(count, 0);
    auto link = [&](int a, int b) {
        int* n = &neighbours[2 * static_cast<std::size_t>(a)];
        if (n[0] < 0) n[0] = b;
        else if (n[0] != b && n[1] < 0) n[1] = b;
        else if (n[0] != b && n[1] != b) junction[static_cast<std::size_t>(a)] = 1;
    };
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const auto [p, m] = ringOf(k);
        if (m < 3) continue;
        for (int i = 0; i < m; ++i) {
            const int a = p[i], b = p[(i + 1) % m], before = p[(i + m - 1) % m];
            link(a, b);
            link(b, a);
            if (before == b) junction[static_cast<std::size_t>(a)] = 1;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        if (neighbours[2 * i] >= 0 && neighbours[2 * i + 1] < 0) junction[i] = 1;
    std::vector<int>().swap(neighbours);

    // Each ring's stretches from junction to junction as arcs, in ring
    // order; a ring without junctions is one closed arc from its first place.
    std::size_t stretches = 0;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const auto [p, m] = ringOf(k);
        std::size_t here = 0;
        for (int i = 0; i < m; ++i) here += junction[static_cast<std::size_t>(p[i])];
        stretches += std::max<std::size_t>(here, 1);
    }
    StretchTable table(stretches);
    std::vector<FeatureArc*> ringArcs;
    std::vector<std::size_t> arcStarts(rings.size() + 1, 0);
    ringArcs.reserve(rings.size());
    beginPass("Reducing Arcs for Polygons", ringCount);
    done = 0;
    auto makeArc = [&](const int* p, int m, int from, int length) -> FeatureArc* {
        appendAtTails();
        FeatureArc* arc = feiTryNewFeatureArc(c_);
        if (!arc) return nullptr;
        arc->id = ++maxArcId_;
        arc->beginNode = freshNodeAt(p[from]);
        arc->endNode = arc->beginNode ? freshNodeAt(p[(from + length) % m]) : nullptr;
        if (!arc->endNode) return nullptr;
        ArcVertex* last = nullptr;
        for (int i = 1; i < length; ++i) {
            const int place = p[(from + i) % m];
            FeaturePoint*& v = at_[static_cast<std::size_t>(place)];
            if (!v) {
                v = feiTryNewFeaturePoint(c_, 'v');
                if (!v) return nullptr;
                v->x = values_[place].x, v->y = values_[place].y, v->z = elevationAt(place);
            }
            auto* cell = static_cast<ArcVertex*>(utCalloc(1, sizeof(ArcVertex)));
            if (!cell) return nullptr;
            cell->vertex = v;
            cell->prev = last;
            (last ? last->next : arc->vertices) = cell;
            last = cell;
        }
        feLinkArcToNodes(arc);
        return arc;
    };
    // The stretches of the rings this far ahead are found, and their slots
    // read in, while the ring here waits for its own.
    struct Stretch {
        std::uint64_t key;
        int from, length;
    };
    constexpr std::size_t kAhead = 8;
    std::deque<Stretch> queued;
    std::array<int, kAhead> queuedCounts{};
    // Ring k's stretches in ring order.
    auto queue = [&](std::size_t k) {
        const std::size_t before = queued.size();
        auto add = [&](std::uint64_t key, int from, int length) {
            table.prefetch(key);
            queued.push_back({key, from, length});
        };
        const auto [p, m] = ringOf(k);
        int first = -1;
        for (int i = 0; i < m && first < 0; ++i)
            if (junction[static_cast<std::size_t>(p[i])]) first = i;
        if (m < 3) {
            // Not a ring: no arc.
        } else if (first < 0) {
            const int lowest = *std::min_element(p, p + m);
            add(edgeKey(lowest, lowest), 0, m);
        } else {
            for (int s = first, walked = 0; walked < m;) {
                int length = 1;
                while (!junction[static_cast<std::size_t>(p[(s + length) % m])]) ++length;
                const int e = (s + length) % m;
                add(std::min(edgeKey(p[s], p[(s + 1) % m]), edgeKey(p[e], p[(e + m - 1) % m])), s, length);
                walked += length;
                s = e;
            }
        }
        queuedCounts[k % kAhead] = static_cast<int>(queued.size() - before);
    };
    for (std::size_t k = 0; k < std::min(kAhead, rings.size()); ++k) queue(k);
    for (std::size_t k = 0; k < rings.size(); ++k) {
        if (!step(++done)) return false;
        arcStarts[k] = ringArcs.size();
        const int n = queuedCounts[k % kAhead];
        const auto [p, m] = ringOf(k);
        for (int i = 0; i < n; ++i) {
            const Stretch here = queued.front();
            queued.pop_front();
            FeatureArc*& arc = table.at(here.key);
            if (!arc && !(arc = makeArc(p, m, here.from, here.length))) return outOfMemory();
            // A ring that runs along one arc twice names it once.
            bool named = false;
            for (std::size_t j = arcStarts[k]; j < ringArcs.size() && !named; ++j) named = ringArcs[j] == arc;
            if (!named) ringArcs.push_back(arc);
        }
        if (k + kAhead < rings.size()) queue(k + kAhead);
    }
    arcStarts[rings.size()] = ringArcs.size();
    // Every place has its point now: what found them goes before the
    // polygons take their memory.
    table = StretchTable(0);
    std::vector<int>().swap(places);
    std::vector<char>().swap(junction);
    std::free(values_);
    values_ = nullptr;
    std::vector<FeaturePoint*>().swap(at_);
    std::vector<double>().swap(elevations_);
    utReturnFreedMemory();

    FeaturePoly* open = nullptr;
    beginPass("Generating Polygons", ringCount);
    done = 0;
    for (std::size_t k = 0; k < rings.size(); ++k) {
        if (!step(++done)) return false;
        const GisRing& r = rings[k];
        FeatureArc** list = ringArcs.data() + arcStarts[k];
        const int arcs = static_cast<int>(arcStarts[k + 1] - arcStarts[k]);
        if (r.id >= 0) {
            if (arcs == 0) {
                ++skipped_;
                open = nullptr;
                continue;
            }
            const int id = takePolygonId(r.id);
            appendAtTails();
            FeaturePoly* polygon = feiTryNewFeaturePoly(c_);
            if (!polygon) return outOfMemory();
            polygon->id = id;
            feBuildPolygonFromArcs(c_, polygon, list, arcs);
            if (r.labelX != 0 && r.labelY != 0) polygon->labelPoint.x = r.labelX, polygon->labelPoint.y = r.labelY;
            else feUpdatePolygonCentroid(polygon);
            open = polygon;
        } else if (!open || arcs == 0) {
            ++skipped_;
        } else {
            feBuildInsidePolygonFromArcs(c_, open, list, arcs);
        }
    }
    endPass();
    progress_ = progress;
    return true;
}

bool GisImport::addRings(const std::vector<GisRing>& rings, GisRingOptions options) {
    if (!c_->polys.head) {
        // The universal polygon, as feInitFeaturePolys makes it.
        c_->polys = {nullptr, nullptr, 0, 0, nullptr};
        if (!feiTryNewFeaturePoly(c_)) return outOfMemory();
    }
    // Nothing there yet to split, merge or keep: the rings' arcs are made
    // whole at once.
    if (!options.holesByPlace && !options.keepDoubledPoints && oldNodes_.empty() && oldArcs_.empty() &&
        !c_->nodes.head && !c_->arcs.head)
        return addRingsToEmptyCoverage(rings, options.pointsRead);
    std::unordered_set<const FeaturePoint*> kept;
    // A few rings go by too fast for a bar.
    const bool progress = progress_;
    progress_ = progress && rings.size() >= 30;
    const long long ringCount = static_cast<long long>(rings.size());
    // Each stretch between two ring points becomes a straight arc once.
    beginPass("Generating Arcs for Polygons", ringCount);
    long long done = 0;
    for (const GisRing& r : rings) {
        if (!step(++done)) return false;
        for (int k = 0; k + 1 < r.count; ++k) {
            const int ia = look(r.points[k]);
            const int ib = look(r.points[k + 1]);
            if (ia == ib) continue;
            FeaturePoint* pa = at_[static_cast<std::size_t>(ia)];
            FeaturePoint* pb = at_[static_cast<std::size_t>(ib)];
            if (pa && pb && straightArcBetween(pa, pb)) continue;
            appendAtTails();
            FeatureArc* arc = feiTryNewFeatureArc(c_);
            if (!arc) return outOfMemory();
            arc->id = takeArcId(0);
            arc->beginNode = nodeAt(ia);
            arc->endNode = arc->beginNode ? nodeAt(ib) : nullptr;
            if (!arc->endNode) return outOfMemory();
            feLinkArcToNodes(arc);
        }
    }
    if (!repairArcs()) return false;
    if (options.keepDoubledPoints)
        for (const GisRing& r : rings) {
            if (r.count > 0) kept.insert(at_[static_cast<std::size_t>(look(r.points[0]))]);
            for (int k = 1; k + 2 < r.count; ++k)
                if (look(r.points[k]) == look(r.points[k + 1])) kept.insert(at_[static_cast<std::size_t>(look(r.points[k]))]);
        }
    // Chains of straight pieces become arcs with vertices.
    const std::vector<FeaturePoint*> nodes = touched_;
    beginPass("Reducing Arcs for Polygons", static_cast<long long>(nodes.size()));
    done = 0;
    for (FeaturePoint* n : nodes) {
        if (!step(++done)) return false;
        if (!kept.count(n) && !mergeAtNode(n)) return outOfMemory();
    }
    feSortFeatureArcs(&c_->arcs);

    std::unordered_map<const FeaturePoint*, FeatureArc*> arcOfVertex;
    for (FeatureArc* a = c_->arcs.head; a; a = a->next)
        for (const ArcVertex* v = a->vertices; v; v = v->next) arcOfVertex.emplace(v->vertex, a);

    FeaturePoly* open = nullptr;
    std::vector<FeatureArc*> list;
    std::unordered_set<const FeatureArc*> seen;
    beginPass("Generating Polygons", ringCount);
    done = 0;
    for (const GisRing& r : rings) {
        if (!step(++done)) return false;
        list.clear();
        seen.clear();
        auto add = [&](FeatureArc* a) {
            if (a && seen.insert(a).second) list.push_back(a);
        };
        const FeaturePoint* previous = nullptr;
        bool waiting = false;
        for (int k = 0; k < r.count; ++k) {
            const FeaturePoint* q = at_[static_cast<std::size_t>(look(r.points[k]))];
            if (!q) continue;
            if (q->nodeData) {
                if (previous && !waiting && previous != q)
                    for (const ArcEnd* e = q->nodeData->arcEnds; e; e = e->next) {
                        FeatureArc* a = e->arc;
                        if (!a->vertices && ((a->beginNode == previous && a->endNode == q) ||
                                             (a->beginNode == q && a->endNode == previous)))
                            add(a);
                    }
                previous = q;
                waiting = false;
            } else if (!waiting) {
                auto it = arcOfVertex.find(q);
                if (it != arcOfVertex.end()) add(it->second);
                waiting = true;
            }
        }
        if (r.id >= 0) {
            const int id = takePolygonId(r.id);
            if (list.empty()) {
                ++skipped_;
                polygonIds_.erase(id);
                open = nullptr;
                continue;
            }
            appendAtTails();
            FeaturePoly* polygon = feiTryNewFeaturePoly(c_);
            if (!polygon) return outOfMemory();
            polygon->id = id;
            feBuildPolygonFromArcs(c_, polygon, list.data(), static_cast<int>(list.size()));
            if (r.labelX != 0 && r.labelY != 0) polygon->labelPoint.x = r.labelX, polygon->labelPoint.y = r.labelY;
            else feUpdatePolygonCentroid(polygon);
            open = polygon;
            continue;
        }
        FeaturePoly* owner = open;
        if (options.holesByPlace && r.count > 0) {
            owner = feFindPolygonContainingPoint(r.points[0].x, r.points[0].y);
            if (owner && owner->id == 0) owner = nullptr;
            if (owner && old_.count(owner)) reachedOld_ = true;
        }
        if (!owner || list.empty()) ++skipped_;
        else feBuildInsidePolygonFromArcs(c_, owner, list.data(), static_cast<int>(list.size()));
    }
    endPass();
    progress_ = progress;
    return true;
}

void GisImport::finish(int skipped) {
    endPass();
    for (FeatureArc* a = c_->arcs.head; a; a = a->next) feUpdateArcMidpoint(c_, a);
    feSortFeatureArcs(&c_->arcs);
    feSortFeaturePolys(&c_->polys);
    for (FeaturePoint* p = c_->nodes.head; p; p = p->next) p->work = 0;
    skipped += skipped_;
    if (!merged_.empty())
        gnMessage(mkInformation, gnFormatText("%zu points of %s lay within %.3g of another point and were merged with "
                                              "it.",
                                              merged_.size(), name_.c_str(), tolerance_)
                                     .c_str());
    if (renumbered_ > 0)
        gnMessage(mkInformation,
                  gnFormatText("%d ids of %s were in use and were given new ones.", renumbered_, name_.c_str()).c_str());
    if (skipped > 0)
        gnMessage(mkWarning, gnFormatText("%d parts, rings or holes of %s had too few points or no place and were "
                                          "skipped.",
                                          skipped, name_.c_str())
                                 .c_str());
}
