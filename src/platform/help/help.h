// The help engine: the program's help is a folder of HTML pages, shown by
// the desktop's browser through xdg-open.
//
// A help file name such as "zuv.hlp" (a path and a ">window" suffix are
// ignored) stands for the folder <program directory>/help/zuv/ (the name
// without its extension, in lower case):
//   index.html       the contents; also every topic that has no page
//   using_help.html  how to use the help (HELP_HELPONHELP)
//   keywords.html    the keyword index (HELP_PARTIALKEY)
//   ctx_<n>.html     the topic of context id n (HELP_CONTEXT), n in decimal
// The help is installed when index.html exists. Without it, or without
// xdg-open, the user is told so in a message box instead.
#pragma once

#include <string>

#include "platform/types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HELP_KEY = 0x0101;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

// Shows the help page for command (data: the context id of HELP_CONTEXT; a
// key for the key searches, which open the keyword index). TRUE when the
// page was handed to the browser, or for HELP_QUIT (the browser's window is
// the user's to close); FALSE, after telling the user, when it cannot be
// shown; FALSE for an unknown command.
BOOL WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data);

namespace platform {

// The texts the user is shown.
inline constexpr const char* kHelpNotInstalled = "Help is not installed.";
inline constexpr const char* kHelpNoBrowser =
    "Help cannot be shown: no program to open it (xdg-open) is installed.";

struct HelpPage {
    enum class Kind { Page, NotInstalled, Unknown };
    Kind kind = Kind::Unknown;
    std::string path;  // the page, for Kind::Page
};

// Which page a command shows, from the files present; nothing is started.
HelpPage helpFindPage(LPCSTR helpFile, UINT command, ULONG_PTR data);

// The two ends the help engine talks to, replaceable for tests: opening a
// page (false when it cannot be), and telling the user why help cannot be
// shown. Null restores the usual one: xdg-open, and a message box.
using HelpOpener = bool (*)(const std::string& page);
using HelpNotifier = void (*)(HWND owner, const char* text);
void helpSetOpener(HelpOpener opener);
void helpSetNotifier(HelpNotifier notifier);

}  // namespace platform
