// A TIN for the scene tests: a grid of vertices split into triangles along
// one diagonal, linked into the TIN list while it lives, every item marked
// on screen. Everything it made is freed and unlinked afterwards.
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "tin/tin.h"

class TestTin {
public:
    // (columns + 1) x (rows + 1) vertices over [0, size] x [0, size * rows /
    // columns], z from the function; 2 x columns x rows triangles.
    TestTin(const char* name, int columns, int rows, double size, std::function<double(double, double)> z = nullptr)
        : tin_(new Tin{}) {
        std::strncpy(tin_->name, name, sizeof tin_->name - 1);
        tin_->visible = 1;
        const double step = size / columns;
        std::vector<TinVertex*> grid((columns + 1) * (rows + 1));
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                auto* v = new TinVertex{};
                v->x = i * step;
                v->y = j * step;
                v->z = z ? z(v->x, v->y) : 0.0;
                v->visible = 1;
                v->active = 1;
                v->next = tin_->vertices.first;
                if (v->next) v->next->prev = v;
                tin_->vertices.first = v;
                v->id = ++tin_->vertices.count;
                grid[j * (columns + 1) + i] = v;
            }
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                TinVertex* a = grid[j * (columns + 1) + i];
                TinVertex* b = grid[j * (columns + 1) + i + 1];
                TinVertex* c = grid[(j + 1) * (columns + 1) + i + 1];
                TinVertex* d = grid[(j + 1) * (columns + 1) + i];
                add(a, d, c);  // clockwise seen from above
                add(a, c, b);
            }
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
        trFreeTriangleList(&tin_->triangles);
        for (TinVertex* v = tin_->vertices.first; v;) {
            TinVertex* next = v->next;
            delete v;
            v = next;
        }
        delete tin_;
    }
    TestTin(const TestTin&) = delete;
    TestTin& operator=(const TestTin&) = delete;

    Tin* tin() const { return tin_; }
    // The first vertex of the list (the last made).
    TinVertex* vertex() const { return tin_->vertices.first; }

    // A triangle of three new vertices, not linked to the rest.
    TinTriangle* addLoose(double x0, double y0, double x1, double y1, double x2, double y2) {
        TinVertex* v[3];
        const double xy[3][2] = {{x0, y0}, {x1, y1}, {x2, y2}};
        for (int k = 0; k < 3; ++k) {
            v[k] = new TinVertex{};
            v[k]->x = xy[k][0];
            v[k]->y = xy[k][1];
            v[k]->visible = 1;
            v[k]->active = 1;
            v[k]->next = tin_->vertices.first;
            tin_->vertices.first = v[k];
            v[k]->id = ++tin_->vertices.count;
        }
        return add(v[0], v[1], v[2]);
    }

private:
    TinTriangle* add(TinVertex* a, TinVertex* b, TinVertex* c) {
        TinTriangle* t = nullptr;
        trNewTriangle(&tin_->triangles, &t);
        t->corners[0] = a;
        t->corners[1] = b;
        t->corners[2] = c;
        t->visible = 1;
        trAttachToVertices(t);
        return t;
    }

    Tin* tin_;
};
