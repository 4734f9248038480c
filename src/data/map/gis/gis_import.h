// The builder the GIS imports share: a tolerance table of the coverage's
// nodes and vertices and of every point read, so that coincident points
// become one node or vertex, and the id bookkeeping that keeps file ids
// unless they are taken.
#pragma once

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <unordered_set>
#include <vector>

#include "foundation/hash.h"
#include "data/map/coverage/coverage.h"

// One ring as read: id > 0 an outer ring with that polygon id, 0 an outer
// ring that takes the next free id, < 0 a hole of the last outer ring.
struct GisRing {
    int id;
    const Mpoint3* points;
    int count;
    double labelX = 0, labelY = 0;  // used when both are nonzero
};

struct GisRingOptions {
    // A hole goes to the smallest polygon around its first point (not to
    // the last outer ring), and is skipped when there is none.
    bool holesByPlace = false;
    // A point repeated inside a ring marks a node where the ring passes
    // from one arc to the next, and a ring's first point begins its first
    // arc: both stay nodes.
    bool keepDoubledPoints = false;
    // Called once every point of the rings has its place in a coverage that
    // was empty, after which their points are not read: the caller may let
    // them go (a large file's rings hold hundreds of megabytes).
    std::function<void()> pointsRead;
};

// The ids in use of one kind. File ids mostly come in increasing order:
// while they do, a sorted list holds them (a million polygons' ids in a
// hash set cost a heap block each); the first out of order or taken out
// moves them to a hash set.
class GisIdSet {
public:
    std::size_t count(int id) const {
        if (hashed_) return set_.count(id);
        return std::binary_search(sorted_.begin(), sorted_.end(), id) ? 1 : 0;
    }
    // True when the id was not there yet.
    bool insert(int id) {
        if (!hashed_) {
            if (sorted_.empty() || id > sorted_.back()) {
                sorted_.push_back(id);
                return true;
            }
            if (count(id)) return false;
            toHashed();
        }
        return set_.insert(id).second;
    }
    void erase(int id) {
        if (!hashed_) toHashed();
        set_.erase(id);
    }
    void reserve(std::size_t n) {
        if (hashed_) set_.reserve(n);
        else sorted_.reserve(n);
    }
    std::size_t size() const { return hashed_ ? set_.size() : sorted_.size(); }

private:
    void toHashed() {
        set_.reserve(sorted_.size() + 1);
        set_.insert(sorted_.begin(), sorted_.end());
        std::vector<int>().swap(sorted_);
        hashed_ = true;
    }
    bool hashed_ = false;
    std::vector<int> sorted_;
    std::unordered_set<int> set_;
};

// Told the text of each build pass as its progress bar starts; the tests
// press Escape at a chosen pass through it.
extern void (*giiPassStarted)(const char* text);

class GisImport {
public:
    GisImport(Coverage* coverage, std::string fileName);
    ~GisImport();
    GisImport(const GisImport&) = delete;
    GisImport& operator=(const GisImport&) = delete;

    // Every point that will be looked up, before start.
    void addExtent(const Mpoint3& p);
    // Creates the table and enters the coverage's nodes and vertices (not
    // needed for plain points alone: withTable false); false after the
    // out-of-memory report with the owner's name.
    bool start(const char* owner, bool withTable = true);

    // Room in the id bookkeeping for about this many more arcs.
    void reserveArcs(std::size_t n) { arcIds_.reserve(arcIds_.size() + n); }
    // The calls that make records answer false when one could not be had:
    // the import was then undone and the user told, once.

    // Plain points with the file's ids (id, place), in order; an id of 0
    // or less asks for a fresh one.
    bool addPoints(const std::vector<std::pair<int, Mpoint3>>& points);
    // An arc through the points: consecutive repeats dropped, ends on nodes
    // (a vertex found there becomes a node), a shared middle point a node.
    bool addLine(int id, const Mpoint3* points, int count);
    // Splits arcs at the nodes they hold as vertices, then deletes repeats.
    bool repairArcs();
    // Polygons from closed rings (first point repeated at the end): one arc
    // per stretch between junctions, shared edges one arc. False also when
    // the user pressed Escape and the import was undone.
    bool addRings(const std::vector<GisRing>& rings, GisRingOptions options = {});
    // Arc label points, sorting, and the messages about renumbered ids and
    // skipped pieces.
    void finish(int skipped);
    // Pieces the caller found too short to hand over, for finish's Warning.
    void countSkipped(int n) { skipped_ += n; }

    // The build passes show the progress bar only when the caller allows it
    // (long files). A pass begins with its text and the number of items;
    // step reports the items done and is false when the user pressed Escape
    // and the import was undone: the coverage is then as it was before.
    void allowProgress(bool on) { progress_ = on; }
    void beginPass(const char* text, long long items);
    bool step(long long done);
    void endPass();
    // Removes everything this import made and puts back what it changed.
    void undo();

private:
    int look(const Mpoint3& p);
    // No memory for a record: undone and reported; false.
    bool outOfMemory();
    // True when the points, all met before, are an existing arc's.
    bool repeatsAnArc(const std::vector<int>& index) const;
    // Null when the node could not be had.
    FeaturePoint* nodeAt(int index);
    // The wanted id when it is free, else the next after the largest (a
    // wanted id that was taken counts as renumbered).
    int takeId(GisIdSet& used, int& largest, int wanted);
    int takeArcId(int wanted);
    // The next new arc or polygon goes to the end of its list, where the
    // repairs' scans meet it and nothing is walked to place it: the import
    // gives its records their ids itself, the lists are in file order
    // meanwhile, and finish sorts them and works out their gap flags.
    void appendAtTails();
    int takePolygonId(int wanted);
    // False, nothing changed, when the vertex cell could not be had.
    bool mergeAtNode(FeaturePoint* node);
    // addRings into a coverage that holds no node and no arc yet: each
    // ring's stretches between junctions become arcs at once (a stretch two
    // rings share, once), with no straight arc per edge to merge again. The
    // tolerance table's search goes once every point has its place, the
    // places' coordinates once the arcs are made: the rings are the last a
    // shapefile holds, and nothing is looked up after them.
    bool addRingsToEmptyCoverage(const std::vector<GisRing>& rings, const std::function<void()>& pointsRead);
    // The node at a place of the table, made when there is none.
    FeaturePoint* freshNodeAt(int index);
    // Splits every arc at each of the marked nodes it holds as a vertex,
    // node by node, as giiSplitArcsAtNode does over the whole arc list.
    // False when an arc could not be had (the arcs split so far stay split).
    bool splitAtNodes(const std::vector<FeaturePoint*>& marked);
    // True while undo can give back exactly the coverage there was: before
    // the repairs, or when every existing arc is still there and either the
    // import never reached an existing record or the repairs' copies of
    // them were taken.
    bool canUndo() const;

    Coverage* c_;
    std::string name_;
    std::string owner_ = "giImport";  // named in the out-of-memory report
    Mpoint3 min_{1e300, 1e300, 0}, max_{-1e300, -1e300, 0};
    long long total_ = 0;
    // Points closer than this part of the largest coordinate are one point.
    static constexpr double kRelativeTolerance = 1e-10;
    double tolerance_ = 0;
    // The places of points merged into another point not exactly theirs.
    std::set<std::pair<double, double>> merged_;
    HashTable* table_ = nullptr;
    Mpoint3* values_ = nullptr;
    std::vector<FeaturePoint*> at_;  // the feature point at each table index
    // The z of the first point read at each table index, up to the last
    // that is not zero; the others are zero.
    std::vector<double> elevations_;
    double elevationAt(int index) const {
        const std::size_t at = static_cast<std::size_t>(index);
        return at < elevations_.size() ? elevations_[at] : 0.0;
    }
    std::vector<FeaturePoint*> touched_;
    // Working arrays of addLine, kept from line to line.
    std::vector<int> index_;
    mutable std::vector<const FeaturePoint*> path_;
    GisIdSet nodeIds_, arcIds_, polygonIds_;
    bool nodesUnlisted_ = false;  // nodes made whose ids nodeIds_ does not hold yet
    int maxArcId_ = 0, maxPolygonId_ = 0;
    int renumbered_ = 0;
    int skipped_ = 0;

    // What the coverage held before the import, in list order, to undo it.
    std::vector<FeaturePoint*> oldNodes_, oldPoints_;
    std::vector<int> oldWork_;
    std::vector<FeatureArc*> oldArcs_;
    std::vector<FeaturePoly*> oldPolys_;
    std::unordered_set<const void*> old_;
    std::vector<FeaturePoint*> madeNodes_;  // existing vertices this import made nodes
    std::int32_t oldLastNodeId_ = 0;
    BYTE oldArcGaps_ = 0, oldPolyGaps_ = 0;
    bool polysInitialised_ = false;
    int oldIndices_ = 0;  // table indices below this stand for existing points
    bool reachedOld_ = false;
    bool repaired_ = false;

    // The existing records as the repairs found them, taken as they begin,
    // so that undo can put back what the repairs changed of them: each
    // arc's fields and vertex points, each node's chain of existing arc
    // ends, each polygon's boundary and holes.
    struct SavedArc {
        FeatureArc* arc;
        FeatureArc fields;
        std::vector<FeaturePoint*> vertices;
    };
    struct SavedChain {
        FeaturePoint* node;
        std::vector<ArcEnd*> ends;
    };
    struct SavedPolygon {
        FeaturePoly* polygon;
        FeaturePoly fields;
        std::vector<PolygonHole*> holes;
    };
    std::vector<SavedArc> savedArcs_;
    std::vector<SavedChain> savedChains_;
    std::vector<SavedPolygon> savedPolygons_;
    bool saved_ = false;
    // Takes the copies above; false when there was no memory for them.
    bool saveExisting();
    // Puts the existing records back from the copies, after undo has
    // removed what the import made.
    void restoreExisting();

    bool progress_ = false;
    bool inPass_ = false;
    std::string passText_;
    long long passItems_ = 0;
    double threshold_ = 0;
};
