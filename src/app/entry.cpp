// Entry point of zuv: the toolkit's program entry runs the program, and
// calls the program's main function below once its frame exists.
#include <string>

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    // The toolkit takes the command line as one text and cuts it at blanks.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}
