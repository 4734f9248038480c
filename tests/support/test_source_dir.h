// Where a test finds what lies beside it: the source folder of the file that
// names ZUV_TEST_SOURCE_DIR, with its fixture files, and the helper programs
// built beside the test programs. Each program's build writes the build's
// folders into a source of its own, so that no other object carries a path
// of the checkout (which would keep the compiler cache from serving a fresh
// clone); a file's own path comes from the compiler, relative to the build
// folder when the cache has made it so.
#pragma once

struct PlatformModule;

extern const char* const zuvTestBinaryDir;   // where the test programs are built
extern const char* const zuvTestCompileDir;  // where their files were compiled
extern const char* const zuvTestSourceDir;   // the checkout the build was configured from

// The folder of a source file named as the compiler named it (__FILE__):
// absolute, or relative to zuvTestCompileDir. The text stays valid for the
// life of the process.
const char* zuvTestFolderOf(const char* file);
#define ZUV_TEST_SOURCE_DIR zuvTestFolderOf(__FILE__)

// The folders of tests a program is made of, each with the resource table
// compiled from its own scripts (nullptr: none), ending in a null folder.
// While a test runs, the program's resources are those of its folder.
struct ZuvTestFolder {
    const char* folder;  // absolute
    const PlatformModule* table;
};
extern const ZuvTestFolder zuvTestFolders[];

// Chooses the resource table of the folder of `file` (a test's __FILE__);
// a file of no folder of the program leaves the choice as it was.
void zuvTestChooseTableOf(const char* file);

// The path of a program built beside the test programs, by its name
// (zuvTestPrograms["zuv_list_reader"]: a build names its helper programs so
// on the command line, where a call's parentheses cannot go); the text stays
// valid for the life of the process.
struct ZuvTestPrograms {
    const char* operator[](const char* name) const;
};
inline constexpr ZuvTestPrograms zuvTestPrograms{};
