// For tests that recompute a list's normals plainly: unit vectors, closeness
// to 1e-9, and the numbering of distinct normals in the order they are first
// met.
#pragma once

#include <cmath>
#include <vector>

#include "foundation/geom3d.h"

inline Mpoint3 unitVector(double x, double y, double z) {
    Mpoint3 u;
    gmNormalizeVector(x, y, z, &u);
    return u;
}

inline bool closeNormals(const Mpoint3& a, const Mpoint3& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// The index of a normal among those met so far, a new one at the end.
class NormalNumbering {
public:
    int number(const Mpoint3& m) {
        for (std::size_t q = 0; q < numbered_.size(); ++q)
            if (closeNormals(numbered_[q], m)) return static_cast<int>(q);
        numbered_.push_back(m);
        return static_cast<int>(numbered_.size()) - 1;
    }
    int count() const { return static_cast<int>(numbered_.size()); }

private:
    std::vector<Mpoint3> numbered_;
};
