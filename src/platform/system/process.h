// Starting other programs.
//
// A program is started from an argument vector, never through a shell: no
// word of a command line has any meaning but itself. A bare program name is
// looked up in the program directory first, then on PATH; a name ending in
// ".exe" is also found without that ending ("modflow.exe" finds "modflow").
// The started program inherits only standard input, output and error, the
// environment and default signal handling; it is not waited for.
//
// Finished programs are collected without blocking: each start collects the
// programs started before that have ended, and platformReapChildren does the
// same on request (the toolkit's event wait calls it when idle), so an ended
// program stays a zombie only until the next of these calls. No signal
// handler is installed, so other code that waits for its own child processes
// is not disturbed. These calls belong to the program's one thread.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// The codes a failed start reports (0: started).
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_BAD_FORMAT = 11;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;

// Starts argv[0] with the arguments argv[1...] in workingDir (empty: the
// current directory). Returns 0 when the program started, else 2 (program
// not found), 3 (its folder or the working directory not found), 5 (access
// denied), 8 (out of memory), 11 (not an executable program) or 31.
DWORD platformStartProcess(const std::vector<std::string>& argv, const std::string& workingDir = {});

// Splits a command line into words: words are separated by blanks and tabs;
// a double quote starts or ends a part in which blanks belong to the word
// (the quotes themselves are dropped, and "" is an empty word). Nothing else
// is special: backslashes, ';', '|', '$' and the rest are plain characters.
std::vector<std::string> platformSplitCommandLine(const char* commandLine);

// Starts the program of a command line: platformSplitCommandLine, then
// platformStartProcess. An empty command line gives 2.
DWORD platformStartCommandLine(const char* commandLine, const char* workingDir = nullptr);

// The executable that name stands for, or empty (code then says why, as
// above).
std::string platformFindProgram(const std::string& name, DWORD* code = nullptr);

// How a program started with platformStartWatchedProcess is set up beyond
// its arguments: standard input read from inputPath (empty: inherited),
// standard output and error both written to outputPath, created or
// truncated (empty: inherited), and the program put in a process group of
// its own, so that it and whatever it starts can be ended together. The
// output file is never reached through a symbolic link (the start fails).
struct PlatformProcessSetup {
    std::string inputPath;
    std::string outputPath;
    bool ownGroup = false;
};

// Starts argv[0] as platformStartProcess does, set up as asked, and keeps
// its end: the collections below record its exit status or signal for
// platformProcessEnd. Returns the codes of platformStartProcess (an output
// file that cannot be made gives its reason: 3 or 5); pid receives the
// process id on success.
DWORD platformStartWatchedProcess(const std::vector<std::string>& argv, const std::string& workingDir,
                                  const PlatformProcessSetup& setup, long long* pid);

// How a watched program ended, once it has been collected: exited with
// status, or ended by signal. False while it runs (or for an id that was
// never a watched program).
struct PlatformProcessEnd {
    bool signalled = false;
    int status = 0;  // the exit status, or the signal's number
};
bool platformProcessEnd(long long pid, PlatformProcessEnd* end);
// Whether the program's group still has members: a watched program in a
// group of its own may leave programs it started behind.
bool platformProcessGroupAlive(long long pid);
// Sends the signal to the group of a watched program started in a group of
// its own; any other id is refused (false), so no stray number can reach
// another program.
bool platformSignalProcessGroup(long long pid, int signal);

// Collects every started program that has ended.
void platformReapChildren();
// How many started programs have not been collected yet. While there are
// any, the message pump never sleeps long without collecting them, so an
// ended program does not linger as a zombie while the user does nothing.
std::size_t platformChildCount();

// The program directory, ending with '/': the folder of the running
// executable unless set (the -r option); null or empty returns to that.
std::string platformProgramDirectory();
void platformSetProgramDirectory(const char* dir);

// The bytes of memory the program can still take without pushing others
// out (the system's MemAvailable); -1 when unknown. A limit set for tests
// takes its place while it is not negative.
long long platformAvailableMemory();
void platformLimitAvailableMemory(long long bytes);

// The path of the running executable (module is ignored: the program is
// the only module). Copies at most size - 1 characters and a NUL; returns
// the length copied, or size when the path was cut; 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
