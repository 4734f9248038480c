/*
 * Defines the one shared checker kind, which starts as mckNone.
 */
#include "work/models/check/check_options.h"

std::int32_t modelCheckerKind = mckNone;
