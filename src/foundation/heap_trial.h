// For allocators that carve records out of larger blocks but must still
// take part in the heap's allocation trials (utFailAllocationAfter).
#pragma once

// Counts one allocation against an armed trial: true when it is the one
// that must fail.
bool utiAllocationRefused();
