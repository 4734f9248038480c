// Reading a map file into the coverages in memory.
//
// Ids in the file name nodes (arc ends) and arcs (polygon boundaries). A
// file of tens of thousands of arcs cannot afford a walk of the lists per
// reference, so the reader keeps an index of ids per coverage; an id that
// more than one object holds falls back to the walk of the list, which
// decides which of them is meant.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/datasets/material.h"
#include "data/files/card_file.h"
#include "data/files/xy_series_file.h"
#include "foundation/heap.h"
#include "data/grid/grid_frame.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/coverage/point_arrays.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/map/mapfile/map_file.h"
#include "data/map/topology/build_polygons.h"
#include "data/series/xy/xy_series.h"
#include "foundation/font_record.h"
#include "foundation/messages.h"
#include "foundation/palette.h"

namespace {

// Warning texts for a transient value whose series is missing. The text for list n stands at n -
// 1, so list 5 takes entry 4, the river stage text. The order has to follow the list numbers
// readTransient is called with, and a new list needs its text here: a shorter table would leave a
// null pointer for the %s.
const char* const kQuantityTexts[kAttSeriesListCount] = {
    "(associated with transient specified head head)",
    "(associated with transient specified head concentration)",
    "(associated with transient general head head)",
    "(associated with transient general head concentration)",
    "(associated with transient river stage)",
    "(associated with transient river concentration)",
    "(associated with transient stream stage)",
    "(associated with transient stream flow rate)",
    "(associated with transient stream concentration)",
    "(associated with transient well flux)",
    "(associated with transient well concentration)",
    "(associated with transient recharge rate)",
    "(associated with transient recharge concentration)",
    "(associated with transient et rate)",
    "(associated with transient et elevation)",
    "(associated with transient et extinct)",
    "(associated with transient et concentration)",
    "(associated with transient observation value)",
};

// Nodes of one coverage by id, in no particular order.
struct NodeIndex {
    // One id can hold several nodes, since a file may repeat an id; the vector keeps them all, so
    // a user can see that the id is ambiguous. An entry may also be an empty vector, left by
    // dropFrom or by a lookup with [], and then means the same as no entry.
    std::unordered_map<int, std::vector<FeaturePoint*>> ids;
};

// Arcs of one coverage by id, with the same rules as NodeIndex: several arcs under one id are
// kept, and an empty vector counts as not found.
struct ArcIndex {
    std::unordered_map<int, std::vector<FeatureArc*>> ids;
};

// Takes one pointer out of an id's vector and keeps the order of the rest. An item that is not
// there is no error, and the vector stays in the map even when it becomes empty.
template <class T>
void dropFrom(std::vector<T*>& v, T* item) {
    const auto it = std::find(v.begin(), v.end(), item);
    if (it != v.end()) v.erase(it);
}

// Reads the file card by card. run() takes a line, feGetMapFileToken cuts off its keyword, and
// act() stores the values in the object that is open. At most one of point_, arc_ and polygon_ is
// set at a time: each card that starts an object clears the others, and END clears all three. The
// drawing pointers live apart from these. Cards that announce a count read their following lines
// themselves through nextLine().
class MapReader {
public:
    // A null path becomes an empty text, because a std::string must not be made from a null
    // pointer. The file stays the caller's; the reader does not close it.
    MapReader(std::FILE* file, const char* path) : file_(file), path_(path ? path : "") {}
    ~MapReader();
    bool run();

private:
    // ---- lines and values
    bool nextLine() {
        if (!daReadLine(line_, file_)) return false;
        ++lineNumber_;
        return true;
    }
    // Gives 0 unless the token reader stores a number, so the result cannot tell a missing number
    // from a written 0. Where that matters, as in setId and readObservation, daGetIntToken is
    // called directly and its return value tested.
    int readInt() {
        int v = 0;
        daGetIntToken(line_, &v);
        return v;
    }
    double readDouble() {
        double v = 0.0;
        daGetDoubleToken(line_, &v);
        return v;
    }
    std::string readString() {
        std::string s;
        daGetToken(line_, s);
        return s;
    }
    bool closedChain(const std::vector<FeatureArc*>& arcs) const;
    void dropBoundary();
    void warnLine(const std::string& what) {
        gnMessage(mkWarning, gnFormatText("%s, line %d: %s", path_.c_str(), lineNumber_, what.c_str()).c_str());
    }
    // The file holds each part as 0 to 255, while the palette search takes 0 to 1, so 255 becomes
    // 1.0 and 51 becomes 0.2. The three reads are separate declarators to fix their order; as
    // arguments of one call they could be evaluated in any order and swap the colours.
    int nearestColour() {
        const int r = readInt(), g = readInt(), b = readInt();
        return gnGetNearestPaletteColor(r / 255.0, g / 255.0, b / 255.0);
    }

    // ---- keywords
    void act(int code);
    void beginCoverage();
    void setCoverageType();
    void readTypes();
    void newPoint(char kind);
    void setId();
    void newArc();
    void closeArc();
    void readArcNodes();
    void readArcVertices();
    void newPolygon();
    bool readBoundary(bool outer);
    void readAttribute(int code);
    void readObservation();
    void readDrawing(int code);

    // Reads a transient value: the flag, then the constant or a series of
    // list `listNumber` (1 to 18).
    void readTransient(std::int32_t& flag, double& value, TimeSeries*& series, int listNumber);
    TimeSeries* seriesFor(int id, int listNumber);

    // A new drawing object; null after the out-of-memory report, which ends
    // the read.
    template <class T>
    T* make() {
        T* o = new (std::nothrow) T();
        if (!o) {
            gnOutOfMemory("feReadMapFile");
            failed_ = true;
        }
        return o;
    }
    FpointAtts* pointAtts() { return point_ && point_->nodeData ? &point_->nodeData->atts : nullptr; }
    Coverage* coverage() { return currentCoverage; }
    NodeIndex* nodeIndex(Coverage* c);
    ArcIndex* arcIndex(Coverage* c);
    FeatureArc* findArc(Coverage* c, int id);

    std::FILE* file_;
    std::string path_;
    DaLine line_{"feReadMapFile"};
    int lineNumber_ = 0;
    bool failed_ = false;  // memory ran out
    // The series of this file as its XY1 cards give them, looked up by card number. It is only a
    // staging list: seriesFor copies what a value refers to into the list of that attribute, and
    // the destructor frees the rest.
    TimeSeriesList* series_ = nullptr;

    FeaturePoint* point_ = nullptr;
    FeatureArc* arc_ = nullptr;
    FeaturePoly* polygon_ = nullptr;
    MapShape* shape_ = nullptr;  // the most recent rectangle or oval of this read
    // True from a RECT or OVAL card to the next END. shape_ itself outlives END, so this flag, not
    // the pointer, decides whether a line style card belongs to the shape.
    bool shapeCurrent_ = false;
    MapLine* mapLine_ = nullptr;
    bool lineCurrent_ = false;
    int vertexCounter_ = 0;
    MapText* text_ = nullptr;
    // The coverage that was current at the last ACTCOV card. It is made current again only after
    // the whole file is read, as each BEGCOV may move currentCoverage on.
    Coverage* activate_ = nullptr;
    // True until the first polygon of a coverage is read, and again after ENDCOV. newPolygon uses
    // it to fill the polygon that heads the list instead of making another.
    bool firstPolygon_ = true;
    // The third number of the last XY card. The point itself gets the coverage's elevation; this
    // value is put into its z only if an observation layer card follows.
    double lastZ_ = 0.0;

    // Built for a coverage at its first lookup. From then on, whatever adds, renumbers or deletes
    // a node or arc here must change the index too, or a later lookup returns a deleted object or
    // misses a new one. Code that finds no index yet does nothing, since the build will walk the
    // list as it then is.
    std::unordered_map<Coverage*, NodeIndex> nodeIndexes_;
    std::unordered_map<Coverage*, ArcIndex> arcIndexes_;
    // Only the lists whose index this reader opened, so that the destructor does not close an
    // index someone else opened earlier.
    std::vector<TimeSeriesList*> indexedLists_;
};

// series_ is normally among the indexed lists, so the indexes are closed first; freeing it before
// the loop would leave the loop with a dangling pointer. Running this in the destructor covers
// every return path of run().
MapReader::~MapReader() {
    for (TimeSeriesList* list : indexedLists_) xyCloseSeriesIndex(list);
    xyFreeTimeSeriesList(series_);
}

// try_emplace tells whether the entry is new, so the walk over the node list happens once per
// coverage. Only the nodes list is indexed; plain points and arc vertices cannot be arc ends by
// id. The returned address stays valid when other coverages are added, as unordered_map does not
// move its elements.
NodeIndex* MapReader::nodeIndex(Coverage* c) {
    auto [it, made] = nodeIndexes_.try_emplace(c);
    if (made)
        for (FeaturePoint* p = c->nodes.head; p; p = p->next)
            if (p->nodeData) it->second.ids[p->nodeData->id].push_back(p);
    return &it->second;
}

ArcIndex* MapReader::arcIndex(Coverage* c) {
    auto [it, made] = arcIndexes_.try_emplace(c);
    if (made)
        for (FeatureArc* a = c->arcs.head; a; a = a->next) it->second.ids[a->id].push_back(a);
    return &it->second;
}

// Null when no arc has the id. With a single holder the index answers at once. With several, the
// vector's order is not trusted: setId appends an arc when it gets its id, which need not be the
// list order.
FeatureArc* MapReader::findArc(Coverage* c, int id) {
    const auto& ids = arcIndex(c)->ids;
    const auto it = ids.find(id);
    if (it == ids.end() || it->second.empty()) return nullptr;
    if (it->second.size() == 1) return it->second.front();
    // Several arcs share the id: the first in list order is meant.
    for (FeatureArc* a = c->arcs.head; a; a = a->next)
        if (a->id == id) return a;
    return nullptr;
}

bool MapReader::run() {
    if (!file_) return false;
    if (line_.outOfMemory || line_.buffer.empty()) {
        gnOutOfMemory("feReadMapFile");
        return false;
    }
    // The staging list must exist before the first card, while its index is only a matter of
    // speed: if the index cannot be opened, the read goes on without it.
    series_ = xyNewTimeSeriesList(1, 500);
    if (!series_) return false;
    if (xyOpenSeriesIndex(series_)) indexedLists_.push_back(series_);
    // Attribute lists are numbered from 1. One that already has an index is passed over, and so
    // stays indexed after the read.
    for (int i = 1; i <= kAttSeriesListCount; ++i)
        if (TimeSeriesList* list = feGetAttSeriesList(i); list && !list->index && xyOpenSeriesIndex(list))
            indexedLists_.push_back(list);

    while (!failed_ && nextLine()) act(feGetMapFileToken(line_));
    // nextLine() gives false both at the end of the file and when the line buffer could not grow;
    // this flag tells the two apart. The closeArc() after it catches an arc that the end of the
    // file cut off before its NODES card.
    if (line_.outOfMemory) failed_ = true;
    closeArc();

    if (activate_) currentCoverage = activate_;
    if (Coverage* c = currentCoverage) {
        feSortFeatureArcs(&c->arcs);
        feSortFeaturePolys(&c->polys);
    }
    return !failed_;
}

// Sends one card to its handler. Cards of the coverage, the objects and the observations are dealt
// with here; what is left goes by number, codes from mkwOval up to readDrawing and lower ones to
// readAttribute. A new keyword therefore has to be placed on the right side of that border or get
// its own case.
void MapReader::act(int code) {
    Coverage* c = coverage();
    switch (code) {
        case mkwMap: case mkwUnixFont: case mkwOther: return;
        case mkwBegCov: beginCoverage(); return;
        case mkwActCov: activate_ = c; return;
        case mkwHidden: if (c) c->shown = 0; return;
        case mkwCovName:
            if (c) std::snprintf(c->name, sizeof c->name, "%s", readString().c_str());
            return;
        case mkwCovElev: if (c) c->elevation = readDouble(); return;
        case mkwCovAtts: setCoverageType(); return;
        // Both numbers are read before the owner is chosen. The first open record of point, arc
        // and polygon takes them, and the coverage only when none of these is set.
        case mkwBeLayers: {
            const int first = readInt(), last = readInt();
            if (FpointAtts* p = pointAtts()) p->beginLayer = first, p->endLayer = last;
            else if (arc_) arc_->atts.beginLayer = first, arc_->atts.endLayer = last;
            else if (polygon_) polygon_->atts.beginLayer = first, polygon_->atts.endLayer = last;
            else if (c) c->beginLayer = first, c->endLayer = last;
            return;
        }
        // The coverage stays current after its end card; only the first-polygon rule is set again,
        // for the next one.
        case mkwEndCov: firstPolygon_ = true; return;
        case mkwObject: case mkwInterp: case mkwMtype: case mkwAmtype: case mkwObts: {
            ObservationSettings* s = c ? c->observationSettings : nullptr;
            if (!s) return;
            if (code == mkwObject) {
                const std::string w = readString();
                if (w == "2DMESH" || w == "2dmesh" || w == "0") s->objectKind = 0;
                else if (w == "2DGRID" || w == "2dgrid" || w == "1") s->objectKind = 1;
                else if (w == "3DMESH" || w == "3dmesh" || w == "2") s->objectKind = 2;
                else if (w == "3DGRID" || w == "3dgrid" || w == "3") s->objectKind = 3;
            } else if (code == mkwInterp) {
                // The one number in the file sets two fields: 0 gives no interpolation in time
                // with the flag 1, 1 gives no interpolation in time with the flag 0, and 2 turns
                // interpolation in time on and leaves the flag as it was. Other numbers change
                // nothing.
                const int v = readInt();
                if (v == 0) s->interpolateInTime = 0, s->interpolateFlag = 1;
                else if (v == 1) s->interpolateInTime = 0, s->interpolateFlag = 0;
                else if (v == 2) s->interpolateInTime = 1;
            } else if (code == mkwMtype) {
                readTypes();
            } else if (code == mkwAmtype) {
                s->activeType = readInt();
            } else {
                s->obts = readInt();
            }
            return;
        }
        case mkwPoint: newPoint('p'); return;
        case mkwNode: newPoint('n'); return;
        // Three numbers are read but the third goes to lastZ_, not to the point, whose z is the
        // elevation of its coverage.
        case mkwXy:
            if (point_) {
                point_->x = readDouble();
                point_->y = readDouble();
                lastZ_ = readDouble();
                point_->z = point_->coverage ? point_->coverage->elevation : 0.0;
            }
            return;
        case mkwId: setId(); return;
        case mkwArc: newArc(); return;
        case mkwNodes: readArcNodes(); return;
        case mkwArcVertices: readArcVertices(); return;
        case mkwPolygon: newPolygon(); return;
        case mkwArcs: case mkwHarcs: readBoundary(code == mkwArcs); return;
        case mkwMatId:
            if (polygon_) {
                std::uint8_t created = 0;
                polygon_->atts.material = mlGetMaterialById(readInt(), &created);
            }
            return;
        case mkwEnd:
            // Must come before the pointers are cleared, because closeArc judges the arc that arc_
            // still names.
            closeArc();
            point_ = nullptr, arc_ = nullptr, polygon_ = nullptr;
            shapeCurrent_ = false, lineCurrent_ = false;
            return;
        case mkwSpecHead: case mkwSpecConc: case mkwGenHead: case mkwDrain: case mkwRiver: case mkwStream:
        case mkwBarrier: case mkwObservation:
            // The marker codes run in the same order as the arc kinds, so the kind is the distance
            // from mkwSpecHead plus 1: mkwSpecHead (12) gives 1 and mkwBarrier (18) gives 7. The
            // observation code lies outside that run and is named by itself. Inserting a keyword
            // between the two ends would shift the kinds.
            if (arc_) arc_->atts.kind = static_cast<BYTE>(code == mkwObservation ? akObservation : code - mkwSpecHead + 1);
            return;
        case mkwXy1:
            if (series_) daReadXYseriesBlock(line_, series_, file_);
            return;
        case mkwObs: readObservation(); return;
        case mkwObsName:
            if (FpointAtts* p = pointAtts(); p && p->observation) {
                const std::string name = readString();
                if (name.size() > 254) warnLine("the observation point's name is longer than 254 characters and was cut.");
                std::snprintf(p->observation->name, sizeof p->observation->name, "%s", name.c_str());
            }
            return;
        case mkwObsColor: {
            // Read before the owner is known. A point takes it only if its observation part exists
            // already, so the OBS card has to come first; an arc takes it through its observation
            // pointer.
            const int colour = nearestColour();
            if (FpointAtts* p = pointAtts()) {
                if (p->observation) p->observation->colorIndex = colour;
            } else if (arc_ && arc_->atts.observation) {
                *arc_->atts.observation = colour;
            }
            return;
        }
        case mkwObsLayer:
            if (FpointAtts* p = pointAtts()) {
                // The layer card marks the point as one whose own height counts, so the z kept
                // from the XY card replaces the coverage's elevation. XY has to stand before this
                // card, or the z of an earlier point is used.
                point_->z = lastZ_;
                const int n = readInt();
                if (p->observation) {
                    // A number below 1 means that no layer is used, and the stored layer is then 1
                    // rather than the number read: -1 gives useLayer 0 and layer 1, while 3 gives
                    // 1 and 3.
                    p->observation->useLayer = n < 1 ? 0 : 1;
                    p->observation->layer = n < 1 ? 1 : n;
                }
            }
            return;
        default: break;
    }
    if (code >= mkwOval) {
        readDrawing(code);
        return;
    }
    readAttribute(code);
}

// A current coverage without points and nodes is filled instead of leaving an empty one beside the
// new one. Otherwise a new coverage becomes current, which is null if none could be made; the
// handlers that need a coverage test for that.
void MapReader::beginCoverage() {
    closeArc();
    Coverage* c = coverage();
    if (!c || c->nodes.count > 0 || c->points.count > 0 || c->nodes.head || c->points.head) {
        Coverage* made = nullptr;
        feNewFeatureCoverage(&made);
        currentCoverage = made;
    }
    point_ = nullptr, arc_ = nullptr, polygon_ = nullptr;
}

void MapReader::setCoverageType() {
    Coverage* c = coverage();
    if (!c) return;
    const std::string w = readString();
    static const char* const names[][3] = {{"GENERAL", "general", "0"}, {"2DGRID", "2dgrid", "1"},
                                            {"2DMESH", "2dmesh", "2"},   {"MFLOCAL", "mflocal", "3"},
                                            {"MFAREAL", "mfareal", "4"}, {"MFLAYER", "mflayer", "5"},
                                            {"OBSERVE", "observe", "6"}};
    // A word that matches none of the names leaves the type at 0, the general coverage. Each type
    // is known by its upper-case name, its lower-case name or its number, so "MFAREAL", "mfareal"
    // and "4" all give 4.
    int type = 0;
    for (int t = 0; t < 7; ++t)
        if (w == names[t][0] || w == names[t][1] || w == names[t][2]) type = t;
    c->type = type;
    // Only an observation coverage has settings. They are made here with defaults, so the cards
    // that change them must follow the type card; without settings act() and readObservation
    // ignore those cards.
    if (type != ctObserve) return;
    feFreeObservationSettings(c->observationSettings);
    auto* s = utNew<ObservationSettings>();
    if (!s) {
        gnOutOfMemory("feReadMapFile");
        failed_ = true;
        return;
    }
    s->objectKind = 3;
    s->interpolateInTime = 0;
    s->interpolateFlag = 1;
    c->observationSettings = s;
}

// Replaces the measurement types of the coverage. act() calls it only when the settings exist,
// which is why they are not tested here.
void MapReader::readTypes() {
    ObservationSettings* s = coverage()->observationSettings;
    const int announced = std::max(0, readInt());
    // The arrays hold the lines there are, however many were announced.
    std::vector<std::string> names;
    std::vector<int> flags;
    // The count is tested before nextLine(), so no line past the announced ones is consumed. With
    // 3 announced and the file ending after 2, the loop leaves 2 names and typeCount becomes 2.
    while (static_cast<int>(names.size()) < announced && nextLine()) {
        // The leading number on the line is passed over: a type's number is its place in the list,
        // starting at 1, and that is what the OBS lines refer to.
        readInt();
        std::string name = readString();
        if (name.size() > 254) {
            warnLine("the measurement type's name is longer than 254 characters and was cut.");
            name.resize(254);
        }
        names.push_back(std::move(name));
        flags.push_back(readInt());
    }
    // The old arrays go and the count becomes 0 before anything new is allocated. Whatever fails
    // after this leaves null arrays with a count of 0; typeCount is raised only when both arrays
    // are filled.
    std::free(s->typeFlags);
    std::free(s->typeNames);
    s->typeFlags = nullptr;
    s->typeNames = nullptr;
    s->typeCount = 0;
    const std::size_t n = names.size();
    if (n == 0) return;
    // Each name has a row of 255 bytes, room for the 254 characters kept above and the closing
    // zero. These blocks are released with std::free, here and on the failure path.
    s->typeNames = static_cast<char(*)[255]>(utCalloc(n, 255));
    s->typeFlags = static_cast<std::int32_t*>(utCalloc(n, sizeof(std::int32_t)));
    if (!s->typeNames || !s->typeFlags) {
        gnOutOfMemory("feReadMapFile");
        std::free(s->typeFlags);
        std::free(s->typeNames);
        s->typeFlags = nullptr;
        s->typeNames = nullptr;
        failed_ = true;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(s->typeNames[i], 255, "%s", names[i].c_str());
        s->typeFlags[i] = flags[i];
    }
    s->typeCount = static_cast<std::int32_t>(n);
}

// Makes a point ('p') or node ('n') and leaves it open for the cards that follow. The others are
// cleared first, so those cards cannot reach an earlier object even when no point could be made.
void MapReader::newPoint(char kind) {
    closeArc();
    Coverage* c = coverage();
    arc_ = nullptr, polygon_ = nullptr, point_ = nullptr;
    if (!c) return;
    feNewFeaturePoint(c, &point_, kind);
    if (!point_) return;
    point_->z = c->elevation;
    if (kind == 'n') {
        // The node is entered under the id it was made with; its ID card, read later, moves it.
        // Without this entry a node made after the index was built could not be found as an arc
        // end.
        if (auto it = nodeIndexes_.find(c); it != nodeIndexes_.end())
            it->second.ids[point_->nodeData->id].push_back(point_);
    }
}

// Gives the open point, arc or polygon the id of the file. For nodes and arcs the index entry
// moves first, while the old id is still in the record: a node made as 12 whose card says 40
// leaves the vector of 12 and joins that of 40. Changing the id before that would look in the
// wrong vector and leave a stale entry.
void MapReader::setId() {
    int id = 0;
    // A card without its number (a file cut there) keeps the id the record
    // was made with, which no other record has.
    if (!daGetIntToken(line_, &id)) return;
    if (point_ && point_->nodeData) {
        // Plain points are not in the node index, so only nodes move there.
        if (point_->kind == 'n') {
            if (auto it = nodeIndexes_.find(point_->coverage); it != nodeIndexes_.end()) {
                dropFrom(it->second.ids[point_->nodeData->id], point_);
                it->second.ids[id].push_back(point_);
            }
        }
        point_->nodeData->id = id;
        feUpdateLastNodeId(id);
    } else if (arc_) {
        if (auto it = arcIndexes_.find(arc_->coverage); it != arcIndexes_.end()) {
            dropFrom(it->second.ids[arc_->id], arc_);
            it->second.ids[id].push_back(arc_);
        }
        arc_->id = id;
    } else if (polygon_) {
        polygon_->id = id;
    }
}

void MapReader::newArc() {
    closeArc();
    Coverage* c = coverage();
    point_ = nullptr, polygon_ = nullptr, arc_ = nullptr;
    if (!c) return;
    feNewFeatureArc(c, &arc_);
    if (!arc_) return;
    // Entered under its provisional id, as for nodes; polygon boundaries look arcs up through this
    // index.
    if (auto it = arcIndexes_.find(c); it != arcIndexes_.end()) it->second.ids[arc_->id].push_back(arc_);
}

// An arc whose block ended without its nodes cannot stay: every later use
// of an arc relies on both.
void MapReader::closeArc() {
    // readArcNodes sets both ends or deletes the arc, so a missing begin node alone shows that no
    // NODES card was taken. Every card that starts a new object calls this before it lets go of
    // arc_.
    if (!arc_ || arc_->beginNode) return;
    warnLine(gnFormatText("arc %d has no NODES line and is left out.", arc_->id));
    // Before the delete, since the arc's id is needed to find its entry, and an entry left behind
    // would point at freed memory.
    if (auto it = arcIndexes_.find(arc_->coverage); it != arcIndexes_.end()) dropFrom(it->second.ids[arc_->id], arc_);
    feDeleteFeatureArc(arc_->coverage, &arc_, 0);
    arc_ = nullptr;
}

// Finds the two nodes by id and ties the arc into their arc lists. The arc stays only if both are
// found; otherwise it is deleted and arc_ becomes null, so its VERTICES and attribute cards are
// ignored.
void MapReader::readArcNodes() {
    if (!arc_) return;
    if (arc_->beginNode) {
        // Linking the ends a second time would tangle the nodes' arc lists.
        warnLine(gnFormatText("arc %d already has its nodes; the line is ignored.", arc_->id));
        return;
    }
    Coverage* c = arc_->coverage;
    const int b = readInt(), e = readInt();
    FeaturePoint* ends[2] = {nullptr, nullptr};
    int matches[2] = {0, 0};
    NodeIndex* index = nodeIndex(c);
    // The second [] may add an entry and rehash the map, but references to the elements of an
    // unordered_map survive that, so vb stays good. When both ids are equal, vb and ve are the
    // same vector and both ends get the same node, which makes a loop.
    const auto& vb = index->ids[b];
    const auto& ve = index->ids[e];
    if (vb.size() <= 1 && ve.size() <= 1) {
        if (!vb.empty()) ends[0] = vb.front(), matches[0] = 1;
        if (!ve.empty()) ends[1] = ve.front(), matches[1] = 1;
    } else {
        // The walk from the head stops once both ends have a match.
        for (FeaturePoint* p = c->nodes.head; p && (matches[0] == 0 || matches[1] == 0); p = p->next) {
            if (!p->nodeData) continue;
            // A later match replaces an earlier one as long as the other end is still missing.
            // With nodes 5, 5, 7 in list order, "5 7" takes the second 5 and reports several; with
            // 7, 5, 5 the walk stops at the first 5 and reports nothing.
            if (p->nodeData->id == b) ends[0] = p, ++matches[0];
            if (p->nodeData->id == e) ends[1] = p, ++matches[1];
        }
    }
    const int ids[2] = {b, e};
    for (int end = 0; end < 2; ++end) {
        if (matches[end] == 0)
            gnMessage(mkWarning, gnFormatText("Error finding point %d while creating arc.", ids[end]).c_str());
        else if (matches[end] > 1)
            gnMessage(mkInformation, gnFormatText("Multiple points with id %d found while creating arc.", ids[end]).c_str());
    }
    // The ends are stored even when one is missing, so that the delete call below finds the node
    // that was found and can take it along.
    arc_->beginNode = ends[0];
    arc_->endNode = ends[1];
    if (matches[0] == 0 || matches[1] == 0) {
        // The found ends that no other arc holds go with the arc.
        for (FeaturePoint* n : ends)
            if (n && n->nodeData && !n->nodeData->arcEnds) dropFrom(index->ids[n->nodeData->id], n);
        // The arc leaves its index for the same reason as in closeArc: a polygon naming this id
        // must get "not found", not a deleted arc.
        if (auto it = arcIndexes_.find(c); it != arcIndexes_.end()) dropFrom(it->second.ids[arc_->id], arc_);
        feDeleteFeatureArc(c, &arc_, 1);
        arc_ = nullptr;
        return;
    }
    // Linking waits until both ends are known, so a refused arc never enters a node's arc list.
    // The last argument names the end: 0 for the begin node, 1 for the end node.
    feLinkArcEndToNode(ends[0], arc_, 0);
    feLinkArcEndToNode(ends[1], arc_, 1);
    feUpdateArcMidpoint(c, arc_);
}

// Reads the announced number of coordinate lines and appends them to the arc's doubly linked
// vertex list, keeping the file's order from begin node to end node. A file that ends early leaves
// the vertices read so far. Each vertex takes the coverage's elevation as its z.
void MapReader::readArcVertices() {
    if (!arc_) return;
    Coverage* c = arc_->coverage;
    const int announced = readInt();
    // Finds the tail first, so a second block for the same arc continues the list instead of
    // replacing it.
    ArcVertex* last = arc_->vertices;
    while (last && last->next) last = last->next;
    // Each vertex is made as its line is read, so a count beyond the file
    // makes nothing.
    for (int i = 0; i < announced && nextLine(); ++i) {
        auto* cell = static_cast<ArcVertex*>(std::calloc(1, sizeof(ArcVertex)));
        if (!cell) {
            gnOutOfMemory("feReadMapFile");
            failed_ = true;
            return;
        }
        FeaturePoint* v = nullptr;
        feNewFeaturePoint(c, &v, 'v');
        v->x = readDouble();
        v->y = readDouble();
        v->z = c->elevation;
        cell->vertex = v;
        cell->prev = last;
        (last ? last->next : arc_->vertices) = cell;
        last = cell;
    }
    // The midpoint depends on the vertices as well as the ends, so the value readArcNodes worked
    // out no longer holds once vertices are added.
    feUpdateArcMidpoint(c, arc_);
}

void MapReader::newPolygon() {
    closeArc();
    Coverage* c = coverage();
    point_ = nullptr, arc_ = nullptr, polygon_ = nullptr;
    if (!c) return;
    // The first polygon of a coverage is the universal one, which may already head the list; its
    // cards then fill that record. If the list is empty, the polygon is made like any other.
    if (firstPolygon_) {
        firstPolygon_ = false;
        polygon_ = c->polys.head;
        if (polygon_) return;
    }
    feNewFeaturePoly(c, &polygon_);
}

// Reads a list of arc ids and makes it the outer boundary (ARCS) or one hole (HARCS) of the open
// polygon. The result is false only when the boundary was refused, and then polygon_ is null and
// later cards of that polygon find no record; a count below 1 is accepted as no boundary.
bool MapReader::readBoundary(bool outer) {
    if (!polygon_) return true;
    Coverage* c = polygon_->coverage;
    const int announced = readInt();
    // Id 0 marks the universal polygon, which has holes but no outer boundary. An outer boundary
    // on it shows the older layout, so the arcs go to a polygon made for them and the universal
    // one is left as it is.
    if (outer && announced != 0 && polygon_->id == 0) {
        gnMessage(mkWarning,
                  "Early map file version detected.  Universal polygon will not be defined.  Rebuild the polygon "
                  "topology using the \"Build Polygons\" command in the Map Module.");
        feNewFeaturePoly(c, &polygon_);
    }
    if (announced < 1) return true;
    std::vector<FeatureArc*> arcs;
    bool ok = true;
    // A missing arc does not end the loop: the remaining lines still belong to this card, and each
    // missing id gets its own warning.
    for (int i = 0; i < announced && nextLine(); ++i) {
        const int id = readInt();
        FeatureArc* a = findArc(c, id);
        if (!a) {
            gnMessage(mkWarning, gnFormatText("Error finding arc %d while creating polygon.", id).c_str());
            ok = false;
            continue;
        }
        arcs.push_back(a);
    }
    if (!ok || arcs.empty()) {
        dropBoundary();
        return false;
    }
    // Tested before any arc side is changed, so a refusal here has nothing to undo. A second ARCS
    // card for a polygon that already has its outer boundary is refused as well.
    if (!closedChain(arcs) || (outer && polygon_->outer)) {
        warnLine(gnFormatText("the arcs of polygon %d do not make one closed boundary; the polygon is left out.",
                              polygon_->id));
        dropBoundary();
        return false;
    }
    // A side that another boundary holds already would be taken from it:
    // the boundary is undone and the polygon left out.
    std::vector<PolygonSide> saved;
    // Two entries for each arc, in the order of arcs: side k of arc i is at 2 * i + k, so side 1
    // of the fourth arc is entry 7. The copy is taken before the build, because the build
    // overwrites the sides.
    for (FeatureArc* a : arcs) saved.insert(saved.end(), {a->sides[0], a->sides[1]});
    // The head of the hole list before the build; a different head afterwards shows that a hole
    // was added in front and has to be taken off again.
    PolygonHole* holes = polygon_->holes;
    const int n = static_cast<int>(arcs.size());
    if (outer)
        feBuildPolygonFromArcs(c, polygon_, arcs.data(), n);
    else
        feBuildInsidePolygonFromArcs(c, polygon_, arcs.data(), n);
    bool taken = false;
    // Which side the polygon lies on is known only after the build, so the conflict is looked for
    // afterwards: a side that now names this polygon but named one before was taken over. An arc
    // shared with a neighbour on its other side is no conflict.
    for (std::size_t i = 0; i < arcs.size(); ++i)
        for (int k = 0; k < 2; ++k)
            if (arcs[i]->sides[k].polygon == polygon_ && saved[2 * i + k].polygon) taken = true;
    if (taken) {
        // All sides go back, not just the disputed one, since the whole boundary is given up. This
        // must happen before dropBoundary deletes the polygon, or the neighbour would lose its
        // side for good.
        for (std::size_t i = 0; i < arcs.size(); ++i) arcs[i]->sides[0] = saved[2 * i], arcs[i]->sides[1] = saved[2 * i + 1];
        if (outer) {
            polygon_->outer = nullptr;
        } else if (polygon_->holes != holes) {
            PolygonHole* made = polygon_->holes;
            polygon_->holes = made->next;
            utDelete(made);
        }
        warnLine(gnFormatText("an arc of polygon %d already bounds polygons on that side; the polygon is left out.",
                              polygon_->id));
        dropBoundary();
        return false;
    }
    feUpdatePolygonCentroid(polygon_);
    return true;
}

// True when the arcs, in the order given, lead from node to node and back to the start, each
// walked in either direction. For ends 1-2, 3-2, 3-1 the walk from 1 goes to 2, 3 and back to 1.
// One arc whose two ends are the same node also counts as closed. The list must not be empty, as
// front() is taken; readBoundary sees to that.
bool MapReader::closedChain(const std::vector<FeatureArc*>& arcs) const {
    std::vector<FeatureArc*> sorted = arcs;
    std::sort(sorted.begin(), sorted.end());
    // An arc named twice is refused: walked there and back it would return to its start without
    // enclosing anything. Sorting a copy brings equal pointers together and leaves the caller's
    // order alone.
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    const FeatureArc* first = arcs.front();
    // The first arc may be walked either way, so both its ends are tried. With 2-1, 2-3, 3-1 the
    // walk from node 2 reaches 1 and stops, as the second arc does not touch 1; the walk from 1
    // goes to 2, 3 and 1.
    for (FeaturePoint* start : {first->beginNode, first->endNode}) {
        FeaturePoint* at = start;
        bool walked = at != nullptr;
        for (const FeatureArc* a : arcs) {
            if (!walked) break;
            if (a->beginNode == at) at = a->endNode;
            else if (a->endNode == at) at = a->beginNode;
            else walked = false;
        }
        if (walked && at == start) return true;
    }
    return false;
}

// A boundary that cannot be made takes its polygon with it; the universal
// polygon stays, as every coverage needs it.
void MapReader::dropBoundary() {
    if (polygon_ && polygon_ != polygon_->coverage->polys.head) feDeleteFeaturePoly(polygon_->coverage, &polygon_);
    polygon_ = nullptr;
}

// Copies series `id` of this file into the attribute's own list, since the staging list is freed
// at the end of the read. The pointer to use is the one xyRemoveDuplicateTimeSeries returns, not
// the copy just added. Null has two meanings: with failed_ set memory ran out, otherwise there is
// no such series or list.
TimeSeries* MapReader::seriesFor(int id, int listNumber) {
    const TimeSeries* s = xyFindTimeSeriesById(series_, id);
    TimeSeriesList* list = feGetAttSeriesList(listNumber);
    if (!s || !list) return nullptr;
    if (!xyAddTimeSeries(list, s->x, s->y, s->count, s->name, s->xDeltaDisplay, s->xBegin, s->xIncrement,
                         s->xGrowth, s->yDeltaDisplay, s->yBegin, s->yIncrement, s->yGrowth, s->repeat, s->cycleStart,
                         s->id, s->xDecimals, s->yDecimals)) {
        failed_ = true;
        return nullptr;
    }
    return xyRemoveDuplicateTimeSeries(list);
}

void MapReader::readTransient(std::int32_t& flag, double& value, TimeSeries*& series, int listNumber) {
    // The flag goes straight into the record: "1 12.5" stores the constant 12.5, and "0 4" asks
    // for card 4. The series cards must therefore stand earlier in the file than the values that
    // use them.
    flag = readInt();
    if (flag != 0) {
        value = readDouble();
        return;
    }
    const int id = readInt();
    series = seriesFor(id, listNumber);
    if (series || failed_) return;
    gnMessage(mkWarning, gnFormatText("Could not find timeseries #%d %s %s", id, kQuantityTexts[listNumber - 1],
                                      "--using constant value instead")
                             .c_str());
    // Without its series the value counts as constant, and `value` keeps what the record held
    // before, since the card gave none. After a memory failure the method returns earlier and the
    // read ends.
    flag = 1;
}

// Stores one attribute value in the open object. The record is chosen in the order point, arc,
// polygon, and exactly one of pt, ar and po is set after the test below. Each case first asks
// need() for the part that holds the value, so the cards of one part may come in any order.
void MapReader::readAttribute(int code) {
    // The record of the current object and the part each keyword needs.
    FpointAtts* pt = pointAtts();
    ArcAtts* ar = pt ? nullptr : arc_ ? &arc_->atts : nullptr;
    FpolyAtts* po = pt || ar ? nullptr : polygon_ ? &polygon_->atts : nullptr;
    if (!pt && !ar && !po) return;

    // Makes sure the part exists in the open record. The three flags say which kinds of object may
    // hold it. False without failed_ means that this kind cannot, and the card is just ignored;
    // false with failed_ means that memory ran out and the read ends.
    auto need = [&](AttPartMask bit, bool points, bool arcs, bool polygons) {
        bool ok = false;
        if (pt && points) ok = feCreateFpointAtts(pt, bit);
        else if (ar && arcs) ok = feCreateArcAtts(ar, bit);
        else if (po && polygons) ok = feCreateFpolyAtts(po, bit);
        else return false;
        if (!ok) failed_ = true;
        return ok;
    };
    // A value card sets the arc's kind as well, so an arc with values but no marker card still
    // gets one. Points and polygons are left alone.
    auto setArcKind = [&](int kind) {
        if (ar) ar->kind = static_cast<BYTE>(kind);
    };
    // The part of each kind, whichever record holds it.
    auto specHead = [&] { return pt ? pt->specHead : ar ? ar->specHead : po->specHead; };
    // These look the part up at each call instead of keeping a pointer, because before need() has
    // run the part may not exist yet.
    auto specConc = [&] { return pt ? pt->specConc : ar ? ar->specConc : po->specConc; };
    auto genHead = [&] { return pt ? pt->genHead : ar ? ar->genHead : po->genHead; };
    auto drain = [&] { return pt ? pt->drain : ar ? ar->drain : po->drain; };

    switch (code) {
        case mkwSpecHHead: case mkwSpecHConc:
            if (!need(apSpecHead, true, true, true)) return;
            if (po) po->kind = akSpecHead;
            if (code == mkwSpecHHead) readTransient(specHead()->headConstant, specHead()->head, specHead()->headSeries, aslSpecHeadHead);
            else readTransient(specHead()->concConstant, specHead()->conc, specHead()->concSeries, aslSpecHeadConc);
            return;
        case mkwSpecCConc:
            if (!need(apSpecConc, true, true, true)) return;
            setArcKind(akSpecConc);
            // The first number on the card is passed over and the second is the concentration: "1
            // 35.0" stores 35.0.
            readInt();
            specConc()->conc = readDouble();
            return;
        case mkwGenHHead: case mkwGenHConc: case mkwGenHCond:
            if (!need(apGenHead, true, true, true)) return;
            setArcKind(akGenHead);
            if (code == mkwGenHHead) readTransient(genHead()->headConstant, genHead()->head, genHead()->headSeries, aslGenHeadHead);
            else if (code == mkwGenHConc) readTransient(genHead()->concConstant, genHead()->conc, genHead()->concSeries, aslGenHeadConc);
            else genHead()->conductance = readDouble();
            return;
        case mkwDrainCond: case mkwDrainElev:
            if (!need(apDrain, true, true, true)) return;
            setArcKind(akDrain);
            (code == mkwDrainCond ? drain()->conductance : drain()->elevation) = readDouble();
            return;
        default: break;
    }
    // Everything a polygon can still hold is settled in this branch, which always returns. The
    // code after it can therefore rely on pt or ar being set.
    if (po) {
        // Parts only polygons hold.
        if (code == mkwRchRate || code == mkwRchConc) {
            if (!need(ppRecharge, false, false, true)) return;
            RechargeAtts* r = po->recharge;
            if (code == mkwRchRate) readTransient(r->rateConstant, r->rate, r->rateSeries, aslRechargeRate);
            else readTransient(r->concConstant, r->conc, r->concSeries, aslRechargeConc);
        } else if (code >= mkwEtRate && code <= mkwEtConc) {
            if (!need(ppEt, false, false, true)) return;
            EtAtts* t = po->et;
            if (code == mkwEtRate) readTransient(t->rateConstant, t->rate, t->rateSeries, aslEtRate);
            else if (code == mkwEtElev) readTransient(t->elevConstant, t->elevation, t->elevSeries, aslEtElevation);
            else if (code == mkwEtExtinct) readTransient(t->extinctConstant, t->extinctionDepth, t->extinctSeries, aslEtExtinction);
            else readTransient(t->concConstant, t->conc, t->concSeries, aslEtConc);
        } else if (code == mkwMhtp) {
            // This value sits in the polygon's record itself, so no part is created; the flag
            // beside it tells a given elevation of 0 from none.
            po->topElevation = readDouble();
            po->hasTopElevation = 1;
        } else if (code >= mkwMhc && code <= mkwMzc) {
            if (!need(ppMatProps, false, false, true)) return;
            MaterialPropAtts* m = po->matProps;
            // used[] notes which properties the file gave, so that 0 can be told from absent. Its
            // index is the keyword code minus mkwMhc (68): mkwMwdf is 75 and gets 7, mkwMzc is 80
            // and gets 12. These two hold integers and are kept out of the table below, whose used
            // numbers skip 7 and 12.
            if (code == mkwMwdf) m->wetDryFlag = readInt(), m->used[7] = 1;
            else if (code == mkwMzc) m->zoneCode = readInt(), m->used[12] = 1;
            else {
                struct Slot { int code; double MaterialPropAtts::*value; int used; };
                static const Slot slots[] = {
                    {mkwMhc, &MaterialPropAtts::hydraulicConductivity, 0}, {mkwMtrn, &MaterialPropAtts::transmissivity, 1},
                    {mkwMpsc, &MaterialPropAtts::primaryStorage, 2},       {mkwMssc, &MaterialPropAtts::secondaryStorage, 3},
                    {mkwMte, &MaterialPropAtts::topElevation, 4},          {mkwMbe, &MaterialPropAtts::bottomElevation, 5},
                    {mkwMlk, &MaterialPropAtts::leakance, 6},              {mkwMapor, &MaterialPropAtts::aquiferPorosity, 8},
                    {mkwMcpor, &MaterialPropAtts::confiningPorosity, 9},   {mkwMld, &MaterialPropAtts::longDispersivity, 10},
                    {mkwMthk, &MaterialPropAtts::thickness, 11}};
                for (const Slot& s : slots)
                    if (s.code == code) m->*s.value = readDouble(), m->used[s.used] = 1;
            }
        }
        return;
    }
    // po is null from here on, so where pt is null ar is not, and the choices between the two
    // below need no further test.
    switch (code) {
        case mkwRiverStage: case mkwRiverConc: case mkwRiverCond: case mkwRiverElev: {
            if (!need(apRiver, true, true, false)) return;
            setArcKind(akRiver);
            RiverAtts* r = pt ? pt->river : ar->river;
            if (code == mkwRiverStage) readTransient(r->stageConstant, r->stage, r->stageSeries, aslRiverStage);
            else if (code == mkwRiverConc) readTransient(r->concConstant, r->conc, r->concSeries, aslRiverConc);
            else (code == mkwRiverCond ? r->conductance : r->elevation) = readDouble();
            return;
        }
        case mkwStrStage: case mkwStrFlow: case mkwStrConc: case mkwStrTop: case mkwStrBot: case mkwStrCond:
        case mkwStrWidth: case mkwStrSin: case mkwStrRough: case mkwStrDiv: {
            if (!need(apStream, true, true, false)) return;
            setArcKind(akStream);
            StreamAtts* s = pt ? pt->stream : ar->stream;
            switch (code) {
                case mkwStrStage: readTransient(s->stageConstant, s->stage, s->stageSeries, aslStreamStage); break;
                case mkwStrFlow: readTransient(s->flowConstant, s->flow, s->flowSeries, aslStreamFlow); break;
                case mkwStrConc: readTransient(s->concConstant, s->conc, s->concSeries, aslStreamConc); break;
                case mkwStrTop: s->top = readDouble(); break;
                case mkwStrBot: s->bottom = readDouble(); break;
                case mkwStrCond: s->conductance = readDouble(); break;
                case mkwStrWidth: s->width = readDouble(); break;
                case mkwStrSin: s->sinuosity = readDouble(); break;
                case mkwStrRough: s->roughness = readDouble(); break;
                default: s->diversion = static_cast<BYTE>(readInt()); break;
            }
            return;
        }
        case mkwHfb:
            if (!need(apBarrier, true, true, false)) return;
            setArcKind(akBarrier);
            (pt ? pt->barrier : ar->barrier)->characteristic = readDouble();
            return;
        default: break;
    }
    // Wells and grid refinement belong to points alone; for an arc the card is ignored.
    if (!pt) return;
    // Parts only points hold.
    if (code == mkwWellFlux || code == mkwWellConc) {
        if (!need(apWell, true, false, false)) return;
        WellAtts* w = pt->well;
        if (code == mkwWellFlux) readTransient(w->fluxConstant, w->flux, w->fluxSeries, aslWellFlux);
        else readTransient(w->concConstant, w->conc, w->concSeries, aslWellConc);
    } else if (code >= mkwCcx && code <= mkwCby) {
        if (!need(apRefine, true, false, false)) return;
        RefinePointAtts* r = pt->refine;
        // The two codes of each direction differ only in this: mkwCcx and mkwCcy put the point at
        // a cell centre (1), mkwCbx and mkwCby do not (0). All take base size, bias and maximum
        // size in that order, so "100 1.2 500" gives a base of 100, a bias of 1.2 and a maximum of
        // 500.
        const int centre = code == mkwCcx || code == mkwCcy ? 1 : 0;
        const double base = readDouble(), bias = readDouble(), maximum = readDouble();
        if (code == mkwCcx || code == mkwCbx)
            r->refineX = 1, r->xCellCentre = centre, r->xBaseSize = base, r->xBias = bias, r->xMaxSize = maximum;
        else
            r->refineY = 1, r->yCellCentre = centre, r->yBaseSize = base, r->yBias = bias, r->yMaxSize = maximum;
    }
}

// Reads one measurement for each type of the coverage. The number of lines comes from the
// settings, not from the card, so the types must have been read before the first observation
// point.
void MapReader::readObservation() {
    FpointAtts* pt = pointAtts();
    Coverage* c = point_ ? point_->coverage : nullptr;
    ObservationSettings* s = c ? c->observationSettings : nullptr;
    if (!pt || !s) return;
    if (!pt->observation && !feCreateFpointAtts(pt, apObservation)) {
        failed_ = true;
        return;
    }
    ObservationAtts* o = pt->observation;
    const int count = std::max(0, s->typeCount);
    // A repeated OBS card replaces the earlier measurements. Pointer and count are cleared
    // together, so a failed allocation leaves an empty record and not a count without an array.
    std::free(o->measurements);
    o->measurements = nullptr;
    o->measurementCount = 0;
    if (count > 0) {
        auto* m = static_cast<ObservationMeasurement*>(utCalloc(static_cast<std::size_t>(count), sizeof(ObservationMeasurement)));
        if (!m) {
            gnOutOfMemory("feReadMapFile");
            failed_ = true;
            return;
        }
        // The block is raw memory, so each element is constructed in place to get its default
        // values. A type whose line is missing or ignored keeps these defaults.
        for (int i = 0; i < count; ++i) ::new (&m[i]) ObservationMeasurement();
        o->measurements = m;
        o->measurementCount = count;
    }
    for (int i = 0; i < count; ++i) {
        // The first measurement stands on the OBS line itself, after the keyword; only the later
        // ones have lines of their own. If the file ends here, the measurements not reached keep
        // their defaults.
        if (i > 0 && !nextLine()) return;
        int type = 0;
        if (!daGetIntToken(line_, &type)) continue;
        // Types count from 1 in the file and from 0 in the arrays. The test protects both
        // measurements and typeFlags, which are indexed with type - 1 below.
        if (type < 1 || type > count) {
            warnLine(gnFormatText("measurement type %d is not one of the coverage's %d types; the line is ignored.",
                                  type, count));
            continue;
        }
        ObservationMeasurement& m = o->measurements[type - 1];
        m.observed = static_cast<BYTE>(readInt());
        if (s->typeFlags[type - 1] == 1 && m.observed) {
            // 0 is written for an observed transient type without a series.
            const int id = readInt();
            if (id != 0) {
                m.series = seriesFor(id, aslObservation);
                if (!m.series && !failed_) {
                    gnMessage(mkWarning, gnFormatText("Could not find timeseries #%d %s %s", id,
                                                      kQuantityTexts[aslObservation - 1],
                                                      "--using constant value instead")
                                             .c_str());
                    s->typeFlags[type - 1] = 0;
                }
            }
        } else {
            m.value = readDouble();
        }
        // One number follows the kind, and the kind says what it is: with 1 the standard
        // deviation, otherwise the interval. The other of the two is worked out at the end of the
        // loop, after the confidence has been stored.
        m.intervalKind = readInt();
        (m.intervalKind == 1 ? m.standardDeviation : m.interval) = readDouble();
        // The fraction was written with two decimals: a whole percent read
        // back as 0.57 must not become 56.
        // A damaged file may hold any number here; out of range it keeps
        // the nearest percent an int can hold, and NaN reads as none.
        const double percent = readDouble() * 100.0 + 1e-6;
        m.confidence = std::isnan(percent) ? 0
                                           : static_cast<std::int32_t>(std::clamp(
                                                 percent, -2147483648.0, 2147483647.0));
        if (m.intervalKind == 1) obiStdDevToInterval(o, type - 1);
        else obiIntervalToStdDev(o, type - 1);
    }
}

// Handles the drawing objects and the grid frame. An opening card makes an object with defaults,
// puts it into the map at once and remembers it; the following cards overwrite single fields. An
// object whose cards break off is thus complete, with defaults for the rest.
void MapReader::readDrawing(int code) {
    switch (code) {
        case mkwRect: case mkwOval: {
            auto* s = make<MapShape>();
            if (!s) return;
            s->line = {code == mkwRect ? laRectangle : laOval, 1, 1, 0};
            s->fillColour = 1;
            s->fillPattern = 999;
            // A square of 5 by 5 that stands in until the corner cards come. It starts at the
            // corner (0, 5) and goes by (0, 0) and (5, 0) to (5, 5).
            s->corners[0] = {0, 5, 0};
            s->corners[1] = {0, 0, 0};
            s->corners[2] = {5, 0, 0};
            s->corners[3] = {5, 5, 0};
            s->theta = 0.0;
            s->alpha = 90.0;
            mwInsertMapShape(s);
            shape_ = s;
            shapeCurrent_ = true;
            return;
        }
        case mkwC1: case mkwC2: case mkwC3: case mkwC4:
            if (shape_) {
                // The four corner codes are consecutive, so the third card, mkwC3, gives index 2.
                MapPoint3& p = shape_->corners[code - mkwC1];
                p.x = readDouble(), p.y = readDouble(), p.z = readDouble();
            }
            return;
        case mkwThick: case mkwStyle: case mkwLineCol: {
            // Thickness, style and line colour are shared by shapes and lines. The flags decide,
            // not the pointers, and an open shape comes before an open line; END closes both. With
            // neither open the card is ignored.
            LineAttributes* a = shapeCurrent_ && shape_ ? &shape_->line : lineCurrent_ && mapLine_ ? &mapLine_->line : nullptr;
            if (!a) return;
            if (code == mkwThick) a->width = readInt();
            else if (code == mkwStyle) a->style = readInt();
            else a->colour = nearestColour();
            return;
        }
        case mkwFillCol: if (shape_) shape_->fillColour = nearestColour(); return;
        case mkwFillPat: if (shape_) shape_->fillPattern = readInt(); return;
        case mkwTheta: if (shape_) shape_->theta = readDouble(); return;
        case mkwAlpha: if (shape_) shape_->alpha = readDouble(); return;
        case mkwLine: {
            auto* l = make<MapLine>();
            if (!l) return;
            l->line = {laLine, 1, 1, 0};
            l->arrowType = 0;
            mwInsertMapLine(l);
            mapLine_ = l;
            lineCurrent_ = true;
            vertexCounter_ = 0;
            return;
        }
        case mkwPt: {
            if (!mapLine_) return;
            auto* v = make<MapLineVertex>();
            if (!v) return;
            v->x = readDouble(), v->y = readDouble(), v->z = readDouble();
            // Each vertex goes in at the head, so the list runs against the file: points A, B, C
            // are kept as C, B, A.
            v->next = mapLine_->vertices;
            if (v->next) v->next->prev = v;
            mapLine_->vertices = v;
            mapLine_->vertexCount = vertexCounter_++;
            return;
        }
        case mkwVerts: if (mapLine_) mapLine_->vertexCount = readInt(); return;
        case mkwArrhed: if (mapLine_) mapLine_->arrowType = readInt(); return;
        case mkwHedWid: if (mapLine_) mapLine_->arrowWidth = readInt(); return;
        case mkwHedLen: if (mapLine_) mapLine_->arrowLength = readInt(); return;
        case mkwText: {
            auto* t = make<MapText>();
            if (!t) return;
            t->line = {laText, 1, 1, 0};
            t->font.set(2);
            t->filled = 0;
            t->fillColour = 2;
            mwInsertMapText(t);
            text_ = t;
            return;
        }
        case mkwString:
            if (text_) {
                const std::string s = readString();
                if (s.size() > 254) warnLine("the text is longer than 254 characters and was cut.");
                mwSetTextString(text_, s.c_str());
            }
            return;
        case mkwLocal:
            if (text_) text_->x = readDouble(), text_->y = readDouble(), text_->z = readDouble();
            return;
        case mkwColor: if (text_) text_->line.colour = nearestColour(); return;
        case mkwFill:
            if (text_) text_->fillColour = nearestColour(), text_->filled = 1;
            return;
        case mkwPcFont: {
            if (!text_) return;
            // The numbers are counted with a copy of the cursor, so neither `cursor` nor the
            // line's own read position moves and the text can be read again below. The count stops
            // at the first word that is not an integer.
            const char* cursor = line_.text();
            int numbers = 0;
            for (const char* c = cursor;; ++numbers) {
                int v = 0;
                if (!daGetIntToken(c, &v)) break;
            }
            // Thirteen or more leading numbers are taken as a full font description. Fewer mean a
            // font code: only a lone 1 or 2 is used as it stands, and everything else, including
            // an empty card, gives font 1.
            if (numbers >= 13) {
                FontValue font = 1;
                if (!ouFontFromString(cursor, &font)) {
                    gnOutOfMemory("feReadMapFile");
                    failed_ = true;
                    return;
                }
                text_->font.set(font);
                delete const_cast<FontRecord*>(ouFontRecordOf(font));
            } else {
                int v = 0;
                daGetIntToken(line_, &v);
                text_->font.set(numbers == 1 && (v == 1 || v == 2) ? v : 1);
            }
            return;
        }
        case mkwGridFrame: {
            // There is one grid frame for the whole map. An existing one is reused and its values
            // replaced, so with several such cards the last one holds.
            if (!gridFrame) gridFrame = new (std::nothrow) GridFrame();
            if (!gridFrame) {
                gnOutOfMemory("feReadMapFile");
                failed_ = true;
                return;
            }
            GridFrame& g = *gridFrame;
            g.originX = readDouble(), g.originY = readDouble(), g.originZ = readDouble();
            g.lengthX = readDouble(), g.lengthY = readDouble(), g.height = readDouble();
            g.angle = readDouble();
            g.shown = 1;
            g.line = {laGridFrame, 13, 1, 1};
            g.handles = 0;
            return;
        }
        default: return;
    }
}

}  // namespace

// The reader lives only for this call; its destructor closes the series indexes and frees the
// staging list whether the read succeeded or not. Objects already added to the map stay in both
// cases.
bool feReadMapFile(std::FILE* file, const char* path) {
    MapReader reader(file, path);
    return reader.run();
}
