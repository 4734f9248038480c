// Runs an outside program for a test: an argument vector (no shell), a
// working folder, text on its standard input, and its standard output and
// error captured. A program that is not installed fails the test with the
// Debian package that brings it.
#pragma once

#include <string>
#include <vector>

namespace zuvtest {

struct ToolRun {
    bool started = false;
    int status = -1;  // the exit status, or -1 when it did not exit normally
    std::string output;
    std::string errors;
};

// argv[0] is the program's full path.
ToolRun runToolArgv(const std::vector<std::string>& argv, const std::string& directory, const std::string& input = "");

// True when the program is there; otherwise a test failure naming the
// package ("install python3-shapely") and false.
bool requireTool(const std::string& path, const std::string& package);

// The Python of the tool tests, and a check that it has the module (its
// Debian package named on failure).
inline const char* kPython = "/usr/bin/python3";
bool requirePythonModule(const std::string& module, const std::string& package);

}  // namespace zuvtest
