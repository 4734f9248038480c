// Font records as the system's logical fonts and back.
#pragma once

#include "foundation/font_record.h"
#include "platform/gdi/gdi.h"

// The same fields as the system's logical font.
LOGFONTA ouLogFontOf(const FontRecord& f);
FontRecord ouFontRecordFrom(const LOGFONTA& lf);
