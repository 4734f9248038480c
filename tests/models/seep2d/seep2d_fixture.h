// The 2D mesh, the material list and the SEEP2D record for the SEEP2D
// tests, set up from nothing and put back empty afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/mesh/mesh.h"
#include "work/models/seep2d/files/seep2d_files.h"
#include "ui/models/seep2d/seep2d.h"
#include "ui/select/selection/mesh_node_selection.h"
#include "support/message_log.h"
#include "support/own_materials.h"
#include "support/scratch.h"

namespace seeptest {

// Gives the SEEP2D tests a fixture that empties the global mesh, material list and SEEP2D record,
// fills them by hand or from a file, and empties them again. The helpers all work on the same
// globals, so pointers they return stay useful only while the mesh is in place. Nodes have to
// exist before the elements and flux strings that refer to them. The free functions at the end
// turn the linked lists into vectors that a test can compare in one step.
inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Only one of these should be alive at a time, because its state is the globals and not its
// members. Copying is forbidden since each destructor empties those globals.
struct Seep2D {
    zuvtest::MessageLog log;
    zuvtest::ScratchDir scratch;
    // Optional so that its lifetime can be placed by hand: it begins after the old zones are freed
    // and ends before the model is initialized for the last time.
    std::optional<zuvtest::OwnMaterials> materials;  // the test's own, the one found put back

    Seep2D() {
        noInitNodeListWithElevation(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        mlFreeMaterialzoneList(&me2DMesh.materialZones, &me2DMesh.zoneCount);
        materials.emplace();
        fnInitFunctionList(&seep2dModel.flowrateDataSets);
        fnInitFunctionList(&seep2dModel.flowDataSets);
        seep2dModel.fluxStrings = nullptr;
        spInitializeModel();
    }
    // The body runs before the members are destroyed, so the message log and scratch folder still
    // exist while the globals are emptied.
    ~Seep2D() {
        seClearAllSelections(1);
        daDelete2DMesh();
        spDeleteAllSeep2DBCs();
        fnDeleteAllFunctions(&seep2dModel.flowrateDataSets);
        fnDeleteAllFunctions(&seep2dModel.flowDataSets);
        materials.reset();
        spInitializeModel();
    }
    Seep2D(const Seep2D&) = delete;
    Seep2D& operator=(const Seep2D&) = delete;

    MeshNode* node(int id, double x, double y) {
        MeshNode* n = nullptr;
        noNewNode(&me2DMesh.nodes, &n);
        n->id = id;
        n->x = x;
        n->y = y;
        n->z = 0.0;
        n->midside = 0;
        // The id was written by hand after the node was made, so the list's highest id has to be
        // brought up to date. Data set reads use that maximum as their number of values.
        noUpdateMaxNodeId(&me2DMesh.nodes);
        return n;
    }
    Element* element(int id, const std::vector<MeshNode*>& nodes, Material* material = nullptr) {
        Element* e = nullptr;
        elNewElement(&me2DMesh.elements, &e, material, static_cast<int>(nodes.size()));
        e->id = id;
        // The node pointers must be filled in before linking and before the centroid is computed,
        // as both work from the element alone.
        for (std::size_t i = 0; i < nodes.size(); ++i) e->nodes[i] = nodes[i];
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        elUpdateMaxElementId(&me2DMesh.elements);
        return e;
    }
    Material* material(int id) {
        std::uint8_t created = 0;
        return mlGetMaterialById(id, &created);
    }
    // A flux string over the nodes in the given order.
    FluxString* fluxString(const std::vector<MeshNode*>& nodes, double value) {
        auto* s = new FluxString{nullptr, seep2dModel.fluxStrings};
        // Items are put in at the front, so walking backwards keeps the caller's order: nodes 1,
        // 2, 3 are added as 3, 2, 1 and read as 1, 2, 3. The string itself goes to the head of the
        // model's list, so the newest comes first.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            s->first = new FluxStringItem{s->first, *it};
            spSetNodeBC(*it, spFlux, value);
        }
        seep2dModel.fluxStrings = s;
        return s;
    }
    // Empties the mesh as a read's caller does.
    void clearMesh() {
        spDeleteAllSeep2DBCs();
        daDelete2DMesh();
    }
    // Reads a geometry file into the empty mesh: 0 when read.
    int read(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // A path that cannot be opened gives -1 before the reader is called.
        if (!f) return -1;
        return spiReadSeep(f, path.c_str());
    }
    bool hasText(const std::string& part) const {
        for (const auto& t : log.texts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};

inline std::vector<MeshNode*> nodesInOrder() {
    std::vector<MeshNode*> out;
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) out.push_back(n);
    return out;
}
inline std::vector<Element*> elementsInOrder() {
    std::vector<Element*> out;
    for (Element* e = me2DMesh.elements.first; e; e = e->next) out.push_back(e);
    return out;
}
// Each flux string as its node ids, in list order.
inline std::vector<std::vector<int>> fluxIds() {
    std::vector<std::vector<int>> out;
    for (const FluxString* s = seep2dModel.fluxStrings; s; s = s->next) {
        // Added before the items are walked, so a string without items still shows up as an empty
        // vector.
        out.emplace_back();
        for (const FluxStringItem* i = s->first; i; i = i->next) out.back().push_back(i->node->id);
    }
    return out;
}

}  // namespace seeptest
