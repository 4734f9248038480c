// AVI files written through the codec library: Motion JPEG (full-range
// 4:2:2, every frame a key frame) at the stream header's rate. A frame
// arrives as a device-independent bitmap of 8, 16, 24 or 32 bits and is
// converted to the codec's layout (full-range 4:2:2) as it is encoded.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "work/media/avi/vid_encode.h"

// Serves for both kinds of stream. A raw stream holds the header and the AVStream; a compressing
// stream made from it shares that AVStream and adds the encoder, the picture format and the
// buffers.
struct VidStream {
    // Points back to the file, which owns this object.
    VidFile* file = nullptr;
    VidStream* raw = nullptr;  // a compressing stream's raw stream
    bool compressed = false;
    bool released = false;
    AviStreamHeader header{};
    AviCompressOptions options{};
    AVStream* stream = nullptr;
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int bits = 0;
    int width = 0;
    int height = 0;
    bool topDown = false;
    // Bytes of one DIB row with its padding to a multiple of four.
    std::size_t rowBytes = 0;
    // Each entry is 0xFFRRGGBB, whatever the byte order of the DIB's colour table.
    std::uint32_t palette[256] = {};
    // 16-bit rows: 555 or 565.
    int sixteen = 0;
    // The picture as red, green, blue rows of an even width: an odd row
    // repeats its last pixel, so that the last chroma sample is that pixel's
    // own colour rather than a blend with what lies past the edge.
    int evenWidth = 0;
    std::vector<std::uint8_t> rgb;
    // Rows of 24 or 32 bits and an even width go to the conversion as they
    // are, blue first, bottom-up rows by a negative stride: it answers
    // exactly as for the red, green, blue copy (every colour tried), which
    // cost a pass over the picture.
    bool direct = false;
    SwsContext* convert = nullptr;

    // One row of the DIB as red, green, blue. Five or six bits of a channel
    // become eight by repeating their top bits, so that white stays white.
    void rowRgb(const std::uint8_t* in, std::uint8_t* row) {
        std::uint8_t* o = row;
        for (int x = 0; x < width; ++x, o += 3) {
            switch (bits) {
            case 8: {
                const std::uint32_t c = palette[in[x]];
                o[0] = static_cast<std::uint8_t>(c >> 16), o[1] = static_cast<std::uint8_t>(c >> 8),
                o[2] = static_cast<std::uint8_t>(c);
                break;
            }
            case 16: {
                // Pixels of 16 bits are stored low byte first.
                const unsigned v = in[2 * x] | in[2 * x + 1] << 8;
                unsigned r, g, b;
                if (sixteen == 565) {
                    r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
                    // Six bits become eight: 63 gives 252 | 3 = 255. After either branch g is a
                    // full byte, whereas r and b still have five bits and are widened below, where
                    // 31 gives 248 | 7 = 255.
                    g = g << 2 | g >> 4;
                } else {
                    r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                    g = g << 3 | g >> 2;
                }
                o[0] = static_cast<std::uint8_t>(r << 3 | r >> 2), o[1] = static_cast<std::uint8_t>(g),
                o[2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
                break;
            }
            // DIB pixels are stored blue, green, red; a fourth byte is ignored.
            case 24: o[0] = in[3 * x + 2], o[1] = in[3 * x + 1], o[2] = in[3 * x]; break;
            default: o[0] = in[4 * x + 2], o[1] = in[4 * x + 1], o[2] = in[4 * x]; break;
            }
        }
        // After the loop `o` stands just past the last pixel, so the three bytes before it are
        // that pixel. The row buffer must hold evenWidth pixels.
        if (evenWidth > width) o[0] = o[-3], o[1] = o[-2], o[2] = o[-1];
    }
};

// Owns its streams. They are held by pointer, so the handles given to callers stay valid as the
// vector grows, until vidiFileRelease deletes the file.
struct VidFile {
    AVFormatContext* format = nullptr;
    std::string name;
    bool headerWritten = false;
    // Once a packet or the header could not be written this stays set, and every later frame write
    // reports failure.
    bool failed = false;
    std::vector<std::unique_ptr<VidStream>> streams;
};

namespace {

constexpr long kFailed = -1;

// Reads a little-endian value byte by byte, so the address needs no alignment.
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Takes every packet the encoder has ready. Needing more input and having reached the end are both
// normal ways to stop. A failed write is noted in the file and the draining goes on, so callers
// must look at `failed` as well as the result.
bool writePacket(VidStream& s) {
    VidFile& f = *s.file;
    for (;;) {
        const int r = avcodec_receive_packet(s.encoder, s.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        // The muxer may choose its own time base when the header is written, so encoder times have
        // to be converted.
        av_packet_rescale_ts(s.packet, s.encoder->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        if (av_interleaved_write_frame(f.format, s.packet) < 0) f.failed = true;
    }
}

// Drains the encoder and frees what the stream holds of the codec library.
void finishStream(VidStream& s) {
    // Packets can go to the file only after its header. Sending a null frame tells the encoder
    // that no more input follows, and it then gives up what it still holds.
    if (s.encoder && s.file && s.file->headerWritten) {
        if (avcodec_send_frame(s.encoder, nullptr) >= 0) writePacket(s);
    }
    // Everything freed here is left null, so a second call, from vidiFileRelease after
    // vidiStreamRelease, finds nothing to do. A raw stream has none of these to begin with.
    avcodec_free_context(&s.encoder);
    sws_freeContext(s.convert);
    s.convert = nullptr;
    av_frame_free(&s.frame);
    av_packet_free(&s.packet);
}

}  // namespace

// Maps quality 0 to 10000 onto quantisers 31 to 2, where a lower quantiser keeps more detail.
// Values outside are clamped and the division truncates: 7500 gives 2 + 7 = 9.
int vidQuantiserForQuality(long quality) {
    if (quality < 0) quality = 0;
    if (quality > 10000) quality = 10000;
    return static_cast<int>(2 + (10000 - quality) * 29 / 10000);
}

// The log level is global to the process, not tied to one file.
void vidiFileInit() { av_log_set_level(AV_LOG_ERROR); }

void vidiFileExit() {}

void vidiClear() {}

// Returns 0 or a negative value, which is the library's own code when the file cannot be opened.
// On success the caller holds the file until vidiFileRelease.
long vidiFileOpen(VidFile** out, const char* name, unsigned mode) {
    if (!out || !name || !*name || mode != VID_OPEN_CREATE_WRITE) return kFailed;
    *out = nullptr;
    auto f = std::make_unique<VidFile>();
    f->name = name;
    if (avformat_alloc_output_context2(&f->format, nullptr, "avi", name) < 0 || !f->format) return kFailed;
    const int r = avio_open(&f->format->pb, name, AVIO_FLAG_WRITE);
    if (r < 0) {
        // VidFile has no destructor that frees the format context, so it is done by hand.
        avformat_free_context(f->format);
        return r;
    }
    *out = f.release();
    return 0;
}

// Streams must be created before the file header is written, because the header describes them
// all.
long vidiFileCreateStream(VidFile* file, VidStream** out, const AviStreamHeader* header) {
    if (!file || !out || !header || file->headerWritten) return kFailed;
    *out = nullptr;
    // Rate and scale each become a denominator below, so neither may be zero.
    if (std::memcmp(header->type, "vids", 4) != 0 || header->rate == 0 || header->scale == 0) return kFailed;
    auto s = std::make_unique<VidStream>();
    s->file = file;
    s->header = *header;
    s->stream = avformat_new_stream(file->format, nullptr);
    if (!s->stream) return kFailed;
    // One tick lasts scale / rate seconds: scale 1 and rate 25 give 1/25, and the frame rate is
    // the inverse, 25/1.
    s->stream->time_base = AVRational{static_cast<int>(header->scale), static_cast<int>(header->rate)};
    s->stream->avg_frame_rate = AVRational{static_cast<int>(header->rate), static_cast<int>(header->scale)};
    // The 64 bytes of the header need not end in a zero, so one is added.
    char name[65];
    std::memcpy(name, header->name, 64);
    name[64] = 0;
    if (*name) av_dict_set(&s->stream->metadata, "title", name, 0);
    *out = s.get();
    file->streams.push_back(std::move(s));
    return 0;
}

// Adds no stream to the AVI file: the result encodes into the raw stream's AVStream. It is owned
// by the same file.
long vidiMakeCompressedStream(VidStream** out, VidStream* raw, const AviCompressOptions* options) {
    if (!out || !raw || raw->compressed || !options) return kFailed;
    *out = nullptr;
    auto s = std::make_unique<VidStream>();
    s->file = raw->file;
    s->raw = raw;
    s->compressed = true;
    s->header = raw->header;
    s->options = *options;
    s->stream = raw->stream;
    *out = s.get();
    raw->file->streams.push_back(std::move(s));
    return 0;
}

// Reads the DIB header, sets up the encoder and the colour conversion, and writes the file header
// if that is still to be done. It must succeed before frames are written and can do so only once
// per stream.
long vidiStreamSetFormat(VidStream* s, long position, const void* format, long size) {
    if (!s || !s->compressed || s->encoder || !format || size < 40 || position != 0) return kFailed;
    VidFile& f = *s->file;
    const auto* b = static_cast<const std::uint8_t*>(format);
    const std::uint32_t headerSize = u32(b);
    const std::int32_t width = static_cast<std::int32_t>(u32(b + 4));
    const std::int32_t height = static_cast<std::int32_t>(u32(b + 8));
    const int bits = b[14] | b[15] << 8;
    const std::uint32_t compression = u32(b + 16);
    std::uint32_t used = u32(b + 32);
    // A negative height means that rows are stored from the top. INT32_MIN is refused because it
    // has no positive counterpart.
    if (headerSize < 40 || headerSize > static_cast<std::uint32_t>(size) || width <= 0 || height == 0 ||
        height == INT32_MIN || width > 16384 || (height > 16384 || height < -16384))
        return kFailed;
    s->width = width;
    s->height = height < 0 ? -height : height;
    s->topDown = height < 0;
    // The codec works on even sizes of 4:2:2 chroma; JPEG takes any width.
    if (bits == 8 && compression == 0) {
        // A count of 0 stands for the full 256 colours, and a larger count is cut to the size of
        // the palette.
        if (used == 0 || used > 256) used = 256;
        // Summed in 64 bits so that a large header size cannot wrap past the check. A 40-byte
        // header with 256 colours needs 1064 bytes.
        if (static_cast<std::uint64_t>(headerSize) + 4ull * used > static_cast<std::uint64_t>(size)) return kFailed;
        for (std::uint32_t i = 0; i < used; ++i) {
            const std::uint8_t* q = b + headerSize + 4 * i;
            s->palette[i] = 0xFF000000u | std::uint32_t(q[2]) << 16 | std::uint32_t(q[1]) << 8 | q[0];
        }
        s->bits = 8;
    } else if (bits == 16 && compression == 0) {
        s->bits = 16;
        s->sixteen = 555;
    } else if (bits == 16 && compression == 3) {
        s->bits = 16;
        // With compression 3 the three channel masks follow the header, so the format must be 12
        // bytes longer. Only the 565 and 555 layouts are accepted.
        if (static_cast<std::uint64_t>(headerSize) + 12 > static_cast<std::uint64_t>(size)) return kFailed;
        const std::uint32_t red = u32(b + headerSize), green = u32(b + headerSize + 4), blue = u32(b + headerSize + 8);
        if (red == 0xF800 && green == 0x07E0 && blue == 0x1F)
            s->sixteen = 565;
        else if (red == 0x7C00 && green == 0x03E0 && blue == 0x1F)
            s->sixteen = 555;
        else
            return kFailed;
    } else if (bits == 24 && compression == 0) {
        s->bits = 24;
    } else if (bits == 32 && compression == 0) {
        s->bits = 32;
    } else {
        return kFailed;
    }
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    s->rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    s->evenWidth = width + (width & 1);
    // Only 24 and 32 bits with an even width can skip the copy; palettes, 16-bit pixels and odd
    // widths go through `rgb`.
    s->direct = (s->bits == 24 || s->bits == 32) && width == s->evenWidth;
    if (!s->direct) s->rgb.resize(static_cast<std::size_t>(s->evenWidth) * 3 * static_cast<std::size_t>(s->height));

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) return kFailed;
    s->encoder = avcodec_alloc_context3(codec);
    s->frame = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (!s->encoder || !s->frame || !s->packet) return kFailed;
    AVCodecContext* c = s->encoder;
    c->width = s->width;
    c->height = s->height;
    c->pix_fmt = AV_PIX_FMT_YUVJ422P;
    c->color_range = AVCOL_RANGE_JPEG;
    c->time_base = s->stream->time_base;
    c->framerate = s->stream->avg_frame_rate;
    c->thread_count = 1;
    c->gop_size = 1;
    const int quantiser = vidQuantiserForQuality(s->options.quality);
    // Fixed quality instead of a bit rate: the quantiser is given in the library's lambda units,
    // and equal limits leave the encoder no room to vary it.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * quantiser;
    c->qmin = c->qmax = quantiser;
    c->codec_tag = MKTAG('M', 'J', 'P', 'G');
    if (avcodec_open2(c, codec, nullptr) < 0) return kFailed;
    if (avcodec_parameters_from_context(s->stream->codecpar, c) < 0) return kFailed;
    s->stream->codecpar->codec_tag = MKTAG('M', 'J', 'P', 'G');
    s->frame->format = AV_PIX_FMT_YUVJ422P;
    s->frame->width = c->width;
    s->frame->height = c->height;
    s->frame->color_range = AVCOL_RANGE_JPEG;
    // Rows aligned to 32 bytes leave room for the repeated pixel of an odd width.
    if (av_frame_get_buffer(s->frame, 32) < 0 || s->frame->linesize[0] < s->evenWidth) return kFailed;
    // These names give the byte order in memory, so the blue-first DIB rows are the BGR layouts.
    const AVPixelFormat layout =
        !s->direct ? AV_PIX_FMT_RGB24 : (s->bits == 24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0);
    // Source and target have the same size, so only the colour layout changes and chroma is halved
    // across. The full range is set separately below.
    s->convert = sws_getContext(s->evenWidth, s->height, layout, s->evenWidth, s->height, AV_PIX_FMT_YUV422P,
                                SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!s->convert) return kFailed;
    // Full range in and out: the planes are those of the JPEG layout.
    const int* table = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(s->convert, table, 1, table, 1, 0, 1 << 16, 1 << 16);
    // The header can be written only now, since it needs the codec parameters copied above. From
    // here on the file accepts no new streams.
    if (!f.headerWritten) {
        if (avformat_write_header(f.format, nullptr) < 0) {
            f.failed = true;
            return kFailed;
        }
        f.headerWritten = true;
    }
    return 0;
}

// Encodes exactly one frame, with `start` as its time in units of the stream's time base. Both
// counts are cleared first, so a failed call reports nothing written.
long vidiStreamWrite(VidStream* s, long start, long samples, const void* bits, long bytes, long* samplesWritten,
                     long* bytesWritten) {
    if (samplesWritten) *samplesWritten = 0;
    if (bytesWritten) *bytesWritten = 0;
    if (!s || !s->encoder || !bits || samples != 1 || start < 0) return kFailed;
    // The buffer may be larger than the picture but not smaller.
    const std::size_t need = s->rowBytes * static_cast<std::size_t>(s->height);
    if (bytes < 0 || static_cast<std::size_t>(bytes) < need) return kFailed;
    const auto* base = static_cast<const std::uint8_t*>(bits);
    // The encoder may still refer to the last frame's buffer; this gives the frame one of its own
    // before it is overwritten.
    if (av_frame_make_writable(s->frame) < 0) return kFailed;
    const std::uint8_t* planes[4] = {};
    int strides[4] = {};
    if (s->direct) {
        // Rows stored from the bottom are read from the last one up.
        const int rowBytes = static_cast<int>(s->rowBytes);
        // With 3 rows of 16 bytes stored from the bottom, reading starts at byte 32 and steps back
        // by 16.
        planes[0] = s->topDown ? base : base + s->rowBytes * static_cast<std::size_t>(s->height - 1);
        strides[0] = s->topDown ? rowBytes : -rowBytes;
    } else {
        const std::size_t stride = static_cast<std::size_t>(s->evenWidth) * 3;
        for (int y = 0; y < s->height; ++y) {
            // Rows stored from the bottom come last first.
            const std::uint8_t* in = base + s->rowBytes * static_cast<std::size_t>(s->topDown ? y : s->height - 1 - y);
            s->rowRgb(in, s->rgb.data() + stride * static_cast<std::size_t>(y));
        }
        planes[0] = s->rgb.data();
        strides[0] = static_cast<int>(stride);
    }
    sws_scale(s->convert, planes, strides, 0, s->height, s->frame->data, s->frame->linesize);
    s->frame->pts = start;
    s->frame->quality = s->encoder->global_quality;
    s->frame->pict_type = AV_PICTURE_TYPE_I;
    if (avcodec_send_frame(s->encoder, s->frame) < 0 || !writePacket(*s)) return kFailed;
    // writePacket succeeds even when the file could not be written, so the flag is checked
    // separately.
    if (s->file->failed) return kFailed;
    if (samplesWritten) *samplesWritten = 1;
    // Reports the size of the DIB taken in, not of the encoded packet.
    if (bytesWritten) *bytesWritten = static_cast<long>(need);
    return 0;
}

// Ends the encoding, but the object stays in the file's list until vidiFileRelease, so a repeated
// release returns at once.
unsigned long vidiStreamRelease(VidStream* s) {
    if (!s || s->released) return 0;
    s->released = true;
    finishStream(*s);
    return 0;
}

// The order matters: encoders are drained while packets can still be added, the trailer follows
// the last packet, then the output is closed, and the format context goes last because it owns the
// AVStreams. Every stream handle of the file is invalid afterwards.
unsigned long vidiFileRelease(VidFile* f) {
    if (!f) return 0;
    for (auto& s : f->streams) finishStream(*s);
    unsigned long result = 0;
    // A trailer may be written only after a header. A result of 1 means that the trailer or the
    // closing failed.
    if (f->headerWritten && av_write_trailer(f->format) < 0) result = 1;
    if (f->format && f->format->pb && avio_closep(&f->format->pb) < 0) result = 1;
    avformat_free_context(f->format);
    delete f;
    return result;
}
