// Reading binary data set files: the header, one time step, and one value
// of one step by direct positioning.
//
// Files come in the system's own little-endian order or the other one, and
// as plain streams or Fortran unformatted records (every record enclosed in
// 4-byte length words). Every item is read byte by byte and assembled in
// the file's order, so the host's order never matters.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "data/datasets/dataset.h"
#include "data/datasets/open_file.h"
#include "foundation/large_pages.h"
#include "foundation/messages.h"

namespace {

// endOfFile is kept apart from error because running out of bytes at the start of a step is the
// normal end of the steps and is passed over quietly, while an error is told to the user.
enum class ReadStatus { ok, endOfFile, error };

// A read that stops short counts as endOfFile even when some bytes came, for example 3 of 4; the
// buffer is then partly overwritten. Asking for 0 bytes is ok.
ReadStatus daiReadBytes(std::FILE* file, unsigned char* bytes, std::size_t n) {
    if (std::fread(bytes, 1, n, file) == n) return ReadStatus::ok;
    return std::feof(file) ? ReadStatus::endOfFile : ReadStatus::error;
}

// An unsigned item of 1, 2, 4 or 8 bytes in the file's order.
ReadStatus daiReadUnsigned(std::FILE* file, int width, bool swapped, std::uint64_t* value) {
    // Eight bytes is the widest item, so width must not exceed 8.
    unsigned char bytes[8];
    const ReadStatus status = daiReadBytes(file, bytes, static_cast<std::size_t>(width));
    if (status != ReadStatus::ok) return status;
    std::uint64_t v = 0;
    for (int b = 0; b < width; ++b) {
        // swapped means that the high byte comes first in the file, whatever the host is. The
        // bytes 00 00 03 E8 get the shifts 24, 16, 8 and 0 and give 1000; unswapped, E8 03 00 00
        // gets 0, 8, 16 and 24 and gives 1000 too.
        const int shift = swapped ? 8 * (width - 1 - b) : 8 * b;
        v |= static_cast<std::uint64_t>(bytes[b]) << shift;
    }
    *value = v;
    return ReadStatus::ok;
}

// The cast goes through 32 unsigned bits so that FF FF FF FF comes out as -1, which lets callers
// recognise negative counts. *value is left alone when the read fails.
ReadStatus daiReadInt32(std::FILE* file, bool swapped, std::int32_t* value) {
    std::uint64_t v = 0;
    const ReadStatus status = daiReadUnsigned(file, 4, swapped, &v);
    if (status == ReadStatus::ok) *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return status;
}

// A value or time of 4 or 8 bytes, delivered as a float.
ReadStatus daiReadReal(std::FILE* file, int sizefloat, bool swapped, float* value) {
    std::uint64_t v = 0;
    const ReadStatus status = daiReadUnsigned(file, sizefloat, swapped, &v);
    if (status != ReadStatus::ok) return status;
    // The bits were assembled as an integer of the item's own width, so they are copied into a
    // real of that width; a double is narrowed only afterwards and loses the digits a float cannot
    // hold.
    if (sizefloat == 4) {
        const std::uint32_t bits = static_cast<std::uint32_t>(v);
        std::memcpy(value, &bits, sizeof bits);
    } else {
        double d;
        std::memcpy(&d, &v, sizeof d);
        *value = static_cast<float>(d);
    }
    return ReadStatus::ok;
}

// Only the low-order byte of a flag counts.
ReadStatus daiReadFlag(std::FILE* file, int sizeflag, bool swapped, std::uint8_t* flag) {
    // The mask is applied after the bytes are put in order, so a 2-byte flag stored as 00 01 in a
    // swapped file gives 1, just as 01 00 does in an unswapped one.
    std::uint64_t v = 0;
    const ReadStatus status = daiReadUnsigned(file, sizeflag, swapped, &v);
    if (status == ReadStatus::ok) *flag = static_cast<std::uint8_t>(v & 0xFF);
    return status;
}

void daiStop(const std::string& text) {
    tkBeep();
    gnMessage(mkStop, text.c_str());
}

// Told without a beep: the file was readable a moment ago.
void daiPositionLost(const std::string& name) {
    gnMessage(mkStop,
              gnFormatText("Error setting file position in binary scalar file, %s (fileoffset)", name.c_str()).c_str());
}

// Both kinds of slash separate, so "a/b\c.dat" gives "c.dat". A null path gives an empty name, and
// so does a path that ends in a slash.
std::string daiFileNamePart(const char* path) {
    const std::string p = path ? path : "";
    const std::size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// A record length word; they are skipped unchecked.
bool daiSkipMarker(std::FILE* file, bool swapped) {
    // The word is read only to move the position on by 4 bytes. The user has been told when this
    // returns false, so callers just leave.
    std::int32_t word = 0;
    const ReadStatus status = daiReadInt32(file, swapped, &word);
    if (status == ReadStatus::ok) return true;
    gnMessage(mkStop, status == ReadStatus::endOfFile ? "Premature end of file." : "Could not read blocksize marker info.");
    return false;
}

// The end of the file and a read error get the same message here, since a header that stops short
// is of no use either way; `what` names the field that could not be read.
bool daiReadHeaderWord(std::FILE* file, bool swapped, std::int32_t* value, const char* what) {
    if (daiReadInt32(file, swapped, value) == ReadStatus::ok) return true;
    daiStop(std::string("Error reading from binary file (") + what + ")");
    return false;
}

}  // namespace

// Works on a local copy and fills *header only on success, so a refused file leaves the caller's
// header as it was. Reading starts from the beginning of the file wherever the position stood, and
// ends right behind the header, where the first step or card begins.
bool daReadBinaryHeader(std::FILE* file, const char* fileName, DaBinaryHeader* header) {
    DaBinaryHeader h{};
    std::rewind(file);
    std::uint64_t raw = 0;
    // The byte order is not known yet, so the word is taken as little-endian and turned round
    // below if that proves wrong.
    if (daiReadUnsigned(file, 4, false, &raw) != ReadStatus::ok) {
        daiStop("Error reading from binary file (version)");
        return false;
    }
    // The first word is small (a version or a record length): any of its
    // upper 16 bits set means the file was written in the other byte order.
    std::uint32_t first = static_cast<std::uint32_t>(raw);
    // Version 1000 written high byte first reads here as 0xE8030000; its upper bits are set, and
    // reversing the four bytes gives 0x000003E8, which is 1000 again.
    if (first & 0xFFFF0000u) {
        h.swapped = true;
        first = ((first & 0xFFu) << 24) | ((first & 0xFF00u) << 8) | ((first >> 8) & 0xFF00u) | (first >> 24);
    }
    std::int32_t version = static_cast<std::int32_t>(first);
    // 20 and 28 are the byte lengths of the header as a record: five 4-byte words for versions
    // 1000 and 2000, seven for version 3000. The version is then the next word.
    if (version == 20 || version == 28) {
        h.markers = true;
        if (daiReadInt32(file, h.swapped, &version) != ReadStatus::ok) {
            daiStop("Error reading from binary file (version)");
            return false;
        }
    }
    // Version 1000 holds scalars and 2000 vectors, as daiGetStep requires; version 3000 is made of
    // numbered cards and may hold either.
    if (version != 1000 && version != 2000 && version != 3000) {
        daiStop("Error reading binary file. (It does not appear to be a recognizable format)");
        return false;
    }
    h.version = version;

    std::int32_t word = 0, sizefloat = 0, sizeflag = 0;
    // In a version-3000 header a card number stands before each of the three values. The numbers
    // are read into word and not compared with anything, so the values are known by their order
    // alone.
    if (version == 3000) {
        std::int32_t kind = 0;
        if (!daiReadHeaderWord(file, h.swapped, &word, "boguscard")) return false;
        if (!daiReadHeaderWord(file, h.swapped, &kind, "objecttype")) return false;
        if (!daiReadHeaderWord(file, h.swapped, &word, "boguscard")) return false;
        if (!daiReadHeaderWord(file, h.swapped, &sizefloat, "sizefloat")) return false;
        if (!daiReadHeaderWord(file, h.swapped, &word, "boguscard")) return false;
        if (!daiReadHeaderWord(file, h.swapped, &sizeflag, "sizeflag")) return false;
        // This header gives no value count, and whether a step has flags is told by the step
        // itself, so only the kind is kept here.
        h.objectKind = kind;
    } else {
        std::int32_t count = 0, flag = 0;
        if (!daiReadHeaderWord(file, h.swapped, &count, "numnodes")) return false;
        if (!daiReadHeaderWord(file, h.swapped, &flag, "activeflag")) return false;
        if (!daiReadHeaderWord(file, h.swapped, &sizefloat, "sizefloat")) return false;
        if (!daiReadHeaderWord(file, h.swapped, &sizeflag, "sizeflag")) return false;
        h.valueCount = count;
        h.hasFlags = (flag & 0xFF) != 0;
    }

    // 16 passes this test only to get its own warning in the next one.
    if (sizefloat != 4 && sizefloat != 8 && sizefloat != 16) {
        daiStop(gnFormatText("Error reading binary file %s, (sizefloat is %d, should be 4, 8 or 16)",
                             daiFileNamePart(fileName).c_str(), sizefloat));
        return false;
    }
    if (sizefloat == 16) {
        tkBeep();
        gnMessage(mkWarning, version == 3000
                                 ? "File contains 16 byte floating point numbers. No t supported on this machine"
                                 : "File contains 16 byte floating point numbers. Not supported on this machine");
        return false;
    }
    // The flag size matters only where flags can occur. A version-1000 or 2000 file without flags
    // may carry any number in this word; in version 3000 the size is needed even for a step
    // without flags, because the step's status has that width.
    const bool flagsUsed = version == 3000 || h.hasFlags;
    if (flagsUsed && sizeflag != 1 && sizeflag != 2 && sizeflag != 4) {
        daiStop(gnFormatText("Error reading binary file, (sizeflag is %d, should be 1, 2, or 4)", sizeflag));
        return false;
    }
    h.sizefloat = sizefloat;
    h.sizeflag = sizeflag;
    // The length word that closes the header record is taken too, otherwise the first step would
    // be read 4 bytes too early.
    if (h.markers && !daiSkipMarker(file, h.swapped)) return false;
    *header = h;
    return true;
}

namespace {

// Bytes between the position and the end of the file; -1 when unknown.
std::int64_t daiRemaining(std::FILE* file) {
    // ftello gives the position as the reader sees it, without the bytes stdio has read ahead, so
    // the difference is what can still be read. Callers skip their size test on -1 and rely on the
    // read itself to fail.
    struct stat info;
    const std::int64_t at = ftello(file);
    if (at < 0 || fstat(fileno(file), &info) != 0) return -1;
    return static_cast<std::int64_t>(info.st_size) - at;
}

// Turns every item round in its place; with width 4 the bytes 1 2 3 4 5 6 7 8 become 4 3 2 1 8 7 6
// 5.
void daiSwapBlock(unsigned char* bytes, std::size_t count, int width) {
    for (std::size_t i = 0; i < count; ++i) std::reverse(bytes + i * width, bytes + (i + 1) * width);
}

// count reals of sizefloat bytes into floats; the file must hold them.
ReadStatus daiReadReals(std::FILE* file, int sizefloat, bool swapped, float* out, std::size_t count) {
    // Floats of 4 bytes are read straight into the result and turned round there, which needs no
    // second buffer. After a failed read part of out may be overwritten.
    if (sizefloat == 4) {
        unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
        const ReadStatus status = daiReadBytes(file, bytes, count * 4);
        if (status != ReadStatus::ok) return status;
        // The bytes must be reversed when the file's order differs from the host's: a swapped file
        // on a little-endian host, or an unswapped one on a big-endian host.
        const bool reverse = swapped != (std::endian::native == std::endian::big);
        if (reverse) daiSwapBlock(bytes, count, 4);
        return ReadStatus::ok;
    }
    // Doubles do not fit the float array, so they pass through a buffer of 8192 items (64 KB on
    // the stack). For example, 20,000 values come in reads of 8192, 8192 and 3616.
    constexpr std::size_t chunk = 8192;
    unsigned char buffer[chunk * 8];
    std::size_t done = 0;
    while (done < count) {
        const std::size_t n = std::min(chunk, count - done);
        const ReadStatus status = daiReadBytes(file, buffer, n * 8);
        if (status != ReadStatus::ok) return status;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint64_t v = 0;
            for (int b = 0; b < 8; ++b) {
                // Shifting the bytes into place gives the right number on either kind of host, so
                // this branch needs no test of the host's order as the 4-byte one does.
                const int shift = swapped ? 8 * (7 - b) : 8 * b;
                v |= static_cast<std::uint64_t>(buffer[i * 8 + b]) << shift;
            }
            double d;
            std::memcpy(&d, &v, 8);
            out[done + i] = static_cast<float>(d);
        }
        done += n;
    }
    return ReadStatus::ok;
}

// count flags of sizeflag bytes, keeping each one's low-order byte.
ReadStatus daiReadFlags(std::FILE* file, int sizeflag, bool swapped, std::uint8_t* out, std::size_t count) {
    // Flags of one byte have no byte order and go straight into the result.
    if (sizeflag == 1) return daiReadBytes(file, out, count);
    constexpr std::size_t chunk = 8192;
    unsigned char buffer[chunk * 4];
    std::size_t done = 0;
    while (done < count) {
        const std::size_t n = std::min(chunk, count - done);
        const ReadStatus status = daiReadBytes(file, buffer, n * static_cast<std::size_t>(sizeflag));
        if (status != ReadStatus::ok) return status;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char* item = buffer + i * static_cast<std::size_t>(sizeflag);
            // The low-order byte is the last one of a swapped item and the first one otherwise.
            out[done + i] = swapped ? item[sizeflag - 1] : item[0];
        }
        done += n;
    }
    return ReadStatus::ok;
}

// The words in which scalar and vector steps differ, so that daiReadStep can serve both.
struct StepTexts {
    const char* function;    // named in the warnings and the out-of-memory report
    const char* timeFailed;
    const char* flagsFailed;
    const char* valuesFailed;       // 4-byte values
    const char* doubleValuesFailed; // 8-byte values
};

const StepTexts kScalarTexts = {"daReadBinaryScalarTimestep", "Error reading scalar binary file, (timestep)",
                                "Error reading scalar binary file (activearray)",
                                "Error reading scalar binary file, (floatarray)",
                                "Error reading scalar binary file, (floatarray)"};
const StepTexts kVectorTexts = {"daReadBinaryVectorTimestep", "Error reading vector binary file, (timestep)",
                                "Error reading vector binary file (activearray)",
                                "Error reading vector binary file, (vector)",
                                "Error reading vector binary file, (doublevector)"};

// Reads one step from the current position and returns the offset where it began, or 0 both for
// the end of the steps and for a failure; 0 cannot be a step, as the header lies there. The caller
// must have taken a version-3000 step's card number already. On failure flags is empty, but *time
// may be set and values may be resized or partly filled.
std::int64_t daiReadStep(std::FILE* file, float* time, std::vector<float>& values, std::vector<std::uint8_t>& flags,
                         const DaBinaryHeader& header, int valueCount, int flagCount, int width,
                         const StepTexts& texts) {
    // Taken before anything is read, because this is the offset that gets returned and that a
    // later call can seek to.
    const std::int64_t start = ftello(file);
    if (start < 0) return 0;
    flags.clear();
    if (valueCount < 0 || flagCount < 0) return 0;

    // Versions 1000 and 2000 settle in the header whether all steps have flags; in version 3000
    // each step's leading status decides for that step.
    bool hasFlags = header.hasFlags;
    if (header.version == 3000) {
        std::uint8_t status = 0;
        const ReadStatus read = daiReadFlag(file, header.sizeflag, header.swapped, &status);
        if (read == ReadStatus::endOfFile) return 0;  // the end of the steps
        if (read == ReadStatus::error) {
            daiStop("Error reading from binary file (STAT flag)");
            return 0;
        }
        hasFlags = status != 0;
    } else if (header.markers) {
        // In a file with records the older versions start a step with the length word of the time
        // record. A version-3000 step starts behind its card number, inside the record, so it has
        // no length word here.
        std::int32_t word = 0;
        const ReadStatus read = daiReadInt32(file, header.swapped, &word);
        if (read == ReadStatus::endOfFile) return 0;  // no further step record
        if (read == ReadStatus::error) {
            gnMessage(mkStop, "Could not read blocksize marker info.");
            return 0;
        }
    }

    const ReadStatus timeRead = daiReadReal(file, header.sizefloat, header.swapped, time);
    // A file that ends before or inside the time is also taken as the end of the steps, without a
    // message.
    if (timeRead == ReadStatus::endOfFile) return 0;
    if (timeRead == ReadStatus::error) {
        daiStop(texts.timeFailed);
        return 0;
    }
    // Closes the record that holds the time; flags and values follow in records of their own.
    if (header.markers && !daiSkipMarker(file, header.swapped)) return 0;

    // Nothing is allocated beyond what the rest of the file can hold, so a
    // hostile count costs a message, not the memory.
    const std::int64_t remaining = daiRemaining(file);
    try {
        if (hasFlags) {
            // The header reader lets an odd flag size through when its file declares no flags, and
            // the header is passed in by the caller, so the size is tested again before it is used
            // as a width.
            if (header.sizeflag != 1 && header.sizeflag != 2 && header.sizeflag != 4) {
                tkBeep();
                gnMessage(mkWarning, gnFormatText("sizeflag not supported in %s", texts.function).c_str());
                return 0;
            }
            if (header.markers && !daiSkipMarker(file, header.swapped)) return 0;
            // The product is formed in 64 bits: 1,000,000,000 flags of 4 bytes would not fit an
            // int.
            const std::int64_t need = static_cast<std::int64_t>(flagCount) * header.sizeflag;
            if (remaining >= 0 && need > remaining) {
                daiStop(texts.flagsFailed);
                return 0;
            }
            flags.resize(static_cast<std::size_t>(flagCount));
            if (daiReadFlags(file, header.sizeflag, header.swapped, flags.data(), flags.size()) != ReadStatus::ok) {
                flags.clear();
                daiStop(texts.flagsFailed);
                return 0;
            }
            // Flags already read are dropped again on every failure from here on, so that no
            // caller finds flags without their values.
            if (header.markers && !daiSkipMarker(file, header.swapped)) {
                flags.clear();
                return 0;
            }
        }
        if (header.sizefloat != 4 && header.sizefloat != 8) {
            flags.clear();
            tkBeep();
            gnMessage(mkWarning, gnFormatText("sizefloat not supported in %s", texts.function).c_str());
            return 0;
        }
        if (header.markers && !daiSkipMarker(file, header.swapped)) {
            flags.clear();
            return 0;
        }
        // Width is 3 for vectors and 1 for scalars, so 1000 vectors make 3000 floats. The flags
        // are not multiplied: a vector has one flag at most.
        const std::size_t count = static_cast<std::size_t>(valueCount) * static_cast<std::size_t>(width);
        const std::int64_t left = daiRemaining(file);
        // Measured anew because the flags and length words have been read since. 1000 vectors of
        // 4-byte reals need 12,000 bytes; with fewer left, the step is refused before values
        // grows.
        if (left >= 0 && static_cast<std::int64_t>(count) * header.sizefloat > left) {
            flags.clear();
            daiStop(header.sizefloat == 8 ? texts.doubleValuesFailed : texts.valuesFailed);
            return 0;
        }
        // A step of a large grid or mesh fills a block of many megabytes.
        values.reserve(count);
        // This has to stand between reserve and resize: the block's address is settled by then,
        // while resize has not yet written its zeros into the new floats and so touched the pages.
        utAdviseLargePages(values.data(), values.capacity() * sizeof(float));
        values.resize(count);
    } catch (const std::bad_alloc&) {
        flags.clear();
        gnOutOfMemory(texts.function);
        return 0;
    }
    if (daiReadReals(file, header.sizefloat, header.swapped, values.data(), values.size()) != ReadStatus::ok) {
        flags.clear();
        daiStop(header.sizefloat == 8 ? texts.doubleValuesFailed : texts.valuesFailed);
        return 0;
    }
    // In version 3000 the length word that closes the value record stays unread, so whoever goes
    // on to the next card must pass it first. The older versions take it here, which leaves the
    // position on the next step.
    if (header.markers && header.version != 3000 && !daiSkipMarker(file, header.swapped)) {
        flags.clear();
        return 0;
    }
    return start;
}

// Reads the single step at fileOffset: open, header, version and count tests, seek, read. Both
// lists are emptied first and again on a failed read, so false always comes with empty lists.
bool daiGetStep(const char* path, std::int64_t fileOffset, int valueCount, int flagCount, std::vector<float>& values,
                std::vector<std::uint8_t>& flags, bool vector) {
    values.clear();
    flags.clear();
    const std::string name = daiFileNamePart(path);
    FnOpenFile file{path ? std::fopen(path, "rb") : nullptr};
    if (!file.f) {
        daiStop(gnFormatText(vector ? "Couldn't open data set vector file, %s" : "Couldn't open binary scalar file, %s",
                             name.c_str()));
        return false;
    }
    DaBinaryHeader header;
    if (!daReadBinaryHeader(file.f, path, &header)) return false;
    // A version-3000 file is accepted for scalars and vectors alike; the older versions must match
    // what is asked for.
    const int oldVersion = vector ? 2000 : 1000;
    if (header.version != oldVersion && header.version != 3000) {
        daiStop(gnFormatText(vector ? "Error reading binary vector file %s. (It does not appear to be the correct format)"
                                    : "Error reading binary scalar file %s. (It does not appear to be the correct format)",
                             name.c_str()));
        return false;
    }
    // Only the older headers hold a count to compare. For version 3000 the caller's counts are
    // taken as they are.
    if (header.version == oldVersion && header.valueCount != valueCount) {
        daiStop(gnFormatText(vector ? "Error reading from vector file %s. The number of vectors in the file (%d) is not "
                                      "compatible with object size (%d)."
                                    : "Error reading from scalar file %s. The number of scalars in the file (%d) is not "
                                      "compatible with object size (%d).",
                             name.c_str(), header.valueCount, valueCount));
        return false;
    }
    // An offset at or past the end names a step the file does not hold: the
    // reader below would take that for the quiet end of the steps.
    int next = EOF;
    // Seeking past the end succeeds, so one byte is fetched to see whether anything lies there,
    // and is put back so that the step is read from its first byte.
    if (fileOffset < 0 || fseeko(file.f, static_cast<off_t>(fileOffset), SEEK_SET) != 0 ||
        (next = std::fgetc(file.f)) == EOF || std::ungetc(next, file.f) == EOF) {
        daiStop(gnFormatText(vector ? "Error reading from binary data set file, %s (fileoffset)"
                                    : "Error reading from binary scalar file, %s (fileoffset)",
                             name.c_str()));
        return false;
    }
    // The reader delivers the time as well; it is not needed here and is dropped.
    float time = 0.0f;
    const std::int64_t read = daiReadStep(file.f, &time, values, flags, header, valueCount, flagCount, vector ? 3 : 1,
                                          vector ? kVectorTexts : kScalarTexts);
    // The end of the steps is a failure here, since one particular step was asked for.
    if (read == 0) {
        values.clear();
        flags.clear();
        return false;
    }
    return true;
}

}  // namespace

// Reads the step at the current position, one float per value. Called again and again on a
// version-1000 file it walks from step to step until it returns 0.
std::int64_t daReadBinaryScalarTimestep(std::FILE* file, float* time, std::vector<float>& values,
                                        std::vector<std::uint8_t>& flags, const DaBinaryHeader& header,
                                        int valueCount, int flagCount) {
    return daiReadStep(file, time, values, flags, header, valueCount, flagCount, 1, kScalarTexts);
}

// As the scalar reader, but values receives 3 * valueCount floats, while flags still holds
// flagCount entries.
std::int64_t daReadBinaryVectorTimestep(std::FILE* file, float* time, std::vector<float>& values,
                                        std::vector<std::uint8_t>& flags, const DaBinaryHeader& header,
                                        int valueCount, int flagCount) {
    return daiReadStep(file, time, values, flags, header, valueCount, flagCount, 3, kVectorTexts);
}

// After a true result, an empty flags list with a flagCount above 0 means that the step carries no
// flags.
bool fnGetScalarDataFromBinaryFile(const char* path, std::int64_t fileOffset, int valueCount, int flagCount,
                                   std::vector<float>& values, std::vector<std::uint8_t>& flags) {
    return daiGetStep(path, fileOffset, valueCount, flagCount, values, flags, false);
}

bool fnGetVectorDataFromBinaryFile(const char* path, std::int64_t fileOffset, int valueCount, int flagCount,
                                   std::vector<float>& values, std::vector<std::uint8_t>& flags) {
    return daiGetStep(path, fileOffset, valueCount, flagCount, values, flags, true);
}

namespace {

// Decodes bytes that are already in memory. The shifts make the result the same on any host; width
// must be at most 8.
std::uint64_t daiLittle(const unsigned char* b, int width) {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    return v;
}

// Any size other than 4 is treated as 8, so callers must have tested sizefloat and must supply
// that many bytes.
float daiLittleReal(const unsigned char* b, int sizefloat) {
    const std::uint64_t v = daiLittle(b, sizefloat);
    if (sizefloat == 4) {
        const std::uint32_t bits = static_cast<std::uint32_t>(v);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    double d;
    std::memcpy(&d, &v, 8);
    return static_cast<float>(d);
}

// fallBack is not a failure told to the user: the quick reader gives up without a word and the
// general reader starts over.
enum class Quick { done, fallBack };

// The value and flag counts a version-3000 step was written with, from the
// cards of its own data set (170 and 180 before its steps): a mesh's data
// set has a flag per element and a value per node, which the caller's one
// count cannot place. The cards are walked from the header to the step,
// each step skipped by its own counts. -1 for a count the file does not
// give; false when the walk does not land on the step.
struct DaiStepCounts {
    std::int64_t values = -1;
    std::int64_t flags = -1;
};

// Reads with pread, which leaves the file position alone, so a caller may walk while a stdio
// stream on the same descriptor stands at the step. *counts is filled only when the walk ends
// exactly on the step at offset.
bool daiWalkToStep(int fd, bool swapped, bool markers, int sizefloat, int sizeflag, std::int64_t offset,
                   DaiStepCounts* counts) {
    struct stat info;
    if (::fstat(fd, &info) != 0) return false;
    const std::int64_t size = info.st_size;
    // Reads one item at a given place. The range test against the file's size comes first, so a
    // count that leads out of the file ends the walk. A swapped item is reversed and then decoded
    // as little-endian.
    auto item = [&](std::int64_t at, int width, std::uint64_t* v) {
        unsigned char b[8];
        if (at < 0 || at + width > size || ::pread(fd, b, static_cast<std::size_t>(width), at) != width) return false;
        if (swapped) std::reverse(b, b + width);
        *v = daiLittle(b, width);
        return true;
    };
    // The sign is kept, so that the callers below can refuse a negative count.
    auto int32 = [&](std::int64_t at, std::int64_t* v) {
        std::uint64_t u = 0;
        if (!item(at, 4, &u)) return false;
        *v = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        return true;
    };
    const std::int64_t mark = markers ? 4 : 0;
    // The cards begin behind the 28-byte header, or at 36 when the header is enclosed in two
    // length words.
    std::int64_t at = 28 + 2 * mark, values = -1, flags = -1;
    bool vector = false;
    // A variogram block after a kriged step: cards without record marks,
    // up to its card 435.
    auto skipVariograms = [&]() {
        // Each pass moves on by at least the 4 bytes of a card number, so a block without its card
        // 435 ends at the end of the file with false.
        for (;;) {
            std::int64_t card = 0, n = 0;
            if (!int32(at, &card)) return false;
            at += 4;
            if (card == 435) return true;
            // What a card carries depends on its number alone, except for card 320, whose own
            // count is followed by 16 bytes per entry: a count of 3 skips 4 + 48 bytes. Numbers
            // that match no branch are passed over as carrying nothing.
            if (card == 310 || card == 380) at += 40;
            else if (card == 315 || card == 355 || card == 385) at += 4;
            else if (card == 320) {
                if (!int32(at, &n) || n < 0) return false;
                at += 4 + 16 * n;
            } else if (((card >= 310 && card <= 365) || (card >= 380 && card <= 425)) && card % 5 == 0)
                at += 8;
        }
    };
    // One pass takes one card with its length words. `at` only grows, so the loop ends at the
    // step, behind it or at the end of the file.
    while (at < offset) {
        std::int64_t card = 0, word = 0;
        at += mark;
        if (!int32(at, &card)) return false;
        at += 4;
        switch (card) {
            // Cards 130 and 140 tell whether the steps that follow hold one or three reals per
            // value, which decides how far a step is skipped.
            case 130: vector = false; break;
            case 140: vector = true; break;
            case 170:
            case 180:
                // Card 170 gives the number of values and card 180 the number of flags; both hold
                // for the steps that follow until another such card replaces them.
                if (!int32(at, &word) || word < 0) return false;
                (card == 170 ? values : flags) = word;
                at += 4;
                break;
            case 150:
            case 160:
            case 220:
            case 230: at += 4; break;
            case 190: at += 40; break;
            case 200: {
                // `at` now stands on the step's status, which is the place that step offsets name.
                // If this is the wanted step, it must not be skipped; if the place is already
                // behind the offset, the loop ends without a match.
                if (at >= offset) break;
                std::uint64_t status = 0;
                if (!item(at, sizeflag, &status)) return false;
                // Status, time and the closing length word. In a file without records, a step with
                // 1-byte flags, 4-byte reals, 60 flags and 100 values takes 1 + 4 + 60 + 400 = 465
                // bytes in all.
                at += sizeflag + sizefloat + mark;
                // A step can be skipped only by the counts it was written with.
                if ((status & 0xFF) != 0) {
                    if (flags < 0) return false;
                    // The flags are a record of their own, hence two length words: 60 flags of 1
                    // byte take 68 bytes in a file with records.
                    at += 2 * mark + flags * sizeflag;
                }
                if (values < 0) return false;
                // Only the opening length word is added here; the closing one is added at the end
                // of the loop, as for the other cards.
                at += mark + values * sizefloat * (vector ? 3 : 1);
                break;
            }
            case 300:
                if (!skipVariograms()) return false;
                break;
            default: break;  // 145 and 210 carry nothing of their own
        }
        // Another card can also end exactly at the offset, so the card number is tested too. A
        // step of a vector data set is refused, because the callers look for a single real per
        // value.
        if (at == offset && card == 200) {
            counts->values = values;
            counts->flags = flags;
            return !vector;
        }
        at += mark;
        if (at > size) return false;
    }
    return false;
}

// The value under the moving cursor is asked for at every mouse move: for
// a well-formed file in our own byte order without records, read the
// header and the one or two items with positioned reads and no stdio.
// Anything else (another order, records, a header or position in doubt)
// falls back to the general reader, which also says what is wrong.
Quick daiQuickDatum(const char* path, std::int64_t offset, int index, int valueCount, std::uint8_t* active,
                    float* value) {
    // The index counts from 1. An offset of 0 would be the header, never a step.
    if (!path || offset <= 0 || index < 1 || index > valueCount) return Quick::fallBack;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Quick::fallBack;
    // Closes the descriptor on every way out of the function.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // 28 bytes hold the whole version-3000 header; the version-1000 header takes the first 20 of
    // them. A file shorter than 28 bytes goes to the general reader.
    unsigned char head[28];
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return Quick::fallBack;
    // This one word also sorts out the other layouts: a file with records starts with 20 or 28,
    // and a swapped version 1000 reads as 0xE8030000, so neither matches below.
    const std::uint32_t version = static_cast<std::uint32_t>(daiLittle(head, 4));
    std::int64_t f, g;
    bool hasFlags = false, statusFirst = false;
    if (version == 3000) {
        // Words 4 and 6, counted from 0: the version and the card numbers and values before them
        // fill the bytes ahead.
        f = static_cast<std::int32_t>(daiLittle(head + 16, 4));
        g = static_cast<std::int32_t>(daiLittle(head + 24, 4));
        statusFirst = true;
    } else if (version == 1000) {
        // Version 1000 has no card numbers, so count, flag mark, real size and flag size follow
        // the version directly at bytes 4, 8, 12 and 16.
        const std::int64_t count = static_cast<std::int32_t>(daiLittle(head + 4, 4));
        if (index > count) return Quick::fallBack;
        hasFlags = (head[8] & 0xFF) != 0;
        f = static_cast<std::int32_t>(daiLittle(head + 12, 4));
        g = static_cast<std::int32_t>(daiLittle(head + 16, 4));
    } else {
        return Quick::fallBack;
    }
    // Must come before the reads below, which use these sizes as lengths into buffers of 8 and 4
    // bytes.
    if ((f != 4 && f != 8) || (g != 1 && g != 2 && g != 4)) return Quick::fallBack;
    const std::int64_t i = index - 1;
    // The flags that come before the values: one per value of a version-1000
    // file, the data set's own flag count in a card file.
    std::int64_t n = version == 1000 ? static_cast<std::int32_t>(daiLittle(head + 4, 4)) : valueCount;
    std::int64_t base = offset;
    if (statusFirst) {
        unsigned char status[4];
        if (::pread(fd, status, static_cast<std::size_t>(g), offset) != g) return Quick::fallBack;
        // The file is little-endian here, so the first byte is the low-order one, the only one
        // that counts.
        hasFlags = status[0] != 0;
        base += g;
        // Only a step with flags needs the walk: the flags lie before the values, so their number
        // moves the place of every value. Without flags the place follows from the index alone.
        if (hasFlags) {
            DaiStepCounts counts;
            if (!daiWalkToStep(fd, false, false, static_cast<int>(f), static_cast<int>(g), offset, &counts))
                return Quick::fallBack;
            if (counts.values >= 0 && index > counts.values) return Quick::fallBack;
            // If the cards name no flag count, the caller's valueCount stays in use.
            if (counts.flags >= 0) n = counts.flags;
        }
    }
    // A mesh's element flags may be fewer than its node values: an item
    // past the last flag has none against it.
    std::uint8_t flag = 1;
    if (hasFlags && i < n) {
        unsigned char item[4];
        // The flags start right behind the time, hence base + f.
        if (::pread(fd, item, static_cast<std::size_t>(g), base + f + i * g) != g) return Quick::fallBack;
        flag = item[0];
    }
    unsigned char item[8];
    // A version-3000 step at offset 1000 with 1-byte flags, 4-byte reals and 60 flags has base
    // 1001. For index 10, i is 9: the flag lies at 1001 + 4 + 9 = 1014 and the value at 1001 + 4 +
    // 60 + 36 = 1101.
    const std::int64_t at = base + f + (hasFlags ? n * g : 0) + i * f;
    if (::pread(fd, item, static_cast<std::size_t>(f), at) != f) return Quick::fallBack;
    *value = daiLittleReal(item, static_cast<int>(f));
    *active = flag;
    return Quick::done;
}

}  // namespace

// Gives the value with the 1-based index from the step at fileOffset. Any failure returns 0.0 and
// leaves *active as it was, so the result alone does not tell a failure from a stored zero. An
// item without a flag gets *active 1.
float fnGetScalarDatumFromBinaryFile(const char* path, std::int64_t fileOffset, int index, std::uint8_t* active,
                                     int valueCount) {
    if constexpr (std::endian::native == std::endian::little) {
        float value = 0.0f;
        // On fallBack nothing has been written to *active, and the work below starts from the
        // beginning.
        if (daiQuickDatum(path, fileOffset, index, valueCount, active, &value) == Quick::done) return value;
    }
    const std::string name = daiFileNamePart(path);
    // Two small reads at known places: a full stdio buffer would read (and
    // copy) kilobytes around each of them. The buffer outlives the file.
    char small[64];
    FnOpenFile file{path ? std::fopen(path, "rb") : nullptr};
    // setvbuf has to be called before the first read on the stream.
    if (file.f) std::setvbuf(file.f, small, _IOFBF, sizeof small);
    if (!file.f) {
        daiStop(gnFormatText("Couldn't open binary scalar file, %s", name.c_str()));
        return 0.0f;
    }
    DaBinaryHeader header;
    if (!daReadBinaryHeader(file.f, path, &header)) return 0.0f;
    if (header.version != 1000 && header.version != 3000) {
        daiStop(gnFormatText("Error reading binary scalar file %s. (It does not appear to be the correct format)",
                             name.c_str()));
        return 0.0f;
    }
    const std::int64_t i = static_cast<std::int64_t>(index) - 1;
    const std::int64_t items = header.version == 1000 ? header.valueCount : valueCount;
    // The index must also lie below the caller's count, because the branch that reads the whole
    // step fetches only valueCount values and then picks one of them.
    if (i < 0 || i >= items || i >= valueCount) {
        daiStop(gnFormatText("Error reading from scalar file %s. The number of scalars in the file (%lld) is not "
                             "compatible with index size (%lld).",
                             name.c_str(), static_cast<long long>(items), static_cast<long long>(i)));
        return 0.0f;
    }
    if (fileOffset < 0 || fseeko(file.f, static_cast<off_t>(fileOffset), SEEK_SET) != 0) {
        daiStop(gnFormatText("Error reading from binary scalar file, %s (fileoffset)", name.c_str()));
        return 0.0f;
    }

    // The step's own counts where its data set's cards give them; the
    // caller's where the file has none (or the walk does not reach the step).
    std::int64_t n = header.version == 1000 ? header.valueCount : valueCount;
    if (header.version == 3000) {
        DaiStepCounts counts;
        // The stream already stands at the step and stays there, since the walk does not move the
        // position. When the walk fails, n remains the caller's count.
        if (daiWalkToStep(fileno(file.f), header.swapped, header.markers, header.sizefloat, header.sizeflag,
                          fileOffset, &counts)) {
            if (counts.values >= 0 && i >= counts.values) {
                daiStop(gnFormatText("Error reading from scalar file %s. The number of scalars in the file (%lld) is "
                                     "not compatible with index size (%lld).",
                                     name.c_str(), static_cast<long long>(counts.values), static_cast<long long>(i)));
                return 0.0f;
            }
            if (counts.flags >= 0) n = counts.flags;
        }
    }

    // The places worked out further down assume unswapped items without length words. For other
    // files the whole step is read and one item picked out; n is passed as the flag count so that
    // the values are looked for behind the right number of flags.
    if (header.swapped || header.markers) {
        float time = 0.0f;
        std::vector<float> values;
        std::vector<std::uint8_t> flags;
        if (daReadBinaryScalarTimestep(file.f, &time, values, flags, header, valueCount, static_cast<int>(n)) == 0)
            return 0.0f;
        *active = static_cast<std::size_t>(i) < flags.size() ? flags[static_cast<std::size_t>(i)] : 1;
        return values[static_cast<std::size_t>(i)];
    }

    const std::int64_t f = header.sizefloat, g = header.sizeflag;
    // -1 means that there is no flag to read, and the item then counts as active.
    std::int64_t flagAt = -1, valueAt;
    if (header.version == 3000) {
        std::uint8_t status = 0;
        const ReadStatus read = daiReadFlag(file.f, header.sizeflag, false, &status);
        if (read == ReadStatus::endOfFile) return 0.0f;
        if (read == ReadStatus::error) {
            daiStop("Error reading from binary file (STAT flag)");
            return 0.0f;
        }
        // An item past the last flag keeps flagAt at -1, but its value still lies behind all n
        // flags, so n * g is added in any case.
        if (status != 0) {
            if (i < n) flagAt = fileOffset + g + f + i * g;
            valueAt = fileOffset + g + f + n * g + i * f;
        } else {
            valueAt = fileOffset + g + f + i * f;
        }
    } else if (header.hasFlags) {
        // No status precedes the time in version 1000. For the step at offset 20, with 4-byte
        // reals, 1-byte flags and 100 values, item 9 (from 0) has its flag at 20 + 4 + 9 = 33 and
        // its value at 20 + 4 + 100 + 36 = 160.
        flagAt = fileOffset + f + i * g;
        valueAt = fileOffset + f + n * g + i * f;
    } else {
        valueAt = fileOffset + f + i * f;
    }

    std::uint8_t flag = 1;
    if (flagAt >= 0) {
        if (fseeko(file.f, static_cast<off_t>(flagAt), SEEK_SET) != 0) {
            daiPositionLost(name);
            return 0.0f;
        }
        // A file that ends here gives 0.0 without a message; only a read error is reported. The
        // value below is treated the same way.
        const ReadStatus read = daiReadFlag(file.f, header.sizeflag, false, &flag);
        if (read != ReadStatus::ok) {
            if (read == ReadStatus::error) daiStop("Error reading scalar binary file");
            return 0.0f;
        }
    }
    if (fseeko(file.f, static_cast<off_t>(valueAt), SEEK_SET) != 0) {
        daiPositionLost(name);
        return 0.0f;
    }
    float value = 0.0f;
    const ReadStatus read = daiReadReal(file.f, header.sizefloat, false, &value);
    if (read != ReadStatus::ok) {
        if (read == ReadStatus::error) daiStop("Error reading scalar binary file");
        return 0.0f;
    }
    *active = flag;
    return value;
}

namespace {

// The items at the sorted 0-based positions (each `width` bytes from
// `at`), read in runs: positions close together come in one read.
bool daiReadItems(int fd, std::int64_t at, int width, const int* position, int n, std::vector<unsigned char>& buffer,
                  const std::function<void(int, const unsigned char*)>& take) {
    // Items this many bytes apart come in one read: a read costs far more
    // than the bytes it copies.
    const int kGap = std::max(1, 1024 / std::max(1, width));
    // With 4-byte items the gap is 256 positions, so positions 3, 10 and 900 make two reads: one
    // for 3 to 10, one for 900. The gap is measured between neighbours, so a run may grow far
    // longer than that. No positions means no read and true.
    for (int q = 0; q < n;) {
        int last = q;
        while (last + 1 < n && position[last + 1] - position[last] <= kGap) ++last;
        // The positions must be in ascending order, or the span could come out negative. Equal
        // positions are fine: they share the bytes and are delivered one by one.
        const std::int64_t span = static_cast<std::int64_t>(position[last] - position[q] + 1) * width;
        buffer.resize(static_cast<std::size_t>(span));
        // A read that comes up short fails the whole call, though the items of earlier runs have
        // already been delivered.
        if (::pread(fd, buffer.data(), static_cast<std::size_t>(span), at + static_cast<std::int64_t>(position[q]) * width) !=
            span)
            return false;
        // take gets the place in the position list, not the position in the file, so the caller
        // can store the item in the matching slot of its result.
        for (int r = q; r <= last; ++r)
            take(r, buffer.data() + static_cast<std::size_t>(position[r] - position[q]) * width);
        q = last + 1;
    }
    return true;
}

}  // namespace

// An open file with what its header says, kept so that further steps cost no second opening or
// header read. Deleting it closes the descriptor.
struct FnScalarGatherer::File {
    int fd = -1;
    bool quick = false;  // our byte order, no records: items read in place
    std::uint32_t version = 0;
    // f and g are the bytes of one value and one flag; items is the header's value count, or -1
    // for version 3000, whose header has none.
    std::int64_t f = 0, g = 0, items = 0;
    bool headerFlags = false;
    ~File() {
        if (fd >= 0) ::close(fd);
    }
};

FnScalarGatherer::FnScalarGatherer() = default;
// Defined here, where File is a complete type, because destroying files_ deletes the File objects
// it owns.
FnScalarGatherer::~FnScalarGatherer() = default;

// Returns the kept file for the path or opens it; null when it cannot be opened, and that failure
// is not remembered, so the next call tries again. The pointer belongs to files_ and holds only
// until files_ is next emptied.
FnScalarGatherer::File* FnScalarGatherer::open(const std::string& path) {
    auto found = files_.find(path);
    if (found != files_.end()) return found->second.get();
    auto file = std::make_unique<File>();
    file->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file->fd < 0) return nullptr;
    unsigned char head[28];
    // quick stays false for a big-endian host, a file under 28 bytes and any first word other than
    // 1000 or 3000, which covers swapped files and those with records. The general reader then
    // does the work and the messages.
    if (std::endian::native == std::endian::little &&
        ::pread(file->fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head)) {
        file->version = static_cast<std::uint32_t>(daiLittle(head, 4));
        if (file->version == 3000) {
            file->f = static_cast<std::int32_t>(daiLittle(head + 16, 4));
            file->g = static_cast<std::int32_t>(daiLittle(head + 24, 4));
            file->items = -1;
            file->quick = true;
        } else if (file->version == 1000) {
            file->items = static_cast<std::int32_t>(daiLittle(head + 4, 4));
            file->headerFlags = (head[8] & 0xFF) != 0;
            file->f = static_cast<std::int32_t>(daiLittle(head + 12, 4));
            file->g = static_cast<std::int32_t>(daiLittle(head + 16, 4));
            file->quick = true;
        }
        // Sizes the direct reads cannot decode also send the file to the general reader.
        if ((file->f != 4 && file->f != 8) || (file->g != 1 && file->g != 2 && file->g != 4)) file->quick = false;
    }
    // Taken before the ownership moves into the map; the object itself stays where it is.
    File* kept = file.get();
    // A rebuild reads a handful of data set files: they stay open while
    // the gatherer lives.
    if (files_.size() >= 16) files_.clear();
    // The new entry goes in after any emptying, so the pointer returned is a live one; pointers
    // from earlier calls may not be, and gather therefore asks for the file anew each time.
    files_.emplace(path, std::move(file));
    return kept;
}

// Fetches chosen values and flags of one step. The indices count from 0, unlike those of
// fnGetScalarDatumFromBinaryFile, and must ascend; repeats are allowed. The caller supplies the
// step's true flagCount, as no cards are walked. When *hasFlags comes back false, flags is not
// written; after a false result the output arrays may be partly filled.
bool FnScalarGatherer::gather(const char* path, std::int64_t fileOffset, int valueCount, int flagCount,
                              const int* valueIndex, int n, const int* flagIndex, int nf, float* values,
                              std::uint8_t* flags, bool* hasFlags) {
    *hasFlags = false;
    if (!path || fileOffset <= 0 || n < 0 || nf < 0) return false;
    // Range and order are tested before the file is touched, because daiReadItems relies on both.
    for (int q = 0; q < n; ++q)
        if (valueIndex[q] < 0 || valueIndex[q] >= valueCount || (q > 0 && valueIndex[q] < valueIndex[q - 1]))
            return false;
    // Only the order is tested yet: the range of the flag indices matters just for a step that has
    // flags, and that is not known before the step is looked at.
    for (int q = 1; q < nf; ++q)
        if (flagIndex[q] < flagIndex[q - 1]) return false;
    File* file = open(path);
    if (!file) return false;
    if (file->quick) {
        // A file written for another object holds fewer items: none is read
        // past its end.
        if (file->items >= 0)
            for (int q = 0; q < n; ++q)
                if (valueIndex[q] >= file->items) return false;
        std::int64_t base = fileOffset;
        if (file->version == 3000) {
            unsigned char status[4];
            if (::pread(file->fd, status, static_cast<std::size_t>(file->g), fileOffset) != file->g) return false;
            *hasFlags = status[0] != 0;
            // From here base names the time in both versions: behind the status in version 3000,
            // at the offset itself in version 1000.
            base += file->g;
        } else {
            *hasFlags = file->headerFlags;
        }
        if (*hasFlags) {
            for (int q = 0; q < nf; ++q)
                if (flagIndex[q] < 0 || flagIndex[q] >= flagCount) return false;
            // buffer_ serves the flags, then the values, and later calls, so its memory is reused.
            // b[0] is the low-order byte of the flag.
            if (!daiReadItems(file->fd, base + file->f, static_cast<int>(file->g), flagIndex, nf, buffer_,
                              [&](int q, const unsigned char* b) { flags[q] = b[0]; }))
                return false;
        }
        // The whole flag block is skipped however few flags were asked for. With offset 1000, a
        // 1-byte status, 4-byte reals and 60 flags of 1 byte, the values start at 1001 + 4 + 60 =
        // 1065.
        const std::int64_t valuesAt = base + file->f + (*hasFlags ? static_cast<std::int64_t>(flagCount) * file->g : 0);
        const int f = static_cast<int>(file->f);
        return daiReadItems(file->fd, valuesAt, f, valueIndex, n, buffer_,
                            [&](int q, const unsigned char* b) { values[q] = daiLittleReal(b, f); });
    }
    // The slow way reads the complete step into memory and picks the items out. It opens the file
    // by itself and, unlike the direct reads, can put messages before the user.
    std::vector<float> all;
    std::vector<std::uint8_t> allFlags;
    if (!fnGetScalarDataFromBinaryFile(path, fileOffset, valueCount, flagCount, all, allFlags)) return false;
    for (int q = 0; q < n; ++q) {
        // Tested again against what was really read before the list is indexed.
        if (static_cast<std::size_t>(valueIndex[q]) >= all.size()) return false;
        values[q] = all[static_cast<std::size_t>(valueIndex[q])];
    }
    *hasFlags = !allFlags.empty();
    if (*hasFlags) {
        for (int q = 0; q < nf; ++q) {
            if (flagIndex[q] < 0 || static_cast<std::size_t>(flagIndex[q]) >= allFlags.size()) return false;
            flags[q] = allFlags[static_cast<std::size_t>(flagIndex[q])];
        }
    }
    return true;
}

// For a single request: the gatherer lives for this call only, so the file is opened and closed
// each time. A caller with several steps to read keeps a FnScalarGatherer of its own.
bool fnGatherScalarData(const char* path, std::int64_t fileOffset, int valueCount, int flagCount,
                        const int* valueIndex, int n, const int* flagIndex, int nf, float* values,
                        std::uint8_t* flags, bool* hasFlags) {
    FnScalarGatherer gatherer;
    return gatherer.gather(path, fileOffset, valueCount, flagCount, valueIndex, n, flagIndex, nf, values, flags,
                           hasFlags);
}
