#include "../grid_fixture.h"

namespace {

::testing::Environment* const orthoScratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

}  // namespace
