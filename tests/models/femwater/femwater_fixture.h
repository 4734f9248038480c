// Every FEMWATER test starts from a model made from a scratch settings
// folder (XDG_CONFIG_HOME) behind an -ini prefix of its own, and leaves
// nothing of it behind.
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/settings_file.h"
#include "data/models/femwater/femwater_model.h"
#include "platform/system/profile.h"
#include "support/message_log.h"
#include "support/scratch.h"

class FemwaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = std::string(old);
        ::setenv("XDG_CONFIG_HOME", scratch_.file("config").c_str(), 1);
        std::filesystem::create_directories(scratch_.file("config") + "/zuv");
        gsSetIniPrefix((scratch_.path().string() + "/pre-").c_str());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        fwInitializeModel();
    }

    void TearDown() override {
        fwDeleteModel();
        gsSetIniPrefix(nullptr);
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        if (oldXdg_)
            ::setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

    std::string defaultsFile() const { return gsDefaultSettingsFileName(); }

    // Writes a file behind the profile service's back.
    std::string writeSettings(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        return path;
    }

    zuvtest::ScratchDir scratch_;
    std::optional<std::string> oldXdg_;
    zuvtest::MessageLog messages_;
};
