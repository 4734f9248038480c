// The particle-tracking simulation in the program's own loop with the 3D
// grid module's menus, the flow model's save folder set to the
// simulation's, and the selection cleared afterwards.
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../../files/file_dialog_step.h"
#include "../files/mp_files_fixture.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "work/models/check/check_options.h"
#include "ui/models/modpath/modpath_menu.h"
#include "render/view/view.h"
#include "ui/select/selection/grid_selection.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "ui/common/module_state.h"
#include "support/test_data.h"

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

    // A published sample (demo-t's path-t1 unless named) read through the
    // menu's Read Simulation (a copy in the scratch folder) over its flow
    // model, transient for the demo-t samples; the messages of the reading
    // come back. The test requires the data first (ZUV_REQUIRE_TEST_DATA).
    std::vector<std::string> readPublishedSample(const std::string& response = "path-t1.rsp") {
        sampleFlowModel(response.rfind("path-t", 0) == 0);
        const std::filesystem::path data = dir_.path() / "data";
        std::filesystem::create_directories(data);
        for (const auto& e : std::filesystem::directory_iterator(zuvtest::testData("modpath-3.2/data/")))
            std::filesystem::copy_file(e.path(), data / e.path().filename());
        zuvtest::MessageLog log;
        zuvtest::IdleScript open({filestest::answerFileDialog((data / response).string())});
        BYTE quit = 0;
        gsiDo3DGridMenu(&quit, kMpMenuPopup, 1);
        EXPECT_TRUE(open.finished());
        return log.texts();
    }

private:
    char savedFlowDirectory_[sizeof mfSaveDirectory] = {};
};

}  // namespace mptest
