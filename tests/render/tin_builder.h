// A TIN for the scene tests: a grid of vertices split into triangles along
// one diagonal (made by the foundation tests' TinBuilder), linked into the
// TIN list while it lives, every item marked on screen.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "foundation/tinbuilder.h"
#include "foundation/types.h"
#include "data/tin/tin.h"

class TestTin {
public:
    // (columns + 1) x (rows + 1) vertices over [0, size] x [0, size * rows /
    // columns], z from the function; 2 x columns x rows triangles.
    TestTin(const char* name, int columns, int rows, double size, std::function<double(double, double)> z = nullptr)
        : TestTin(name, columns, rows, [size, columns, &z](int i, int j) {
              const double step = size / columns;
              return Mpoint3{i * step, j * step, z ? z(i * step, j * step) : 0.0};
          }) {}
    // The same triangles over vertices placed by the function of their
    // column and row.
    TestTin(const char* name, int columns, int rows, const std::function<Mpoint3(int, int)>& place)
        : tin_(new Tin{}) {
        std::strncpy(tin_->name, name, sizeof tin_->name - 1);
        tin_->visible = 1;
        std::vector<TinVertex*> grid;
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                const Mpoint3 p = place(i, j);
                grid.push_back(builder_.vertex(p.x, p.y, p.z));
            }
        auto at = [&](int i, int j) { return grid[j * (columns + 1) + i]; };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                builder_.triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));  // clockwise seen from above
                builder_.triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
            }
        sync();
        tin_->next = tnFirstTin;
        tnFirstTin = tin_;
        ++tnTinCount;
        tnActiveTin = tin_;
    }
    ~TestTin() {
        Tin** p = &tnFirstTin;
        while (*p && *p != tin_) p = &(*p)->next;
        if (*p) *p = tin_->next;
        --tnTinCount;
        if (tnActiveTin == tin_) tnActiveTin = tnFirstTin;
        delete tin_;  // the builder frees the vertices and triangles
    }
    TestTin(const TestTin&) = delete;
    TestTin& operator=(const TestTin&) = delete;

    Tin* tin() const { return tin_; }
    // The first vertex of the list.
    TinVertex* vertex() const { return tin_->vertices.first; }

    // A triangle of three new vertices, not linked to the rest.
    TinTriangle* addLoose(double x0, double y0, double x1, double y1, double x2, double y2) {
        TinTriangle* t = builder_.triangle(builder_.vertex(x0, y0), builder_.vertex(x1, y1), builder_.vertex(x2, y2));
        sync();
        return t;
    }

private:
    // The TIN record shows the builder's lists, every triangle on screen.
    void sync() {
        for (TinTriangle* t = builder_.triangles()->first; t; t = t->next) t->visible = 1;
        tin_->vertices = *builder_.vertices();
        tin_->triangles = *builder_.triangles();
    }

    TinBuilder builder_;
    Tin* tin_;
};
