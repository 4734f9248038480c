/*
 * Defines the one global set of feature display options.
 */
#include "map/feature_display_options.h"

FeatureDisplayOptions featureDisplayOptions;
