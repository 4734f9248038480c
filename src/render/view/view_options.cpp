#include "render/view/view_options.h"

StoredView vwStoredView;
