// The invariants of the map's coverages, checked after each step of a map
// test: an empty text when they hold, else what broke first.
#pragma once

#include <string>

struct Coverage;

namespace zuvtest {

// One coverage: its lists and counts, arc ends in the nodes' chains (a
// closed arc twice), each vertex in one arc and in the node list without
// NodeData, each used polygon side in a chain of its polygon, unique arc
// and polygon ids, the universal polygon first.
std::string checkCoverage(const Coverage* coverage);
// Every coverage, and node and point ids unique across them.
std::string checkCoverages();

}  // namespace zuvtest
