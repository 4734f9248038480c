// Drawing the coverages' feature objects in the scene: polygons filled by
// attribute, material or an automatic colour and pattern, arcs in the line
// style of their kind with vertex markers and stream arrows, points with a
// symbol per attribute part, and the ids of the current coverage. Objects
// of coverages other than the current one are drawn in the inactive
// coverage colour, under the current coverage's.
#pragma once

#include "data/map/coverage/coverage.h"
#include "platform/types.h"
#include "foundation/display_style.h"

// What the drawers call of subsystems built apart: the calibration target
// beside an observation point belongs to the observation series.
struct DpFeatureHooks {
    void (*obDrawCalibrationTarget)(const FeaturePoint* point) = nullptr;
    // Around the points of the current coverage: what the targets share
    // (computed values, the coverage's mean width) is kept between them.
    void (*obBeginTargetDrawing)() = nullptr;
    void (*obEndTargetDrawing)() = nullptr;
};
extern DpFeatureHooks dpFeatureHooks;

// ---- Points -----------------------------------------------------------------------------------

void dpDisplayFeaturePoints(BYTE* cancel);
void dpDisplayFeaturePoint(const FeaturePoint* point, BYTE inactive);
void dpEraseFeaturePoint(const FeaturePoint* point);
void dpDisplayFeaturePointIds(BYTE* cancel);
void dpDisplayFeaturePointId(const FeaturePoint* point);
void dpDisplayObservationPointLabels(const FeaturePoint* point);

// ---- Arcs -------------------------------------------------------------------------------------

// The arc style of the kind (1 to 7; any other kind the plain arc style),
// its shown byte set from "Display Arc": what the selection marks and the
// redraw of a dragged node's arcs draw with.
DisplayStyle* feGetArcKindDisplayStyle(int kind);
// The same style without touching its shown byte.
DisplayStyle* feArcKindStyle(int kind);
void dpDisplayFeatureArcs(BYTE* cancel);
// One arc with the pen, colour and marker size the caller set.
void dpDisplayFeatureArc(const FeatureArc* arc);
// An arc of the current coverage drawn at once in its kind's style, as the
// next redraw will draw it (the arc tool's new arcs).
void dpDisplayCurrentFeatureArc(const FeatureArc* arc);
void dpiDisplayFeatureArcStreamIcon(const FeaturePoint* a, const FeaturePoint* b);
void dpDisplayArcSegment(const FeaturePoint* a, const FeaturePoint* b);
void dpDisplayFeatureArcIds(BYTE* cancel);
void dpDisplayFeatureArcId(const FeatureArc* arc);
void dpDisplayStreamSegmentId(const FeatureArc* arc);
void dpEraseFeatureArc(const FeatureArc* arc);
void dpEraseArcsAtPoint(const FeaturePoint* point);

// ---- Polygons ---------------------------------------------------------------------------------

void dpDisplayFeaturePolygons(BYTE* cancel);
// One polygon with the current brush; with holes set its inside boundaries
// are filled too (an inverting brush then leaves them unmarked).
void dpDisplayFeaturePolygon1(const FeaturePoly* polygon, BYTE withHoles);
void dpDisplayFeaturePolygonIds(BYTE* cancel);
void dpDisplayFeaturePolygonId(const FeaturePoly* polygon);

// ---- Display options dialogs ------------------------------------------------------------------

// True after OK (the graphics window is redrawn), false after Cancel (every
// style and toggle as before).
bool feLocalDisplayOptionsDialog();
bool feGeneralDisplayOptionsDialog();
bool feGridMeshDisplayOptionsDialog();
// The dialog of the current coverage's type.
bool feDisplayOptionsDialog();

// Fills the scene's feature drawer entries and the map's Display Options.
void dpConnectFeatureDisplay();
