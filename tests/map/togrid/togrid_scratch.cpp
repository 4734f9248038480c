#include "../../grid/grid_fixture.h"

namespace {

::testing::Environment* const togridScratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

}  // namespace
