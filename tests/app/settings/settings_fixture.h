// A scratch settings folder for each test: XDG_CONFIG_HOME points into a
// temporary folder that is removed afterwards, no hooks are filled and the
// random generator has a fixed seed.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/settings.h"
#include "foundation/settings_registry.h"
#include "ui/common/settings_hooks.h"
#include "data/datasets/material.h"
#include "data/datasets/material_options.h"
#include "data/display/isosurface_data.h"
#include "data/map/coverage/coverage.h"
#include "data/models/modflow/modflow_options.h"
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
        // Reading settings places the packages' IUNIT slots; later tests put
        // packages by them, so they go back as they were, as does every
        // variable a key fills (tests set them all to test values).
        savedSlots_ = mfIunitSlots;
        saveKeyVariables();
        // The material keys read into the template new materials copy and
        // write the current material: a material an earlier New left current
        // would be written in place of the values the test set.
        savedDefaultMaterial_ = mlDefaultMaterial;
        savedCurrentMaterial_ = mlCurrentMaterial;
        mlCurrentMaterial = nullptr;
        // As after start-up: the iso-surface records exist, so that their
        // keys are written.
        isClearIsoSurfaces();
        // A fresh start makes the first coverage where there is none; a test
        // that found none takes it away again, for a later test that starts
        // its own map (feInitCoverages) would drop it unfreed.
        hadCoverages_ = coverages != nullptr;
    }

    void TearDown() override {
        restoreKeyVariables();
        mfIunitSlots = savedSlots_;
        mlDefaultMaterial = savedDefaultMaterial_;
        mlCurrentMaterial = savedCurrentMaterial_;
        isFreeIsoSurfaces();
        if (!hadCoverages_) feFreeAllCoverages();
        // A test that moved the defaults file behind a prefix of its own
        // would send a later program run's Save Defaults there.
        gsSetIniPrefix(nullptr);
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
    // The bytes a key's variable takes; keys inside records (whose record a
    // test may free or replace) are left to the tests that make them.
    static std::size_t keyBytes(const StKey& k) {
        switch (k.kind) {
        case stkInt:
        case stkSetInt:
        case stkFloat: return 4;
        case stkBool: return 1;
        case stkDouble:
        case stkDoubleAsFloat: return 8;
        case stkFont:
        case stkStockFont: return sizeof(FontValue);
        case stkString: return k.capacity;
        default: return 0;
        }
    }
    void saveKeyVariables() {
        savedKeys_.clear();
        for (const StBlock* b : stAllBlocks())
            for (const StKey& k : b->keys) {
                const std::size_t n = keyBytes(k);
                if (k.base || !k.target || n == 0) continue;
                const auto* at = static_cast<const unsigned char*>(k.target);
                savedKeys_.push_back({k.target, std::vector<unsigned char>(at, at + n)});
            }
    }
    void restoreKeyVariables() {
        for (auto it = savedKeys_.rbegin(); it != savedKeys_.rend(); ++it)
            std::memcpy(it->first, it->second.data(), it->second.size());
        savedKeys_.clear();
    }

    std::vector<std::pair<void*, std::vector<unsigned char>>> savedKeys_;
    std::string dir_;
    std::optional<std::string> oldXdg_;
    MfIunitSlots savedSlots_{};
    MaterialProperties savedDefaultMaterial_{};
    Material* savedCurrentMaterial_ = nullptr;
    bool hadCoverages_ = false;
};
