#include "shell_fixture.h"

#include <gtest/gtest.h>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/headless.h"

void typeKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}
