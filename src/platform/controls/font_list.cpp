/*
 * Asks fontconfig for installed fonts and turns its answers into plain family names. One function
 * lists the scalable families, dropping repeated names and sorting the rest; the other lets
 * fontconfig substitute a face name and reports the family of the best match. Both call FcInit
 * themselves, report failure as an empty result and destroy the fontconfig objects they made
 * before returning.
 */
#include "platform/controls/font_list.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/controls/list_model.h"

namespace platform::ctl {

std::vector<FontFamily> listScalableFamilies() {
    std::vector<FontFamily> out;
    if (!FcInit()) return out;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_SCALABLE, static_cast<char*>(nullptr));
    if (!pattern || !objects) {
        if (pattern) FcPatternDestroy(pattern);
        if (objects) FcObjectSetDestroy(objects);
        return out;
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
            // A pattern may carry no FC_SPACING; the call below then leaves this value, and the
            // family counts as proportional.
            int spacing = FC_PROPORTIONAL;
            FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
            FontFamily f{reinterpret_cast<const char*>(family), spacing == FC_MONO || spacing == FC_CHARCELL};
            // The first entry of a family wins, so its spacing decides fixedPitch even if a later
            // entry of the same name differs.
            auto same = [&](const FontFamily& g) { return ListModel::compareNoCase(g.name, f.name) == 0; };
            if (f.name.empty() || std::any_of(out.begin(), out.end(), same)) continue;
            out.push_back(std::move(f));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(out.begin(), out.end(), [](const FontFamily& a, const FontFamily& b) {
        return ListModel::compareNoCase(a.name, b.name) < 0;
    });
    return out;
}

std::string closestInstalledFamily(const std::string& face) {
    std::string out;
    if (face.empty() || !FcInit()) return out;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(""));
    if (!pattern) return out;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    // The substitution rules and defaults must be in the pattern before FcFontMatch, which matches
    // it as it stands.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
            out = reinterpret_cast<const char*>(family);
        // The family string points into match, so it has to be copied to out before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
}

}  // namespace platform::ctl
