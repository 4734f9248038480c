// The Flow Trace Options dialog.
#pragma once

// Edits the flow-trace options; 0. OK stores the numbers the generation can
// use (a value it would break on is refused with a message and the old one
// kept) and which cross sections are traced; Cancel keeps everything.
int flFlowTraceOptionsDialog();
