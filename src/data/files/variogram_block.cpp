// The variogram blocks of data set files: the text block between BEGVAR
// and ENDVAR and the binary block of cards 300 to 435.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/files/dataset_files.h"
#include "data/interp/kriging/kriging.h"
#include "foundation/messages.h"

namespace {

// Ties a card's word, as it stands in the text block, to the code that the text reader's switch
// works with. The binary block has its own card numbers and does not use this table.
struct CardName {
    const char* word;
    int code;
};
// The words are lower case because daiLookupVariogramCard lowers the word of the line before it
// compares. The codes must stay consecutive within each record: the reader tests ranges (2 to 13
// for a variogram, 16 to 23 for a structure) and turns card - 5 and card - 18 into array indexes.
// 26 is kept free for words that are not listed.
constexpr CardName kVariogramCards[] = {
    {"begexp", 1},  {"expnam", 2},  {"vartyp", 3},  {"points", 4},  {"azang", 5},   {"aztol", 6},   {"azband", 7},
    {"dipang", 8},  {"diptol", 9},  {"dipband", 10}, {"numlag", 11}, {"lagsep", 12}, {"lagtol", 13}, {"endexp", 14},
    {"begmod", 15}, {"modnam", 16}, {"modtyp", 17}, {"plnang", 18}, {"nugget", 19}, {"contrb", 20}, {"range", 21},
    {"anis1", 22},  {"anis2", 23},  {"endmod", 24}, {"endvar", 25},
};

// The format must take the line number as %d first and the file name as %s second.
void stop(const char* format, int line, const char* fileName) {
    gnMessage(mkStop, gnFormatText(format, line, fileName).c_str());
}

// Four separate tests, without else, because the first point after a reset has to set both ends:
// with the extents at 1e37 and -1e37, a value of 2.5 becomes the minimum and the maximum at once.
void widen(SampleVariogram* v, double value, double distance) {
    if (value < v->valueMin) v->valueMin = value;
    if (value > v->valueMax) v->valueMax = value;
    if (distance < v->distanceMin) v->distanceMin = distance;
    if (distance > v->distanceMax) v->distanceMax = distance;
}

// Arrays of n points, extents reset; false after the out-of-memory report.
bool allocatePoints(SampleVariogram* v, int n, const char* owner) {
    // A second POINTS card in the same record replaces the points of the first, so the old arrays
    // go before the new ones are made.
    delete[] v->values;
    delete[] v->distances;
    v->values = v->distances = nullptr;
    v->count = 0;
    // One element more than asked for, so that a count of 0 still gives real arrays. The nothrow
    // form returns null on failure, which the test below relies on.
    v->values = new (std::nothrow) double[static_cast<std::size_t>(n) + 1];
    v->distances = new (std::nothrow) double[static_cast<std::size_t>(n) + 1];
    if (!v->values || !v->distances) {
        gnOutOfMemory(owner);
        return false;
    }
    // The count is set only once both arrays exist; after a failure it stays 0.
    v->count = n;
    // Minimum above maximum marks extents that no point has touched yet. A record with zero points
    // keeps them like this.
    v->valueMin = v->distanceMin = 1e37;
    v->valueMax = v->distanceMax = -1e37;
    return true;
}

// The destination must hold 256 bytes; a longer name is cut to 255 characters and still ends with
// a zero.
void copyName(char* to, const std::string& name) {
    std::snprintf(to, 256, "%s", name.c_str());
}

// The end of both readers: on an error the record in hand goes, then the
// whole kriging data; an empty block gives none too.
KrigingData* finish(KrigingData* data, SampleVariogram* variogram, NestedStructure* structure, bool error) {
    // At most one of the two records is open here, since both readers refuse to begin a record
    // inside another. Without an error, a record still open at the end of the block is kept.
    if (error) {
        if (variogram)
            ikDeleteSamplevariogram(data, &variogram);
        else if (structure)
            ikDeleteNestedStructure(data, &structure);
    }
    // Null therefore stands for a failed block as well as for one without records. The binary
    // reader tells the two apart through its error argument, the text reader only through the
    // messages it has shown.
    if (error || (!data->samplevariograms && !data->nestedStructures)) {
        ikFreeKrigingData(data);
        return nullptr;
    }
    return data;
}

}  // namespace

// Matches the first word of the line, whole and in any case of letters, against the table. On a
// match the cursor moves just behind the word, so that the token readers go on with the card's
// value: for "  RANGE 12.5" the result is 21 and the cursor stands before " 12.5". Without a match
// the cursor stays where it was.
int daiLookupVariogramCard(DaLine& line) {
    const char* p = line.cursor;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    // A blank line gives an empty word here, which matches no entry and so comes back as 26.
    const char* end = p;
    while (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
    std::string word(p, end);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const CardName& card : kVariogramCards) {
        if (word == card.word) {
            line.cursor = end;
            return card.code;
        }
    }
    return 26;
}

// Kind 1 is for a card that does not belong to the record that is open, any other kind for a card
// that came before its record was begun. The result is 1 in both cases.
int daiReportVariogramCardError(const char* fileName, int line, const char* objectWord, int kind) {
    const std::string text =
        kind == 1 ? gnFormatText("Error on line %d of %s.  Invalid datatype for %s", line, fileName, objectWord)
                  : gnFormatText("Error on line %d of %s.  Datatype invalid until %s is initialized.", line, fileName,
                                 objectWord);
    gnMessage(mkStop, text.c_str());
    return 1;
}

// Reverses n bytes in place, so 01 02 03 04 becomes 04 03 02 01; with an odd n the middle byte
// stays. A null pointer or a length outside 2 to 52 leaves the bytes as they are.
void daReverseBytes(void* bytes, int n) {
    if (!bytes || n < 2 || n > 52) return;
    auto* b = static_cast<unsigned char*>(bytes);
    for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(b[i], b[j]);
}

// Reads cards line by line until ENDVAR or the end of the file, whichever comes first. The open
// record is held in variogram or structure, and value cards go into it; at most one of the two is
// set at any time. The first error ends the loop, and finish then discards everything read so far.
KrigingData* daReadSamplevariogramData(std::FILE* file, const char* fileName, int* lineCount) {
    DaLine line("daReadSamplevariogramData");
    if (line.outOfMemory) {
        gnOutOfMemory("daReadSamplevariogramData");
        return nullptr;
    }
    KrigingData* data = ikNewKrigingDataType();
    if (!data) return nullptr;
    SampleVariogram* variogram = nullptr;
    NestedStructure* structure = nullptr;
    bool error = false, ended = false;
    int dummy = 0;
    // Counts on from the caller's line number, so that messages name the line of the whole file
    // and the caller can continue from there. Without a counter the lines are numbered from the
    // start of the reading.
    int& count = lineCount ? *lineCount : dummy;
    const char* name = fileName ? fileName : "";

    while (!error && !ended && daReadLine(line, file)) {
        ++count;
        const int card = daiLookupVariogramCard(line);
        // Cards 5 and 8 lie in this range although nested structures use them too; the default
        // branch sorts that out before it looks at the ranges.
        const bool variogramCard = card >= 2 && card <= 13;
        const bool structureCard = card >= 16 && card <= 23;
        switch (card) {
            case 1:
            case 15: {
                const char* what = card == 1 ? "samplevariogram" : "nestedstructure";
                // Records cannot be nested. The message names the end card that the open record
                // still lacks, whichever kind the new one is.
                if (variogram || structure) {
                    const std::string text = gnFormatText(
                        "Error on line %d of %s.  The command %s must be found before beginning a new %s.", count,
                        name, variogram ? "ENDEXP" : "ENDMOD", what);
                    gnMessage(mkStop, text.c_str());
                    error = true;
                } else if (card == 1) {
                    // The record is made within data, which keeps it; the local pointer only marks
                    // it as the one being filled.
                    variogram = ikNewSamplevariogram(data);
                    error = !variogram;
                } else {
                    structure = ikNewNestedStructure(data);
                    error = !structure;
                }
                break;
            }
            case 14:
                // Closing a record just lets go of the pointer. The record stays in data, and a
                // further value card is refused until another record is begun.
                variogram = nullptr;
                break;
            case 24:
                structure = nullptr;
                break;
            case 25:
                ended = true;
                break;
            // Blank lines and unknown words are passed over, but they have been counted as lines.
            case 26:
                break;
            default:
                // AZANG and DIPANG have variogram codes, so for an open structure the range tests
                // below would refuse them. With a variogram open they go on to the variogram's own
                // branch.
                if ((card == 5 || card == 8) && !variogram) {
                    // The two angles are shared by both kinds of record.
                    double v;
                    if (structure) {
                        if (daGetDoubleToken(line, &v)) (card == 5 ? structure->azimuth : structure->dip) = v;
                    } else {
                        stop("Error on line %d of %s.  A datastructure has not been initialized for this datatype.",
                             count, name);
                    }
                    break;
                }
                if (variogramCard && variogram) {
                    std::string token;
                    int i;
                    double v;
                    switch (card) {
                        case 2:
                            if (daGetToken(line, token)) copyName(variogram->name, token);
                            break;
                        case 3:
                            if (daGetIntToken(line, &i)) variogram->type = i;
                            break;
                        case 11:
                            if (daGetIntToken(line, &i)) variogram->lagCount = i;
                            break;
                        case 4: {
                            int n = 0;
                            // A missing, unreadable or negative count is taken as 0: no point
                            // lines are read, and the next line is looked up as a card again.
                            if (!daGetIntToken(line, &n) || n < 0) n = 0;
                            // Never more points than the rest of the file could hold lines for.
                            const long at = std::ftell(file);
                            const long size = daGetFileSize(file);
                            // A rough bound that keeps a damaged count from asking for a huge
                            // allocation: with 100 bytes left, at most 100 / 2 + 1 = 51 points are
                            // accepted. The point loop still checks each line. If the size or the
                            // position is not known, the test is left out.
                            if (size > 0 && at >= 0 && n > (size - at) / 2 + 1) {
                                // The message names the line after the POINTS card, where the
                                // first point would stand.
                                stop("Error on line %d of %s.  The data on this line is not valid for a variogram "
                                     "data point.",
                                     count + 1, name);
                                error = true;
                                break;
                            }
                            if (!allocatePoints(variogram, n, "daReadSamplevariogramData")) {
                                // No message here, as allocatePoints has already reported the
                                // failure.
                                error = true;
                                break;
                            }
                            for (int k = 0; k < n; ++k) {
                                // Counted before reading, so that a message names the very line
                                // that failed, also when the file ends too early.
                                ++count;
                                double a, b;
                                const bool read = daReadLine(line, file);
                                // The value comes first and the distance second, the order in
                                // which daWriteSamplevariogramData puts them. Text after the two
                                // numbers is ignored.
                                if (!read || std::sscanf(line.text(), "%lf%lf", &a, &b) != 2) {
                                    stop("Error on line %d of %s.  The data on this line is not valid for a "
                                         "variogram data point.",
                                         count, name);
                                    error = true;
                                    // This leaves only the point loop; the error flag is what ends
                                    // the reading of cards.
                                    break;
                                }
                                variogram->values[k] = a;
                                variogram->distances[k] = b;
                                widen(variogram, a, b);
                            }
                            variogram->valueTop = variogram->valueMax;
                            break;
                        }
                        default:
                            if (daGetDoubleToken(line, &v)) {
                                // The order must follow card codes 5 to 10, as card - 5 is the
                                // index: DIPANG is 8 and picks entry 3, the dip. Cards 12 and 13
                                // lie outside the array and are handled on their own.
                                double* fields[] = {&variogram->azimuth,       &variogram->azimuthTolerance,
                                                    &variogram->azimuthBandwidth, &variogram->dip,
                                                    &variogram->dipTolerance,  &variogram->dipBandwidth};
                                if (card >= 5 && card <= 10) *fields[card - 5] = v;
                                if (card == 12) variogram->lagSeparation = v;
                                if (card == 13) variogram->lagTolerance = v;
                            }
                            break;
                    }
                    break;
                }
                if (structureCard && structure) {
                    std::string token;
                    int i;
                    double v;
                    if (card == 16) {
                        if (daGetToken(line, token)) copyName(structure->name, token);
                    } else if (card == 17) {
                        if (daGetIntToken(line, &i)) structure->modelType = i;
                    } else if (daGetDoubleToken(line, &v)) {
                        // In the order of card codes 18 to 23, indexed by card - 18: RANGE is 21
                        // and picks entry 3. AZANG and DIPANG never get here, since they were
                        // stored further up.
                        double* fields[] = {&structure->plunge,  &structure->nugget,      &structure->contribution,
                                            &structure->range,   &structure->anisotropy1, &structure->anisotropy2};
                        *fields[card - 18] = v;
                    }
                    break;
                }
                // A card of the other record, or of none open.
                if (variogram || structure)
                    daiReportVariogramCardError(name, count, variogram ? "samplevariogram" : "nestedstructure", 1);
                else
                    daiReportVariogramCardError(name, count, variogramCard ? "samplevariogram" : "nestedstructure", 0);
                // A misplaced card ends the whole block, because its value cannot be assigned to a
                // record with certainty.
                error = true;
                break;
        }
    }
    // Running out of memory while reading a line also ends the loop, and without this test it
    // would pass for a normal end of the file.
    if (line.outOfMemory) error = true;
    return finish(data, variogram, structure, error);
}

namespace {

// Reads the fixed-size fields of the binary block. The stored order is low byte first, or high
// byte first when swapped is set. Each method returns false on a short read and then leaves its
// output as it was.
struct BinaryBlockReader {
    std::FILE* file;
    bool swapped;
    bool failed = false;

    bool raw(void* to, std::size_t n) { return std::fread(to, 1, n, file) == n; }
    bool int32(std::int32_t* out) {
        unsigned char b[4];
        if (!raw(b, 4)) return false;
        // After this step b[0] is the lowest byte in either case, and the shifts below give the
        // same number on any processor. For example 31 01 00 00 (hexadecimal) is 0x131, card 305.
        if (swapped) daReverseBytes(b, 4);
        *out = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                         static_cast<std::uint32_t>(b[2]) << 16 |
                                         static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    bool float64(double* out) {
        unsigned char b[8];
        if (!raw(b, 8)) return false;
        if (swapped) daReverseBytes(b, 8);
        std::uint64_t bits = 0;
        // Goes from the highest byte down, so that b[0] ends up in the lowest eight bits. The
        // finished pattern is then copied into the double rather than converted.
        for (int i = 7; i >= 0; --i) bits = bits << 8 | b[i];
        std::memcpy(out, &bits, 8);
        return true;
    }
    // A name takes 40 bytes in the file whatever its length. The destination needs room for 41,
    // since a name that fills the field has no zero of its own and gets one here.
    bool name(char* to) {
        unsigned char b[40];
        if (!raw(b, 40)) return false;
        // In a swapped block the whole field is reversed, text included, so it must be turned
        // round before the search for the closing zero.
        if (swapped) daReverseBytes(b, 40);
        std::size_t n = 0;
        while (n < 40 && b[n]) ++n;
        std::memcpy(to, b, n);
        to[n] = '\0';
        return true;
    }
};

// Gives the word that the text block uses for a binary card number, for error messages. The two
// angles have one number per kind of record but share a word, so 325 and 390 both give AZANG.
const char* valueCardName(int card) {
    switch (card) {
        case 310: return "EXPNAM";
        case 315: return "VARTYP";
        case 320: return "POINTS";
        case 325: case 390: return "AZANG";
        case 330: return "AZTOL";
        case 335: return "AZBAND";
        case 340: case 395: return "DIPANG";
        case 345: return "DIPTOL";
        case 350: return "DIPBAND";
        case 355: return "NUMLAG";
        case 360: return "LAGSEP";
        case 365: return "LAGTOL";
        case 380: return "MODNAM";
        case 385: return "MODTYP";
        case 400: return "PLNANG";
        case 405: return "NUGGET";
        case 410: return "CONTRB";
        case 415: return "RANGE";
        case 420: return "ANIS1";
        case 425: return "ANIS2";
        default: return "";
    }
}

}  // namespace

// Reads a card number and then the value that belongs to it, until card 435. There are no lines to
// fall back on, so a damaged value ends the block. Unlike in the text block, the end of the file
// before the end card is an error. The error argument, which may be null, tells a failed block
// from an empty one, as both return null.
KrigingData* daReadBinarySamplevariogramData(std::FILE* file, bool swapped, bool* error) {
    bool dummy = false;
    bool& failed = error ? *error : dummy;
    failed = false;
    KrigingData* data = ikNewKrigingDataType();
    if (!data) {
        failed = true;
        return nullptr;
    }
    BinaryBlockReader in{file, swapped};
    SampleVariogram* variogram = nullptr;
    NestedStructure* structure = nullptr;
    for (;;) {
        std::int32_t card = 0;
        if (!in.int32(&card)) {
            tkBeep();
            gnMessage(mkStop, "Error reading from binary file (card)");
            failed = true;
            break;
        }
        if (card == 435) break;
        if (card == 305 || card == 375) {
            if (variogram || structure) {
                // A record begun inside another: the block is damaged.
                tkBeep();
                gnMessage(mkStop, "Error reading from binary file (card)");
                failed = true;
                break;
            }
            if (card == 305) variogram = ikNewSamplevariogram(data);
            else structure = ikNewNestedStructure(data);
            // Both were null before this card, so both still being null means that the new record
            // could not be made.
            if (!variogram && !structure) {
                failed = true;
                break;
            }
            continue;
        }
        if (card == 370) {
            // As in the text reader, the finished record stays in data and only the pointer to it
            // is dropped.
            variogram = nullptr;
            continue;
        }
        if (card == 430) {
            structure = nullptr;
            continue;
        }
        // Value cards are multiples of 5. The begin and end cards between the two ranges, 370 and
        // 375, were dealt with above.
        const bool variogramCard = card >= 310 && card <= 365 && card % 5 == 0;
        const bool structureCard = card >= 380 && card <= 425 && card % 5 == 0;
        // Only the four bytes of the card number have been consumed, so reading goes on with the
        // next four.
        if (!variogramCard && !structureCard) continue;  // unknown cards carry nothing
        if ((variogramCard && !variogram) || (structureCard && !structure)) {
            // A value with no record open to take it: the block is damaged.
            tkBeep();
            gnMessage(mkStop, gnFormatText("Error reading binary file (%s)", valueCardName(card)).c_str());
            failed = true;
            break;
        }
        // Two flags with different meanings: ok turned false is an error still to be reported with
        // the card's name, while failed set inside the switch has been reported already.
        bool ok = true;
        std::int32_t i = 0;
        double v = 0;
        switch (card) {
            case 310: ok = in.name(variogram->name); break;
            case 315: ok = in.int32(&i); if (ok) variogram->type = i; break;
            case 355: ok = in.int32(&i); if (ok) variogram->lagCount = i; break;
            case 380: ok = in.name(structure->name); break;
            case 385: ok = in.int32(&i); if (ok) structure->modelType = i; break;
            case 320: {
                ok = in.int32(&i);
                if (!ok) break;
                // Never more points than the rest of the file holds.
                const long at = std::ftell(file);
                long size = 0;
                // The size is found by going to the end of the file, so the position must be put
                // back before the points are read.
                if (at >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
                    size = std::ftell(file);
                    std::fseek(file, at, SEEK_SET);
                }
                // Each point takes two doubles, 16 bytes: with 160 bytes left, 10 points pass and
                // 11 do not. The product is formed in long long, as a large count times 16 would
                // overflow 32 bits. Checking before the allocation keeps a damaged count from
                // asking for gigabytes.
                if (i < 0 || static_cast<long long>(i) * 16 > static_cast<long long>(size - at)) {
                    ok = false;
                    break;
                }
                if (!allocatePoints(variogram, i, "daReadBinarySamplevariogramData")) {
                    // Sets failed and not ok, so that the out-of-memory report is not followed by
                    // a message about a read error.
                    failed = true;
                    break;
                }
                for (int k = 0; k < i && ok; ++k) {
                    double a = 0, b = 0;
                    ok = in.float64(&a) && in.float64(&b);
                    if (!ok) break;
                    variogram->values[k] = a;
                    variogram->distances[k] = b;
                    widen(variogram, a, b);
                }
                variogram->valueTop = variogram->valueMax;
                break;
            }
            // All remaining cards carry one double. It is read once here, and the inner switch
            // only chooses the field.
            default: {
                ok = in.float64(&v);
                if (!ok) break;
                switch (card) {
                    case 325: variogram->azimuth = v; break;
                    case 330: variogram->azimuthTolerance = v; break;
                    case 335: variogram->azimuthBandwidth = v; break;
                    case 340: variogram->dip = v; break;
                    case 345: variogram->dipTolerance = v; break;
                    case 350: variogram->dipBandwidth = v; break;
                    case 360: variogram->lagSeparation = v; break;
                    case 365: variogram->lagTolerance = v; break;
                    case 390: structure->azimuth = v; break;
                    case 395: structure->dip = v; break;
                    case 400: structure->plunge = v; break;
                    case 405: structure->nugget = v; break;
                    case 410: structure->contribution = v; break;
                    case 415: structure->range = v; break;
                    case 420: structure->anisotropy1 = v; break;
                    case 425: structure->anisotropy2 = v; break;
                    default: break;
                }
                break;
            }
        }
        // Must come before the test of ok, which would otherwise be passed and the loop would go
        // on after a failed allocation.
        if (failed) break;
        if (!ok) {
            tkBeep();
            gnMessage(mkStop, gnFormatText("Error reading binary file (%s)", valueCardName(card)).c_str());
            failed = true;
            break;
        }
    }
    return finish(data, variogram, structure, failed);
}

namespace {

// Full precision, so that small lags and nuggets survive the round trip.
bool putDouble(std::FILE* f, const char* card, double v) { return std::fprintf(f, "%s %1.15e\n", card, v) > 0; }

}  // namespace

// Writes the block in the form that daReadSamplevariogramData reads, all variograms first and then
// all structures. With nothing to write it leaves the file untouched and returns true. After the
// first failed write ok stays false and the rest is skipped.
bool daWriteSamplevariogramData(std::FILE* file, const KrigingData* data) {
    if (!data || (!data->samplevariograms && !data->nestedStructures)) return true;
    bool ok = std::fprintf(file, "BEGVAR\n") > 0;
    for (const SampleVariogram* v = data->samplevariograms; v; v = v->next) {
        ok = ok && std::fprintf(file, "BEGEXP\n") > 0 && std::fprintf(file, "EXPNAM \"%s\"\n", v->name) > 0 &&
             std::fprintf(file, "VARTYP %d\n", v->type) > 0 && std::fprintf(file, "POINTS %d\n", v->count) > 0;
        // The point lines must follow the POINTS card directly and number exactly v->count,
        // because the reader takes that many lines without looking for cards.
        for (int k = 0; ok && k < v->count; ++k)
            ok = std::fprintf(file, "%1.15e %1.15e\n", v->values[k], v->distances[k]) > 0;
        // ENDEXP has to close each variogram, since the reader refuses a BEGEXP or BEGMOD while
        // one is still open.
        ok = ok && putDouble(file, "AZANG", v->azimuth) && putDouble(file, "AZTOL", v->azimuthTolerance) &&
             putDouble(file, "AZBAND", v->azimuthBandwidth) && putDouble(file, "DIPANG", v->dip) &&
             putDouble(file, "DIPTOL", v->dipTolerance) && putDouble(file, "DIPBAND", v->dipBandwidth) &&
             std::fprintf(file, "NUMLAG %d\n", v->lagCount) > 0 && putDouble(file, "LAGSEP", v->lagSeparation) &&
             putDouble(file, "LAGTOL", v->lagTolerance) && std::fprintf(file, "ENDEXP\n") > 0;
    }
    // AZANG and DIPANG are the same words as in a variogram; the reader tells them apart by the
    // record that BEGMOD has opened.
    for (const NestedStructure* s = data->nestedStructures; s; s = s->next) {
        ok = ok && std::fprintf(file, "BEGMOD\n") > 0 && std::fprintf(file, "MODNAM \"%s\"\n", s->name) > 0 &&
             std::fprintf(file, "MODTYP %d\n", s->modelType) > 0 && putDouble(file, "AZANG", s->azimuth) &&
             putDouble(file, "DIPANG", s->dip) && putDouble(file, "PLNANG", s->plunge) &&
             putDouble(file, "NUGGET", s->nugget) && putDouble(file, "CONTRB", s->contribution) &&
             putDouble(file, "RANGE", s->range) && putDouble(file, "ANIS1", s->anisotropy1) &&
             putDouble(file, "ANIS2", s->anisotropy2) && std::fprintf(file, "ENDMOD\n") > 0;
    }
    return ok && std::fprintf(file, "ENDVAR\n") > 0;
}
