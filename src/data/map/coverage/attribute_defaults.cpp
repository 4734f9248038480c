// The attributes new feature objects start with, and the node parts kept in
// step with the kinds of the arcs that meet there.
#include <initializer_list>

#include "data/datasets/material.h"
#include "data/map/coverage/coverage.h"

// Sets the attributes that new coverages, points, arcs and polygons start with, and keeps the
// attribute parts of nodes in step with the arcs that meet there. An arc kind is turned into a
// one-bit part mask, and the node's chain of arc ends tells which kinds are still present.
// Trimming and changing a kind both read that chain, so arcs have to be linked or unlinked before
// they are called. The merge works on two nodes' parts alone and never looks at the arcs. The
// functions with a bool result return true even when given null for the object.
bool feInitCoverageAttributes(Coverage* coverage) {
    if (!coverage) return true;
    coverage->type = ctGeneral;
    coverage->beginLayer = 1;
    coverage->endLayer = 1;
    coverage->observationSettings = nullptr;
    return true;
}

void feInitFpointAtts(NodeData* data) {
    if (!data) return;
    // The record is overwritten, not freed, so parts it already owned would be lost; call this on
    // a fresh record or after feFreeFpointAtts.
    data->atts = FpointAtts{};
    data->atts.beginLayer = 1;
    data->atts.endLayer = 1;
    // The observation part takes its measurement types from the current
    // coverage, where new points are made.
    if (currentCoverage && currentCoverage->type == ctObserve) feCreateFpointAtts(&data->atts, apObservation);
}

// Makes no observation part, unlike the version for points; newArc adds it afterwards, where a
// failure can be handled.
bool feInitArcAtts(FeatureArc* arc) {
    if (!arc) return true;
    arc->atts = ArcAtts{};
    arc->atts.beginLayer = 1;
    arc->atts.endLayer = 1;
    return true;
}

bool feInitFpolyAtts(FeaturePoly* polygon) {
    if (!polygon) return true;
    polygon->atts = FpolyAtts{};
    polygon->atts.beginLayer = 1;
    polygon->atts.endLayer = 1;
    polygon->atts.hasTopElevation = 0;
    polygon->atts.topElevation = 0.0;
    // The material current at this moment is stored; choosing another one later does not change
    // polygons made before.
    polygon->atts.material = mlCurrentMaterial;
    return true;
}

bool feCopyNodeAttributes(FeaturePoint* to, const FeaturePoint* from) {
    // Vertices have no node data, so copying to or from one does nothing.
    if (!to || !from || !to->nodeData || !from->nodeData) return true;
    to->nodeData->atts.kind = from->nodeData->atts.kind;
    feCopyFpointAtts(&to->nodeData->atts, &from->nodeData->atts, from->coverage, kAllAttParts);
    return true;
}

bool feCopyPolygonAttributes(FeaturePoly* to, const FeaturePoly* from) {
    if (!to || !from) return true;
    to->atts.beginLayer = from->atts.beginLayer;
    to->atts.endLayer = from->atts.endLayer;
    to->atts.material = from->atts.material;
    feCopyFpolyAtts(&to->atts, &from->atts, kAllAttParts);
    return true;
}

bool feIsStreamType(int kind) { return kind == akStream; }

AttPartMask feArcKindPart(int kind) {
    // Kind 1 gives bit 0, kind 4 gives 1 << 3 = 8 and kind 10 gives 512. Any other kind gives 0,
    // which callers take to mean that there is no part to make or free.
    return kind >= 1 && kind <= 10 ? static_cast<AttPartMask>(1) << (kind - 1) : 0;
}

namespace {

// The part of an arc kind that an attached arc keeps at its nodes: only the
// kinds arcs can have (1 to 7 and observation).
AttPartMask keptPart(int kind) { return (kind >= 1 && kind <= 7) || kind == akObservation ? feArcKindPart(kind) : 0; }

// The node must have node data; the callers check this. Every linked arc counts, including the one
// whose kind is being changed.
bool kindAtNode(const FeaturePoint* node, int kind) {
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next)
        if (e->arc->atts.kind == kind) return true;
    return false;
}

// Expects exactly one bit; a mask of several bits falls through to false.
bool hasPart(const FpointAtts& a, AttPartMask bit) {
    switch (bit) {
        case apSpecHead: return a.specHead;
        case apSpecConc: return a.specConc;
        case apGenHead: return a.genHead;
        case apDrain: return a.drain;
        case apRiver: return a.river;
        case apStream: return a.stream;
        case apBarrier: return a.barrier;
        case apWell: return a.well;
        case apRefine: return a.refine;
        case apObservation: return a.observation;
        default: return false;
    }
}

// When several nodes are merged one after another, later ones weigh more: 10 with 20 gives 15, and
// 15 with 40 gives 27.5.
double mean(double a, double b) { return (a + b) / 2.0; }

}  // namespace

bool feTrimNodeAttributes(FeaturePoint* node) {
    if (!node || !node->nodeData) return true;
    // Starts with every part marked for freeing, then each attached arc takes its own out of the
    // mask. With arcs of kinds 3 and 6, bits 4 and 32 survive; with no arcs left, all parts are
    // freed.
    AttPartMask mask = kAllAttParts;
    for (const ArcEnd* e = node->nodeData->arcEnds; e; e = e->next) mask &= ~keptPart(e->arc->atts.kind);
    feFreeFpointAtts(&node->nodeData->atts, mask);
    return true;
}

bool feChangeArcAttsType(FeatureArc* arc, int kind) {
    if (!arc) return true;
    const int old = arc->atts.kind;
    // The new kind is stored before the nodes are examined, so that kindAtNode finds the old kind
    // only if another arc has it, or if the kind did not change at all. The arc's own attribute
    // parts are not touched.
    arc->atts.kind = static_cast<BYTE>(kind);
    // A closed arc brings the same node up twice; hasPart then keeps the second pass from making
    // the new part again.
    for (FeaturePoint* node : {arc->beginNode, arc->endNode}) {
        if (!node || !node->nodeData) continue;
        FpointAtts& atts = node->nodeData->atts;
        const AttPartMask oldPart = feArcKindPart(old);
        if (oldPart && !kindAtNode(node, old)) feFreeFpointAtts(&atts, oldPart);
        const AttPartMask newPart = feArcKindPart(kind);
        // A part the node already has is kept with its values, so they are not reset to defaults
        // by another arc of the same kind.
        if (newPart && !hasPart(atts, newPart)) feCreateFpointAtts(&atts, newPart);
    }
    return true;
}

void feMergeNodeAttributes(FeaturePoint* survivor, const FeaturePoint* merged) {
    if (!survivor || !merged || !survivor->nodeData || !merged->nodeData) return;
    FpointAtts& s = survivor->nodeData->atts;
    const FpointAtts& m = merged->nodeData->atts;
    // Collects the parts that were newly made on the survivor, to be filled by one copy at the
    // end.
    AttPartMask copy = 0;
    // A part the survivor lacks is made and then copied whole; one both
    // carry takes the combined values.
    auto take = [&](bool inMerged, bool inSurvivor, AttPartMask bit) {
        // True is returned only when both nodes carry the part, which tells the caller to combine
        // the values. A part found only on the survivor stays as it is.
        if (!inMerged) return false;
        if (inSurvivor) return true;
        // If the part could not be made, its bit stays out of the mask, and the final copy does
        // not ask for it.
        if (feCreateFpointAtts(&s, bit)) copy |= bit;
        return false;
    };
    if (take(m.specHead, s.specHead, apSpecHead)) {
        // Heads of 10 and 14, for example, become 12.
        s.specHead->head = mean(s.specHead->head, m.specHead->head);
        s.specHead->conc = mean(s.specHead->conc, m.specHead->conc);
    }
    if (take(m.specConc, s.specConc, apSpecConc)) s.specConc->conc = mean(s.specConc->conc, m.specConc->conc);
    if (take(m.genHead, s.genHead, apGenHead)) {
        s.genHead->head = mean(s.genHead->head, m.genHead->head);
        s.genHead->conc = mean(s.genHead->conc, m.genHead->conc);
        s.genHead->conductance = mean(s.genHead->conductance, m.genHead->conductance);
    }
    if (take(m.drain, s.drain, apDrain)) {
        s.drain->conductance = mean(s.drain->conductance, m.drain->conductance);
        s.drain->elevation = mean(s.drain->elevation, m.drain->elevation);
    }
    if (take(m.river, s.river, apRiver)) {
        s.river->stage = mean(s.river->stage, m.river->stage);
        s.river->conc = mean(s.river->conc, m.river->conc);
        s.river->conductance = mean(s.river->conductance, m.river->conductance);
        s.river->elevation = mean(s.river->elevation, m.river->elevation);
    }
    if (take(m.stream, s.stream, apStream)) {
        StreamAtts& a = *s.stream;
        const StreamAtts& b = *m.stream;
        a.stage = mean(a.stage, b.stage);
        a.flow = mean(a.flow, b.flow);
        a.conc = mean(a.conc, b.conc);
        a.conductance = mean(a.conductance, b.conductance);
        a.top = mean(a.top, b.top);
        a.bottom = mean(a.bottom, b.bottom);
    }
    if (take(m.well, s.well, apWell)) {
        s.well->flux = mean(s.well->flux, m.well->flux);
        s.well->conc = mean(s.well->conc, m.well->conc);
    }
    if (take(m.refine, s.refine, apRefine)) {
        RefinePointAtts& a = *s.refine;
        const RefinePointAtts& b = *m.refine;
        // A direction is refined if either node asked for it.
        a.refineX = a.refineX || b.refineX;
        a.refineY = a.refineY || b.refineY;
        a.xCellCentre = a.xCellCentre || b.xCellCentre ? 1 : 0;
        a.yCellCentre = a.yCellCentre || b.yCellCentre ? 1 : 0;
        // For sizes and bias the smaller value wins, so base sizes of 5 and 20 give 5. Each field
        // is chosen on its own, so the result can mix values from both nodes.
        a.xBaseSize = a.xBaseSize < b.xBaseSize ? a.xBaseSize : b.xBaseSize;
        a.xBias = a.xBias < b.xBias ? a.xBias : b.xBias;
        a.xMaxSize = a.xMaxSize < b.xMaxSize ? a.xMaxSize : b.xMaxSize;
        a.yBaseSize = a.yBaseSize < b.yBaseSize ? a.yBaseSize : b.yBaseSize;
        a.yBias = a.yBias < b.yBias ? a.yBias : b.yBias;
        a.yMaxSize = a.yMaxSize < b.yMaxSize ? a.yMaxSize : b.yMaxSize;
    }
    // Averaged parts are not in the mask, so this copy does not ask for them to be replaced by the
    // merged node's values.
    if (copy) feCopyFpointAtts(&s, &m, merged->coverage, copy);
}
