// Records what the program tells the user instead of showing it.
#pragma once

#include <string>
#include <vector>

#include "foundation/messages.h"

struct RecordedMessage {
    int kind;
    std::string text;
};

class MessageRecorder {
public:
    MessageRecorder() {
        messages().clear();
        previous_ = gnSetMessagePresenter(&MessageRecorder::record);
    }
    ~MessageRecorder() { gnSetMessagePresenter(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    static std::vector<RecordedMessage>& messages() {
        static std::vector<RecordedMessage> recorded;
        return recorded;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const RecordedMessage& m : messages()) result.push_back(m.text);
        return result;
    }
    bool said(int kind, const std::string& text) const {
        for (const RecordedMessage& m : messages())
            if (m.kind == kind && m.text == text) return true;
        return false;
    }
    bool silent() const { return messages().empty(); }

private:
    static void record(int kind, const char* text) { messages().push_back({kind, text}); }
    GnMessagePresenter previous_;
};
