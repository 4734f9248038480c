// The 3D mesh quality checker: the run over the 3D mesh's elements and the
// message and fix lines the checker window lists.
#pragma once

#include <string>
#include <vector>

#include "work/models/checker/checker.h"

// The heading, then for each element in list order a flat tetrahedron (1),
// a tetrahedron over the alpha limit (2, when its check is on), a flat
// pyramid (3), or an element a model cannot use: a tetrahedron (11) or
// pyramid (12) turned inside out, a flat or inverted wedge (13), a flat,
// inverted or folded hexahedron (14); " No errors detected." when none;
// the record count.
int cmRunMeshQualityCheck(std::vector<CheckerError>& records);
int cmBuildMeshQualityCheck(const std::vector<CheckerError>& records, int count, std::vector<std::string>& lines,
                            std::vector<const CheckerError*>& recordPointers);
std::string gnGetMeshQualityErrorText(const CheckerError& record);
// Always one line.
int gnGetMeshQualityFixText(std::vector<std::string>& lines, const CheckerError* record);
