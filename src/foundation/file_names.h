// File names asked of the user (open and save) and the start directory, for
// every tier that reads or writes a file the user names. The dialogs belong
// to the toolkit, which fills gnFileDialogs when it connects; without them
// (programs and tests of the data alone) asking for a name says so in a Stop
// message and comes back as cancelled.
#pragma once

#include <string>

// true when a file was chosen: `directory` gets its folder, `name` the rest.
// The dialog proposes `initialName` when one is given.
bool ouGetOpenFileName(const char* prompt, std::string& directory, std::string& name, int fileType,
                       const char* initialName = nullptr);
// `directory` is where the dialog starts and `name` the proposed name; true
// when a name was chosen. The dialog's title is "Save Data" unless given.
bool ouGetSaveFileName(const char* prompt, std::string& directory, std::string& name, int fileType,
                       const char* title = nullptr);

// The folder the last open dialog chose, at first the working directory; it
// ends with exactly one '/'.
void ouSetStartDirectory(const char* path);
void ouGetStartDirectory(std::string& out);

// The dialogs behind the two calls above, with their arguments.
struct GnFileDialogs {
    bool (*open)(const char* prompt, std::string& directory, std::string& name, int fileType,
                 const char* initialName) = nullptr;
    bool (*save)(const char* prompt, std::string& directory, std::string& name, int fileType,
                 const char* title) = nullptr;
};
extern GnFileDialogs gnFileDialogs;
