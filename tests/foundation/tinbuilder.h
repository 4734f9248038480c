// Builds small TINs by hand: vertices at given positions, triangles from
// corner indices (clockwise seen from above), linked into the vertices'
// incident chains as the triangulation does.
#pragma once

#include <deque>

#include "data/tin/tin.h"

class TinBuilder {
public:
    TinBuilder() {
        vertices_ = {};
        triangles_ = {};
    }
    ~TinBuilder() { trFreeTriangleList(&triangles_); }
    TinBuilder(const TinBuilder&) = delete;
    TinBuilder& operator=(const TinBuilder&) = delete;

    // Appended at the end of the vertex list, so list order is creation order.
    TinVertex* vertex(double x, double y, double z = 0.0, float value = 0.0f) {
        TinVertex& v = store_.emplace_back();
        v = {};
        v.x = x;
        v.y = y;
        v.z = z;
        v.value = value;
        v.active = 1;
        v.visible = 1;
        v.id = static_cast<int>(store_.size());
        if (last_) {
            last_->next = &v;
            v.prev = last_;
        } else {
            vertices_.first = &v;
        }
        last_ = &v;
        ++vertices_.count;
        return &v;
    }
    TinTriangle* triangle(TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle* t = nullptr;
        trNewTriangle(&triangles_, &t);
        t->corners[0] = a;
        t->corners[1] = b;
        t->corners[2] = c;
        trAttachToVertices(t);
        return t;
    }
    // An n x n grid of unit squares from (0, 0), each split along the
    // diagonal from its lower left to its upper right corner.
    void grid(int n) {
        std::deque<TinVertex*> at;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) at.push_back(vertex(i, j, i + 2.0 * j, static_cast<float>(i * j)));
        auto v = [&](int i, int j) { return at[static_cast<std::size_t>(j * (n + 1) + i)]; };
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                triangle(v(i, j), v(i + 1, j + 1), v(i + 1, j));
                triangle(v(i, j), v(i, j + 1), v(i + 1, j + 1));
            }
    }
    VertexList* vertices() { return &vertices_; }
    TriangleList* triangles() { return &triangles_; }

private:
    std::deque<TinVertex> store_;
    TinVertex* last_ = nullptr;
    VertexList vertices_;
    TriangleList triangles_;
};
