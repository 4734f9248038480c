// The command line of zuv, the files it names for the start, and the about
// box.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/file_menu.h"
#include "app/shell.h"
#include "data/files/card_file.h"
#include "work/files/file_open.h"
#include "data/files/file_type.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "render/scene/scene_extents.h"
#include "toolkit/services/file_dialogs.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

std::string rootDirOption = kNotDefined;
std::string iniPrefixOption = kNotDefined;
int defaultModuleOption = 0;
std::vector<std::string> startupFiles;
std::string workingDir;

namespace {

struct ModuleName {
    const char* name;
    int code;
};
constexpr ModuleName kModuleNames[] = {
    {"tin", MODULE_TIN},       {"borehole", MODULE_BOREHOLE}, {"solid", MODULE_SOLID},   {"2dmesh", MODULE_2DMESH},
    {"2dgrid", MODULE_2DGRID}, {"2dscat", MODULE_2DSCAT},     {"3dmesh", MODULE_3DMESH}, {"3dgrid", MODULE_3DGRID},
    {"3dscat", MODULE_3DSCAT}, {"map", MODULE_MAP},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void rule() {
    std::fputs(std::string(67, '-').c_str(), stdout);
    std::fputs("\n", stdout);
}

}  // namespace

void gsResetCommandLineOptions() {
    rootDirOption = kNotDefined;
    tmpDirOption = kNotDefined;
    iniPrefixOption = kNotDefined;
    defaultModuleOption = 0;
    startupFiles.clear();
}

int gsGetOptionCode(const char* argument) {
    if (!argument) return 99;
    while (*argument && isBlank(*argument)) ++argument;
    std::string word;
    while (*argument && !isBlank(*argument))
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(*argument++)));
    // The usual long form of a desktop program's options ("--help") is
    // the same option.
    if (word.rfind("--", 0) == 0) word.erase(0, 1);
    static const char* const options[] = {"-help", "-about", "-dm", "-r", "-tmp", "-ini", "-f"};
    for (int i = 0; i < 7; ++i)
        if (word == options[i]) return i + 1;
    return 99;
}

int gsModuleCodeFromName(char* name) {
    if (!name) return -1;
    for (char* c = name; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    for (const ModuleName& m : kModuleNames)
        if (std::strcmp(name, m.name) == 0) return m.code;
    return -1;
}

bool gsParseCommandLine(int argc, char** argv, int* exitCode) {
    int status = 0;
    bool stop = false;
    // The word that was wrong is named, and where the options are told:
    // the whole usage text would push the line off the screen.
    auto usageError = [&](const std::string& problem) {
        std::fprintf(stderr, "zuv: %s\nzuv -help lists the options\n", problem.c_str());
        status = 2;
        stop = true;
    };
    // An option that takes a value and is the last word is a usage error.
    auto value = [&](int& position, std::string& out) {
        if (position >= argc || !argv[position]) {
            usageError(std::string("the option \"") + argv[position - 1] + "\" needs a value");
            return false;
        }
        out = argv[position++];
        return true;
    };
    int position = 1;
    while (position < argc && !stop) {
        const int code = gsGetOptionCode(argv[position]);
        ++position;
        std::string word;
        switch (code) {
            case 1:
                gsPrintUsage();
                stop = true;
                break;
            case 2:
                gsPrintAbout();
                gsPrintContact();
                stop = true;
                break;
            case 3:
                if (!value(position, word)) break;
                {
                    const std::string asTyped = word;
                    defaultModuleOption = gsModuleCodeFromName(word.data());
                    if (defaultModuleOption == -1) usageError("unknown module \"" + asTyped + "\"");
                }
                break;
            case 4: value(position, rootDirOption); break;
            case 5: value(position, tmpDirOption); break;
            case 6: value(position, iniPrefixOption); break;
            case 7:
                startupFiles.clear();
                while (position < argc && argv[position] && argv[position][0] != '-')
                    startupFiles.emplace_back(argv[position++]);
                if (startupFiles.empty()) usageError(std::string("the option \"") + argv[position - 1] + "\" needs a file name");
                break;
            default: usageError(std::string("unknown option \"") + (argv[position - 1] ? argv[position - 1] : "") + "\""); break;
        }
    }
    if (exitCode) *exitCode = status;
    return !stop;
}

void gsPrintUsage() {
    static const char* const texts[] = {
        "\nThe following commands are available in ZUV:\n\n",
        "-help\n",
        "\tThe help command displays usage information for ZUV commands.\n\t",
        "Usage:  zuv -help\n\n",
        "-about\n",
        "\tThe about command displays ZUV copyright and vendor information.\n",
        "\tUsage:  zuv -about\n\n",
        "-dm <module>\n",
        "\tThe default module command is used to specify the default module.\n",
        "\tPossible values include:  tin, borehole, solid, 2dmesh, 2dgrid,\n\t",
        "2dscat, 3dmesh, 3dgrid, 3dscat, and map.\n\t",
        "Usage:  zuv -dm tin\n\n",
        "-tmp <file spec>\n",
        "\tThe temp directory command is used to specify the path name for \n\tthe temporary directory.  \n\t",
        "Usage:  zuv -tmp /tmp\n\n",
        "-f <file file file...>\n",
        "\tThe file command is used to specify a file to open by ZUV at startup.  \n\t",
        "Usage:  zuv -f models/transport.sup\n\n",
    };
    for (const char* t : texts) std::fputs(t, stdout);
    std::fflush(stdout);
}

void gsPrintAbout() {
    rule();
    std::fputs("   ZUV\n\n", stdout);
    std::fputs("   Groundwater and subsurface modelling environment.\n", stdout);
    std::fputs("   Builds TINs, boreholes, solids, meshes, grids, scatter point sets\n", stdout);
    std::fputs("   and maps, and prepares and reads back groundwater model runs.\n\n", stdout);
    std::fputs("   This program is provided as is, without warranty of any kind.\n", stdout);
    rule();
    std::fflush(stdout);
}

void gsPrintContact() {
    std::fputs("   Questions and reports: see the README that came with ZUV.\n", stdout);
    rule();
    std::fflush(stdout);
}

void gsOpenStartupFiles() {
    for (const std::string& name : startupFiles) {
        DaFile file(std::fopen(name.c_str(), "rb"));
        if (!file) {
            // The file and the system's reason, on one line the box can wrap.
            const int error = errno;
            const std::string text = name + ": " + std::strerror(error);
            gnMessage(mkWarning, text.c_str());
            continue;
        }
        // Readers look for companion files in the remembered directory: the
        // file's own while it is read.
        std::string startDirectory, fileDirectory;
        ouGetStartDirectory(startDirectory);
        daExtractDirectory(name.c_str(), fileDirectory);
        const bool absolute = !fileDirectory.empty() &&
                              (fileDirectory[0] == '/' || fileDirectory[0] == '\\' ||
                               (fileDirectory.size() > 1 && fileDirectory[1] == ':'));
        ouSetStartDirectory(absolute ? fileDirectory.c_str() : (startDirectory + fileDirectory).c_str());
        const int code = daIdentifyFileOrBinary(name.c_str(), file);
        if (code != kFileTypeUnreadable) daOpenFileByPath(code, file, name.c_str());
        file.reset();
        ouSetStartDirectory(startDirectory.c_str());
    }
    startupFiles.clear();
    startupFiles.shrink_to_fit();
    gsApplyOpenedView();
    tkRequestRedraw(0);
}
