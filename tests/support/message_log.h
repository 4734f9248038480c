// Takes every message the program shows (kind and text) in place of the
// message box for as long as it lives, and puts the previous presenter back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/messages.h"

namespace zuvtest {

class MessageLog {
public:
    MessageLog() : saved_(gnSetMessagePresenter(record)) { entries().clear(); }
    ~MessageLog() {
        gnSetMessagePresenter(saved_);
        entries().clear();
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // Every message so far, oldest first.
    const std::vector<std::pair<int, std::string>>& all() const { return entries(); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& e : entries()) out.push_back(e.second);
        return out;
    }
    bool empty() const { return entries().empty(); }
    void clear() { entries().clear(); }

private:
    static std::vector<std::pair<int, std::string>>& entries() {
        static std::vector<std::pair<int, std::string>> log;
        return log;
    }
    static void record(int kind, const char* text) { entries().emplace_back(kind, text ? text : ""); }
    GnMessagePresenter saved_;
};

}  // namespace zuvtest
