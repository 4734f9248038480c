/*
 * Gives both options their storage; imports start at 0, generic.
 */
#include "data/datasets/dataset_options.h"

std::int32_t activityFlagOption = 0;
std::int32_t importScalarFileType = 0;
