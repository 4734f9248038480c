#include "data/models/mt3d/unit_files.h"

UnitFileTable TransportUnitTable;

int mtiGetUnitFile(int unit) {
    static const UnitFilePrompt prompt{{1, 2, 3, 4, 9},
                                       "Error: IREAD value inconsistent with unit numbers.",
                                       false,
                                       "Enter external filename for unit number %d",
                                       nullptr,
                                       85,
                                       "mtiGetUnitFile",
                                       {}};
    return mfiFindOrOpenUnit(TransportUnitTable, unit, prompt);
}

int mtCloseExternalUnitFiles() { return mfiCloseUnitFiles(TransportUnitTable); }

void mtDeleteExternalUnitFiles() { mfiFreeUnitFiles(TransportUnitTable); }
