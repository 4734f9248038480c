// Reading the adaptive grid files into an adaptive grid definition.
#include "data/grid/grid_file.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "data/files/card_file.h"
#include "data/files/file_type.h"
#include "data/grid/grid.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// What one reader differs in.
struct AdaptiveFormat {
    // Besides choosing the header the settings go to, it picks the card table in cardOf, how many
    // axis codes a card gives (three or two), and whether the third code or the plane coordinate
    // is stored at the end.
    bool is3D;
    int fileType;
    int filterCode;  // of the open dialog
    const char* readerName;
    const char* openTitle;
    // Used as a format string with the path as its one argument, so it must hold exactly one %s.
    const char* wrongKind;
    // Gives the file's own card code for the line just read. The two lookups number their cards
    // differently, so the result means nothing until cardOf has translated it.
    int (*lookup)(DaLine&);
};

const AdaptiveFormat k2DFormat = {
    false, kFileTypeAdaptiveGrid2D, 14, "daRead2DAdaptiveGridFile", "Open 2D Adaptive Grid File",
    "Error: the file %s is not an adaptive twoD grid generation polygon file.", daiLookup2DAdaptiveGridCard};
const AdaptiveFormat k3DFormat = {
    true, kFileTypeAdaptiveGrid3D, 15, "daRead3DAdaptiveGridFile", "Open 3D Adaptive Grid File",
    "Error: the file %s is not an adaptive threeD grid generation polygon file.", daiLookup3DAdaptiveGridCard};

// The cards in a form both files share: the 3D lookup's codes shifted onto
// the 2D ones.
enum Card { cIdentifier, cAxes, cBoundsX, cBoundsY, cBoundsZ, cRows, cColumns, cLayers, cCenterX, cCenterY,
            cCenterZ, cBoundaryX, cBoundaryY, cBoundaryZ, cType, cPlane, cOther };

// The same code can name different cards: 7 is the layer count in 3D but the X centre in 2D, and
// 14 is the type in 3D but the plane in 2D. A code added to either lookup needs its table and the
// range check extended together.
Card cardOf(const AdaptiveFormat& format, int code) {
    if (format.is3D) {
        static const Card k3D[] = {cIdentifier, cAxes,      cBoundsX,   cBoundsY,   cBoundsZ, cRows,
                                   cColumns,    cLayers,    cCenterX,   cCenterY,   cCenterZ, cBoundaryX,
                                   cBoundaryY,  cBoundaryZ, cType,      cOther};
        // Codes outside the table become cOther, which the reader skips, so an unknown card does
        // not stop the reading.
        return code >= 0 && code <= 15 ? k3D[code] : cOther;
    }
    static const Card k2D[] = {cIdentifier, cAxes,    cBoundsX,   cBoundsY,   cBoundsZ,   cRows,  cColumns, cCenterX,
                               cCenterY,    cCenterZ, cBoundaryX, cBoundaryY, cBoundaryZ, cType,  cPlane,   cOther};
    return code >= 0 && code <= 15 ? k2D[code] : cOther;
}

// One direction code from a token such as "+x" or "-y": the sign from its
// first character, the axis from its second (1 x, 2 y, 3 anything else).
int axisCode(const std::string& token) {
    // Only a leading '+' counts as positive. An empty token therefore ends as -3, while "+Y" gives
    // 2 and "-x" gives -1.
    const char sign = token.empty() ? '\0' : token[0];
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    const char axis = token.size() > 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(token[1]))) : '\0';
    const int code = axis == 'x' ? 1 : axis == 'y' ? 2 : 3;
    return sign == '+' ? code : -code;
}

// A number that is there but cannot be used (cut short, beyond its type,
// not finite): the file is refused naming it. A missing one, or a word that
// is no number, leaves the field 0 as before.
struct FieldReader {
    // Line and path are held by reference, so both must outlive the reader.
    DaLine& line;
    const std::string& path;
    int lineNo = 0;
    // Stays set once a number was refused, which lets the reading loop tell a failure already
    // reported from one caused by lack of memory.
    bool refused = false;

    // The result is false in every case so that the call can stand last in the || chains of real,
    // whole and count.
    bool refuse(const DaNumberFault& fault, const std::string& field) {
        gnMessage(mkStop,
                  gnFormatText("%s, line %d: %s", path.c_str(), lineNo, daNumberFaultText(fault, field).c_str()).c_str());
        refused = true;
        return false;
    }
    // The faults that are tolerated: the field keeps its 0 and reading goes on.
    static bool unread(const DaNumberFault& fault) {
        return fault.status == daNumberMissing || fault.status == daNumberNotNumber;
    }
    // False when the field was refused; *taken tells whether it was there.
    bool real(double* out, const std::string& field, bool* taken = nullptr) {
        DaNumberFault fault;
        *out = 0.0;
        const bool got = daTakeCheckedDouble(line, out, &fault);
        if (taken) *taken = got;
        // Evaluated left to right: a number that was read succeeds, a missing or non-numeric one
        // succeeds too, and what remains shows the message and fails.
        return got || unread(fault) || refuse(fault, field);
    }
    bool whole(int* out, const std::string& field) {
        DaNumberFault fault;
        *out = 0;
        return daTakeCheckedInt(line, out, &fault) || unread(fault) || refuse(fault, field);
    }
    bool count(int* out, const std::string& field) {
        DaNumberFault fault;
        *out = 0;
        return daTakeCheckedCount(line, out, &fault) || unread(fault) || refuse(fault, field);
    }
};

// Appends a refine point to a list; false when the list cannot grow or a
// number of it was refused (said then).
bool appendRefinePoint(RefinePoint** list, int* count, FieldReader& in, double origin, int kind, const char* card) {
    RefinePoint point{};
    bool hasMaximum = false;
    // The calls take the numbers in the order they stand on the card, and the first refusal ends
    // the chain, so the user sees one message and the list stays as it was.
    if (!in.real(&point.position, gnFormatText("the position of %s", card)) ||
        !in.real(&point.baseSize, gnFormatText("the base size of %s", card)) ||
        !in.real(&point.bias, gnFormatText("the bias of %s", card)) ||
        !in.real(&point.maxSize, gnFormatText("the largest size of %s", card), &hasMaximum))
        return false;
    // Positions are kept relative to the low end of the box: with a low end of 100, a card
    // position of 130 is stored as 30. The origin is the one in the definition when the card is
    // read, so the bounds card has to precede the points of its axis.
    point.position -= origin;
    // Replaces the 0 that real() leaves for an absent number, since 0 would be a largest size of
    // nothing.
    if (!hasMaximum) point.maxSize = 1e+37;
    point.kind = kind;
    // The result is held apart from *list so that a failed realloc leaves the old block with its
    // owner. A null list with count 0 is a valid start, because realloc then allocates.
    void* grown = std::realloc(*list, sizeof(RefinePoint) * static_cast<std::size_t>(*count + 1));
    if (!grown) return false;
    *list = static_cast<RefinePoint*>(grown);
    (*list)[*count] = point;
    // Raised only once the element is written, so the count never covers an unset point.
    ++*count;
    return true;
}

bool readBounds(FieldReader& in, double* origin, double* maximum, double* length, const char* card) {
    // Both ends go into locals first, so a refused number leaves the origin, maximum and length in
    // the definition unchanged.
    double low = 0.0, high = 0.0;
    if (!in.real(&low, gnFormatText("the low end of %s", card)) || !in.real(&high, gnFormatText("the high end of %s", card)))
        return false;
    *origin = low;
    *maximum = high;
    *length = high - low;
    return true;
}

// The grid settings the file gives; they reach the grid only after the
// whole file was read.
struct GridSettings {
    // In the order I, J, K.
    int codes[3];
    int type;
    double plane;
};

// Unlike the grid settings, the definition is filled card by card, so after a failure it may hold
// part of the file, including refine point lists that still have to be freed.
int readAdaptiveGridFile(const AdaptiveFormat& format, AdaptiveGridDef* def, const char* givenPath) {
    if (!def) return 1;
    std::string path = givenPath ? givenPath : "";
    if (!givenPath) {
        std::string directory, name;
        // Cancelling returns before the busy cursor is switched on, so there is nothing to undo.
        if (!ouGetOpenFileName(format.openTitle, directory, name, format.filterCode)) return 1;
        path = directory + name;
    }

    // Each return below this line must be preceded by gnBusyCursor(0).
    gnBusyCursor(1);
    DaFile file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        tkBeep();
        gnBusyCursor(0);
        const std::string text = gnFormatText("Error: the file %s does not exist", path.c_str());
        gnMessage(mkStop, text.c_str());
        return 1;
    }
    const int kind = daIdentifyFileType(path.c_str(), file);
    if (kind != format.fileType) {
        gnBusyCursor(0);
        if (kind != kFileTypeUnreadable) {
            tkBeep();
            const std::string text = gnFormatText(format.wrongKind, path.c_str());
            gnMessage(mkStop, text.c_str());
        }
        return 1;
    }

    GridHeader& grid = format.is3D ? gd3DGrid : gd2DGrid;
    // Starts from the grid's present values, so a setting whose card is absent keeps what the grid
    // had. A TYPE or DELEV card without a number sets 0 instead.
    GridSettings settings{{grid.codeI, grid.codeJ, grid.codeK}, grid.type, grid.defaultThirdCoordinate};

    DaLine line(format.readerName);
    FieldReader in{line, path};
    const auto next = [&] {
        if (!daReadLine(line, file.get())) return false;
        ++in.lineNo;
        return true;
    };
    next();  // the rest of the identifier line
    std::string token;
    bool failed = line.outOfMemory;
    // The failure flag is tested first, so no further line is consumed after an error.
    while (!failed && next()) {
        const Card card = cardOf(format, format.lookup(line));
        switch (card) {
        case cAxes: {
            const int axes = format.is3D ? 3 : 2;
            // A missing token leaves its code unchanged.
            for (int a = 0; a < axes; ++a)
                if (daGetToken(line, token)) settings.codes[a] = axisCode(token);
            break;
        }
        case cBoundsX: failed = !readBounds(in, &def->originX, &def->maxX, &def->lengthX, "BNDX"); break;
        case cBoundsY: failed = !readBounds(in, &def->originY, &def->maxY, &def->lengthY, "BNDY"); break;
        case cBoundsZ: failed = !readBounds(in, &def->originZ, &def->maxZ, &def->lengthZ, "BNDZ"); break;
        case cRows: failed = !in.count(&def->numCellsI, "the count of NROW"); break;
        case cColumns: failed = !in.count(&def->numCellsJ, "the count of NCOL"); break;
        case cLayers: failed = !in.count(&def->numCellsK, "the count of NLAY"); break;
        case cCenterX: failed = !appendRefinePoint(&def->centerX, &def->numCenterX, in, def->originX, 1, "CCX"); break;
        case cCenterY: failed = !appendRefinePoint(&def->centerY, &def->numCenterY, in, def->originY, 1, "CCY"); break;
        case cCenterZ: failed = !appendRefinePoint(&def->centerZ, &def->numCenterZ, in, def->originZ, 1, "CCZ"); break;
        case cBoundaryX:
            failed = !appendRefinePoint(&def->boundaryX, &def->numBoundaryX, in, def->originX, 0, "CBX");
            break;
        case cBoundaryY:
            failed = !appendRefinePoint(&def->boundaryY, &def->numBoundaryY, in, def->originY, 0, "CBY");
            break;
        case cBoundaryZ:
            failed = !appendRefinePoint(&def->boundaryZ, &def->numBoundaryZ, in, def->originZ, 0, "CBZ");
            break;
        case cType: failed = !in.whole(&settings.type, "the grid type of TYPE"); break;
        case cPlane: failed = !in.real(&settings.plane, "the elevation of DELEV"); break;
        case cIdentifier:
        case cOther: break;
        }
        // A failure without a refusal can only come from the realloc in appendRefinePoint, since
        // the other cards fail through refuse() alone.
        if (failed && !in.refused) gnOutOfMemory(format.readerName);
    }
    // Running out of memory in the line buffer can also end the loop, and must not pass for a
    // normal end of file.
    failed = failed || line.outOfMemory;
    file.reset();
    gnBusyCursor(0);
    if (failed) return 1;

    // Nothing from here on can fail, so the grid receives all the settings or none.
    grid.codeI = settings.codes[0];
    grid.codeJ = settings.codes[1];
    if (format.is3D) {
        grid.codeK = settings.codes[2];
    } else {
        grid.defaultThirdCoordinate = settings.plane;
    }
    grid.type = settings.type;
    return 0;
}

}  // namespace

int daRead2DAdaptiveGridFile(AdaptiveGridDef* def, const char* path) {
    return readAdaptiveGridFile(k2DFormat, def, path);
}

int daRead3DAdaptiveGridFile(AdaptiveGridDef* def, const char* path) {
    return readAdaptiveGridFile(k3DFormat, def, path);
}
