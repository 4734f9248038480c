// The fuzz targets are built from the sources under test alone, without the
// toolkit's dialogs: the messages those sources raise about damaged input are
// expected by the thousand and dropped here.
#include <string>

#include "foundation/messages.h"

std::string gnFormatText(const char* format, ...) { return format ? format : ""; }

void gnMessage(int, const char*) {}

void gnOutOfMemory(const char*) {}
