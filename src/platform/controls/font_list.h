// The installed font families the font dialog offers, through fontconfig.
#pragma once

#include <string>
#include <vector>

namespace platform::ctl {

struct FontFamily {
    std::string name;
    bool fixedPitch = false;
};

// Families of scalable (outline) fonts, sorted without regard to case, each
// once.
std::vector<FontFamily> listScalableFamilies();
// The installed family fontconfig picks for a face name (so that a font
// chosen on another system, "Arial" say, opens on its stand-in); empty when
// fontconfig offers nothing.
std::string closestInstalledFamily(const std::string& face);

}  // namespace platform::ctl
