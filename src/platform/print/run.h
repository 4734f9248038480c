// Running the print system's programs (lp, lpstat) and waiting for them.
//
// Unlike platformStartProcess, which leaves a program to run on, printing
// needs the answer: the queue list lpstat prints, and whether lp took the
// file before the file is removed. Programs are found as platformFindProgram
// finds them and started from an argument vector, never through a shell,
// with only standard input (from /dev/null), output and error open.
#pragma once

#include <string>
#include <vector>

namespace platform::print {

struct RunResult {
    bool started = false;   // the program was found and started
    bool finished = false;  // it ended by itself within the time allowed
    int exitCode = -1;      // its exit status when it finished normally
    bool ok() const { return started && finished && exitCode == 0; }
};

// Runs argv and waits at most timeoutMs for it; a program still running then
// is killed. With out, its standard output is collected (the first MiB);
// otherwise it goes to /dev/null. Standard error is the program's own.
RunResult runProgram(const std::vector<std::string>& argv, std::string* out, int timeoutMs);

}  // namespace platform::print
