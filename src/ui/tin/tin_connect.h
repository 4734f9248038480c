// Connects the TIN editing commands to the shell's shared Edit and Display
// menus and to the Delete command.
#pragma once

void tnConnectEditing();
