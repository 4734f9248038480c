// The Copy To Clipboard dialog (Edit > Copy): what to copy, and the copy
// itself through the scene, the shaded picture and the plot window.
#pragma once

// Runs dialog 279 and makes the copy ordered.
void cbCopyToClipboardDialog();

// The name the menus know the dialog by.
inline void drCopyToClipboard() { cbCopyToClipboardDialog(); }
