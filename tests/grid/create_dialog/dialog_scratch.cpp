#include "../grid_fixture.h"

namespace {

::testing::Environment* const dialogScratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

}  // namespace
