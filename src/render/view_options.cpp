/*
 * Defines the one global stored view, which lives for the whole program.
 */
#include "render/view_options.h"

StoredView vwStoredView;
