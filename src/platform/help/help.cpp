/*
 * Turns a help request into the path of an HTML page and hands that path to a replaceable opener.
 * WinHelpA drives this: helpFindPage picks the page from the command and the files on disk, then
 * gOpener receives it, and gNotifier is called when help is not installed or the opener returns
 * false. Both pointers are called without a check, so the setters swap null for the defaults.
 */
#include "platform/help/help.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/system/process.h"

namespace platform {

namespace {

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder name a help file name stands for; empty when it names none.
// Only plain names pass, so a help file name can never lead outside the
// program's help folder.
std::string helpFolderName(LPCSTR helpFile) {
    if (!helpFile) return {};
    std::string name(helpFile);
    // Without a '>' find gives npos and the whole name stays. For example, "C:\APP\Zuv.hlp>main"
    // becomes "C:\APP\Zuv.hlp", then "Zuv.hlp", "Zuv" and finally "zuv".
    name = name.substr(0, name.find('>'));
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.hlp" leaves "a.b", whose dot then fails the plain test
    // and yields an empty name.
    if (dot != std::string::npos) name.erase(dot);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) return {};
    }
    return name;
}

bool openWithXdgOpen(const std::string& page) {
    if (platformFindProgram("xdg-open").empty()) return false;
    return platformStartProcess({"xdg-open", page}) == 0;
}

void tellOnStandardError(HWND, const char* text) { std::fprintf(stderr, "zuv: %s\n", text); }

HelpOpener gOpener = openWithXdgOpen;
HelpNotifier gNotifier = tellOnStandardError;

}  // namespace

HelpPage helpFindPage(LPCSTR helpFile, UINT command, ULONG_PTR data) {
    HelpPage result;
    const char* topic = nullptr;
    // Declared outside the switch because topic points into its buffer until the path is built.
    std::string contextPage;
    switch (command) {
        case HELP_CONTENTS:
        case HELP_FINDER: break;
        case HELP_HELPONHELP: topic = "using_help.html"; break;
        case HELP_KEY:
        case HELP_PARTIALKEY: topic = "keywords.html"; break;
        case HELP_CONTEXT:
            // Only the low 32 bits count, so 0x100000005 gives "ctx_5.html".
            contextPage = "ctx_" + std::to_string(static_cast<unsigned long>(data & 0xFFFFFFFFu)) + ".html";
            topic = contextPage.c_str();
            break;
        default: return result;
    }
    const std::string folder = helpFolderName(helpFile);
    const std::string dir = platformProgramDirectory() + "help/" + folder + "/";
    result.kind = HelpPage::Kind::NotInstalled;
    // An empty folder name must stop here, or the path would name an index.html directly under
    // help.
    if (folder.empty() || !isFile(dir + "index.html")) return result;
    result.kind = HelpPage::Kind::Page;
    result.path = topic && isFile(dir + topic) ? dir + topic : dir + "index.html";
    return result;
}

void helpSetOpener(HelpOpener opener) { gOpener = opener ? opener : openWithXdgOpen; }
void helpSetNotifier(HelpNotifier notifier) { gNotifier = notifier ? notifier : tellOnStandardError; }

}  // namespace platform

BOOL WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    // Answered before the lookup, which would report this command as Unknown and so give FALSE.
    if (command == HELP_QUIT) return TRUE;
    const platform::HelpPage page = platform::helpFindPage(helpFile, command, data);
    switch (page.kind) {
        case platform::HelpPage::Kind::Unknown: return FALSE;
        case platform::HelpPage::Kind::NotInstalled:
            platform::gNotifier(hwnd, platform::kHelpNotInstalled);
            return FALSE;
        case platform::HelpPage::Kind::Page: break;
    }
    if (platform::gOpener(page.path)) return TRUE;
    platform::gNotifier(hwnd, platform::kHelpNoBrowser);
    return FALSE;
}
