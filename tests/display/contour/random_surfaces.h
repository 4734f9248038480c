// Seeded random TINs and 2D meshes for the string tracer: jittered grids
// with random diagonals, holes, patches of vertices exactly on a contour
// value and flat patches; meshes mixing 3-, 4-, 6- and 8-node elements
// (conforming or not), hidden elements, elements of other node counts and
// elements with a missing node.
#pragma once

#include <cmath>
#include <deque>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "work/display/contour/contour.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"

// Smooth with closed contours, plus a tilt so that some strings are open.
inline double wavyField(double x, double y) { return 3 * std::sin(x * 0.012) * std::cos(y * 0.01) + 0.002 * x; }

struct SurfaceNoise {
    double holes = 0.0;    // share of grid cells left empty
    double onLevel = 0.0;  // share of vertices moved exactly onto a multiple of 0.5
    bool flatPatch = false;  // a disc of vertices all at 1.0
};

inline float surfaceValue(double x, double y, std::mt19937& random, const SurfaceNoise& noise) {
    std::uniform_real_distribution<double> unit(0, 1);
    double v = wavyField(x, y);
    if (noise.flatPatch && std::hypot(x - 300, y - 300) < 90) return 1.0f;
    if (unit(random) < noise.onLevel) v = std::round(v * 2) / 2;
    return float(v);
}

// A TIN over [0, 1000]^2 on an n x n grid.
class RandomTin {
public:
    RandomTin(int n, unsigned seed, SurfaceNoise noise = {}) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        const double h = 1000.0 / n;
        std::vector<TinVertex*> at;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                double x = i * h, y = j * h;
                if (i > 0 && j > 0 && i < n && j < n) {
                    x += (unit(random) - 0.5) * h / 2;
                    y += (unit(random) - 0.5) * h / 2;
                }
                TinVertex& v = vertices_.emplace_back();
                v = TinVertex{};
                v.x = x;
                v.y = y;
                v.z = x * 0.01;
                v.value = surfaceValue(x, y, random, noise);
                v.id = int(vertices_.size());
                at.push_back(&v);
            }
        auto v = [&](int i, int j) { return at[std::size_t(j) * (n + 1) + i]; };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                if (unit(random) < noise.holes) continue;
                if (random() % 2) {
                    triangle(v(i, j), v(i, j + 1), v(i + 1, j + 1));
                    triangle(v(i, j), v(i + 1, j + 1), v(i + 1, j));
                } else {
                    triangle(v(i, j), v(i, j + 1), v(i + 1, j));
                    triangle(v(i + 1, j), v(i, j + 1), v(i + 1, j + 1));
                }
            }
        tin_.visible = 1;
    }
    ~RandomTin() { cnFreeContourLabelList(&tin_.contourLabels); }
    RandomTin(const RandomTin&) = delete;
    RandomTin& operator=(const RandomTin&) = delete;

    TinTriangle* triangle(TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle& t = triangles_.emplace_back();
        t = TinTriangle{};
        t.corners[0] = a;
        t.corners[1] = b;
        t.corners[2] = c;
        t.visible = 1;
        if (last_)
            last_->next = &t;
        else
            tin_.triangles.first = &t;
        last_ = &t;
        ++tin_.triangles.count;
        return &t;
    }
    Tin* tin() { return &tin_; }
    std::deque<TinVertex>& vertices() { return vertices_; }

private:
    std::deque<TinVertex> vertices_;
    std::deque<TinTriangle> triangles_;
    TinTriangle* last_ = nullptr;
    Tin tin_{};
};

// Nodes and elements built by hand, every element visible and on screen
// (a null node stays null).
class HandMesh {
public:
    HandMesh() = default;
    ~HandMesh() {
        for (Element& e : elements_) delete[] e.nodes;
        ContourLabel* l = static_cast<ContourLabel*>(list.contourLabels);
        cnFreeContourLabelList(&l);
    }
    HandMesh(const HandMesh&) = delete;
    HandMesh& operator=(const HandMesh&) = delete;

    MeshNode* node(double x, double y, double value) {
        MeshNode& n = nodes_.emplace_back();
        n = MeshNode{};
        n.x = x;
        n.y = y;
        n.value = float(value);
        return &n;
    }
    Element* element(std::vector<MeshNode*> nodes) {
        Element& e = elements_.emplace_back();
        e = Element{};
        e.nodeCount = int(nodes.size());
        e.nodes = new MeshNode*[nodes.size()];
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            e.nodes[k] = nodes[k];
            if (nodes[k]) {
                e.centroidX += nodes[k]->x / double(nodes.size());
                e.centroidY += nodes[k]->y / double(nodes.size());
            }
        }
        e.visible = 1;
        e.onScreen = 1;
        e.next = list.first;
        list.first = &e;
        ++list.count;
        return &e;
    }
    ElementList list{};

private:
    std::deque<MeshNode> nodes_;
    std::deque<Element> elements_;
};

// A mesh over [0, 1000]^2 on an n x n grid of cells, each cell one kind of
// element (or a pair of triangles) drawn at random.
class RandomMesh : public HandMesh {
public:
    enum Kind { Triangles3, Quad4, Quad8, Triangles6, Hole, HiddenQuad4, Five, MissingNode, KindCount };

    RandomMesh(int n, unsigned seed, SurfaceNoise noise = {}, bool conforming = false) : random_(seed), noise_(noise) {
        h_ = 1000.0 / n;
        std::uniform_int_distribution<int> kind(0, KindCount - 1);
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) {
                int k = kind(random_);
                // Rarer: the kinds that draw nothing or lose a node.
                if ((k == Five || k == MissingNode) && random_() % 3) k = Quad4;
                if (conforming && (k == Triangles6 || k == Quad8)) k = k == Quad8 ? Quad4 : Triangles3;
                cell(2 * col, 2 * row, Kind(k));
            }
    }
    RandomMesh(const RandomMesh&) = delete;
    RandomMesh& operator=(const RandomMesh&) = delete;

    // Nodes by half-cell index, shared by every element that uses the spot.
    MeshNode* at(int i, int j) {
        MeshNode*& slot = at_[{i, j}];
        if (!slot) {
            const double x = i * h_ / 2, y = j * h_ / 2;
            slot = node(x, y, surfaceValue(x, y, random_, noise_));
        }
        return slot;
    }

private:
    void cell(int i, int j, Kind kind) {
        auto n = [&](int di, int dj) { return at(i + di, j + dj); };
        switch (kind) {
            case Triangles3:
                element({n(0, 0), n(2, 0), n(2, 2)});
                element({n(0, 0), n(2, 2), n(0, 2)});
                break;
            case Quad4:
                element({n(0, 0), n(2, 0), n(2, 2), n(0, 2)});
                break;
            case HiddenQuad4: {
                Element* e = element({n(0, 0), n(2, 0), n(2, 2), n(0, 2)});
                e->visible = 0;
                e->onScreen = 0;
                break;
            }
            case Quad8:
                element({n(0, 0), n(1, 0), n(2, 0), n(2, 1), n(2, 2), n(1, 2), n(0, 2), n(0, 1)});
                break;
            case Triangles6:
                element({n(0, 0), n(1, 0), n(2, 0), n(2, 1), n(2, 2), n(1, 1)});
                element({n(0, 0), n(1, 1), n(2, 2), n(1, 2), n(0, 2), n(0, 1)});
                break;
            case Five:
                element({n(0, 0), n(2, 0), n(2, 2), n(1, 2), n(0, 2)});
                break;
            case MissingNode:
                element({n(0, 0), n(2, 0), nullptr, n(0, 2)});
                break;
            default:
                break;
        }
    }

    std::mt19937 random_;
    SurfaceNoise noise_;
    double h_ = 1;
    std::map<std::pair<int, int>, MeshNode*> at_;
};
