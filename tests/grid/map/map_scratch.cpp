#include "../grid_fixture.h"

namespace {

::testing::Environment* const mapScratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

}  // namespace
