// File kinds from the first word of a card file or the first binary word of
// a data set file.
#include "data/files/file_type.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/messages.h"

namespace {

// A first word longer than this is no file identifier.
constexpr std::size_t kLongestWord = 255;

struct Identifier {
    const char* word;
    int code;
};

// In the order they are compared.
const Identifier kIdentifiers[] = {
    {"tin", kFileTypeTin},
    {"mat", kFileTypeMaterial},
    {"bhole", kFileTypeBorehole},
    {"gage", kFileTypeGage},
    {"mt3dgage", kFileTypeTransportGage},
    {"solid", kFileTypeSolid},
    {"super", kFileTypeSuper},
    {"xsect", kFileTypeCrossSection},
    {"mesh2d", kFileTypeMesh2D},
    {"grid2d", kFileTypeGrid2D},
    {"seepsuper", kFileTypeSeep2DSuper},
    {"3dfemwbc", kFileTypeFemwater},
    {"femsup", kFileTypeFemwater},
    {"3dfemgeo", kFileTypeFemwater},
    {"mesh3d", kFileTypeMesh3D},
    {"grid3d", kFileTypeGrid3D},
    {"poly", kFileTypePolygon},
    {"modsup", kFileTypeModflowSuper},
    {"@[modpath", kFileTypeModpathResponse},
    {"mt3dsup", kFileTypeTransportSuper},
    {"agg2d", kFileTypeAdaptiveGrid2D},
    {"agg3d", kFileTypeAdaptiveGrid3D},
    {"scalar", kFileTypeScalar},
    {"vector", kFileTypeVector},
    {"scat2d", kFileTypeScatter2D},
    {"scat3d", kFileTypeScatter3D},
    {"variogram", kFileTypeVariogram},
    {"map", kFileTypeMap},
    {"dataset", kFileTypeDataSet},
    {"image", kFileTypeImage},
    {"[viewing]", kFileTypeSettings},
};

int unreadable(std::FILE* file, DaFile& owner) {
    gnMessage(mkStop, std::feof(file) ? "Premature end of file." : "Could not read file type.");
    owner.reset();
    return kFileTypeUnreadable;
}

bool readWord(std::FILE* file, std::uint32_t* out) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, file) != 4) return false;
    *out = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

std::uint32_t swapped(std::uint32_t u) { return static_cast<std::uint32_t>(daSwapInt32(static_cast<std::int32_t>(u))); }

}  // namespace

int daIdentifyFileType(const char* path, DaFile& file) {
    std::FILE* f = file.get();
    if (!f) {
        gnMessage(mkStop, "Could not read file type.");
        return kFileTypeUnreadable;
    }
    int c = std::getc(f);
    long blanks = 0;
    while (c == ' ') {
        ++blanks;
        c = std::getc(f);
    }
    if (c == EOF) return unreadable(f, file);
    std::string word;
    while (c != '\n' && c != ' ' && c != '\t' && c != '\r' && word.size() < kLongestWord) {
        word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        c = std::getc(f);
        if (c == EOF) return unreadable(f, file);
    }
    file.reset();

    int code = kFileTypeUnknown;
    for (const Identifier& id : kIdentifiers) {
        if (word == id.word) {
            code = id.code;
            break;
        }
    }
    if (code == kFileTypeUnknown) return code;
    // Blanks before an identifier are worth a word; before anything else
    // (a DXF file's "  0", a group code padded as the format has it) they
    // are that file's own layout.
    if (blanks > 0)
        gnMessage(mkWarning,
                  "File identifiers should be on the first line without any leading spaces.  Please modify your "
                  "file to match the formats documented in the ZUV Reference Manual.");

    // The caller's reader goes on just after the word, on the rest of the
    // first line.
    DaFile again(path ? std::fopen(path, "r") : nullptr);
    if (!again || std::fseek(again.get(), blanks + static_cast<long>(word.size()), SEEK_SET) != 0) {
        gnMessage(mkStop, "Could not read file type.");
        return kFileTypeUnreadable;
    }
    file = std::move(again);
    return code;
}

int daProbeBinaryDataSetVersion(std::FILE* file) {
    if (!file) return 0;
    std::uint32_t word = 0;
    if (!readWord(file, &word)) return 0;
    // The version is small: high bits set mean the other byte order.
    const bool swap = word >= 65536u;
    if (swap) word = swapped(word);
    if (word == 20 || word == 28) {
        if (!readWord(file, &word)) {
            gnMessage(mkStop, std::feof(file) ? "Premature end of file." : "Could not read file type.");
            return 0;
        }
        if (swap) word = swapped(word);
    }
    switch (word) {
        case 1000: return kFileTypeBinaryScalar;
        case 2000: return kFileTypeBinaryVector;
        case 3000: return kFileTypeBinaryDataSet;
        default: return 0;
    }
}

int daIdentifyFileOrBinary(const char* path, DaFile& file) {
    if (file) {
        const int code = daProbeBinaryDataSetVersion(file.get());
        if (code != 0) {
            std::rewind(file.get());
            return code;
        }
        file.reset(path ? std::fopen(path, "rb") : nullptr);
    }
    return daIdentifyFileType(path, file);
}
