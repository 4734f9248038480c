// The scatter modules' place in the program: their connection to the
// shell, the scene and the file layer, and the state of their menus.
#pragma once

// Hooks itself into the shell, the scene and the file layer.
void scConnectScatter();

// The menu-state pass of the scatter modules: greys and enables the items
// of their Scatter Points and Interpolation popups.
void scUpdateScatterMenuItems();
