// The scatter point table of an interpolation run: every scatter point and
// every target point met so far, by position within the table's tolerance,
// with its value. A target at a scatter point takes that point's value; a
// target at an earlier target takes the value computed for it.
#pragma once

#include <vector>

#include "foundation/types.h"

struct HashTable;
struct VertexList;

struct ScatterPointTable {
    HashTable* table = nullptr;
    Mpoint3* points = nullptr;
    std::vector<float> values;  // one per table entry
    double origin[3] = {0.0, 0.0, 0.0};
    double range[3] = {1.0, 1.0, 1.0};

    ScatterPointTable() = default;
    ~ScatterPointTable();
    ScatterPointTable(const ScatterPointTable&) = delete;
    ScatterPointTable& operator=(const ScatterPointTable&) = delete;

    // Offers every point of the copy; the first of two coinciding scatter
    // points keeps its value and the message is shown once per run (the
    // flag). In 2D the z range is 1. targets: how many look-ups of targets
    // follow. False after the out-of-memory report.
    bool build(const VertexList& copy, bool is2D, bool* coincidenceShown, int targets = 0);
    // Index of the entry at the point (found 1) or of the one added (found
    // 0, its value to be stored by the caller); -1 on failure.
    int lookup(double x, double y, double z, int* found);
    void release();
};
