// The palette entries that tell integer codes apart (particle zones and
// termination codes): ten well separated colours, repeating every ten codes.
#pragma once

// Palette entry of the n-th code colour; n is taken modulo 10 as a
// non-negative remainder, so any integer gives one of the ten entries.
int obGetCodeColor(int n);
