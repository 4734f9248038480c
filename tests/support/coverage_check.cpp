#include "support/coverage_check.h"

#include <map>
#include <set>
#include <vector>

#include "data/map/coverage/coverage.h"

namespace zuvtest {

namespace {

std::string text(const char* what, long value) { return std::string(what) + " " + std::to_string(value); }

// The records of a doubly linked list in order, checking prev links; false
// when they are off (the walk stops at a repeat).
template <class T>
bool walk(T* head, std::vector<T*>& out) {
    std::set<T*> seen;
    T* prev = nullptr;
    for (T* r = head; r; r = r->next) {
        if (!seen.insert(r).second || r->prev != prev) return false;
        out.push_back(r);
        prev = r;
    }
    return true;
}

}  // namespace

std::string checkCoverage(const Coverage* c) {
    if (!c) return "no coverage";
    std::vector<FeaturePoint*> nodes, points;
    std::vector<FeatureArc*> arcs;
    std::vector<FeaturePoly*> polys;
    if (!walk(c->nodes.head, nodes)) return "node list links";
    if (!walk(c->points.head, points)) return "point list links";
    if (!walk(c->arcs.head, arcs)) return "arc list links";
    if (!walk(c->polys.head, polys)) return "polygon list links";
    if (static_cast<long>(nodes.size()) != c->nodes.count) return text("node count off by", c->nodes.count - static_cast<long>(nodes.size()));
    if (static_cast<long>(points.size()) != c->points.count) return "point count";
    if (static_cast<long>(arcs.size()) != c->arcs.count) return "arc count";
    if (static_cast<long>(polys.size()) != c->polys.count) return "polygon count";
    if (c->arcs.tail != (arcs.empty() ? nullptr : arcs.back())) return "arc tail";
    if (c->polys.tail != (polys.empty() ? nullptr : polys.back())) return "polygon tail";
    long groups = 0;
    for (const ArcGroup* g = c->groups.head; g; g = g->next) ++groups;
    if (groups != c->groups.count) return "group count";
    if (polys.empty() || polys[0]->id != 0 || polys[0]->outer) return "universal polygon not first";

    const std::set<FeaturePoint*> nodeSet(nodes.begin(), nodes.end());
    const std::set<FeatureArc*> arcSet(arcs.begin(), arcs.end());
    const std::set<FeaturePoly*> polySet(polys.begin(), polys.end());
    for (FeaturePoint* p : points)
        if (p->kind != 'p' || !p->nodeData || p->nodeData->arcEnds || p->coverage != c) return "plain point";

    // Arc ends: each chain cell is an end of a listed arc at that node.
    std::map<const ArcEnd*, int> linked;
    for (FeaturePoint* n : nodes) {
        if (!n->nodeData) continue;
        if (n->kind != 'n') return text("node kind", n->kind);
        std::set<const ArcEnd*> seen;
        for (const ArcEnd* e = n->nodeData->arcEnds; e; e = e->next) {
            if (!seen.insert(e).second) return "arc-end chain loops";
            if (!arcSet.count(e->arc)) return "arc end of an arc not listed";
            const int end = static_cast<int>(e - e->arc->ends);
            if (end != 0 && end != 1) return "arc end not of its arc";
            if ((end == 0 ? e->arc->beginNode : e->arc->endNode) != n) return text("arc end at the wrong node, arc", e->arc->id);
            ++linked[e];
        }
    }
    std::map<FeaturePoint*, int> vertexUse;
    std::set<int> arcIds;
    for (FeatureArc* a : arcs) {
        if (!arcIds.insert(a->id).second) return text("arc id twice", a->id);
        if (a->coverage != c) return "arc coverage";
        if (!nodeSet.count(a->beginNode) || !nodeSet.count(a->endNode) || !a->beginNode->nodeData ||
            !a->endNode->nodeData)
            return text("arc nodes, arc", a->id);
        if (linked[&a->ends[0]] != 1 || linked[&a->ends[1]] != 1) return text("arc ends not linked, arc", a->id);
        const ArcVertex* prev = nullptr;
        for (const ArcVertex* v = a->vertices; v; v = v->next) {
            if (v->prev != prev) return text("vertex cell links, arc", a->id);
            if (!nodeSet.count(v->vertex) || v->vertex->nodeData) return text("vertex not a vertex of the node list, arc", a->id);
            if (++vertexUse[v->vertex] > 1) return "vertex in two arcs";
            prev = v;
        }
        for (int s = 0; s < 2; ++s) {
            const PolygonSide& side = a->sides[s];
            if (!side.polygon) continue;
            if (!polySet.count(side.polygon)) return text("side of a polygon not listed, arc", a->id);
            bool found = false;
            const FeaturePoly* p = side.polygon;
            auto inChain = [&](const PolygonSide* first) {
                long bound = 2 * static_cast<long>(arcs.size()) + 2;
                for (const PolygonSide* x = first; x && bound-- > 0; x = x->next)
                    if (x == &side) return true;
                return false;
            };
            found = inChain(p->outer);
            for (const PolygonHole* h = p->holes; h && !found; h = h->next) found = inChain(h->first);
            if (!found) return text("side not in its polygon's boundary, arc", a->id);
        }
    }
    for (FeaturePoint* n : nodes)
        if (!n->nodeData && !vertexUse.count(n)) return "vertex in no arc";
    std::set<int> polyIds;
    for (FeaturePoly* p : polys) {
        if (!polyIds.insert(p->id).second) return text("polygon id twice", p->id);
        if (p->coverage != c) return "polygon coverage";
    }
    return "";
}

std::string checkCoverages() {
    std::set<int> ids;
    std::set<const Coverage*> seen;
    for (const Coverage* c = coverages; c; c = c->next) {
        if (!seen.insert(c).second) return "coverage list loops";
        const std::string one = checkCoverage(c);
        if (!one.empty()) return std::string(c->name) + ": " + one;
        for (const FeaturePointList* list : {&c->nodes, &c->points})
            for (const FeaturePoint* p = list->head; p; p = p->next)
                if (p->nodeData && (!ids.insert(p->nodeData->id).second || p->nodeData->id > lastNodeId))
                    return text("node or point id", p->nodeData->id);
    }
    if (static_cast<long>(seen.size()) != coverageCount) return "coverage count";
    if (currentCoverage && !seen.count(currentCoverage)) return "current coverage not listed";
    return "";
}

}  // namespace zuvtest
