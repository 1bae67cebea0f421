#include "engine/render/ImageCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Texture;
using engine::TextureFormat;

// A small picture with distinct pixels and partial transparency.
Texture Gradient(int w, int h, TextureFormat format = TextureFormat::RGBA32) {
    Texture t = Texture::Blank(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            t.rgba[i] = static_cast<uint8_t>(x * 40);
            t.rgba[i + 1] = static_cast<uint8_t>(y * 60);
            t.rgba[i + 2] = static_cast<uint8_t>(255 - x * 20 - y);
            if (format == TextureFormat::RGBA32)
                t.rgba[i + 3] = static_cast<uint8_t>(60 + x * y * 7);
        }
    return t;
}

TEST(ImageCodec, PngRoundTripsEveryByteWithOrWithoutAlpha) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        const Texture t = Gradient(5, 3, format);
        const std::vector<uint8_t> png = engine::EncodeToPNG(t);
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
        const auto back = engine::DecodeImage(png);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->width, 5);
        EXPECT_EQ(back->height, 3);
        EXPECT_EQ(back->format, format);
        EXPECT_EQ(back->rgba, t.rgba);
    }
}

TEST(ImageCodec, JpegRoundTripsCloselyAndDropsAlpha) {
    // Flat 8x8 blocks survive JPEG almost unchanged.
    Texture t = Texture::Blank(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            t.SetPixel(x, y,
                       x < 8 ? (y < 8 ? Color::Red() : Color::White())
                             : (y < 8 ? Color{0.2f, 0.4f, 0.9f, 0.5f} : Color::Black()));
    const std::vector<uint8_t> jpg = engine::EncodeToJPG(t, 95);
    ASSERT_GT(jpg.size(), 3u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    const auto back = engine::DecodeImage(jpg);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->format, TextureFormat::RGB24);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{12, 3}, std::pair{4, 12}, std::pair{13, 13}}) {
        const Color want = t.PixelAt(x, y), got = back->PixelAt(x, y);
        EXPECT_NEAR(got.r, want.r, 0.03f) << x << "," << y;
        EXPECT_NEAR(got.g, want.g, 0.03f) << x << "," << y;
        EXPECT_NEAR(got.b, want.b, 0.03f) << x << "," << y;
        EXPECT_EQ(got.a, 1.0f);
    }
    EXPECT_LT(engine::EncodeToJPG(t, 5).size(), jpg.size());
}

TEST(ImageCodec, RefusesInvalidTexturesAndUnreadableBytes) {
    Texture empty;
    Texture shortBuffer = Texture::Blank(4, 4);
    shortBuffer.rgba.resize(10);
    for (const Texture* t : {&empty, &shortBuffer}) {
        EXPECT_TRUE(engine::EncodeToPNG(*t).empty());
        EXPECT_TRUE(engine::EncodeToJPG(*t).empty());
        EXPECT_TRUE(engine::EncodeToEXR(*t).empty());
    }
    const std::vector<uint8_t> junk{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(engine::DecodeImage(junk).has_value());
    EXPECT_FALSE(engine::DecodeImage({}).has_value());
    std::vector<uint8_t> cut = engine::EncodeToPNG(Gradient(8, 8));
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(engine::DecodeImage(cut).has_value());
}

// --- EXR ----------------------------------------------------------------------------------------

// An independent reader of the parts of an EXR file the writer produces.
class ExrReader {
public:
    explicit ExrReader(const std::vector<uint8_t>& bytes) : b_(bytes) {}

    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint64_t U64() {
        const uint64_t lo = U32();
        return lo | (static_cast<uint64_t>(U32()) << 32);
    }
    uint16_t U16() {
        const uint16_t lo = Byte();
        return static_cast<uint16_t>(lo | (Byte() << 8));
    }
    float F32() {
        const uint32_t u = U32();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    std::string Text() {
        std::string s;
        while (uint8_t c = Byte()) s.push_back(static_cast<char>(c));
        return s;
    }
    uint8_t Byte() {
        if (pos_ >= b_.size()) {
            ADD_FAILURE() << "read past the end";
            return 0;
        }
        return b_[pos_++];
    }
    size_t Position() const { return pos_; }
    void Seek(size_t p) { pos_ = p; }

private:
    const std::vector<uint8_t>& b_;
    size_t pos_ = 0;
};

float HalfToFloat(uint16_t h) {
    const int sign = (h >> 15) ? -1 : 1;
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    if (exponent == 0) return sign * std::ldexp(static_cast<float>(mantissa), -24);
    if (exponent == 31) return mantissa ? NAN : sign * INFINITY;
    return sign * std::ldexp(1.0f + mantissa / 1024.0f, exponent - 15);
}

TEST(ImageCodec, ExrHasTheRequiredHeaderAndHalfFloatScanlines) {
    const Texture t = Gradient(3, 2);
    const std::vector<uint8_t> exr = engine::EncodeToEXR(t);
    ASSERT_FALSE(exr.empty());
    ExrReader r(exr);
    EXPECT_EQ(r.U32(), 0x01312F76u);  // bytes 76 2f 31 01
    EXPECT_EQ(exr[0], 0x76);
    EXPECT_EQ(r.U32(), 2u);

    std::map<std::string, std::pair<std::string, size_t>> attributes;  // name -> type, value offset
    std::vector<std::string> channels;
    for (std::string name = r.Text(); !name.empty(); name = r.Text()) {
        const std::string type = r.Text();
        const int32_t size = r.I32();
        attributes[name] = {type, r.Position()};
        const size_t end = r.Position() + static_cast<size_t>(size);
        if (name == "channels") {
            for (std::string ch = r.Text(); !ch.empty(); ch = r.Text()) {
                channels.push_back(ch);
                EXPECT_EQ(r.I32(), 1);  // half
                r.U32();                // pLinear and reserved
                EXPECT_EQ(r.I32(), 1);
                EXPECT_EQ(r.I32(), 1);
            }
            EXPECT_EQ(r.Position(), end);
        }
        r.Seek(end);
    }
    const size_t tableAt = r.Position();
    const std::map<std::string, std::string> expectedTypes{
        {"channels", "chlist"},        {"compression", "compression"},
        {"dataWindow", "box2i"},       {"displayWindow", "box2i"},
        {"lineOrder", "lineOrder"},    {"pixelAspectRatio", "float"},
        {"screenWindowCenter", "v2f"}, {"screenWindowWidth", "float"}};
    ASSERT_EQ(attributes.size(), expectedTypes.size());
    for (const auto& [name, type] : expectedTypes) {
        ASSERT_TRUE(attributes.count(name)) << name;
        EXPECT_EQ(attributes[name].first, type) << name;
    }
    EXPECT_EQ(channels, (std::vector<std::string>{"A", "B", "G", "R"}));
    r.Seek(attributes["compression"].second);
    EXPECT_EQ(r.Byte(), 0);
    r.Seek(attributes["lineOrder"].second);
    EXPECT_EQ(r.Byte(), 0);
    for (const char* window : {"dataWindow", "displayWindow"}) {
        r.Seek(attributes[window].second);
        EXPECT_EQ(r.I32(), 0);
        EXPECT_EQ(r.I32(), 0);
        EXPECT_EQ(r.I32(), 2);
        EXPECT_EQ(r.I32(), 1);
    }
    r.Seek(attributes["pixelAspectRatio"].second);
    EXPECT_EQ(r.F32(), 1.0f);
    r.Seek(attributes["screenWindowWidth"].second);
    EXPECT_EQ(r.F32(), 1.0f);

    // The offset table leads to each line: its y, its size, then A, B, G, R for the whole line.
    r.Seek(tableAt);
    const uint64_t offsets[2] = {r.U64(), r.U64()};
    EXPECT_EQ(offsets[0], r.Position());
    for (int y = 0; y < 2; ++y) {
        r.Seek(static_cast<size_t>(offsets[y]));
        EXPECT_EQ(r.I32(), y);
        EXPECT_EQ(r.I32(), 4 * 3 * 2);
        for (int channel : {3, 2, 1, 0})
            for (int x = 0; x < 3; ++x) {
                const float want = t.rgba[(static_cast<size_t>(y) * 3 + x) * 4 + channel] / 255.0f;
                EXPECT_NEAR(HalfToFloat(r.U16()), want, 1e-3f) << "x " << x << " y " << y;
            }
    }
    EXPECT_EQ(r.Position(), exr.size());
}

TEST(ImageCodec, ExrOfAnRgbTextureHasNoAlphaChannel) {
    const Texture t = Gradient(2, 2, TextureFormat::RGB24);
    const std::vector<uint8_t> exr = engine::EncodeToEXR(t);
    ExrReader r(exr);
    r.U32();
    r.U32();
    ASSERT_EQ(r.Text(), "channels");
    ASSERT_EQ(r.Text(), "chlist");
    EXPECT_EQ(r.I32(), 3 * 18 + 1);
    EXPECT_EQ(r.Text(), "B");
}

TEST(ImageCodec, HalfFloatsRoundToNearest) {
    // White encodes as exactly 1.0 (0x3C00) and black as 0; a mid grey to the nearest half.
    Texture t = Texture::Blank(3, 1);
    t.SetPixel(0, 0, Color::White());
    t.SetPixel(2, 0, Color::Rgb8(128, 1, 0, 0));
    const std::vector<uint8_t> exr = engine::EncodeToEXR(t);
    ExrReader r(exr);
    // The last line's R values are the final 3 halves of the file.
    r.Seek(exr.size() - 6);
    EXPECT_EQ(r.U16(), 0x3C00);
    EXPECT_EQ(r.U16(), 0x0000);
    const float grey = HalfToFloat(r.U16());
    EXPECT_NEAR(grey, 128.0f / 255.0f, 0.5f / 2048.0f);
    // 1/255 is a normal half; its G value sits just before the R line.
    r.Seek(exr.size() - 6 - 2);
    EXPECT_NEAR(HalfToFloat(r.U16()), 1.0f / 255.0f, 0.5f / 262144.0f);
}

TEST(ImageCodec, IcoDirectoryPointsAtEachPictureAsPng) {
    const std::vector<Texture> pictures{Gradient(4, 3), Gradient(256, 2, TextureFormat::RGB24)};
    const std::vector<uint8_t> ico = engine::EncodeToICO(pictures);
    ASSERT_GT(ico.size(), 6u + 32u);
    auto u16 = [&](size_t at) { return ico[at] | ico[at + 1] << 8; };
    auto u32 = [&](size_t at) { return static_cast<size_t>(u16(at) | u16(at + 2) << 16); };
    EXPECT_EQ(u16(0), 0);  // reserved
    EXPECT_EQ(u16(2), 1);  // an icon, not a cursor
    ASSERT_EQ(u16(4), 2);
    size_t expectedOffset = 6 + 2 * 16;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const size_t entry = 6 + 16 * i;
        // A width of 256 is written as 0.
        EXPECT_EQ(ico[entry], pictures[i].width == 256 ? 0 : pictures[i].width);
        EXPECT_EQ(ico[entry + 1], pictures[i].height);
        EXPECT_EQ(u16(entry + 4), 1);   // planes
        EXPECT_EQ(u16(entry + 6), 32);  // bits a pixel
        const size_t size = u32(entry + 8), offset = u32(entry + 12);
        EXPECT_EQ(offset, expectedOffset);
        ASSERT_LE(offset + size, ico.size());
        const auto back = engine::DecodeImage(std::span(ico).subspan(offset, size));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->width, pictures[i].width);
        EXPECT_EQ(back->height, pictures[i].height);
        EXPECT_EQ(back->rgba, engine::DecodeImage(engine::EncodeToPNG(pictures[i]))->rgba);
        expectedOffset = offset + size;
    }
    EXPECT_EQ(expectedOffset, ico.size());
}

TEST(ImageCodec, IcoRefusesNoPicturesAndPicturesOver256) {
    EXPECT_TRUE(engine::EncodeToICO({}).empty());
    const std::vector<Texture> wide{Gradient(2, 2), Texture::Blank(257, 1)};
    EXPECT_TRUE(engine::EncodeToICO(wide).empty());
    const std::vector<Texture> invalid{Texture{}};
    EXPECT_TRUE(engine::EncodeToICO(invalid).empty());
}

}  // namespace
