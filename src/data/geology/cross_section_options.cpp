/*
 * Defines the one crossSectionOptions object, which starts with its struct's defaults.
 */
#include "data/geology/cross_section_options.h"

CrossSectionOptions crossSectionOptions;
