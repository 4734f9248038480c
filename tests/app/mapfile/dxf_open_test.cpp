// A DXF drawing opened through File > Open... in the real program: the
// drawing is read and the view frames it.
#include <gtest/gtest.h>

#include <string>

#include "../../files/file_dialog_step.h"
#include "app/shell.h"
#include "data/map/dxf/dxf.h"
#include "platform/resource/resource.h"
#include "render/view/view.h"
#include "support/headless.h"
#include "support/program_run.h"
#include "data/common/module_codes.h"

namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;

using DxfFileMenus = zuvtest::ProgramRunTest;

TEST_F(DxfFileMenus, FileOpenReadsADrawingAndFramesIt) {
    // One line far from the origin, so that a view left where it was would
    // not hold it.
    const std::string path = scratch_.write("site.dxf",
                                            "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nROADS\n10\n5000\n20\n7000\n30\n0\n"
                                            "11\n5100\n21\n7050\n31\n0\n0\nENDSEC\n0\nEOF\n");
    ViewWindow framed{};
    const Steps steps = Steps{step([] { gsSwitchModule(MODULE_MAP); })} + menu({"File", "Open..."}) +
                        Steps{filestest::answerFileDialog(path), [] { return dxDXFDrawingExists(); },
                              step([&] {
                                  framed = vwView.viewWindow;
                                  dxFreeDXFData();
                                  forgetProject();
                              })};
    ASSERT_TRUE(run(steps));
    EXPECT_LE(framed.xMin, 5000.0);
    EXPECT_GE(framed.xMax, 5100.0);
    EXPECT_LE(framed.yMin, 7000.0);
    EXPECT_GE(framed.yMax, 7050.0);
    EXPECT_LT(framed.xMax - framed.xMin, 1000.0) << "framed on the drawing, not the old view";
}

}  // namespace
