// What a command is about to make of the meshes, told before it makes it:
// the element and node counts and the memory they take, and the question
// whether to go on when that is much.
#pragma once

// The bytes that many elements of that many nodes each and that many mesh
// nodes take: their records, the arrays of the elements' slots and the
// pools' bookkeeping.
double meEstimateMeshBytes(double elements, int nodesPerElement, double nodes);

// A mesh a command is about to make: its elements and nodes, and the bytes
// of memory it will take for them.
struct MeMeshSize {
    double elements = 0.0;
    double nodes = 0.0;
    double bytes = 0.0;
};

// Above this many elements a mesh is large enough to ask about.
inline constexpr double meLargeMeshElements = 5.0e6;

// Says how large the mesh will be (elements and nodes) and the memory the
// command will take for it (bytes), and asks whether to go on, when the
// mesh is large (above meLargeMeshElements) or the memory more than half
// of what is free: "The refinement makes about 24,000,000 elements and
// 4,100,000 nodes, which take about 5,200 MB of memory (7,800 MB are
// free).  Refine?". Memory that is not there is said ("more than the 3,000
// MB that are free") and the question is whether to go on anyway.
// `maker` begins the sentence ("The refinement"), `verb` is the question's.
// True to go on, always for a smaller mesh.
bool meConfirmMeshSize(const char* maker, double elements, double nodes, double bytes, const char* verb);
