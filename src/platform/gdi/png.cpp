/*
 * Converts surfaces to and from PNG through libpng, going through packed rows of three bytes per
 * pixel in red, green, blue order. Both directions route libpng errors to a long jump back into
 * the function that called setjmp, where the libpng structs are destroyed and a flag tells success
 * from failure. Writing goes through an atomic file that is committed only after the last chunk is
 * written. Reading pulls from a memory block through a cursor and hands over the surface only when
 * the whole image has decoded.
 */
#include "platform/gdi/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/system/atomic_file.h"

namespace platform {

namespace {

struct ReadSource {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap. png_error does not return, so the
    // copy below runs only when enough bytes remain.
    if (!src || count > src->size - src->pos) png_error(png, "truncated PNG data");
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

void quietWarning(png_structp, png_const_charp) {}

// Errors end the read or write through its jump buffer; nothing is printed.
[[noreturn]] void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

bool writePng(const Surface& s, const std::string& path) {
    if (s.width <= 0 || s.height <= 0 ||
        s.pixels.size() != static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height))
        return false;
    PlatformAtomicFile file(path);
    if (!file.isOpen()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Allocated before setjmp, so that a long jump out of libpng passes over no construction of
    // it.
    std::vector<png_byte> row(static_cast<std::size_t>(s.width) * 3);
    // Volatile because it is changed after setjmp and read after a possible long jump, when an
    // ordinary local could hold an indeterminate value.
    volatile bool ok = false;
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file.file());
        png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < s.height; ++y) {
            const std::uint32_t* src = s.pixels.data() + static_cast<std::size_t>(y) * s.width;
            for (int x = 0; x < s.width; ++x) {
                row[3 * static_cast<std::size_t>(x)] = static_cast<png_byte>(src[x] >> 16);
                row[3 * static_cast<std::size_t>(x) + 1] = static_cast<png_byte>(src[x] >> 8);
                row[3 * static_cast<std::size_t>(x) + 2] = static_cast<png_byte>(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // A picture that could not be made whole leaves the old file.
    if (!ok) file.discard();
    return ok && file.commit();
}

bool readPng(const void* data, std::size_t size, Surface& out) {
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    ReadSource src{static_cast<const unsigned char*>(data), size, 0};
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;
    Surface result;
    volatile bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_set_read_fn(png, &src, readFromMemory);
        png_set_user_limits(png, 32767, 32767);
        png_read_info(png, info);
        // These transforms bring each PNG layout to three 8-bit samples per pixel: palettes and
        // low-bit greys are expanded, 16-bit samples cut to 8, grey tripled and alpha removed.
        // They must be requested before png_read_update_info, which recomputes the row size
        // checked below.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_strip_alpha(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
        const std::size_t rowBytes = png_get_rowbytes(png, info);
        // The last condition caps the image at 268435456 pixels, so 16384 x 16384 just passes,
        // while 32767 x 32767 meets the side limits but is refused here.
        if (w > 0 && h > 0 && rowBytes == static_cast<std::size_t>(w) * 3 &&
            static_cast<unsigned long long>(w) * h <= (1ULL << 28)) {
            pixels.resize(rowBytes * h);
            rows.resize(h);
            for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + rowBytes * y;
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
            result.resize(static_cast<int>(w), static_cast<int>(h), 0);
            for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i)
                result.pixels[i] = (std::uint32_t(pixels[3 * i]) << 16) | (std::uint32_t(pixels[3 * i + 1]) << 8) |
                                   pixels[3 * i + 2];
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // The caller's surface is replaced only on success and is otherwise left as it was.
    if (ok) out = std::move(result);
    return ok;
}

}  // namespace platform
