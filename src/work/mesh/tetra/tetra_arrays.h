// The Delaunay tetrahedralisation of a whole point set kept in flat arrays:
// points by index, tetrahedra as four corner indices and four neighbour
// codes (the neighbour's index times four plus the face of it that is
// shared). The hull is closed by tetrahedra with a corner at infinity, so
// that a point outside is located, and its cavity grown, exactly as one
// inside. Nothing is allocated per point or per tetrahedron: freed slots
// are reused and the scratch of one insertion is kept for the next, so a
// million insertions cost the walks and the predicates and little else.
// The tetrahedra records are made once at the end from the finished
// arrays.
//
// The conventions are those of the records: face i lies opposite corner
// i, its corners listed clockwise seen from outside, and a well-oriented
// tetrahedron has a negative orientation determinant. Every side and
// in-sphere decision is exact, with the same symbolic perturbation of
// cospherical ties as the record-based insertion, so both give the same
// tetrahedra whatever the insertion order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "foundation/large_pages.h"

class TetraArrays {
public:
    struct Point {
        double x, y, z;
    };
    struct Tet {
        std::int32_t corner[4];     // kInfinite at most once; kDead[0] for a free slot
        std::int32_t neighbour[4];  // 4 * tetrahedron + its face; every face has one
    };
    static constexpr std::int32_t kInfinite = -1;
    static constexpr std::int32_t kDead = -2;
    static constexpr std::size_t kMaxTets = std::size_t{1} << 29;

    enum class Insertion { kInserted, kRepeats, kFailed };

    // The tetrahedra of a starting tetrahedralisation over points indexed
    // into `points`: corners well oriented, neighbours as codes with -1 on
    // the hull. The hull is closed here. Throws std::bad_alloc.
    TetraArrays(UtLargeVector<Point> points, const std::vector<Tet>& start);
    ~TetraArrays() { settle(); }
    TetraArrays(const TetraArrays&) = delete;
    TetraArrays& operator=(const TetraArrays&) = delete;

    // Inserts point i (not yet a corner). kRepeats when it lies within the
    // tolerance, in every axis, of a corner of the tetrahedron that holds
    // it or, outside the hull, of a vertex of a tetrahedron around a corner
    // of the hull tetrahedron it is seen from (it is then left out).
    // kFailed, with nothing changed, when no walk or cavity can place it.
    // Throws std::bad_alloc, with nothing changed.
    Insertion insert(std::int32_t i, double tolerance);

    const UtLargeVector<Tet>& tets() const { return tets_; }
    bool isFinite(std::int32_t t) const {
        const Tet& s = tets_[static_cast<std::size_t>(t)];
        return s.corner[0] >= 0 && s.corner[1] >= 0 && s.corner[2] >= 0 && s.corner[3] >= 0;
    }

private:
    struct BoundaryFace {
        std::int32_t corner[3];  // the new tetrahedron is (p, corner[0..2])
        std::int32_t outside;    // the neighbour code that stays across the face
    };
    struct EdgeSlot {
        std::uint64_t key;
        std::int32_t code;
        std::uint32_t stamp;
    };

    const Point& point(std::int32_t i) const { return points_[static_cast<std::size_t>(i)]; }
    Tet& tet(std::int32_t t) { return tets_[static_cast<std::size_t>(t)]; }
    const Tet& tet(std::int32_t t) const { return tets_[static_cast<std::size_t>(t)]; }

    int orient(const Point& a, const Point& b, const Point& c, const Point& d) const;
    // A difference of two coordinates in units of wholeScale_ (exact).
    std::int64_t whole(double difference) const { return static_cast<std::int64_t>(difference * wholeScale_); }
    // The in-sphere sign; when 0, the signs of the orientations with e in
    // place of each corner in cofactors (gmInSphereOrCofactors).
    int inSphere(const Point& a, const Point& b, const Point& c, const Point& d, const Point& e, int cofactors[4]) const;
    // The orientation of tetrahedron t with corner k replaced by point p.
    int orientWith(std::int32_t t, int k, std::int32_t p) const;
    bool lexLess(std::int32_t a, std::int32_t b) const;
    bool finiteInConflict(std::int32_t t, std::int32_t p) const;
    bool inConflict(std::int32_t t, std::int32_t p) const;

    // The tetrahedron that holds p (*outside false), or the infinite one
    // across the hull face p lies strictly beyond (*outside true); -1 when
    // the walk does not end.
    std::int32_t locate(std::int32_t p, bool* outside);
    bool repeatsNear(std::int32_t t, bool outside, std::int32_t p, double tolerance);
    bool growCavity(std::int32_t seed, std::int32_t p);
    void fillCavity(std::int32_t p);
    std::int32_t newTet();
    // Has the kernel supply, on a thread of its own, the pages the
    // tetrahedra and their marks will fill; settle() waits for it, and
    // must before either array moves.
    void prepareRoom();
    void settle() {
        if (supplier_.joinable()) supplier_.join();
    }

    UtLargeVector<Point> points_;
    UtLargeVector<Tet> tets_;
    UtLargeVector<std::uint32_t> marks_;  // per tetrahedron, against stamp_
    std::vector<std::int32_t> free_;
    std::vector<std::int32_t> cavity_;
    std::vector<BoundaryFace> boundary_;
    std::vector<std::int32_t> made_;
    std::vector<std::int32_t> stack_;
    std::vector<std::int32_t> nearby_;
    std::vector<EdgeSlot> edges_;
    std::uint32_t stamp_ = 0;
    // The marks of the cavity being grown: in it, and tested and left out.
    std::uint32_t inStamp_ = 0, outStamp_ = 0;
    std::int32_t last_ = 0;
    // Static error bounds of the two determinants over the points' box:
    // a value beyond them has its sign; one within goes to the adaptive
    // exact test.
    double orientBound_ = 0.0;
    double sphereBound_ = 0.0;
    // When every coordinate is a whole number of one power-of-two unit and
    // the box spans fewer than 2^19 of them (a lattice, whole units or
    // halves, also at map coordinates), every difference is exact and
    // whole in that unit: the power of two that scales coordinates to
    // units; 0 otherwise. Ties then cost integer determinants.
    double wholeScale_ = 0.0;
    std::thread supplier_;
};
