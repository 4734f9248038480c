// The inactive-value question of the ASCII grid import and export (the
// real-number prompt) answered with a text, or cancelled for null.
#pragma once

#include <functional>

#include "support/dialog_driver.h"

namespace gistest {

constexpr int kRealPrompt = 23;

inline std::function<bool()> answerRealPrompt(const char* text) {
    return zuvtest::whenShown(kRealPrompt, [text] {
        if (text) {
            zuvtest::typeInto(kRealPrompt, 3, text);
            zuvtest::clickItem(kRealPrompt, 1);
        } else {
            zuvtest::clickItem(kRealPrompt, 2);
        }
    });
}

}  // namespace gistest
