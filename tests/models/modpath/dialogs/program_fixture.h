// The particle-tracking simulation in the program's own loop with the 3D
// grid module's menus, the flow model's save folder set to the
// simulation's, and the selection cleared afterwards.
#pragma once

#include <cstdio>
#include <cstring>

#include "../files/mp_files_fixture.h"
#include "app/shell.h"
#include "app/shell_services.h"
#include "models/check/check_options.h"
#include "render/view/view.h"
#include "select/selection/grid_selection.h"
#include "support/frame_runner.h"

namespace mptest {

class ModpathProgramTest : public MpFilesTest {
protected:
    void SetUp() override {
        MpFilesTest::SetUp();
        std::memcpy(savedFlowDirectory_, mfSaveDirectory, sizeof savedFlowDirectory_);
        std::snprintf(mfSaveDirectory, sizeof mfSaveDirectory, "%s", mpDirectory);
    }
    void TearDown() override {
        seClearSelected3DGridCells(0);
        modelCheckerKind = mckNone;
        std::memcpy(mfSaveDirectory, savedFlowDirectory_, sizeof savedFlowDirectory_);
        MpFilesTest::TearDown();
    }
    template <typename Body>
    void inProgram(Body body) {
        zuvtest::runWithFrame([&] {
            currentMenuIndex = 7;
            gsLoadModuleMenu(7);
            vwAllocViewMatrices();
            vwBuildViewMatrix();
            body();
            vwFreeViewMatrices();
        });
    }

private:
    char savedFlowDirectory_[sizeof mfSaveDirectory] = {};
};

}  // namespace mptest
