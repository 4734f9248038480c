// The solid module's own commands: Set Operations, the Solid Attributes
// and Solid Display Options dialogs, and the Solids menu state.
#pragma once

#include <cstddef>
#include <cstdint>

// Solids > Set Operations: *cancelled 1 when nothing was done.
void soPerformSetOperations(std::uint8_t* cancelled);
// Dialog 41 on the caller's variables; the name buffer holds 30 bytes.
void soSetOperationsDialog(std::int32_t* operation, std::uint8_t* switched, char* name, std::uint8_t* deleteFirst,
                           std::uint8_t* deleteSecond, std::uint8_t* cancelled);
// The name and material of the first selected solid, or, with none
// selected, a name for a new one into the buffer (of size bytes).
void soEditSolidAttributes(std::uint8_t* cancelled, char* name, std::size_t size);
// Display > Display Opts in the solid module.
void soDisplayOptionsDialog(std::uint8_t* cancelled);
// Deletes the solid of every cell of the selected-solids list, in order;
// the list is empty afterwards.
void soDeleteSelectedSolids();
// Greys Set Operations unless two solids are selected.
void soUpdateMenu();
// Connects the solids to the shell: Delete, Delete All and File New.
void soConnectSolids();
