// What the card readers of the TINs, meshes and grids share: the progress
// bar of large files, moved on every 5 % of the file with Escape ending the
// read; the card word at the front of a line; and the warning that names
// the file and line where a file stopped making sense.
#pragma once

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

class DaCardProgress {
public:
    // Files of more than 30000 bytes show the bar.
    DaCardProgress(std::FILE* file, std::string title) : file_(file), title_(std::move(title)) {
        size_ = daGetFileSize(file);
        shown_ = size_ > 30000;
        if (shown_) gnProgress(0.0, title_.c_str(), 0);
    }
    ~DaCardProgress() { close(); }
    DaCardProgress(const DaCardProgress&) = delete;
    DaCardProgress& operator=(const DaCardProgress&) = delete;

    // Moves the bar when the read position has passed the next 5 %; false
    // when the user pressed Escape (the bar is then gone).
    bool offer() {
        if (!shown_) return true;
        // The read position is asked of the file only every 64th time: a
        // line is far less than 5 % of a file this large.
        if (++calls_ % 64 != 0) return true;
        double fraction = 0.0;
        daGetFileFraction(file_, size_, &fraction);
        if (fraction < next_) return true;
        while (next_ <= fraction) next_ += 0.05;
        return update(fraction);
    }
    // The bar at 100 %; false when the user pressed Escape then.
    bool finish() {
        if (!shown_) return true;
        if (!update(1.0)) return false;
        close();
        return true;
    }
    void close() {
        if (shown_) gnProgress(1.0, title_.c_str(), 2);
        shown_ = false;
    }
    bool shown() const { return shown_; }

private:
    bool update(double fraction) {
        if (gnProgress(fraction, title_.c_str(), 1)) return true;
        shown_ = false;
        return false;
    }
    std::FILE* file_;
    std::string title_;
    long size_ = 0;
    bool shown_ = false;
    double next_ = 0.05;
    unsigned calls_ = 0;
};

// The first word of the line (after blanks, tabs, CRs and LFs, ended by one
// of them), lower-cased into word and taken off the line. False when the
// line holds no word.
inline bool daiTakeCardWord(DaLine& line, std::string& word) {
    word.clear();
    const char* p = line.cursor;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
        word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p++))));
    line.cursor = p;
    return !word.empty();
}

// A Warning that the file stops making sense at the line, and why.
inline void daiWarnAtLine(const char* fileName, int lineNumber, const std::string& what) {
    const std::string text = gnFormatText("%s, line %d: %s", fileName ? fileName : "", lineNumber, what.c_str());
    gnMessage(mkWarning, text.c_str());
}

// Fast text of numbers for the writers of large files: the same characters
// as printf's "%*d" (right-aligned in width places) and "%1.*e".
inline char* daiPutInt(char* out, long value, int width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (long pad = width - (end - digits); pad > 0; --pad) *out++ = ' ';
    for (const char* p = digits; p < end; ++p) *out++ = *p;
    return out;
}
inline char* daiPutExp(char* out, double value, int precision) {
    return std::to_chars(out, out + 64, value, std::chars_format::scientific, precision).ptr;
}
// The shortest "%e"-style text that reads back as exactly value.
inline char* daiPutShortestExp(char* out, double value) {
    return std::to_chars(out, out + 64, value, std::chars_format::scientific).ptr;
}

// Drops the line's last character when it is a line feed, then its leading
// blanks, tabs, carriage returns and line feeds, in place. The result of
// the removal: -1 when nothing was left to remove from, else 0.
int daTrimLine(char* line);
