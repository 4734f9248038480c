/*
 * Holds the stored view record and the window-boundaries choice, initially x range.
 */
#include "render/view/view_options.h"

StoredView vwStoredView;
std::int32_t windowBoundsOption = 0;
