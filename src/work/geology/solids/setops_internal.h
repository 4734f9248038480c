// What the engine's sources share beyond setops.h.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/types.h"
#include "work/geology/solids/setops.h"

// (V1 - V0) x (V2 - V0) normalised, of the stored points; zero when degenerate.
Mpoint3 sgiComputeUnitNormal(const std::int32_t* corners);
// The operand's five arrays grown to 1.2 times; false after the report.
bool sgiGrowOperand(SgiOperand& operand, const char* name);
// The plan-view indexes of the point test, dropped whenever an operand's
// triangles change and with the state.
void sgiFreePlanIndexes();
// The class of a triangle of operand 1 (A) or 2 (B); diagnostics for a
// change of class or a missing triangle.
void sgiClassifyTriangle(SgiOperand& operand, int triangle, std::uint8_t triangleClass);
// SolidClosure of a stored operand, and of a list by its own vertex
// indices (a result, whose points were merged when stored).
int sgiOperandClosure(const SgiOperand& operand);
int sgiListClosure(const TriList* list);
// What the engine met and could not handle inside its loops: kept (the
// first of a run) rather than shown. The entry points clear it before a
// run and fail one that noted anything; the command shows one message.
// The kernel's trouble counts as the engine's (sgiLastNote falls back on it).
void sgiNote(const char* text);
void sgiClearNotes();
const std::string& sgiLastNote();

// Triangle against triangle: 0 none, 1 a segment into out, 2 coplanar
// facing the same way, 3 coplanar facing opposite ways.
int sgiIntersectTriangles(const Mpoint3 a[3], const Mpoint3& normalA, const Mpoint3 b[3], const Mpoint3& normalB,
                          Mpoint3 out[2]);
// Clips a segment given by the barycentric coordinates of its ends to the
// triangle: -1 rejected (unchanged), else 0, 1, 2 or 3 for the ends moved.
int sgiClipSegmentToTriangle(double p[3], double q[3]);
// sgiLocatePointInTriangle: the plan-view relation of a point to a
// triangle: 1 inside, 2 outside, 5 to 7 on the edge from corner 0, 1 or
// 2, 8 to 10 at corner 0, 1 or 2.
int sgiLocatePointInTriangle(const Mpoint3& p, const Mpoint3& v0, const Mpoint3& v1, const Mpoint3& v2);
