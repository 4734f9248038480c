/*
 * Registers a callback that reads selectionMarkerStyle when called, so later style changes take
 * effect.
 */
#include "select/select_connect.h"

#include "render/style/display_style.h"
#include "select/selection/selection_options.h"
#include "toolkit/input/interactive_input.h"

void seConnectSelection() {
    iaSetRubberBandPen([] { dpApplyDisplayStyle(&selectionMarkerStyle); });
}
