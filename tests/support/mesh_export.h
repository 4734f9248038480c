// Writes a 2D or 3D mesh for outside tools: legacy VTK (ASCII unstructured
// grid) and Gmsh 2.2 (.msh, ASCII), with the nodes numbered in list order
// from 1 (Gmsh) or 0 (VTK) and every element with its kind's node order in
// that format (quadratic elements: corners first, then the midside nodes).
#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/mesh/mesh.h"

namespace zuvtest {

// twoD: the elements are the 2D module's (3, 4, 6 or 8 nodes), else the 3D
// module's solids (4, 5, 6 or 8 nodes). False when the file could not be
// written.
inline bool writeMeshVtk(const std::string& path, const NodeList& nodes, const ElementList& elements, bool twoD) {
    std::ofstream out(path);
    if (!out) return false;
    out.precision(17);
    std::map<const MeshNode*, int> index;
    int count = 0;
    for (const MeshNode* n = nodes.first; n; n = n->next) index[n] = count++;
    out << "# vtk DataFile Version 3.0\nzuv mesh\nASCII\nDATASET UNSTRUCTURED_GRID\nPOINTS " << count << " double\n";
    for (const MeshNode* n = nodes.first; n; n = n->next) out << n->x << ' ' << n->y << ' ' << n->z << '\n';
    std::vector<std::vector<int>> cells;
    std::vector<int> types;
    for (const Element* e = elements.first; e; e = e->next) {
        std::vector<int> c;
        const int n = e->nodeCount;
        auto slot = [&](int s) { c.push_back(index.at(e->nodes[s])); };
        if (twoD) {
            const bool quadratic = n == 6 || n == 8;
            const int corners = n == 3 || n == 6 ? 3 : 4;
            for (int k = 0; k < corners; ++k) slot(quadratic ? 2 * k : k);
            if (quadratic)
                for (int k = 0; k < corners; ++k) slot(2 * k + 1);
            types.push_back(corners == 3 ? (quadratic ? 22 : 5) : (quadratic ? 23 : 9));
        } else if (n == 6) {
            // VTK's wedge has its first triangle facing away from the second.
            for (int s : {0, 2, 1, 3, 5, 4}) slot(s);
            types.push_back(13);
        } else {
            for (int s = 0; s < n; ++s) slot(s);
            types.push_back(n == 4 ? 10 : n == 5 ? 14 : 12);
        }
        cells.push_back(c);
    }
    std::size_t size = 0;
    for (const auto& c : cells) size += c.size() + 1;
    out << "CELLS " << cells.size() << ' ' << size << '\n';
    for (const auto& c : cells) {
        out << c.size();
        for (int i : c) out << ' ' << i;
        out << '\n';
    }
    out << "CELL_TYPES " << types.size() << '\n';
    for (int t : types) out << t << '\n';
    return static_cast<bool>(out);
}

inline bool writeMeshGmsh(const std::string& path, const NodeList& nodes, const ElementList& elements, bool twoD) {
    std::ofstream out(path);
    if (!out) return false;
    out.precision(17);
    std::map<const MeshNode*, int> number;
    int count = 0;
    for (const MeshNode* n = nodes.first; n; n = n->next) number[n] = ++count;
    out << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << count << '\n';
    for (const MeshNode* n = nodes.first; n; n = n->next)
        out << number[n] << ' ' << n->x << ' ' << n->y << ' ' << n->z << '\n';
    out << "$EndNodes\n$Elements\n" << elements.count << '\n';
    int id = 0;
    for (const Element* e = elements.first; e; e = e->next) {
        std::vector<int> c;
        const int n = e->nodeCount;
        auto slot = [&](int s) { c.push_back(number.at(e->nodes[s])); };
        int type = 0;
        if (twoD) {
            const bool quadratic = n == 6 || n == 8;
            const int corners = n == 3 || n == 6 ? 3 : 4;
            for (int k = 0; k < corners; ++k) slot(quadratic ? 2 * k : k);
            if (quadratic)
                for (int k = 0; k < corners; ++k) slot(2 * k + 1);
            type = corners == 3 ? (quadratic ? 9 : 2) : (quadratic ? 16 : 3);
        } else {
            for (int s = 0; s < n; ++s) slot(s);
            type = n == 4 ? 4 : n == 5 ? 7 : n == 6 ? 6 : 5;
        }
        // Two tags: the physical and the elementary entity, both 1.
        out << ++id << ' ' << type << " 2 1 1";
        for (int i : c) out << ' ' << i;
        out << '\n';
    }
    out << "$EndElements\n";
    return static_cast<bool>(out);
}

}  // namespace zuvtest
