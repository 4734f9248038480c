// The rule the transport point sources and sinks keep: every stress period
// holds a record for the same (cell, type) pairs, in the same order, each
// pair at most once per period, each record with its concentrations.
#pragma once

#include <gtest/gtest.h>

namespace zuvtest {

::testing::AssertionResult pointSourcesKeepTheirPairs();

}  // namespace zuvtest
