// A stand-in for a model program, for the tests of model runs only: it
// records how it was started, then does what a script tells it.
//
// ZUV_STAND_IN_RECORD names the record file (appended to, one record per
// start): the argument count, each argument, the working directory and
// whether standard input is at its end ("1" or "0"), each ended by a NUL.
// ZUV_STAND_IN_SCRIPT names the script, one command a line, its words
// separated by tabs:
//   out TEXT        TEXT and a newline on standard output
//   err TEXT        the same on standard error
//   lines N         N numbered lines on standard output
//   sleep MS        sleeps
//   copy FROM TO    copies a file (TO relative to the working directory)
//   ignore-term     SIGTERM ignored from here on
//   child           starts a child that sleeps; "child PID" goes to
//                   standard output
//   exit N          ends with status N
//   segv            raises SIGSEGV
// The program ends with status 0 after the script's last line.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void record(int argc, char** argv) {
    const char* path = std::getenv("ZUV_STAND_IN_RECORD");
    if (!path || !*path) return;
    std::string text = std::to_string(argc);
    text.push_back('\0');
    for (int i = 0; i < argc; ++i) {
        text += argv[i];
        text.push_back('\0');
    }
    std::vector<char> cwd(8192);
    text += ::getcwd(cwd.data(), cwd.size()) ? cwd.data() : "?";
    text.push_back('\0');
    char c = 0;
    ssize_t n;
    do {
        n = ::read(0, &c, 1);
    } while (n < 0 && errno == EINTR);
    text += n == 0 ? "1" : "0";
    text.push_back('\0');
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> w;
    std::string word;
    std::istringstream in(line);
    while (std::getline(in, word, '\t')) w.push_back(word);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    record(argc, argv);
    const char* scriptPath = std::getenv("ZUV_STAND_IN_SCRIPT");
    if (!scriptPath || !*scriptPath) return 0;
    std::ifstream script(scriptPath);
    std::string line;
    while (std::getline(script, line)) {
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        const std::string& op = w[0];
        const std::string arg = w.size() > 1 ? w[1] : std::string();
        if (op == "out") {
            std::cout << arg << '\n' << std::flush;
        } else if (op == "err") {
            std::cerr << arg << '\n' << std::flush;
        } else if (op == "lines") {
            const long n = std::atol(arg.c_str());
            for (long i = 1; i <= n; ++i) std::cout << "line " << i << '\n';
            std::cout << std::flush;
        } else if (op == "sleep") {
            ::usleep(static_cast<useconds_t>(std::atol(arg.c_str())) * 1000);
        } else if (op == "copy" && w.size() > 2) {
            std::ifstream from(w[1], std::ios::binary);
            std::ofstream to(w[2], std::ios::binary);
            to << from.rdbuf();
        } else if (op == "ignore-term") {
            ::signal(SIGTERM, SIG_IGN);
        } else if (op == "child") {
            const pid_t pid = ::fork();
            if (pid == 0) {
                for (;;) ::pause();
            }
            std::cout << "child " << pid << '\n' << std::flush;
        } else if (op == "exit") {
            return std::atoi(arg.c_str());
        } else if (op == "segv") {
            ::signal(SIGSEGV, SIG_DFL);
            ::raise(SIGSEGV);
        }
    }
    return 0;
}
