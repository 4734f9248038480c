// The MODPATH Display Options dialog: zone codes as cell materials and
// their legend, the starting particles' symbol, the value of the layer
// contours.
#pragma once

constexpr int kMpDisplayOptionsDialog = 231;

void mpDisplayOptionsDialog();
