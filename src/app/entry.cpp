// Entry point of zuv: the toolkit's program entry runs the program, and
// calls the program's main function below once its frame exists.
#include <cstdio>
#include <string>

#include "app/shell.h"
#include "platform/backend/backend.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    // The command line is checked before a display is asked for: help and
    // about print their text, and a usage error its line, with or without
    // an X server. Anything else shows windows, and without an X server
    // there is nobody to see them. The program reads the line again once
    // its frame exists.
    int status = 0;
    if (!gsParseCommandLine(argc, argv, &status)) {
        std::fflush(stdout);
        return status;
    }
    gsResetCommandLineOptions();
    if (!platform::platformStartDisplay("zuv")) return 1;
    // The toolkit takes the command line as one text and cuts it at blanks.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}
