#include "view_dialogs_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "render/view/view.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

// The program's start makes the view matrices; a test that selects or draws
// must not depend on an earlier test having left them behind.
void runProgram(const std::function<void()>& body) {
    zuvtest::runWithFrame([&body] {
        ASSERT_TRUE(vwAllocViewMatrices());
        body();
        vwFreeViewMatrices();
    });
}

std::function<bool()> fillAndClick(int n, std::initializer_list<EditText> edits, int click) {
    std::vector<EditText> texts(edits);
    return zuvtest::whenShown(n, [n, texts, click] {
        for (const EditText& e : texts) zuvtest::typeInto(n, e.id, e.text);
        zuvtest::clickItem(n, click);
    });
}

bool controlEnabled(int n, int id) {
    HWND h = zuvtest::dialogItem(n, id);
    return h && IsWindowEnabled(h);
}
