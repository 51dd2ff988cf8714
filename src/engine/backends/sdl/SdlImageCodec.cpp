#include "engine/backends/sdl/SdlImageCodec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/core/WriteProblem.h"

namespace engine {

namespace {

// PNG writing
// Needs:   a screenshot written fast enough to take one a frame: a 1080 x 1920 picture in a few
//          milliseconds, as a PNG that any reader takes.
// How:     every row is filtered by its difference to the row above (PNG's "Up" filter: cheap, and a
//          UI repeats itself downwards), and the rows are deflated at zlib's fastest level in strips
//          of a fixed height on a few threads at once. Each strip ends on a byte boundary (a sync
//          flush), so the strips laid end to end are one zlib stream; its checksum is put together
//          from theirs. libpng writes the file around that stream. The strips do not depend on the
//          number of threads, so the same picture always gives the same file.
constexpr int32_t kStripRows = 128;
constexpr int kCompressionLevel = 1;
constexpr int32_t kMaxThreads = 4;
constexpr uint8_t kUpFilter = 2;
// Pieces of the zlib stream per IDAT chunk.
constexpr size_t kChunkBytes = size_t{1} << 20;

struct Strip {
    std::vector<uint8_t> deflated;
    uLong adler = 0;
    uLong length = 0;
    bool ok = false;
};

void CompressStrip(const Texture2D& image, int32_t y0, int32_t y1, bool last, Strip& out) {
    const size_t rowBytes = static_cast<size_t>(image.Width()) * 4;
    std::vector<uint8_t> filtered((rowBytes + 1) * static_cast<size_t>(y1 - y0));
    uint8_t* dst = filtered.data();
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* row = image.Row(y);
        *dst++ = kUpFilter;
        if (y == 0) {
            std::memcpy(dst, row, rowBytes);
        } else {
            const uint8_t* above = image.Row(y - 1);
            for (size_t i = 0; i < rowBytes; ++i)
                dst[i] = static_cast<uint8_t>(row[i] - above[i]);
        }
        dst += rowBytes;
    }
    out.length = static_cast<uLong>(filtered.size());
    out.adler = adler32(adler32(0, nullptr, 0), filtered.data(), static_cast<uInt>(filtered.size()));

    z_stream z{};
    // Raw deflate: the zlib header and checksum are written once, around all the strips.
    if (deflateInit2(&z, kCompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    out.deflated.resize(deflateBound(&z, out.length) + 64);
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = out.deflated.data();
    z.avail_out = static_cast<uInt>(out.deflated.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    out.ok = (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0 && z.avail_out > 0;
    out.deflated.resize(z.total_out);
    deflateEnd(&z);
}

// The picture's rows, filtered and deflated, as one zlib stream. False when zlib fails.
bool DeflateRows(const Texture2D& image, std::vector<uint8_t>& stream) {
    const int32_t height = image.Height();
    const int32_t count = (height + kStripRows - 1) / kStripRows;
    std::vector<Strip> strips(static_cast<size_t>(count));
    std::atomic<int32_t> next{0};
    auto work = [&] {
        for (int32_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            const int32_t y0 = i * kStripRows;
            CompressStrip(image, y0, std::min(height, y0 + kStripRows), i == count - 1,
                          strips[static_cast<size_t>(i)]);
        }
    };
    const auto cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    const int32_t threads = std::clamp(std::min(cores, count), 1, kMaxThreads);
    std::vector<std::thread> helpers;
    for (int32_t i = 1; i < threads; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();

    // CMF 0x78 (deflate, 32 KiB window), FLG 0x01 (fastest level; the header's check bits).
    stream = {0x78, 0x01};
    uLong adler = adler32(0, nullptr, 0);
    for (const Strip& strip : strips) {
        if (!strip.ok) return false;
        stream.insert(stream.end(), strip.deflated.begin(), strip.deflated.end());
        adler = adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.length));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(static_cast<uint8_t>(adler >> shift));
    return true;
}

// Where libpng's error message goes before it jumps back.
struct PngFailure {
    char message[256] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here, so this function holds nothing that needs a
// destructor.
bool WritePngFile(std::FILE* file, int32_t width, int32_t height, const uint8_t* stream, size_t length,
                  PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    if (png == nullptr) {
        std::snprintf(failure.message, sizeof failure.message, "libpng cannot start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        if (failure.message[0] == '\0')
            std::snprintf(failure.message, sizeof failure.message, "libpng failed");
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    static const png_byte kIdat[5] = "IDAT";
    static const png_byte kIend[5] = "IEND";
    for (size_t at = 0; at < length; at += kChunkBytes)
        png_write_chunk(png, kIdat, stream + at, std::min(kChunkBytes, length - at));
    png_write_chunk(png, kIend, nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::shared_ptr<Texture2D> SdlImageCodec::Decode(const std::string& path, const std::string& name) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        Log::Debug("image: cannot read " + path + ": " + IMG_GetError());
        return nullptr;
    }
    // RGBA32 is the byte order R, G, B, A in memory whatever the machine's endianness: the texture's.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        Log::Debug("image: cannot convert " + path + " to RGBA: " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(name, rgba->w, rgba->h);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    if (SDL_LockSurface(rgba) == 0) {
        const auto* source = static_cast<const uint8_t*>(rgba->pixels);
        for (int32_t y = 0; y < rgba->h; ++y)
            std::memcpy(texture->Row(y), source + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                        rowBytes);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return texture;
}

bool SdlImageCodec::EncodePng(const Texture2D& image, const std::string& path) {
    if (image.Width() <= 0 || image.Height() <= 0) {
        Log::Warning("png: " + path + ": the image '" + image.Name() + "' is empty; nothing written");
        return false;
    }
    std::vector<uint8_t> stream;
    if (!DeflateRows(image, stream)) {
        Log::Warning("png: cannot write " + path + ": zlib failed");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        const std::string reason = std::strerror(errno);
        Log::Warning("png: cannot write " + path + " (" + WriteProblem(path, reason) + ")");
        return false;
    }
    PngFailure failure;
    bool written = WritePngFile(file, image.Width(), image.Height(), stream.data(), stream.size(), failure);
    if (std::fclose(file) != 0 && written) {
        std::snprintf(failure.message, sizeof failure.message, "%s", std::strerror(errno));
        written = false;
    }
    if (!written) {
        Log::Warning("png: cannot write " + path + ": " + failure.message);
        std::remove(path.c_str());
    }
    return written;
}

}  // namespace engine
