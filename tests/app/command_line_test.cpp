/*
 * Checks how the program's command line is read: what is printed, the status to stop with, and the
 * option globals that are left behind. The tests of whole command lines go through one helper,
 * which resets those globals, builds an argument vector and catches standard output, so cases
 * don't affect each other. A parse either says to go on, and then the globals are what counts, or
 * says to stop, with status 0 for help and about and 2 for a usage error. The last test calls the
 * two lookups directly, for option codes and for module names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell.h"
#include "data/common/module_codes.h"

namespace {

// Compared whole with the output, so every tab and each blank before a line break counts.
const char* const kUsage =
    "\nThe following commands are available in ZUV:\n\n"
    "-help\n\tThe help command displays usage information for ZUV commands.\n\tUsage:  zuv -help\n\n"
    "-about\n\tThe about command displays ZUV copyright and vendor information.\n\tUsage:  zuv -about\n\n"
    "-dm <module>\n\tThe default module command is used to specify the default module.\n"
    "\tPossible values include:  tin, borehole, solid, 2dmesh, 2dgrid,\n\t2dscat, 3dmesh, 3dgrid, 3dscat, and map.\n"
    "\tUsage:  zuv -dm tin\n\n"
    "-tmp <file spec>\n\tThe temp directory command is used to specify the path name for \n"
    "\tthe temporary directory.  \n\tUsage:  zuv -tmp /tmp\n\n"
    "-f <file file file...>\n\tThe file command is used to specify a file to open by ZUV at startup.  \n"
    "\tUsage:  zuv -f models/transport.sup\n\n";

struct Parse {
    bool goOn;
    int status;
    std::string out;
};

// The words are taken by value because a program name is put in front and the parser gets writable
// pointers into them. Those pointers are collected after the insertion, which would have moved the
// strings.
Parse parse(std::vector<std::string> words) {
    gsResetCommandLineOptions();
    words.insert(words.begin(), "zuv");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // The closing null isn't counted in the number passed on: for {\"-dm\"} the count is 2 and the
    // array has 3 entries.
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    Parse p;
    // Tells a status the parser has set, 0 or 2, from one it left alone.
    p.status = -1;
    p.goOn = gsParseCommandLine(static_cast<int>(words.size()), argv.data(), &p.status);
    p.out = testing::internal::GetCapturedStdout();
    return p;
}

}  // namespace

TEST(CommandLine, HelpPrintsTheUsageExactlyAndStopsWithZero) {
    for (const char* help : {"-help", "--help", "--HELP"}) {
        // The bad module name behind the help option must go unreported: help stops the parse
        // before it gets there.
        Parse p = parse({help, "-dm", "bogus"});
        EXPECT_FALSE(p.goOn) << help;
        EXPECT_EQ(p.status, 0) << help;
        EXPECT_EQ(p.out, kUsage) << help;
    }
}

TEST(CommandLine, AboutPrintsRulesAndStopsWithZero) {
    Parse p = parse({"-ABOUT"});
    EXPECT_FALSE(p.goOn);
    EXPECT_EQ(p.status, 0);
    const std::string rule(67, '-');
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the rule and the name.
    EXPECT_EQ(p.out.rfind(rule + "\n   ZUV\n\n", 0), 0u);
    // 68 characters are the 67 dashes and the line break after them.
    EXPECT_EQ(p.out.substr(p.out.size() - 68), rule + "\n");
}

TEST(CommandLine, UsageErrorsNameTheWrongWordPointToHelpAndStopWithTwo) {
    const struct {
        std::vector<std::string> words;
        const char* problem;  // the one line on standard error
    } cases[] = {
        {{"models/x.sup"}, "zuv: unknown option \"models/x.sup\"\n"},  // a file without -f
        {{"-dm", "Volcano"}, "zuv: unknown module \"Volcano\"\n"},     // as typed
        {{"-f", "-dm", "map"}, "zuv: the option \"-f\" needs a file name\n"},
        {{"-dm"}, "zuv: the option \"-dm\" needs a value\n"},           // values missing at the end
        {{"-r"}, "zuv: the option \"-r\" needs a value\n"},
        {{"-tmp"}, "zuv: the option \"-tmp\" needs a value\n"},
        {{"-ini"}, "zuv: the option \"-ini\" needs a value\n"},
        {{"-f"}, "zuv: the option \"-f\" needs a file name\n"},
        {{"-dm", "map", "-x"}, "zuv: unknown option \"-x\"\n"},
        {{""}, "zuv: unknown option \"\"\n"},                          // an empty word is no option
    };
    // Standard error is caught here, around the helper, which catches standard output itself; so
    // each message is also shown to go to the right stream.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        Parse p = parse(c.words);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(p.goOn) << c.words[0];
        EXPECT_EQ(p.status, 2) << c.words[0];
        EXPECT_EQ(p.out, "") << c.words[0];
        // The second line is the same for all errors and is added here instead of being repeated
        // in the table.
        EXPECT_EQ(err, std::string(c.problem) + "zuv -help lists the options\n") << c.words[0];
    }
}

TEST(CommandLine, OptionsInAnyCaseOrderAndRepetition) {
    // The module is given twice, in different case, and the later one, map, wins. The file list
    // ends at the next option.
    Parse p = parse({"-DM", "TIN", "-f", "a.tin", "b.tin", "-dm", "map", "-r", "/opt/zuv", "-TMP", "/scratch",
                     "-ini", "test"});
    EXPECT_TRUE(p.goOn);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(defaultModuleOption, MODULE_MAP);
    EXPECT_EQ(startupFiles, (std::vector<std::string>{"a.tin", "b.tin"}));
    EXPECT_EQ(rootDirOption, "/opt/zuv");
    EXPECT_EQ(tmpDirOption, "/scratch");
    EXPECT_EQ(iniPrefixOption, "test");

    // An empty word is accepted here because it follows -f and a file name; as the first word it
    // is an unknown option, as in the table above.
    p = parse({"-f", "a", "-f", "b", "", "-dm", "2dmesh"});
    EXPECT_TRUE(p.goOn);
    EXPECT_EQ(startupFiles, (std::vector<std::string>{"b", ""}));  // a later -f replaces; an empty word is a name
    EXPECT_EQ(defaultModuleOption, MODULE_2DMESH);
}

TEST(CommandLine, ValuesOfAnyLengthAreKeptWhole) {
    const std::string longPath(5000, 'p');
    Parse p = parse({"-r", longPath, "-f", longPath});
    EXPECT_TRUE(p.goOn);
    EXPECT_EQ(rootDirOption, longPath);
    ASSERT_EQ(startupFiles.size(), 1u);
    EXPECT_EQ(startupFiles[0], longPath);
    // Any number of leading blanks is skipped before the option is compared. In the next line the
    // word merely begins with -f, which isn't enough, and gives 99, the code for no known option.
    EXPECT_EQ(gsGetOptionCode((std::string(300, ' ') + "-f").c_str()), 7);
    EXPECT_EQ(gsGetOptionCode((std::string("-f") + std::string(400, 'x')).c_str()), 99);
}

TEST(CommandLine, OptionCodesAndModuleNames) {
    EXPECT_EQ(gsGetOptionCode(" \t-Help"), 1);
    // The option ends at the blank, so what follows doesn't matter; one or two dashes are
    // accepted, three are not.
    EXPECT_EQ(gsGetOptionCode("-about extra"), 2);
    EXPECT_EQ(gsGetOptionCode("-dmx"), 99);
    EXPECT_EQ(gsGetOptionCode("--about"), 2);
    EXPECT_EQ(gsGetOptionCode("---help"), 99);
    EXPECT_EQ(gsGetOptionCode(nullptr), 99);
    const char* names[] = {"tin", "borehole", "solid", "2dmesh", "2dgrid", "2dscat", "3dmesh", "3dgrid", "3dscat", "map"};
    for (int i = 0; i < 10; ++i) {
        std::string upper = names[i];
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Codes run in the order of the names, from 3 for tin to 12 for map. The name is
        // lower-cased in the caller's buffer, so it must be writable; that is why the bad name
        // below is an array.
        EXPECT_EQ(gsModuleCodeFromName(upper.data()), i + 3);
        EXPECT_EQ(upper, names[i]);  // lower-cased in place
    }
    char bad[] = "3dthing";
    EXPECT_EQ(gsModuleCodeFromName(bad), -1);
}
