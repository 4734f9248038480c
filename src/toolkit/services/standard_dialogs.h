// The standard input dialogs of every module behind foundation/questions.h:
// numbers, texts and names, a choice of two options; the busy cursor and the
// canvas fill.
#pragma once

#include <cstddef>

#include "foundation/progress.h"
#include "foundation/questions.h"
#include "foundation/util.h"


// Puts the toolkit's dialogs behind the questions of foundation/questions.h.
void tkiConnectQuestionDialogs();

// The wait cursor and the stop key behind gnBusyCursor and gnCheckAbort.
void tkiBusyCursor(int on);
int tkiCheckAbort();
void gnFillCanvas(int window, int control, int entry);
