// What the contouring files share among themselves: the triangles the
// string tracer walks and their builder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "foundation/large_pages.h"
#include "platform/types.h"

struct Element;
struct TinTriangle;

// Large buffers offered to the kernel as huge pages: filling the index of
// a million triangles then costs a few dozen page faults instead of tens
// of thousands.
template <class T>
using ContourBufferAllocator = UtLargePageAllocator<T>;
template <class T>
using ContourBuffer = std::vector<T, ContourBufferAllocator<T>>;

struct ContourVertex {
    double x, y, z;
    float value;
};

// The triangles the string tracer walks, over vertices of their own: for
// each triangle its three corners and the triangle across each edge (edge
// e runs from corner e to corner e + 1; -1 where there is none), its value
// range and whether it counts as flat. Two triangles are across one edge
// when they share both its vertices; where more than two share them, they
// pair off in triangle order. The work buffers are kept for the next build.
struct ContourTriangles {
    ContourBuffer<ContourVertex> vertices;
    ContourBuffer<std::int32_t> corners;  // 3 per triangle
    ContourBuffer<std::int32_t> across;   // 3 per triangle
    ContourBuffer<float> low, high;
    ContourBuffer<std::uint8_t> flat;
    ContourBuffer<std::int32_t> open;  // the triangles with an edge across which there is none, in order

    int count() const { return int(corners.size() / 3); }

    // Work of the builders and the tracer.
    struct Slot {
        const void* key;
        std::int32_t index;
    };
    ContourBuffer<Slot> byId;              // source vertex -> vertex index, by the source's id
    ContourBuffer<Slot> table;             // the same for the others, hashed
    ContourBuffer<std::int32_t> matching;  // edge slots still to be paired with their twins
    ContourBuffer<std::int32_t> bucketStart;
    ContourBuffer<std::int64_t> bucket;  // (other vertex << 32) | edge slot, by lower vertex
    ContourBuffer<std::uint32_t> visited;
    ContourBuffer<std::int32_t> byValueStart;  // the triangles whose range meets each value step
    ContourBuffer<std::int32_t> byValue;
    ContourBuffer<std::int32_t> wide;  // and those in too many steps, or with values not finite
    ContourBuffer<std::int32_t> candidates;
};

// Fills a ContourTriangles: vertices (one per source object, or free
// ones), triangles, the neighbours a builder knows itself and the edges
// left to be paired by their vertices when it finishes.
class ContourTriangleBuilder {
public:
    // About as many vertices as expected are indexed without growing.
    ContourTriangleBuilder(ContourTriangles& out, std::size_t expectedVertices);
    // id: the source's own number, a hint only; ids that are unique and
    // below about twice the expected count index straight into a table.
    int vertexOf(const void* source, std::int32_t id, double x, double y, double z, float value);
    int vertex(double x, double y, double z, float value);
    int triangle(int a, int b, int c, bool flat);
    void matchEdge(int triangle, int edge) { out_.matching.push_back(triangle * 3 + edge); }
    void link(int triangle, int edge, int neighbour) { out_.across[std::size_t(triangle) * 3 + edge] = neighbour; }
    // Pairs the edges given to matchEdge, or every edge when all is set.
    void finish(bool all = false);

private:
    void grow();
    ContourTriangles& out_;
    std::size_t used_ = 0;
    int shift_ = 0;
};

// A TIN's triangles that have all three corners, in chain order; flat as
// the scene's flatness test says. count: about how many there are.
void cniTinTriangles(const TinTriangle* first, std::size_t count, ContourTriangles& out);
// A mesh's sub-triangles in element order: a 3-node element as itself,
// one of 4, 6 or 8 nodes as its fan (node k, node k + 1, the centre), no
// others, nor an element missing a node. Flat when the values span less
// than the tolerance. count: about how many elements there are.
void cniMeshTriangles(const Element* first, std::size_t count, double tolerance, ContourTriangles& out);

// Lends the shared triangle buffers (kept between displays, so that a large
// TIN's index is not paged in afresh every time), or fresh ones while the
// shared ones are out.
class ContourTrianglesLease {
public:
    ContourTrianglesLease();
    ~ContourTrianglesLease();
    ContourTrianglesLease(const ContourTrianglesLease&) = delete;
    ContourTrianglesLease& operator=(const ContourTrianglesLease&) = delete;
    ContourTriangles& get() { return *lent_; }

private:
    ContourTriangles* lent_;
    std::unique_ptr<ContourTriangles> own_;
};
