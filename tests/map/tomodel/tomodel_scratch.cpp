#include "../../grid/grid_fixture.h"

namespace {

::testing::Environment* const tomodelScratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

}  // namespace
