// The record layer under the result readers: the byte order and markers
// settled from the first word, and whole logical records read in one call
// each, pieces of split records joined, every length checked against what
// the file still holds.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

class MfiRecordFile {
public:
    enum class Status { ok, cut, damaged };

    MfiRecordFile(std::FILE* file, long size) : file_(file), size_(size < 0 ? 0 : size) {}

    // Reads the first word: the byte order (a word with any of its upper 16
    // bits set was written the other way round) and whether records carry
    // markers (a first word equal to the header length). False for a file
    // too short for a word or whose first word is 0. Leaves the file at its
    // start.
    bool settle(std::int32_t headerBytes);
    bool swapped() const { return swap_; }
    bool markers() const { return markers_; }
    bool atEnd() const { return pos_ >= size_; }
    long position() const { return pos_; }
    long size() const { return size_; }

    // One logical record of n bytes into dst (null: read past them). With
    // markers a record may come in pieces; bytes beyond n that the record
    // holds are read past.
    Status record(void* dst, std::size_t n);
    // A record of count 32-bit words, turned to this machine's order.
    Status words(void* dst, std::size_t count);

    // A 32-bit word of a header in the file's order.
    std::int32_t intAt(const unsigned char* p) const;
    float floatAt(const unsigned char* p) const;

private:
    bool raw(void* dst, std::size_t n);
    bool skip(long n);
    bool word(std::int32_t* value);
    // Whether values read straight from the file need their bytes reversed
    // on this machine.
    bool reverse() const { return swap_ == (std::endian::native == std::endian::little); }

    std::FILE* file_;
    long size_;
    long pos_ = 0;
    bool swap_ = false;
    bool markers_ = false;
};

// Reverses the bytes of every word of the buffer, in place.
void mfiSwapWords(void* data, std::size_t count);
