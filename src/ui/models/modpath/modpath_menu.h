// The MODPATH menu of the 3D grid module: what each item does and when it
// is enabled.
#pragma once

// The popup of the menu in the 3D grid module's menu bar, and its items
// with the separators counted.
constexpr int kMpMenuPopup = 7;
constexpr int kMpMenuItemCount = 20;

// Whether each item should be enabled by the state alone (separators
// false); mpUpdateMenu enables only what this build also carries out.
void mpiMenuWishes(bool enabled[kMpMenuItemCount]);
// Greys and enables the items of the popup.
void mpUpdateMenu();

// The commands of the popup, by item (separators counted).
void gsiDoModpathMenu(int item);
