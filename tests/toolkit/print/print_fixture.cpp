/*
 * Gives each printing test surroundings of its own and helpers to work the dialogs and outside
 * tools. runPrinting makes a temporary folder, points the configuration there, makes the file
 * printer the default and runs the body inside the program with a fixed answer for the file
 * chooser. The environment is set before the headless platform starts, and printing is reset
 * before and after the body so that no state passes between tests.
 */
#include "print_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/controls/controls.h"
#include "platform/print/print.h"
#include "platform/print/printer.h"
#include "platform/resource/resource.h"
#include "platform/system/profile.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/print/print.h"
#include "toolkit/toolkit.h"

namespace {

// Names a folder that exists only while runPrinting is at work, so a printed file has to be
// examined inside the body.
std::string gFolder;

// Answers at once with the fixed path, so printing to a file does not wait for a save dialog.
bool chooseFile(const std::string&, std::string& path) {
    path = printedFile();
    return true;
}

}  // namespace

std::string printedFile() { return gFolder + "/printed.pdf"; }

void runPrinting(const std::function<void()>& body) {
    // mkdtemp writes the folder's name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/zuv-print-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    gFolder = pattern;
    setenv("XDG_CONFIG_HOME", gFolder.c_str(), 1);
    setenv("PAPERSIZE", "a4", 1);
    zuvtest::useHeadless();
    pnResetPrinting();
    PlatformPrinter filePrinter;
    ASSERT_TRUE(platformFindPrinter(PLATFORM_FILE_PRINTER, filePrinter));
    WriteProfileStringA("windows", "device", platformPrinterEntry(filePrinter).c_str());
    zuvtest::runAsProgram([&body] {
        // The program's start-up installs the save dialog as the chooser.
        platformSetPrintFileChooser(chooseFile);
        // The graphics window, as the program's event wait makes it.
        tkFindWindow(0, 0, 1);
        // Comes after tkFindWindow because the window has to exist before its canvas can be
        // selected.
        drSelectCanvas(0, -1);
        body();
    });
    pnResetPrinting();
    std::error_code ec;
    // With an error code the removal does not throw; a failure to delete leaves the test's result
    // alone.
    std::filesystem::remove_all(gFolder, ec);
}

// A missing control gives an empty string, and a text longer than 511 characters is cut.
std::string itemText(int n, int id) {
    char buffer[512] = {};
    if (HWND h = dialogItem(n, id)) GetWindowTextA(h, buffer, sizeof buffer);
    return buffer;
}

// Serves dialogs that stay shown beneath another: the action waits until the upper one is gone.
std::function<bool()> whenOnlyShown(int n, int above, std::function<void()> action) {
    return [n, above, action = std::move(action)] {
        if (!tkIsWindowShown(n) || tkIsWindowShown(above)) return false;
        action();
        return true;
    };
}

void pressRadio(int n, int id) {
    HWND h = dialogItem(n, id);
    ASSERT_NE(h, nullptr) << "dialog " << n << " control " << id;
    // The group's other buttons go out, as a click would leave them.
    for (HWND sibling = GetWindow(GetParent(h), GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT))
        if (sibling != h && SendMessageA(sibling, BM_GETCHECK, 0, 0) == BST_CHECKED) SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    // Setting the check notifies nobody, so the press is sent separately, and afterwards, when the
    // buttons already show the new choice.
    SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(tkGetWindowHandle(n), TKM_PRESS, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(h));
}

// True only if the command exits with status 0. The output includes the error stream and is filled
// in on failure too.
bool runTool(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    std::array<char, 4096> chunk{};
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), n);
    return pclose(pipe) == 0;
}

bool haveTool(const char* name) {
    std::string out;
    // The redirection added by runTool follows this one, so both streams are discarded and only
    // the exit status counts.
    return runTool(std::string("command -v ") + name + " >/dev/null", out);
}
