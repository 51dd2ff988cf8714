/*
 * Sends pictures through the image codec to files in a temporary folder and back, comparing pixels
 * byte by byte. The tests call the general codec entry points, which reach the SDL implementation
 * because the fixture installs it first. Failure cases check the return value together with the
 * log: reading fails quietly, while writing leaves a warning.
 */
#include "engine/backends/sdl/SdlImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <SDL.h>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class SdlImageCodecTest : public ::testing::Test {
protected:
    // Installation comes before each test because encoding and decoding go through static calls
    // that need a codec in place.
    void SetUp() override { SdlBackend::InstallCodecs(); }

    std::string PathOf(const std::string& file) const { return dir.File(file); }

    TempFolder dir;
};

}  // namespace

TEST_F(SdlImageCodecTest, ReadsBackTheSamePixelsItWroteAsPng) {
    ASSERT_TRUE(ImageCodec::CanDecode());
    ASSERT_TRUE(ImageCodec::CanEncode());
    Texture2D image("source", 5, 3);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            uint8_t* p = image.Row(y) + x * 4;
            p[0] = static_cast<uint8_t>(x * 50);
            p[1] = static_cast<uint8_t>(y * 100);
            p[2] = static_cast<uint8_t>(255 - x * 20 - y);
            // Column 0 is fully transparent yet has colour: pixel (0, 1) is 0, 100, 254, 0. A
            // codec that multiplied colour by alpha, or cleared hidden pixels, would fail the
            // comparison. Elsewhere alpha runs from 58 to 240, and no channel overflows a byte.
            p[3] = static_cast<uint8_t>(x == 0 ? 0 : 60 * x - y);
        }
    }
    const std::string path = PathOf("round-trip.png");
    ASSERT_TRUE(ImageCodec::EncodePng(image, path));

    const std::shared_ptr<Texture2D> read = ImageCodec::Decode(path, "read back");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Name(), "read back");
    EXPECT_EQ(read->Width(), 5);
    EXPECT_EQ(read->Height(), 3);
    EXPECT_EQ(read->Pixels(), image.Pixels()) << "rows from the top, RGBA, alpha kept";
}

TEST_F(SdlImageCodecTest, WritesPicturesOfAnySizeThatReadBackTheSameAndAlwaysAsTheSameFile) {
    // The rows are compressed in strips of a fixed height: sizes either side of a strip's edge, and a
    // picture with flat areas beside noise as a screenshot has.
    struct Size {
        int32_t width;
        int32_t height;
    };
    // Heights 127, 128 and 129 sit around a strip's edge, while 300 and 400 need several strips.
    // The 1 x 1 picture is the smallest possible.
    const Size sizes[] = {{1, 1}, {3, 127}, {17, 128}, {5, 129}, {260, 300}, {1080, 400}};
    uint32_t seed = 1;
    for (const Size& size : sizes) {
        Texture2D image("picture", size.width, size.height);
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                uint8_t* p = image.Row(y) + x * 4;
                // A small pseudo-random generator that relies on unsigned wrap-around. It starts
                // from a fixed seed, so each run builds the same pictures, and it advances on flat
                // pixels too.
                seed = seed * 1664525u + 1013904223u;
                // Blocks of 40 x 50 pixels alternate: (0, 0) is flat, (40, 0) is noise and (40,
                // 50) is flat again. A picture 17 wide still gets both, since its rows 50 to 99
                // are noise.
                const bool flat = (x / 40 + y / 50) % 2 == 0;
                p[0] = flat ? 30 : static_cast<uint8_t>(seed >> 24);
                p[1] = flat ? 60 : static_cast<uint8_t>(seed >> 16);
                // Blue holds the row number modulo 256 even in the flat blocks, so rows swapped or
                // lost at a strip's edge would be noticed.
                p[2] = static_cast<uint8_t>(y);
                p[3] = flat ? 255 : static_cast<uint8_t>(seed >> 8);
            }
        }
        const std::string label = std::to_string(size.width) + " x " + std::to_string(size.height);
        const std::string first = PathOf("first.png");
        const std::string second = PathOf("second.png");
        ASSERT_TRUE(ImageCodec::EncodePng(image, first)) << label;
        ASSERT_TRUE(ImageCodec::EncodePng(image, second)) << label;
        const std::shared_ptr<Texture2D> read = ImageCodec::Decode(first, "read back");
        ASSERT_TRUE(read) << label;
        ASSERT_EQ(read->Width(), size.width);
        ASSERT_EQ(read->Height(), size.height);
        // Comparing inside EXPECT_TRUE keeps a failure down to the label; EXPECT_EQ would try to
        // print the pixel arrays.
        EXPECT_TRUE(read->Pixels() == image.Pixels()) << label;
        std::ifstream a(first, std::ios::binary);
        std::ifstream b(second, std::ios::binary);
        // With an end given for both files, std::equal also fails when one is longer than the
        // other.
        EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b), {}))
            << label << ": the same picture gives the same file";
    }
}

TEST_F(SdlImageCodecTest, GivesImagesWithoutAlphaAnOpaqueRgbaTexture) {
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
    // One odd pixel at the top right shows a flip in either direction. BMP files commonly store
    // the bottom row first, so row 0 being the top is not a given.
    const SDL_Rect topRight{1, 0, 1, 1};
    SDL_FillRect(rgb, &topRight, SDL_MapRGB(rgb->format, 200, 100, 0));
    const std::string path = PathOf("rgb.bmp");
    ASSERT_EQ(SDL_SaveBMP(rgb, path.c_str()), 0);
    // The file is written by now and the surface belongs to the test, so it is freed before
    // decoding.
    SDL_FreeSurface(rgb);

    const std::shared_ptr<Texture2D> read = ImageCodec::Decode(path, "rgb");
    ASSERT_TRUE(read);
    const uint8_t* topRow = read->Row(0);
    EXPECT_EQ(std::vector<uint8_t>(topRow, topRow + 8),
              (std::vector<uint8_t>{10, 20, 30, 255, 200, 100, 0, 255}));
    const uint8_t* bottomRow = read->Row(1);
    EXPECT_EQ(std::vector<uint8_t>(bottomRow, bottomRow + 8),
              (std::vector<uint8_t>{10, 20, 30, 255, 10, 20, 30, 255}));
}

TEST_F(SdlImageCodecTest, ReadsNothingFromMissingOrNonImageFiles) {
    {
        // The inner block closes the stream, so the text is on disk before the codec opens the
        // file. Its name ends in .png, so the content has to be what gives it away.
        std::ofstream text(PathOf("notes.png"));
        text << "not a picture";
    }
    LogCapture log;
    EXPECT_FALSE(ImageCodec::Decode(PathOf("absent.png"), "absent"));
    EXPECT_FALSE(ImageCodec::Decode(PathOf("notes.png"), "notes"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0)
        << "the loader that asked reports the failure with the asset's name";
}

TEST_F(SdlImageCodecTest, WritesNothingForAnEmptyImageOrAnUnwritablePath) {
    LogCapture log;
    // A width of 0 leaves no pixels to write, and the refusal must not leave an empty file behind.
    EXPECT_FALSE(ImageCodec::EncodePng(Texture2D("empty", 0, 4), PathOf("empty.png")));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "empty"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("empty.png")));

    // The parent folders do not exist and the encoder is not expected to create them; the warning
    // has to name the full path.
    const std::string nowhere = PathOf("no/such/folder/shot.png");
    EXPECT_FALSE(ImageCodec::EncodePng(Texture2D("shot", 2, 2), nowhere));
    EXPECT_TRUE(log.Has(LogLevel::Warning, nowhere));
}
