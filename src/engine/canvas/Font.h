#pragma once
// A TrueType font, read through stb_truetype: line metrics, advances, kerning and glyph boxes at
// any size, and a glyph atlas for drawing. Sizes are em sizes in the caller's units (a label's
// font size in canvas units).
//
// The atlas holds each glyph once, as a signed distance field rendered at kAtlasEmPixels per em,
// so one atlas serves every size and scale: a texel's value is kSdfOnEdge on the outline, rising
// inwards by kSdfPixelDistScale per atlas pixel. Glyphs are added when first asked for; the
// atlas grows in height and its version changes whenever its pixels do, so a drawing host knows
// when to upload it again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

class Font {
public:
    static constexpr float kAtlasEmPixels = 48;
    static constexpr int kSdfPadding = 5;
    static constexpr uint8_t kSdfOnEdge = 128;
    static constexpr float kSdfPixelDistScale = 128.0f / kSdfPadding;
    // How a drawing host turns a field sample into a pixel's coverage (the text shader and
    // Coverage() below): the edge is antialiased over kSdfSmoothing screen pixels either side,
    // and pushed out by kSdfDarkening screen pixels, so that a stem thinner than a pixel, which a
    // single sample at the pixel's centre would find mostly outside, still covers the pixels it
    // straddles (the way rasterizers darken stems at small sizes); at large sizes a quarter of a
    // pixel is nothing to see.
    static constexpr float kSdfSmoothing = 0.75f;
    static constexpr float kSdfDarkening = 0.25f;
    // The coverage of a screen pixel whose field sample is `value` (0 to 1, kSdfOnEdge / 255 on
    // the outline) where the field changes by `valuePerPixel` per screen pixel (the atlas texels
    // a pixel spans times kSdfPixelDistScale / 255).
    static float Coverage(float value, float valuePerPixel);
    static constexpr int kAtlasWidth = 1024;
    static constexpr int kAtlasMaxHeight = 4096;

    // A glyph's place in the atlas. `box` is its quad relative to the pen on the baseline, in
    // ems, y up; `pixels` its rectangle in the atlas (x right, y down from the top row).
    struct AtlasGlyph {
        bool present = false;  // false for glyphs without outline (spaces) or a full atlas
        Rect box;
        Rect pixels;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr when the bytes are not a font stb_truetype can read.
    static std::shared_ptr<Font> LoadFromBytes(std::vector<uint8_t> bytes, std::string name);
    static std::shared_ptr<Font> LoadFromFile(const std::string& path);

    // The UI's fonts: DejaVu Sans and DejaVu Sans Bold from the build's font folder, loaded on
    // first use, unless a host installed others. Bold falls back to the regular font.
    static std::shared_ptr<const Font> Default();
    static std::shared_ptr<const Font> DefaultBold();
    static void SetDefaults(std::shared_ptr<const Font> regular, std::shared_ptr<const Font> bold);
    static std::string DefaultFontDirectory();

    // --- Fallback faces -----------------------------------------------------------------------
    // A character this face lacks is taken from the first fallback that has it, in the order
    // they were added: its metrics scaled to the same em, its outline rasterized into this
    // face's atlas, so a label still draws from one atlas. Kerning applies only between two
    // characters of the same face. Adding a fallback forgets the characters looked up as
    // missing before, so they are looked up again; a layout made before keeps its boxes.
    void AddFallback(std::shared_ptr<const Font> fallback) const;
    const std::vector<std::shared_ptr<const Font>>& Fallbacks() const { return fallbacks_; }

    // --- Missing glyphs -----------------------------------------------------------------------
    // Labels count every character they draw with the missing-glyph box (no face of the chain
    // has it): the total since start, or since ResetMissingGlyphCount().
    static uint64_t MissingGlyphCount();
    static void CountMissingGlyph();
    static void ResetMissingGlyphCount();

    const std::string& Name() const { return name_; }

    // --- Metrics at an em size --------------------------------------------------------------
    float Ascent(float size) const { return ascent_ * size; }
    float Descent(float size) const { return descent_ * size; }  // negative: below the baseline
    float LineGap(float size) const { return lineGap_ * size; }
    float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size; }
    bool HasGlyph(char32_t codepoint) const;
    float Advance(char32_t codepoint, float size) const;
    // Whether this face or one of its fallbacks has the character.
    bool HasGlyphInChain(char32_t codepoint) const;
    // The adjustment of the advance between two neighbouring characters (negative: closer).
    float Kerning(char32_t left, char32_t right, float size) const;
    // The outline's bounding box relative to the pen on the baseline, y up; empty for spaces.
    Rect GlyphBox(char32_t codepoint, float size) const;

    // --- Atlas ------------------------------------------------------------------------------
    // The glyph's atlas entry, rasterized on first use.
    const AtlasGlyph& Glyph(char32_t codepoint) const;
    // Normalized uvs of an atlas rectangle, origin at the bottom left; valid until the atlas
    // grows (compare AtlasVersion), so take them after every glyph of a mesh is in place.
    Rect AtlasUv(const Rect& pixels) const;
    int AtlasHeight() const { return atlasHeight_; }
    // One byte per texel, kAtlasWidth × AtlasHeight(), rows from the top.
    const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }
    uint64_t AtlasVersion() const { return atlasVersion_; }

private:
    struct Info;
    struct GlyphInfo {
        const Font* face = nullptr;  // the face whose outline this is (this one or a fallback)
        int index = 0;               // the glyph's index in `face`
        float advance = 0;           // ems
        Rect box;                    // ems, y up
    };
    Font() = default;
    const GlyphInfo& Lookup(char32_t codepoint) const;
    bool Place(int w, int h, int& x, int& y) const;

    std::string name_;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<Info> info_;
    float emScale_ = 0;  // font units to ems
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::vector<std::shared_ptr<const Font>> fallbacks_;
    mutable std::unordered_map<char32_t, GlyphInfo> glyphs_;
    mutable std::unordered_map<char32_t, AtlasGlyph> atlasGlyphs_;
    mutable std::vector<uint8_t> atlas_;
    mutable int atlasHeight_ = 0;
    mutable int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    mutable uint64_t atlasVersion_ = 0;
};

}  // namespace engine
