// A scratch settings folder for each test: XDG_CONFIG_HOME points into a
// temporary folder that is removed afterwards, no hooks are filled and the
// random generator has a fixed seed.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/settings/settings.h"
#include "ui/common/settings_hooks.h"
#include "data/display/isosurface_data.h"
#include "platform/system/profile.h"

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zuv-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = std::string(old);
        ::setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
        std::filesystem::create_directories(configDir());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        gsSetIniPrefix(nullptr);
        gsSettingsHooks = SettingsHooks{};
        gsSetRandomSeed(1);
        // As after start-up: the iso-surface records exist, so that their
        // keys are written.
        isClearIsoSurfaces();
    }

    void TearDown() override {
        isFreeIsoSurfaces();
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        if (oldXdg_)
            ::setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string configDir() const { return dir_ + "/config/zuv"; }
    // A path outside the settings folder, as a project's settings file.
    std::string projectFile(const std::string& name) const { return dir_ + "/" + name; }

    // Writes a file behind the profile service's back.
    void writeText(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    }

    std::string readText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string dir_;
    std::optional<std::string> oldXdg_;
};
