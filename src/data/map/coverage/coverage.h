// The map's vector data: coverages of feature points, nodes, arc vertices,
// arcs, polygons and arc groups, with their attribute records inline.
//
// A coverage keeps its nodes and arc vertices together in one doubly linked
// node list (a node has NodeData, a vertex none) and its plain points in a
// point list. An arc runs from its begin node through its vertices to its
// end node and carries two polygon sides: side 0 the polygon on its left
// (walking it from end to begin), side 1 the one on its right (walking it
// from begin to end). A polygon's boundary is the chain of its arcs' side
// cells in walk order: the outer boundary clockwise, the holes counter-
// clockwise, so the polygon lies on the right throughout. The universal
// polygon, id 0, heads every polygon list; the outermost boundaries of the
// coverage's arc networks are its holes.
//
// Ids: nodes and plain points of every coverage draw from one counter that
// never goes back (lastNodeId); arcs, polygons and arc groups keep their
// lists sorted by id and reuse the first gap.
#pragma once

#include <cstdint>

#include "foundation/types.h"
#include "data/map/attributes/feature_attributes.h"
#include "platform/types.h"

struct Coverage;
struct FeatureArc;
struct FeaturePoly;
struct NodeData;

enum CoverageType : std::int32_t {
    ctGeneral = 0,
    ct2DGrid = 1,
    ct2DMesh = 2,
    ctMfLocal = 3,
    ctMfAreal = 4,
    ctMfLayer = 5,
    ctObserve = 6,
};

// A node, an arc vertex or a plain point.
struct FeaturePoint {
    std::int32_t work;  // scratch word of the editing tools
    BYTE shown;
    BYTE selected;
    char kind;  // 'n' node, 'p' plain point, 'v' arc vertex
    double x, y, z;
    FeaturePoint* next;
    FeaturePoint* prev;
    NodeData* nodeData;  // nodes and plain points; null for vertices
    Coverage* coverage;
};

// One arc end attached at a node; a closed arc is attached twice.
struct ArcEnd {
    FeatureArc* arc;
    ArcEnd* next;
};

struct NodeData {
    std::int32_t id;
    FpointAtts atts;
    ArcEnd* arcEnds;  // always empty for a plain point
};

struct ArcVertex {
    FeaturePoint* vertex;
    ArcVertex* next;
    ArcVertex* prev;
};

// An arc's membership in one polygon boundary.
struct PolygonSide {
    FeaturePoly* polygon;
    FeatureArc* arc;
    BYTE reversed;  // 0 walked from begin to end, else from end to begin; 255 unused
    PolygonSide* next;
};

constexpr BYTE kSideUnused = 255;

struct FeatureArc {
    std::int32_t id;
    std::int32_t buildFlags;  // polygon building's walk direction and marks
    ArcAtts atts;
    BYTE shown;
    BYTE selected;
    // 0 while a polygon beside the arc gives it a head, concentration or
    // drain condition; the arc attributes dialog sets it each time it opens.
    BYTE attsEditable;
    Mpoint3 labelPoint;
    FeaturePoint* beginNode;
    FeaturePoint* endNode;
    ArcVertex* vertices;  // from the begin node to the end node
    PolygonSide sides[2];  // 0 left, 1 right
    ArcEnd ends[2];        // 0 begin, 1 end
    FeatureArc* next;
    FeatureArc* prev;
    Coverage* coverage;
};

struct PolygonHole {
    PolygonSide* first;
    PolygonHole* next;
};

struct FeaturePoly {
    std::int32_t id;
    std::int32_t buildMark;
    FpolyAtts atts;
    BYTE shown;
    BYTE selected;
    Mpoint3 labelPoint;
    PolygonSide* outer;  // null for the universal polygon and a dissolved boundary
    PolygonHole* holes;
    FeaturePoly* next;
    FeaturePoly* prev;
    Coverage* coverage;
};

struct ArcGroupMember {
    FeatureArc* arc;
    ArcGroupMember* next;
};

struct ArcGroup {
    std::int32_t id;
    ArcGroupMember* members;
    ArcGroup* next;
    Coverage* coverage;
};

struct FeaturePointList {
    FeaturePoint* head;
    std::int32_t count;
};

struct FeatureArcList {
    FeatureArc* head;
    FeatureArc* tail;
    std::int32_t count;
    BYTE idGaps;
    // Where placement resumes its search for the first gap while idGaps is
    // set: the ids run without a gap from the base id up to this record
    // (null: search from the head). Without it a coverage with gaps walked
    // its list for every new record.
    FeatureArc* gaplessTo;
};

struct ArcGroupList {
    ArcGroup* head;
    std::int32_t count;
    BYTE idGaps;
};

struct FeaturePolyList {
    FeaturePoly* head;
    FeaturePoly* tail;
    std::int32_t count;
    BYTE idGaps;
    FeaturePoly* gaplessTo;  // as in FeatureArcList
};

struct Coverage {
    BYTE shown;
    std::int32_t beginLayer;
    std::int32_t endLayer;
    double elevation;  // z of its points and label points
    char name[64];
    std::int32_t type;  // CoverageType
    FeaturePointList nodes;   // nodes and arc vertices
    FeaturePointList points;  // plain points
    FeatureArcList arcs;
    ArcGroupList groups;
    FeaturePolyList polys;  // the universal polygon first
    ObservationSettings* observationSettings;  // observation coverages only; owned
    Coverage* next;
};

// The default attribute kinds of new arcs and of new nodes and points.
struct DefaultAttKinds {
    BYTE arc = akNone;
    BYTE node = akNone;
};

extern Coverage* coverages;  // new coverages are prepended
extern std::int32_t coverageCount;
extern Coverage* currentCoverage;
extern std::int32_t lastNodeId;  // the last id given to a node or plain point
extern DefaultAttKinds defaultAttKinds;

// ---- Coverages --------------------------------------------------------------------------------
// Out parameters are pointers to the caller's pointer; an in/out record is
// nulled when it goes. A constructor that cannot allocate says so and ends
// the program (the feature lists could not be kept consistent without it).

// Forgets the coverage list (without freeing it), zeroes the counters and
// makes one current "default coverage".
void feInitCoverages();
// A new coverage, prepended to the list; the current coverage stays.
void feNewFeatureCoverage(Coverage** coverage);
// Deletes every object of the coverage and the coverage; when it was the
// current one the head of the list becomes current.
void feDeleteCoverage(Coverage** coverage);
void feFreeAllCoverages();
// File New: every coverage goes, then one "default coverage".
void feResetCoverages();
// True when any coverage has a node, vertex or plain point.
bool feHasFeatureObjects();
void feApplyCoverageElevation(Coverage* coverage);

// ---- Feature points ---------------------------------------------------------------------------

// Kind 'n' a node and 'p' a plain point (each with NodeData and a new id),
// anything else a vertex prepended to the node list. The caller sets x, y, z.
void feNewFeaturePoint(Coverage* coverage, FeaturePoint** point, char kind);
// Kind 'n' or 'p': the point becomes a node with new NodeData and is put at
// the head of the list. Otherwise it becomes a vertex in its place. The
// list's count is the caller's.
void feSetNodeOrVertex(FeaturePointList* list, FeaturePoint* point, char kind);
// A plain point replaced by a node at its place with its kind of attributes.
void feConvertPointToNode(Coverage* coverage, FeaturePoint** point);
// Takes the point out of the list (and, for a vertex, out of its arc) and
// frees it.
void feDeleteFeaturePoint(FeaturePointList* list, FeaturePoint** point);
void feInitFeaturePointList(FeaturePointList* list);
void feDeleteFeaturePointList(FeaturePointList* list);
// Empties the arc-end chains of the list's nodes, up to the first point
// without NodeData.
void feClearArcEndLists(FeaturePointList* list);
// Raises lastNodeId to a node or point id read from a file.
void feUpdateLastNodeId(std::int32_t id);

// ---- Arcs -------------------------------------------------------------------------------------

// A new arc without nodes or vertices, given the first free id.
void feNewFeatureArc(Coverage* coverage, FeatureArc** arc);
void feLinkArcEndToNode(FeaturePoint* node, FeatureArc* arc, int end);
void feLinkArcToNodes(FeatureArc* arc);
// Takes every end of the arc out of the node's chain.
void feUnlinkArcFromNode(FeaturePoint* node, FeatureArc* arc);
void feUnlinkArcFromNodes(FeatureArc* arc);
// Deletes the arc, the polygons on its sides, its vertices and, with
// deleteFreeNodes, the end nodes that no other arc holds.
void feDeleteFeatureArc(Coverage* coverage, FeatureArc** arc, BYTE deleteFreeNodes);
void feInitFeatureArcList(Coverage* coverage);
// Frees every arc with its vertex cells; the vertex points stay in the
// node list.
void feDeleteFeatureArcList(Coverage* coverage);
int feGetArcEndIndex(const FeatureArc* arc, const FeaturePoint* node);
int feGetOtherArcEnd(int end);
int feGetClosedArcEndIndex(const FeatureArc* arc, const FeaturePoint* node, const FeaturePoint* vertex);
FeatureArc* feFindArcBetweenNodes(const FeaturePoint* a, const FeaturePoint* b);
// The arcs at the node other than `arc`, in a new array (std::free) of the
// returned count; none and 0 when there are none.
int feGetOtherArcsAtNode(const FeatureArc* arc, FeatureArc*** arcs, const FeaturePoint* node);

// ---- Streams ----------------------------------------------------------------------------------

bool feIsStreamArc(const FeatureArc* arc);
// The first stream arc ending at the arc's begin node.
FeatureArc* feFindUpstreamStreamArc(const FeatureArc* arc);
// True when walking upstream from the arc comes back to it; false when the
// walk ends or circles without it.
bool feIsStreamLoop(const FeatureArc* arc);
bool feNoStreamArcEndsAtNode(const FeatureArc* arc, const FeaturePoint* node);
int feGetStreamArcsAtEnd(const FeatureArc* arc, FeatureArc*** arcs);

// ---- Polygons ---------------------------------------------------------------------------------

void feNewFeaturePoly(Coverage* coverage, FeaturePoly** polygon);
// An empty polygon list with a new universal polygon.
void feInitFeaturePolys(Coverage* coverage);
void feDeleteFeaturePoly(Coverage* coverage, FeaturePoly** polygon);
// Every polygon goes; a new universal polygon is made.
void feDeleteFeaturePolys(Coverage* coverage);
// Every polygon goes, the universal one included.
void feDeleteAllFeaturePolys(Coverage* coverage);

// ---- Arc groups -------------------------------------------------------------------------------

// A group of the current coverage's selected arcs.
void feNewFeatureArcGroup();
void feDeleteFeatureArcGroup(Coverage* coverage, ArcGroup** group);
bool feFindArcGroupOfArc(const FeatureArc* arc, ArcGroup** group);
void feRemoveArcFromGroup(const FeatureArc* arc, ArcGroup* group);
void feInitArcGroupList(Coverage* coverage);
void feDeleteArcGroupList(Coverage* coverage);

// ---- Attribute defaults and upkeep ------------------------------------------------------------

bool feInitCoverageAttributes(Coverage* coverage);
// Layers 1 and no parts; in an observation coverage the observation part.
void feInitFpointAtts(NodeData* data);
bool feInitArcAtts(FeatureArc* arc);
bool feInitFpolyAtts(FeaturePoly* polygon);
// The kind and the values of the parts the destination already has.
bool feCopyNodeAttributes(FeaturePoint* to, const FeaturePoint* from);
bool feCopyPolygonAttributes(FeaturePoly* to, const FeaturePoly* from);
bool feIsStreamType(int kind);
// The part bit of an arc kind (1 to 10), 0 for none.
AttPartMask feArcKindPart(int kind);
// Frees the node's parts that none of its arcs' kinds uses.
bool feTrimNodeAttributes(FeaturePoint* node);
// The arc's new kind, with the end nodes' parts following it.
bool feChangeArcAttsType(FeatureArc* arc, int kind);
// Folds the merged node's parts into the surviving node's.
void feMergeNodeAttributes(FeaturePoint* survivor, const FeaturePoint* merged);

// ---- Sorting by id ----------------------------------------------------------------------------
// Each also sets the list's count to what it holds; the arc and polygon
// sorts recompute idGaps. Out of memory leaves the list as it was.

// By NodeData id; vertices after every node.
void feSortFeaturePoints(FeaturePointList* list);
void feSortFeatureArcs(FeatureArcList* list);
void feSortFeaturePolys(FeaturePolyList* list);
