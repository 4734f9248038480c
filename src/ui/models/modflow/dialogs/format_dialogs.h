// The two small dialogs that choose the print code of an array: one for
// integer arrays, one for real arrays (magnitude plus wrap or strip form).
// Each returns the chosen code and keeps it as the default print code that
// new array records of its kind receive.
#pragma once

#include "platform/types.h"

// Dialog 117 over the integer print codes 0..5 (Cancel returns `code`).
int mfIntegerOutputFormatDialog(int code);
// Dialog 118 over the real print codes: |code| chooses the format, the
// sign the strip form. With lockWrap set the wrap/strip choice is greyed
// and the result keeps the sign of `code`.
int mfRealOutputFormatDialog(int code, BYTE lockWrap);
