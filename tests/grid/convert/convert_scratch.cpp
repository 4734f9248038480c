#include "../grid_fixture.h"

namespace {

::testing::Environment* const convertScratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

}  // namespace
