#include "../grid_fixture.h"

namespace {

::testing::Environment* const editScratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

}  // namespace
