// Writing binary data set files: the header, the info cards of one data
// set and its time steps, always little-endian with 4-byte values and
// 1-byte flags whatever the host.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "data/datasets/dataset.h"
#include "foundation/messages.h"

namespace {

// Builds a binary data set file out of little-endian words: fnInitializeBinaryFile creates it with
// a seven-word header, an info card follows, then one card per time step. The scalar and vector
// writers only pick the card code, the floats per value and the failure text for daiWriteInfo and
// daiWriteStep, which append at the end of the file and return an offset, 0 meaning failure.
// Failures are reported through fniCardWriteFailed, which stays silent while an
// FnCardFailuresToCaller object is alive.
void daiPutInt32(unsigned char* out, std::int32_t v) {
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    // Shifting the unsigned value gives the same bytes on any host: 130 goes out as 82 00 00 00 in
    // hex.
    for (int b = 0; b < 4; ++b) out[b] = static_cast<unsigned char>((u >> (8 * b)) & 0xFF);
}

bool daiWriteInt32(std::FILE* file, std::int32_t v) {
    unsigned char bytes[4];
    daiPutInt32(bytes, v);
    return std::fwrite(bytes, 1, 4, file) == 4;
}

bool daiWriteFloat32(std::FILE* file, float v) {
    // The float's bit pattern is copied, not its value converted: 1.0f is 3F800000 in hex and goes
    // out as 00 00 80 3F.
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return daiWriteInt32(file, static_cast<std::int32_t>(bits));
}

// count floats in little-endian order, in one write on a little-endian host.
bool daiWriteFloats(std::FILE* file, const float* values, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::fwrite(values, sizeof(float), count, file) == count;
    } else {
        unsigned char buffer[4096];
        std::size_t done = 0;
        while (done < count) {
            // The buffer takes 1024 floats at a time, so 2500 values go out as 1024, 1024 and 452.
            const std::size_t n = std::min<std::size_t>(count - done, sizeof buffer / 4);
            for (std::size_t i = 0; i < n; ++i) {
                std::uint32_t bits;
                std::memcpy(&bits, &values[done + i], 4);
                daiPutInt32(buffer + 4 * i, static_cast<std::int32_t>(bits));
            }
            if (std::fwrite(buffer, 4, n, file) != n) return false;
            done += n;
        }
        return true;
    }
}

// A count and not a flag, so that nested FnCardFailuresToCaller objects keep messages off until
// the last one is gone.
int quietCardFailures = 0;

const char* const kInfoNotStored = "Error writing to binary data set file. Data set info not stored!";

// Appends one info card and returns the offset of its first word. A scalar card with an object id
// takes 72 bytes: the code, the 160, 170 and 180 pairs, the 190 word and the 40-byte name.
std::int64_t daiWriteInfo(int card, int valueCount, int cellCount, int objectId, int vecType, const char* name,
                          std::FILE* file) {
    // Only the system's failures below give the message their reason.
    errno = 0;
    if (!file || std::fseek(file, 0, SEEK_END) != 0) {
        fniCardWriteFailed(kInfoNotStored);
        return 0;
    }
    // Taken before anything is written, and it must be above 0: the header comes first, and 0 is
    // the failure result.
    const std::int64_t start = ftello(file);
    // The file's name field is 40 bytes with its NUL: longer names go out
    // cut, and the data set in memory keeps its whole name.
    unsigned char field[40] = {};
    const std::size_t length = name ? std::min<std::size_t>(std::strlen(name), 39) : 0;
    if (length) std::memcpy(field, name, length);
    bool ok = start > 0 && daiWriteInt32(file, card);
    if (ok && card == 140) ok = daiWriteInt32(file, 150) && daiWriteInt32(file, vecType);
    // An object id of 0 leaves out the whole 160 pair, so the card is 8 bytes shorter.
    if (ok && objectId != 0) ok = daiWriteInt32(file, 160) && daiWriteInt32(file, objectId);
    ok = ok && daiWriteInt32(file, 170) && daiWriteInt32(file, valueCount) && daiWriteInt32(file, 180) &&
         daiWriteInt32(file, cellCount) && daiWriteInt32(file, 190) && std::fwrite(field, 1, 40, file) == 40;
    if (!ok) {
        fniCardWriteFailed(kInfoNotStored);
        return 0;
    }
    return start;
}

// Appends one time step and returns the offset just after the 200 word, at the status byte. That
// is the offset a step keeps for reading its values back.
std::int64_t daiWriteStep(int valueCount, int flagCount, const std::uint8_t* flags, const float* values, int width,
                          double time, std::FILE* file, const char* failure) {
    errno = 0;
    // The 200 word is written last in this chain, so bad arguments add nothing to the file.
    if (!file || !values || valueCount < 0 || flagCount < 0 || std::fseek(file, 0, SEEK_END) != 0 ||
        !daiWriteInt32(file, 200)) {
        fniCardWriteFailed(failure);
        return 0;
    }
    const std::int64_t offset = ftello(file);
    // Status 0 means that no flag bytes follow and the time is followed directly by the values.
    const unsigned char status = flags ? 1 : 0;
    bool ok = offset > 0 && std::fwrite(&status, 1, 1, file) == 1 && daiWriteFloat32(file, static_cast<float>(time));
    if (ok && flags)
        ok = std::fwrite(flags, 1, static_cast<std::size_t>(flagCount), file) == static_cast<std::size_t>(flagCount);
    // The product is worked in size_t, since three floats per value could overflow an int.
    ok = ok && daiWriteFloats(file, values, static_cast<std::size_t>(valueCount) * static_cast<std::size_t>(width));
    if (!ok) {
        fniCardWriteFailed(failure);
        return 0;
    }
    return offset;
}

}  // namespace

void fniCardWriteFailed(const char* text) {
    // Saved first, because the calls below may change errno.
    const int error = errno;
    if (quietCardFailures > 0) return;
    tkBeep();
    gnMessage(mkStop, gnWithReason(text, error).c_str());
}

// Lives for a scope in which the caller handles failures itself; the writers still return 0.
FnCardFailuresToCaller::FnCardFailuresToCaller() { ++quietCardFailures; }
FnCardFailuresToCaller::~FnCardFailuresToCaller() { --quietCardFailures; }

bool fnWriteBinaryFileHeader(std::FILE* file, int version, int objectKind, const char* path) {
    bool ok = file != nullptr;
    const std::int32_t words[7] = {version, 100, objectKind, 110, 4, 120, 1};
    // Stops at the first failed word. errno is not cleared here, so with a null file the reason of
    // the caller's failed fopen still reaches the message.
    for (std::int32_t w : words) ok = ok && daiWriteInt32(file, w);
    if (ok) return true;
    const int error = errno;
    tkBeep();
    gnMessage(mkStop,
              gnWithReason(gnFormatText("Couldn't initialize binary file, %s for writing.", path ? path : ""), error)
                  .c_str());
    return false;
}

std::FILE* fnInitializeBinaryFile(int version, int objectKind, const char* path) {
    // The program's own storage file, just named and empty: written where it
    // is, since nothing in it can be lost.
    std::FILE* file = path ? std::fopen(path, "w+b") : nullptr;
    // A null file is passed on as well, so that a failed open gets its message there. On success
    // the caller owns the open file.
    if (fnWriteBinaryFileHeader(file, version, objectKind, path)) return file;
    if (file) std::fclose(file);
    return nullptr;
}

std::int64_t fnWriteScalarInfoToBinaryFile(int valueCount, int cellCount, int objectId, const char* name,
                                           std::FILE* file) {
    return daiWriteInfo(130, valueCount, cellCount, objectId, 0, name, file);
}

std::int64_t fnWriteVectorInfoToBinaryFile(int valueCount, int cellCount, int objectId, int vecType,
                                           const char* name, std::FILE* file) {
    return daiWriteInfo(140, valueCount, cellCount, objectId, vecType, name, file);
}

std::int64_t fnWriteScalarTimeStepToBinaryFile(int valueCount, int flagCount, const std::uint8_t* flags,
                                               const float* values, double time, std::FILE* file) {
    return daiWriteStep(valueCount, flagCount, flags, values, 1, time, file,
                        "Error writing to binary data set file. Scalar info not stored!");
}

std::int64_t fnWriteVectorTimeStepToBinaryFile(int valueCount, int flagCount, const std::uint8_t* flags,
                                               const float* values, double time, std::FILE* file) {
    // Three floats per value: 100 vectors write 300 floats, while flagCount stays a plain count of
    // bytes.
    return daiWriteStep(valueCount, flagCount, flags, values, 3, time, file,
                        "Error writing to binary data set file. Vector info not stored!");
}
