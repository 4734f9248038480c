// The MT3D/RT3D menu of the 3D grid module kept in step with the transport
// model, its packages and the cell selection.
#pragma once

// The popup of the menu in the 3D grid module's menu bar, and its items
// with the separators counted.
constexpr int kMtMenuPopup = 8;
constexpr int kMtMenuItemCount = 17;

// Whether each item should be enabled by the state alone (separators
// false); mtUpdateMenu enables only what this build also carries out.
void mtiMenuWishes(bool enabled[kMtMenuItemCount]);
// The text of the Run item for the model kind: "Run MT3D..." or
// "Run RT3D...".
const char* mtiRunItemText();
// Names the Run item and greys and enables the items of the popup.
void mtUpdateMenu();

// The commands of the popup, by item (separators counted).
void gsiDoMt3dMenu(int item);
