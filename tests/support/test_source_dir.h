// Where a test program finds what lies beside it: its own source folder,
// with its fixture files, and the helper programs built into its own build
// folder. Each program's build writes both folders into a source of its
// own, so that no other object carries a path of the checkout (which would
// keep the compiler cache from serving a fresh clone).
#pragma once

extern const char* const zuvTestSourceDir;
extern const char* const zuvTestBinaryDir;
#define ZUV_TEST_SOURCE_DIR zuvTestSourceDir

// The path of a program built beside the test programs, by its name
// (zuvTestPrograms["zuv_list_reader"]: a build names its helper programs so
// on the command line, where a call's parentheses cannot go); the text stays
// valid for the life of the process.
struct ZuvTestPrograms {
    const char* operator[](const char* name) const;
};
inline constexpr ZuvTestPrograms zuvTestPrograms{};
