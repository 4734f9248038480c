// The flow package and output control dialogs' tests: a flow model on a
// unit grid, the dialogs driven headless, and what the dialogs change
// outside their records (the defaults, the kept layer, the contour marks,
// the view) put back at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../files/package_files_fixture.h"
#include "../../../files/file_dialog_step.h"
#include "data/grid/grid_display_options.h"
#include "ui/models/modflow/dialogs/bcf_dialog.h"
#include "ui/models/modflow/dialogs/output_control_dialog.h"
#include "platform/controls/controls.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "support/test_data.h"

namespace bcftest {

using Steps = std::vector<std::function<bool()>>;

inline std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}
inline bool on(int n, int id) { return zuvtest::enabled(zuvtest::dialogItem(n, id)); }
inline std::string textOf(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }
inline bool checked(int n, int id) {
    return SendMessageA(zuvtest::dialogItem(n, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
inline std::function<bool()> answerInquiry(bool ok) {
    return zuvtest::whenShown(17, [ok] { zuvtest::clickItem(17, ok ? 1 : 2); });
}

}  // namespace bcftest

class FlowDialogs : public PackageFiles {
protected:
    void SetUp() override {
        PackageFiles::SetUp();
        ASSERT_TRUE(vwAllocViewMatrices());
        defaults_ = mfDefaults;
        layer_ = mfBCFCurrentLayer;
        mfBCFCurrentLayer = 1;
        contoursValid_ = layerContoursValid;
        display_ = grid3DDisplay;
        directory_ = mfSaveDirectory;
        cwd_ = std::filesystem::current_path();
    }
    void TearDown() override {
        // The open dialog moves the current folder to the file chosen.
        std::filesystem::current_path(cwd_);
        mfDefaults = defaults_;
        mfBCFCurrentLayer = layer_;
        layerContoursValid = contoursValid_;
        grid3DDisplay = display_;
        std::snprintf(mfSaveDirectory, sizeof mfSaveDirectory, "%s", directory_.c_str());
        mfOutputControlState = OutputControlDialogState{};
        vwFreeViewMatrices();
        PackageFiles::TearDown();
    }
    // A model of nlay layers of 3 x 4 cells, a flow package in the form
    // given and `periods` periods of nstp steps.
    void model(int nlay, int form, int periods = 1, int nstp = 1) {
        makeModel(nlay, 3, 4, periods, nstp);
        useForm(form);
        ASSERT_EQ(mfInitializeBCF(), 1);
        ASSERT_EQ(mfInitializeOutput(), 1);
    }
    template <typename F>
    static void forEachFlow(F f) {
        for (int k = 1; k <= dims(2); ++k)
            for (int j = 1; j <= dims(1); ++j)
                for (int i = 1; i <= dims(0); ++i) f(values(i, j, k));
    }
    // Runs the flow package dialog with the steps; its cancelled byte.
    static BYTE runBCF(bcftest::Steps steps) {
        BYTE cancelled = 7;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            mfBCFPackageDialog(&cancelled);
            EXPECT_TRUE(script.finished());
        });
        return cancelled;
    }
    // A published file copied to the scratch folder (the dialogs' file
    // choice moves the current folder there); the test has required the
    // data (ZUV_REQUIRE_TEST_DATA).
    std::string published(const std::string& name) {
        const std::filesystem::path from = zuvtest::testData("modflow-data/mf88/" + name);
        const std::filesystem::path to = dir.path() / name;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        return to.string();
    }
    static void runOC(bcftest::Steps steps) {
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(std::move(steps));
            mfOutputControlDialog();
            EXPECT_TRUE(script.finished());
        });
    }

private:
    MfDefaults defaults_;
    std::int32_t layer_ = 1;
    BYTE contoursValid_ = 1;
    Grid3DDisplayOptions display_;
    std::string directory_;
    std::filesystem::path cwd_;
};
