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

#include "map/attributes/feature_attributes.h"
#include "platform/types.h"

struct Coverage;
struct FeatureArc;
struct FeaturePoly;
struct NodeData;

// A point of the map's world coordinates.
struct MapPoint {
    double x, y, z;
};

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
    MapPoint labelPoint;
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
    MapPoint labelPoint;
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
