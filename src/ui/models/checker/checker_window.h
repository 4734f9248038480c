// The model checker window (dialog 165): the findings of one checker at a
// time, their suggested solutions, the object a finding is about selected
// in the scene, and the saved report. The shell waits on it while it is
// open and hands it its events.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "work/models/checker/checker.h"
#include "work/models/check/check_options.h"

// The five functions a checker gives the window.
struct CheckerCallbacks {
    // Frees the records handed in and fills them anew; the record count.
    int (*run)(std::vector<CheckerError>& records) = nullptr;
    // The message lines of the first count records and the record of each
    // line (null for a line of none); the line count.
    int (*build)(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                 std::vector<const CheckerError*>& recordPointers) = nullptr;
    // The suggested solution of a record (or of none), a line each; the
    // line count.
    int (*fixText)(std::vector<std::string>& lines, const CheckerError* record) = nullptr;
    // Makes the module, tool and selection of the record's object current;
    // 1 when it did, 0 when the record names nothing to show.
    int (*goTo)(const CheckerError* record) = nullptr;
    // The checker's modal options dialog.
    void (*options)() = nullptr;
};

// The callbacks of each kind (index: ModelCheckerKind, 1 to 6; entry 0
// unused). Each checker's subsystem fills its kind when it connects; a
// kind left empty cannot be opened and says so.
struct GnCheckerHooks {
    CheckerCallbacks kinds[7];
};
extern GnCheckerHooks gnCheckerHooks;

// The window's caption for a kind ("" for none).
const char* gnCheckerTitle(int kind);
// Whether all five callbacks of the kind are there.
bool gnCheckerKindBuilt(int kind);

// The window number and its controls.
enum : int {
    gnCheckerWindow = 165,
    gnCheckerDone = 2,
    gnCheckerMessages = 3,
    gnCheckerSave = 4,
    gnCheckerOptions = 5,
    gnCheckerRun = 6,
    gnCheckerFixes = 8,
};

// What the open checker shows: the records of the last run, the message
// lines (wrapped, each with its record or null), the fix lines of the
// selected message, and the selected message (bound to the message list).
struct CheckerState {
    std::vector<CheckerError> records;
    std::vector<std::string> lines;
    std::vector<const CheckerError*> recordPointers;
    std::vector<std::string> fixLines;
    std::int32_t selected = 0;
};
extern CheckerState gnCheckerState;

// Shows the window with the caption, waits for its first redraw (menus not
// accepted) and greys "Save Messages...". It does not run the check.
void gnOpenModelChecker(const char* title);
// One event of the window: code the control operated (2 Done, 3 a click
// in the messages, 4 Save Messages, 5 Checker Options, 6 Run Check; any
// other code does nothing), shift the Shift key at the event. 0 when the
// window was closed (Done), else 1.
int gnHandleModelCheckerEvent(const CheckerCallbacks& callbacks, int code, int shift);
// Ends the open checker: the menu state of its model brought up to date
// and the kind set to none.
void gnCloseModelChecker();
// Rewraps the lines in place to 320 pixels of the default font, pieces after
// the first beginning with five blanks; with record pointers, every piece
// keeps the record of its line. An empty array stays as it is. 0 when
// memory ran out (the arrays are then left as they were).
int gnWrapCheckerMessages(std::vector<std::string>& lines, std::vector<const CheckerError*>* recordPointers);

// The "Check Simulation..." command of a model's menu: refused with a Stop
// while a checker is open, else the window opened for the kind.
void gnCheckSimulation(int kind);
// Whether the checker window is open.
bool gnModelCheckerOpen();
// The shell's hand-over of an event of window 165: handled with the open
// kind's callbacks, the checker ended when its window closed.
void gnDispatchModelCheckerEvent(int code, int shift);
// Closes an open checker of one of the kinds (any kind when none are
// given) as its Done button does, then ends it. True when one was closed.
bool gnCloseModelCheckerOf(std::initializer_list<int> kinds = {});

// Writes the report: its heading, an empty line and the lines, each ended
// by CR LF. False when the file could not be opened or written.
bool gnWriteCheckerReport(const std::string& path, const std::vector<std::string>& lines);

// Fills the checker's entries of the shared menu hooks and the callbacks of
// the kinds this build carries.
void gnConnectModelChecker();
