/*
 * Starts real programs and shell scripts, and checks how they are found, which arguments,
 * directory and descriptors they get, and which error code a failed start returns. A start does
 * not wait for the program, so the helper scripts report through a file named args.out beside
 * themselves, which they rename into place when it is complete. The fixture writes those scripts,
 * waits for their output and splits it into lines. The program directory and the current directory
 * are process-wide and are put back after each test.
 */
#include "platform/system/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "scratch.h"

namespace {

// Writes its arguments, one a line, to args.out beside itself; the file
// appears whole, so a test that sees it may read it.
const char* const kEchoArgs =
    "#!/bin/sh\n"
    "out=\"$(dirname \"$0\")/args.out\"\n"
    ": > \"$out.part\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
    "mv \"$out.part\" \"$out\"\n";

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        // Kept so that TearDown can return here after a test that changes the current directory.
        startDir = cwd;
    }
    void TearDown() override {
        platformSetProgramDirectory(nullptr);
        EXPECT_EQ(::chdir(startDir.c_str()), 0);
    }

    std::string script(const std::string& path, const std::string& body, mode_t mode = 0755) {
        writeFile(path, body);
        // An explicit chmod sets exactly this mode, whatever the umask took away when the file was
        // created.
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }
    std::string folder(const std::string& name) {
        const std::string p = dir / name;
        EXPECT_EQ(::mkdir(p.c_str(), 0700), 0);
        return p;
    }
    // The lines a started helper wrote.
    std::vector<std::string> output(const std::string& path) {
        // The script may still be running when the start returns, so its file has to be waited
        // for. Its appearance by rename means that the text is complete.
        EXPECT_TRUE(waitForFile(path)) << path;
        std::vector<std::string> lines;
        std::string text = readFile(path), line;
        // A line counts once its newline is seen, so an empty argument survives as an empty
        // string: "a\n\nb\n" gives three lines. Text after the last newline is dropped.
        for (char c : text) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }

    ScratchDir dir;
    std::string startDir;
};

TEST_F(ProcessTest, StartsAProgramByPathOrByName) {
    // Zero stands for a successful start; failures return a Windows error code.
    EXPECT_EQ(platformStartProcess({"/bin/true"}), 0u);
    EXPECT_EQ(platformStartCommandLine("true"), 0u);
    EXPECT_EQ(platformStartCommandLine("  true  ignored-argument "), 0u);
    EXPECT_FALSE(platformFindProgram("sh").empty());
}

TEST_F(ProcessTest, ReportsWhyAProgramCouldNotStart) {
    const std::string bin = folder("bin");
    script(bin + "/plain.txt", "not a program\n", 0644);
    // The codes tell three situations apart: the file is missing from a folder that exists, the
    // folder itself is missing, or the file exists but cannot be run. Naming a folder as the
    // program counts as the file not being found.
    struct Case {
        std::string commandLine;
        DWORD code;
    } cases[] = {
        {"", ERROR_FILE_NOT_FOUND},
        {"   ", ERROR_FILE_NOT_FOUND},
        {"zuv-no-such-program-anywhere", ERROR_FILE_NOT_FOUND},
        {"zuv-no-such-program-anywhere.exe arg", ERROR_FILE_NOT_FOUND},
        {bin + "/missing.exe", ERROR_FILE_NOT_FOUND},
        {dir.path() + "/no-such-folder/prog.exe", ERROR_PATH_NOT_FOUND},
        {bin, ERROR_FILE_NOT_FOUND},
        {bin + "/plain.txt", ERROR_BAD_FORMAT},
    };
    for (const Case& c : cases) EXPECT_EQ(platformStartCommandLine(c.commandLine.c_str()), c.code) << c.commandLine;

    EXPECT_EQ(platformStartProcess({}), ERROR_FILE_NOT_FOUND);
    // The program exists here, so the error can come from the working directory alone.
    EXPECT_EQ(platformStartProcess({"/bin/true"}, dir / "no-such-folder"), ERROR_PATH_NOT_FOUND);

    // A file that claims to be a program but is not one.
    script(bin + "/garbage", std::string("\x7f" "ELF garbage", 12), 0755);
    // The execute bit is set, so the refusal must come from the attempt to run the file, whose
    // first bytes announce an ELF program that does not follow. The literal is split after \x7f
    // because the hex escape would otherwise take in the E as a further digit.
    EXPECT_EQ(platformStartProcess({bin + "/garbage"}), ERROR_BAD_FORMAT);
}

TEST_F(ProcessTest, ArgumentsArriveLiterallyWithoutAShell) {
    const std::string bin = folder("with blank");
    // Both the folder and the script have a blank in their names, so the command line has to quote
    // the path to keep it one word.
    script(bin + "/echo args", kEchoArgs);
    // This file would come into being only if something evaluated the touch commands in the
    // arguments, as a shell would.
    const std::string pwned = dir / "pwned";
    const std::string commandLine = "\"" + bin + "/echo args\" plain \"two  words\" ; \"a;b\" | \"x | y\" " +
                                    "\"$(touch " + pwned + ")\" $(touch " + pwned + ") `id` && > 'single' " +
                                    "C:\\dir\\file.sup \"\" end\"quoted part\"";
    ASSERT_EQ(platformStartCommandLine(commandLine.c_str()), 0u);
    // Blanks outside quotes split, so the unquoted $(touch ...) arrives as two words while the
    // quoted one stays whole. Quotes may also open inside a word: end"quoted part" becomes
    // endquoted part. Single quotes, backslashes and shell operators are ordinary characters.
    const std::vector<std::string> expected = {
        "plain", "two  words", ";", "a;b", "|", "x | y", "$(touch " + pwned + ")", "$(touch", pwned + ")",
        "`id`", "&&", ">", "'single'", "C:\\dir\\file.sup", "", "endquoted part"};
    EXPECT_EQ(output(bin + "/args.out"), expected);
    EXPECT_FALSE(fileExists(pwned));

    // The same through an argument vector: nothing is split or read.
    ::unlink((bin + "/args.out").c_str());
    const std::vector<std::string> argv = {bin + "/echo args", "a \"quoted\" word", "$HOME", "*", "\\"};
    ASSERT_EQ(platformStartProcess(argv), 0u);
    // The script does not print its own path, so the expected list starts at the second element.
    // The old output was deleted first, since the wait would otherwise end at once on the previous
    // run's file.
    EXPECT_EQ(output(bin + "/args.out"), std::vector<std::string>(argv.begin() + 1, argv.end()));
}

TEST_F(ProcessTest, SplitsCommandLinesByBlanksAndQuotesOnly) {
    using V = std::vector<std::string>;
    // A double quote switches quoting on or off and is itself dropped. A backslash does not
    // protect it: in \"kept the backslash is kept, the quote opens, and the word runs to the end
    // of the line as \kept. An unclosed quote is no error, and blanks alone yield no words.
    struct Case {
        const char* line;
        V words;
    } cases[] = {
        {nullptr, V{}},
        {"", V{}},
        {" \t ", V{}},
        {"a  b\tc", V{"a", "b", "c"}},
        {"\"a b\" c", V{"a b", "c"}},
        {"x\"a b\"y", V{"xa by"}},
        {"\"\" \"\"", V{"", ""}},
        {"\"unterminated rest", V{"unterminated rest"}},
        {"back\\slash \\\"kept", V{"back\\slash", "\\kept"}},
    };
    for (const Case& c : cases) EXPECT_EQ(platformSplitCommandLine(c.line), c.words) << (c.line ? c.line : "null");
}

TEST_F(ProcessTest, FindsProgramsInTheProgramDirectoryFirstWithOrWithoutExe) {
    const std::string bin = folder("bin");
    const std::string onPath = folder("path");
    script(bin + "/modelprog", kEchoArgs);
    // The same program lies in both folders. Each copy writes beside itself, so the place of
    // args.out shows which one ran.
    script(onPath + "/modelprog", kEchoArgs);
    script(onPath + "/pathonly", kEchoArgs);
    // The system folders stay on the path because the scripts themselves call dirname and mv.
    EnvVar path("PATH", onPath + ":/usr/bin:/bin");
    platformSetProgramDirectory(bin.c_str());
    EXPECT_EQ(platformProgramDirectory(), bin + "/");

    ASSERT_EQ(platformStartCommandLine("modelprog.exe \"my model.mfs\""), 0u);
    EXPECT_EQ(output(bin + "/args.out"), std::vector<std::string>{"my model.mfs"});
    EXPECT_FALSE(fileExists(onPath + "/args.out"));

    // A name ending in .exe falls back to the same name without it, and letter case and
    // backslashes do not matter. Full paths follow the same rules as bare names.
    struct Case {
        std::string name;
        std::string found;
    } cases[] = {
        {"modelprog", bin + "/modelprog"},
        {"modelprog.exe", bin + "/modelprog"},
        {"MODELPROG.EXE", bin + "/modelprog"},
        {"pathonly.exe", onPath + "/pathonly"},
        {bin + "/modelprog.exe", bin + "/modelprog"},
        {bin + "\\modelprog.exe", bin + "/modelprog"},
        {dir.path() + "/BIN/ModelProg.exe", bin + "/modelprog"},
    };
    for (const Case& c : cases) EXPECT_EQ(platformFindProgram(c.name), c.found) << c.name;

    // A program literally named with .exe is found as written.
    script(bin + "/tool.exe", kEchoArgs);
    // The name as written is tried before the extension is dropped.
    EXPECT_EQ(platformFindProgram("tool.exe"), bin + "/tool.exe");

    // The current directory is not on the search path, even when PATH says so.
    EnvVar pathWithCwd("PATH", ":" + onPath);
    ASSERT_EQ(::chdir(bin.c_str()), 0);
    platformSetProgramDirectory(onPath.c_str());
    // An empty entry in PATH, here the one before the leading colon, traditionally means the
    // current directory. The tool lies in that directory but neither in the program directory nor
    // in the other PATH entry, so the search must find nothing.
    EXPECT_EQ(platformFindProgram("tool.exe"), "");
}

TEST_F(ProcessTest, RunsInTheGivenWorkingDirectory) {
    const std::string bin = folder("bin");
    const std::string work = folder("work");
    // The script runs in another folder but still finds its own through $0, so the output lands
    // beside the script and not in the working directory.
    script(bin + "/where", "#!/bin/sh\npwd > \"$(dirname \"$0\")/pwd.part\" && mv \"$(dirname \"$0\")/pwd.part\" \"$(dirname \"$0\")/args.out\"\n");
    platformSetProgramDirectory(bin.c_str());
    ASSERT_EQ(platformStartCommandLine("where", work.c_str()), 0u);
    char real[PATH_MAX];
    // The scratch path may contain links, so the comparison uses the resolved path.
    ASSERT_NE(::realpath(work.c_str(), real), nullptr);
    EXPECT_EQ(output(bin + "/args.out"), std::vector<std::string>{real});
}

TEST_F(ProcessTest, PassesOnlyStandardDescriptors) {
    const std::string bin = folder("bin");
    script(bin + "/fds",
           "#!/bin/sh\n"
           "out=\"$(dirname \"$0\")/args.out\"\n"
           "for fd in 0 1 2 57; do if [ -e /proc/$$/fd/$fd ]; then echo \"$fd open\"; else echo \"$fd closed\"; fi; "
           "done > \"$out.part\"\n"
           "mv \"$out.part\" \"$out\"\n");
    // A descriptor left inheritable by some other code.
    const int fd = ::open((dir / "held").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // The copy made by dup2 does not have the close-on-exec flag, so descriptor 57 would reach the
    // child unless the start closes it. The fixed number is the one the script asks about.
    ASSERT_EQ(::dup2(fd, 57), 57);
    ASSERT_EQ(platformStartProcess({bin + "/fds"}), 0u);
    // Both descriptors stay open here until the script has reported; closing them earlier could
    // hide a leak.
    const std::vector<std::string> lines = output(bin + "/args.out");
    ::close(57);
    ::close(fd);
    EXPECT_EQ(lines, (std::vector<std::string>{"0 open", "1 open", "2 open", "57 closed"}));
}

// The state letter in /proc/<pid>/stat follows the program name, which is in parentheses and may
// itself contain one. The last closing parenthesis is therefore the one to count from: in "12 (sh)
// Z" it is at index 6 and the state at index 8. Text without a parenthesis gives false.
bool isZombie(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

TEST_F(ProcessTest, DoesNotWaitAndCollectsEndedPrograms) {
    const std::string bin = folder("bin");
    // The exec replaces the shell by sleep under the same process id, so the id written to the
    // file is the one to signal.
    script(bin + "/sleeper",
           "#!/bin/sh\n"
           "echo $$ > \"$(dirname \"$0\")/pid.part\" && mv \"$(dirname \"$0\")/pid.part\" \"$(dirname \"$0\")/args.out\"\n"
           "exec sleep 30\n");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(platformStartProcess({bin + "/sleeper"}), 0u);
    // The program runs for 30 seconds, so a start that waited for it would miss this limit by far.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    const std::vector<std::string> lines = output(bin + "/args.out");
    ASSERT_EQ(lines.size(), 1u);
    const pid_t pid = static_cast<pid_t>(std::stol(lines[0]));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);

    // Ended but not collected: a zombie until the next collection.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The signal takes effect a little later, so the state is polled, with a deadline to keep a
    // failure from hanging the test.
    while (!isZombie(pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(isZombie(pid));
    platformReapChildren();
    // A zombie keeps its /proc entry until its parent collects it, so the missing entry proves the
    // collection.
    EXPECT_FALSE(fileExists("/proc/" + std::to_string(pid)));

    // A start collects what ended before it, too.
    ::unlink((bin + "/args.out").c_str());
    ASSERT_EQ(platformStartProcess({bin + "/sleeper"}), 0u);
    // The at call throws if the script wrote nothing, where plain indexing would read outside the
    // vector.
    const pid_t second = static_cast<pid_t>(std::stol(output(bin + "/args.out").at(0)));
    ASSERT_EQ(::kill(second, SIGTERM), 0);
    while (!isZombie(second) && std::chrono::steady_clock::now() < until + std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(isZombie(second));
    // No explicit collection follows here; starting an unrelated program must be enough to remove
    // the zombie.
    ASSERT_EQ(platformStartProcess({"/bin/true"}), 0u);
    EXPECT_FALSE(fileExists("/proc/" + std::to_string(second)));
}

TEST_F(ProcessTest, KnowsTheExecutableAndItsFolder) {
    char real[PATH_MAX];
    // readlink adds no NUL, so the string below is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", real, sizeof real - 1);
    ASSERT_GT(n, 0);
    const std::string exe(real, static_cast<std::size_t>(n));

    char buf[PATH_MAX];
    EXPECT_EQ(GetModuleFileNameA(nullptr, buf, sizeof buf), static_cast<DWORD>(exe.size()));
    EXPECT_EQ(std::string(buf), exe);
    char small[5];
    // A name that does not fit is cut and still ends with a NUL: five bytes hold four characters,
    // and the return value is then the buffer size rather than a length.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(std::string(small), exe.substr(0, 4));

    EXPECT_EQ(platformProgramDirectory(), exe.substr(0, exe.rfind('/') + 1));
    platformSetProgramDirectory("C:\\models");
    EXPECT_EQ(platformProgramDirectory(), "C:/models/");
    platformSetProgramDirectory("");
    // With the setting dropped, the folder is again the one that holds the running executable.
    EXPECT_EQ(platformProgramDirectory(), exe.substr(0, exe.rfind('/') + 1));
}

}  // namespace
