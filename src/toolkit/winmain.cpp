// The program entry of both programs: classes, the hidden frame, the
// start-up pump, the argument vector, the program's main function and the
// teardown. Kept on its own so that programs which never start the toolkit
// this way need no main function of their own.
#include "platform/gdi/gdi.h"
#include "platform/print/print.h"
#include "toolkit/toolkit_internal.h"

void tkiReleaseFrameResources();  // program.cpp

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    tkInstance = instance;
    toolkitConnect();
    // Each start shows its new frame at the first wait (a process can run
    // the program more than once: the tests do).
    tkFirstWait = 1;
    tkShuttingDown = 0;
    // Printing to a file asks the user where, through the save dialog.
    platformSetPrintFileChooser(platformAskForPrintFile);
    if (!tkRegisterClasses()) {
        tkWarning("Cannot register classes.");
        return -1;
    }
    tkCreateFrameWindow();
    if (tkFrame) ShowWindow(tkFrame, SW_HIDE);
    tkShowCommand = SW_SHOWMAXIMIZED;
    if (tkFrame) SetTimer(tkFrame, 1, 1, nullptr);

    // Everything the frame's creation queued is handled before main runs;
    // timer 1 ends this pump at its first tick.
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    const int quitParameter = static_cast<int>(msg.wParam);

    std::vector<std::string> words = tkSplitCommandLine(commandLine);
    words.insert(words.begin(), "zuv");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    zuvMain(static_cast<int>(words.size()), argv.data());

    tkiReleaseFrameResources();
    if (tkFrame && IsWindow(tkFrame)) DestroyWindow(tkFrame);
    tkFrame = nullptr;
    tkUnregisterClasses();
    // The save dialog that asked where a printed file goes is gone with the
    // frame: a later document of the process must not wait on it.
    platformSetPrintFileChooser(nullptr);
    PostQuitMessage(0);
    return quitParameter;
}
