// A vertex list and the tetrahedralisation made over it, freed together.
#pragma once

#include <random>

#include "data/mesh/tetra.h"
#include "work/mesh/tetra/tetrahedralize.h"
#include "data/tin/tin.h"

// Owns a vertex list and the tetrahedra built over it: points go in through the add methods, a
// driver from kTetraDrivers then fills tetras, and the destructor frees both. Copying is deleted,
// since two owners would free the same records twice. Both lists are public because drivers and
// checks take their addresses.
class TetraCloud {
public:
    TetraCloud() {
        vrInitTempVertexList(&vertices);
        taInitTetraList(&tetras);
    }
    ~TetraCloud() { clear(); }
    TetraCloud(const TetraCloud&) = delete;
    TetraCloud& operator=(const TetraCloud&) = delete;

    TinVertex* add(double x, double y, double z, float value = 0.0f) {
        TinVertex* v = nullptr;
        vrNewVertex(&vertices, &v);
        v->x = x;
        v->y = y;
        v->z = z;
        v->value = value;
        return v;
    }
    void addRandom(int n, unsigned seed, double size = 1.0) {
        std::mt19937_64 rng(seed);
        std::uniform_real_distribution<double> u(0.0, size);
        for (int i = 0; i < n; ++i) {
            // Separate declarators fix the drawing order as x, y, z; as call arguments the draws
            // could come in another order.
            const double x = u(rng), y = u(rng), z = u(rng);
            add(x, y, z);
        }
    }
    void addLattice(int n, double step = 1.0) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) add(i * step, j * step, k * step);
    }
    void clear() {
        taFreeTetraList(&tetras);
        // The chain links lie inside the tetra records just freed, so the vertices must let go of
        // them first.
        vrClearTetraLinks(&vertices);
        vrFreeVertexList(&vertices);
    }

    VertexList vertices{};
    TetraList tetras{};
};

// The two drivers of the tetrahedralisation: the list's order, and the
// order along a space-filling curve.
using TetraDriver = bool (*)(VertexList*, TetraList*);

struct TetraDriverCase {
    const char* name;
    TetraDriver run;
};

inline const TetraDriverCase kTetraDrivers[] = {{"list order", ttTesselateVertices},
                                                {"spatial order", ttTetrahedralizePoints}};
