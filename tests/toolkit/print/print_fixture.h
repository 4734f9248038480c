// Printing tests: the toolkit headless with a file printer that writes PDF
// files into a scratch folder, and the outside tools that read them back.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"
#include "support/dialog_driver.h"

// Runs a test body as the program's main function, with the settings (and
// so the profile's default printer: the file printer on A4) in a scratch
// folder and every printed file going to printedFile().
void runPrinting(const std::function<void()>& body);
std::string printedFile();

using zuvtest::dialogItem;
std::string itemText(int n, int id);
// Script steps that act once dialog n is shown (and, for whenOnlyShown, no
// dialog it opened is shown above it).
using zuvtest::whenShown;
std::function<bool()> whenOnlyShown(int n, int above, std::function<void()> action);
using zuvtest::clickItem;
// A styled radio button's press as the control reports it.
void pressRadio(int n, int id);

// Runs a command line and gives its standard output and error; false when
// it could not be run or failed.
bool runTool(const std::string& command, std::string& output);
// Whether a tool answers on this machine.
bool haveTool(const char* name);
