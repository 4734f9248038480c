// Bitmaps, icons and cursors from PNG pictures.
#include "compile_internal.h"

namespace rescomp::detail {

void Unit::image(ByteWriter& w, bool cursor) {
    Token at = peek();
    std::string file = string("the PNG file name");
    std::replace(file.begin(), file.end(), '\\', '/');
    fs::path p(file);
    if (p.is_relative()) p = dirOf(at) / p;
    std::string png;
    if (!readWholeFile(p.string(), png)) error(at, "cannot read '" + p.string() + "'");
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool ok = png.size() >= 24 && std::equal(std::begin(kSignature), std::end(kSignature), png.begin(),
                                              [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
    ok = ok && png.compare(12, 4, "IHDR") == 0;
    if (!ok) error(at, "'" + p.string() + "' is not a PNG image");
    if (cursor) {
        auto be32 = [&](std::size_t o) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[o + i]);
            return static_cast<std::int64_t>(v);
        };
        std::int64_t width = be32(16), height = be32(20);
        expect(",", "after the cursor's file name");
        Token hot = peek();
        std::int64_t x = integer(0, 0xFFFF, "hot spot x");
        expect(",", "after the hot spot's x");
        std::int64_t y = integer(0, 0xFFFF, "hot spot y");
        if (x >= width || y >= height)
            error(hot, "hot spot (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the " +
                           std::to_string(width) + "x" + std::to_string(height) + " image");
        w.u16(static_cast<std::uint64_t>(x));
        w.u16(static_cast<std::uint64_t>(y));
    }
    w.raw(png);
}

}  // namespace rescomp::detail
