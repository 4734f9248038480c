/*
 * Defines the one shared options object, with its header's starting values.
 */
#include "data/map/feature_display_options.h"

FeatureDisplayOptions featureDisplayOptions;
