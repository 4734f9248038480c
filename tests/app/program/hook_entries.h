// The entries of the hook tables, for the wiring test.
#pragma once

#include <string>
#include <vector>

namespace zuvtest {

struct HookEntry {
    std::string name;
    bool filled;
};

std::vector<HookEntry> hookEntries();

}  // namespace zuvtest
