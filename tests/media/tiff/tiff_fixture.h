// What the TIFF tests share: files made by the image tools, the pixels
// ImageMagick reads from a file, TIFF files built byte by byte, and
// textures read by the reader.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/message_log.h"
#include "support/scratch.h"
#include "support/tool_run.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"

namespace tifftest {

inline const char* kConvert = "/usr/bin/convert";
inline const char* kTiffcp = "/usr/bin/tiffcp";

// Runs a tool; a failure to run or a non-zero status fails the test.
inline bool tool(const std::vector<std::string>& argv, const std::string& dir, std::string* output = nullptr) {
    const zuvtest::ToolRun run = zuvtest::runToolArgv(argv, dir);
    if (output) *output = run.output + run.errors;
    EXPECT_TRUE(run.started && run.status == 0) << argv[0] << " " << (argv.size() > 1 ? argv[1] : "") << ": "
                                                << run.errors;
    return run.started && run.status == 0;
}

// The pixels ImageMagick reads from a file: red, green, blue bytes, rows
// from the top.
inline std::vector<std::uint8_t> magickPixels(const std::string& file, const zuvtest::ScratchDir& dir) {
    const std::string out = dir.file("magick.rgb");
    if (!tool({kConvert, file, "-depth", "8", "rgb:" + out}, dir.path().string())) return {};
    const std::string bytes = zuvtest::readWholeFile(out);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A binary PPM of width x height red, green, blue bytes.
inline std::string ppm(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::string s = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    s.append(rgb.begin(), rgb.end());
    return s;
}

// Pixels of a repeatable pattern with `colours` distinct colours.
inline std::vector<std::uint8_t> pattern(int width, int height, int colours, unsigned seed = 7) {
    std::vector<std::uint8_t> palette(3 * colours);
    std::srand(seed);
    for (auto& c : palette) c = static_cast<std::uint8_t>(std::rand() & 0xFF);
    std::vector<std::uint8_t> rgb(3 * std::size_t(width) * height);
    for (int i = 0; i < width * height; ++i) {
        const int k = (i * 7 + i / width * 3) % colours;
        for (int c = 0; c < 3; ++c) rgb[3 * i + c] = palette[3 * k + c];
    }
    return rgb;
}

// A TIFF file of one directory built from its entries, little- or
// big-endian. Entry values that do not fit in four bytes go after the
// directory; `strips` are laid out after the header and the StripOffsets
// entry (tag 273, if listed with no values) points at them.
struct Entry {
    std::uint16_t tag, type;
    std::vector<std::uint32_t> values;
    std::uint32_t count = 0xFFFFFFFF;  // the count written: values.size() unless set
};

inline std::string tiffBytes(const std::vector<Entry>& entries, const std::vector<std::string>& strips,
                             bool bigEndian = false) {
    auto put = [&](std::string& s, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            const int shift = 8 * (bigEndian ? n - 1 - i : i);
            s.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    };
    std::string head = bigEndian ? "MM" : "II";
    put(head, 42, 2);
    std::string data;
    std::vector<std::uint32_t> offsets;
    std::uint32_t at = 8;
    for (const std::string& s : strips) {
        offsets.push_back(at);
        data += s;
        at += static_cast<std::uint32_t>(s.size());
    }
    const std::uint32_t dir = at;
    put(head, dir, 4);
    std::string directory, extra;
    put(directory, static_cast<std::uint32_t>(entries.size()), 2);
    const std::uint32_t extraAt = dir + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    for (const Entry& e : entries) {
        std::vector<std::uint32_t> values = e.values;
        if (e.tag == 273 && values.empty()) values = offsets;
        const int size = e.type == 4 ? 4 : e.type == 3 ? 2 : 1;
        put(directory, e.tag, 2);
        put(directory, e.type, 2);
        put(directory, e.count != 0xFFFFFFFF ? e.count : static_cast<std::uint32_t>(values.size()), 4);
        std::string v;
        for (std::uint32_t x : values) put(v, x, size);
        if (v.size() <= 4) {
            v.resize(4, '\0');
            directory += v;
        } else {
            put(directory, extraAt + static_cast<std::uint32_t>(extra.size()), 4);
            extra += v;
        }
    }
    put(directory, 0, 4);
    return head + data + directory + extra;
}

// One strip placed at the end of the file, after the directory, so that a
// strip shorter than its rows ends with the file.
inline std::string tiffWithTrailingStrip(std::vector<Entry> entries, const std::string& strip) {
    for (Entry& e : entries)
        if (e.tag == 273) e.values = {0};
    const auto at = static_cast<std::uint32_t>(tiffBytes(entries, {}).size());
    for (Entry& e : entries)
        if (e.tag == 273) e.values = {at};
    return tiffBytes(entries, {}) + strip;
}

// The entries of a one-strip image; strip offsets filled in by tiffBytes.
inline std::vector<Entry> plainEntries(std::uint32_t width, std::uint32_t height, int bits, int samples,
                                       int photometric, std::uint32_t stripBytes) {
    std::vector<Entry> e = {{256, 4, {width}},       {257, 4, {height}},      {258, 3, {std::uint32_t(bits)}},
                            {259, 3, {1}},           {262, 3, {std::uint32_t(photometric)}}, {273, 4, {}},
                            {277, 3, {std::uint32_t(samples)}}, {278, 4, {height}}, {279, 4, {stripBytes}}};
    if (samples == 3) e[2] = {258, 3, {std::uint32_t(bits), std::uint32_t(bits), std::uint32_t(bits)}};
    return e;
}

// A 2D texture read from a file; its texels are freed with it.
struct ReadTexture {
    Texture texture;
    int result = -1;
    explicit ReadTexture(const std::string& path, int mode = 0) {
        texture.type = 2;
        texture.mode = mode;
        result = tfReadTiffTexture(path.c_str(), &texture);
    }
    ~ReadTexture() { std::free(texture.image.texels); }
    // Texel rows from the top, RGB, as ImageMagick gives them.
    std::vector<std::uint8_t> topDownRgb() const {
        const TexImage& im = texture.image;
        std::vector<std::uint8_t> rgb;
        if (!im.texels) return rgb;
        for (int y = im.height - 1; y >= 0; --y)
            for (int x = 0; x < im.width; ++x)
                for (int c = 0; c < 3; ++c) rgb.push_back(im.texels[4 * (std::size_t(y) * im.width + x) + c]);
        return rgb;
    }
};

// The code named in the last warning, or -1.
inline int reportedCode(const zuvtest::MessageLog& log) {
    if (log.empty()) return -1;
    const std::string& text = log.all().back().second;
    const std::size_t at = text.rfind("(code ");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
}

}  // namespace tifftest
