// An independent copy of a coverage with all its feature objects, for the
// Coverages dialog's Copy.
#pragma once

struct Coverage;
struct ObservationSettings;

// The copy, linked into no list (next null), named "copied coverage", with
// the source's shown flag, elevation, layers and type. Points and vertices
// lie at the source coverage's elevation, nodes keep their z; ids of nodes
// are new, arcs and polygons keep theirs and polygons are rebuilt from the
// copied arcs. Points, nodes and arcs keep their attribute parts, polygons
// their layers and material only. Null after an out-of-memory report, with
// nothing of the copy left behind.
Coverage* feiCopyCoverage(const Coverage* source);
// Deletes a coverage that is in no list, with all its objects.
void feiFreeUnlinkedCoverage(Coverage*& coverage);
// A deep copy of the settings (none when from is null) as the coverage's;
// false when memory ran out (the coverage then has none).
bool feiCopyObservationSettings(Coverage* to, const ObservationSettings* from);
