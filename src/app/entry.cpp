// Entry point of zuv: the toolkit's program entry runs the program, and
// calls the program's main function below once its frame exists.
#include <string>

#include "app/shell.h"
#include "platform/backend/backend.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    // Help and about only print their text: they need no display. Anything
    // else shows windows, and without an X server there is nobody to see them.
    const int first = argc > 1 ? gsGetOptionCode(argv[1]) : 0;
    if (first == 1 || first == 2)
        platform::setBackend(platform::makeHeadlessBackend());
    else if (!platform::platformStartDisplay("zuv"))
        return 1;
    // The toolkit takes the command line as one text and cuts it at blanks.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}
