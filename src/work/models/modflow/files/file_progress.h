// The progress display the package-file readers share: shown for files of
// more than 30000 bytes, moved on the read position, and Escape ending the
// read.
#pragma once

#include <cstdio>
#include <string>

#include "data/files/card_file.h"
#include "foundation/progress.h"

class MfFileProgress {
public:
    // `step`: the part of the file between two moves of the bar; with
    // `catchUp` a move that comes late skips the steps already passed.
    MfFileProgress(std::FILE* file, const std::string& title, double step = 0.025, bool catchUp = false)
        : file_(file), title_(title), stepSize_(step), catchUp_(catchUp) {
        size_ = daGetFileSize(file);
        shown_ = size_ > 30000;
        if (shown_) gnProgress(0.0, title_.c_str(), 0);
    }
    ~MfFileProgress() { end(); }
    MfFileProgress(const MfFileProgress&) = delete;
    MfFileProgress& operator=(const MfFileProgress&) = delete;

    // Moves the bar when the read position has passed the next step of the
    // file; false when the user pressed Escape.
    bool check() {
        if (!shown_) return true;
        double fraction = 0.0;
        daGetFileFraction(file_, size_, &fraction);
        const double quotient = fraction / stepSize_;
        if (step_ < quotient) {
            step_ = catchUp_ ? static_cast<int>(quotient) + 1 : step_ + 1;
            return show(fraction);
        }
        return true;
    }
    // Moves the bar to the read position; false on Escape.
    bool update() {
        if (!shown_) return true;
        double fraction = 0.0;
        daGetFileFraction(file_, size_, &fraction);
        return show(fraction);
    }
    // The last update; Escape there still fails the read.
    bool finish() {
        const bool ok = !shown_ || show(1.0);
        end();
        return ok;
    }

private:
    bool show(double fraction) {
        if (gnProgress(fraction, title_.c_str(), 1)) return true;
        shown_ = false;  // the run ended with the Escape
        return false;
    }
    void end() {
        if (shown_) gnProgress(1.0, title_.c_str(), 2);
        shown_ = false;
    }
    std::FILE* file_;
    std::string title_;
    long size_ = 0;
    double stepSize_;
    bool catchUp_;
    bool shown_ = false;
    int step_ = 1;
};
