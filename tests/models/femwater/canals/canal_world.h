// A canal network on a small box mesh: reaches made from node coordinates,
// the network's invariants checked as a whole, and the inquiry of joining
// two reaches answered through the real dialog.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../bc_world.h"
#include "data/models/femwater/canals/canal_network.h"
#include "ui/select/selection/canal_selection.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "support/message_log.h"

// Builds canal networks on the box mesh of the base fixture and tests them as a whole. reach()
// turns mesh positions into a vertex chain and hands it to fwNewReach1 together with the global
// list fwReaches; the counters and broken() then read that list, fwReachNodes and the canal slots
// of the boundary nodes. Since those lists are global, TearDown deletes the reaches so that the
// next test starts without them. joinWithOk runs the joining of two reaches and answers its dialog
// by script.
class CanalWorld : public FemwaterBCWorld {
protected:
    using Ijk = std::tuple<int, int, int>;

    // Reaches are deleted before the base class tears down, since they point at mesh nodes. The
    // three settings return to fixed values, not to those found at the start.
    void TearDown() override {
        fwDeleteAllReaches();
        fwCanalTimeStepSubdivisionFactor = 0.5;
        fwCanalMaxHeadChange = 5.0;
        fwCanalHeadConvergence = 0.1;
        FemwaterBCWorld::TearDown();
    }

    MeshNode* node(const Ijk& p) const { return at(std::get<0>(p), std::get<1>(p), std::get<2>(p)); }

    // A reach through the nodes, made as the creation tool makes it.
    CanalReach* reach(std::initializer_list<Ijk> path, int id = -1) {
        ReachNodeString s;
        // tail points at the link to be filled next, so the first vertex needs no special case and
        // the chain keeps the order of the path.
        ReachVertex** tail = &s.first;
        for (const Ijk& p : path) {
            *tail = new ReachVertex{nullptr, node(p)};
            tail = &(*tail)->next;
        }
        return fwNewReach1(&s, &fwReaches, id);
    }

    static int reachCount() {
        int n = 0;
        for (const CanalReach* r = fwReaches; r; r = r->next) ++n;
        return n;
    }
    static int reachNodeCount() {
        int n = 0;
        for (const CanalReachNode* r = fwReachNodes; r; r = r->next) ++n;
        return n;
    }
    static std::vector<const MeshNode*> path(const CanalReach* r) {
        std::vector<const MeshNode*> out{r->startNode};
        for (const ReachVertex* v = r->vertices; v; v = v->next) out.push_back(v->node);
        out.push_back(r->endNode);
        return out;
    }
    std::vector<const MeshNode*> nodes(std::initializer_list<Ijk> list) const {
        std::vector<const MeshNode*> out;
        for (const Ijk& p : list) out.push_back(node(p));
        return out;
    }
    static const FemwaterBC* slot(const MeshNode* n) { return n && n->boundaryNode ? n->boundaryNode->canal : nullptr; }

    // The first broken rule of the network, or "" when it is whole.
    static std::string broken() {
        std::set<int> reachIds, nodeIds;
        std::map<const MeshNode*, int> vertexUses;
        std::map<const CanalReachNode*, std::multiset<const CanalReach*>> usesByNode;
        std::set<const CanalReachNode*> listed;
        const CanalReachNode* prevNode = nullptr;
        for (const CanalReachNode* rn = fwReachNodes; rn; prevNode = rn, rn = rn->next) {
            // The first entry must have a null predecessor, as prevNode starts out null.
            if (rn->prev != prevNode) return "reach node list links";
            listed.insert(rn);
            if (rn->id < 1 || !nodeIds.insert(rn->id).second) return "reach node id " + std::to_string(rn->id);
            // The counter has to lie above every number in use, or the next reach node could get
            // one twice.
            if (rn->id >= fwNextReachNodeId) return "reach node counter";
            if (!rn->reaches) return "empty reach node " + std::to_string(rn->id);
            const FemwaterBC* s = slot(rn->node);
            if (!s || s->type != fwCanalReachNodeKind || s->reachNode != rn) return "reach node slot";
            // Makes an empty entry, so a reach node at which no reach ends is still compared below
            // and fails there.
            usesByNode[rn];
        }
        const CanalReach* prev = nullptr;
        for (const CanalReach* r = fwReaches; r; prev = r, r = r->next) {
            if (r->prev != prev) return "reach list links";
            if (r->id < 1 || !reachIds.insert(r->id).second) return "reach id " + std::to_string(r->id);
            if (r->id >= fwNextReachId) return "reach counter";
            for (const MeshNode* end : {r->startNode, r->endNode}) {
                const FemwaterBC* s = slot(end);
                if (!s || s->type != fwCanalReachNodeKind || !listed.count(s->reachNode))
                    return "end slot of reach " + std::to_string(r->id);
            }
            usesByNode[slot(r->startNode)->reachNode].insert(r);
            // A closed reach starts and ends at one node and counts there once.
            if (r->endNode != r->startNode) usesByNode[slot(r->endNode)->reachNode].insert(r);
            for (const ReachVertex* v = r->vertices; v; v = v->next) {
                const FemwaterBC* s = slot(v->node);
                if (!s || s->type != fwCanalReachVertexKind || s->reachNode)
                    return "vertex slot of reach " + std::to_string(r->id);
                ++vertexUses[v->node];
            }
        }
        for (const auto& [n, uses] : vertexUses)
            if (uses != 1) return "vertex in two reaches";
        for (const auto& [rn, reaches] : usesByNode) {
            // A multiset keeps duplicates, so a reach listed twice at a node is found too.
            std::multiset<const CanalReach*> listedUses;
            for (const ReachUse* u = rn->reaches; u; u = u->next) listedUses.insert(u->reach);
            if (listedUses != reaches) return "reach list of node " + std::to_string(rn->id);
        }
        int slots = 0;
        for (const BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next)
            if (b->canal) ++slots;
        // Reaches (0,0)-(1,0)-(2,0) and (2,0)-(3,0) have three reach nodes and one vertex, so
        // exactly four slots may be in use.
        if (slots != static_cast<int>(listed.size() + vertexUses.size())) return "stray canal slots";
        return "";
    }

    // Joins the reaches at the node, answering the inquiry with OK; the
    // messages before and after still go to the log.
    static int joinWithOk(MeshNode* n) {
        const GnMessagePresenter log = gnSetMessagePresenter(nullptr);
        // Has to be in place before the call below, which asks its question in a dialog and needs
        // the answer to go on.
        zuvtest::IdleScript script({zuvtest::whenShown(17, [] { zuvtest::clickItem(17, 1); })});
        const int result = fwiConvertNodeToVertex(n);
        gnSetMessagePresenter(log);
        return result;
    }
};
