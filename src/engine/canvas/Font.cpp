#include "engine/canvas/Font.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

// The one definition of stb_truetype in the program.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#ifndef TD_FONT_DIR
#define TD_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine {

struct Font::Info {
    stbtt_fontinfo font{};
};

namespace {

uint32_t ReadU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// stb_truetype trusts the offsets it reads; check that the table directory and every table it
// names lie inside the bytes before handing them over, so a truncated file is refused instead
// of read past its end.
bool TablesInside(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12) return false;
    const uint8_t* d = bytes.data();
    const uint32_t tag = ReadU32(d);
    const bool sfnt =
        tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4F54544Fu /* OTTO */;
    if (!sfnt) return false;
    const size_t tables = ReadU16(d + 4);
    if (12 + tables * 16 > bytes.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* rec = d + 12 + i * 16;
        const uint64_t offset = ReadU32(rec + 8), length = ReadU32(rec + 12);
        if (offset + length > bytes.size()) return false;
    }
    return true;
}

struct DefaultFonts {
    bool loaded = false;
    std::shared_ptr<const Font> regular;
    std::shared_ptr<const Font> bold;
};

DefaultFonts& Defaults() {
    static DefaultFonts fonts;
    if (!fonts.loaded) {
        fonts.loaded = true;
        const std::string dir = Font::DefaultFontDirectory();
        fonts.regular = Font::LoadFromFile(dir + "/DejaVuSans.ttf");
        fonts.bold = Font::LoadFromFile(dir + "/DejaVuSans-Bold.ttf");
        if (!fonts.regular) LogLine() << "Font: no default font in " << dir;
        if (!fonts.bold) fonts.bold = fonts.regular;
    }
    return fonts;
}

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::LoadFromBytes(std::vector<uint8_t> bytes, std::string name) {
    if (!TablesInside(bytes)) return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    font->bytes_ = std::move(bytes);
    font->info_ = std::make_unique<Info>();
    const unsigned char* data = font->bytes_.data();
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || stbtt_InitFont(&font->info_->font, data, offset) == 0) return nullptr;
    if (font->info_->font.numGlyphs <= 0) return nullptr;
    font->emScale_ = stbtt_ScaleForMappingEmToPixels(&font->info_->font, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info_->font, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->emScale_;
    font->descent_ = static_cast<float>(descent) * font->emScale_;
    font->lineGap_ = static_cast<float>(gap) * font->emScale_;
    return font;
}

std::shared_ptr<Font> Font::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size <= 0) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    const size_t slash = path.find_last_of('/');
    return LoadFromBytes(std::move(bytes),
                         slash == std::string::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<const Font> Font::Default() {
    return Defaults().regular;
}

std::shared_ptr<const Font> Font::DefaultBold() {
    return Defaults().bold;
}

void Font::SetDefaults(std::shared_ptr<const Font> regular, std::shared_ptr<const Font> bold) {
    DefaultFonts& d = Defaults();
    d.regular = std::move(regular);
    d.bold = bold ? std::move(bold) : d.regular;
}

std::string Font::DefaultFontDirectory() {
    return TD_FONT_DIR;
}

// --- Metrics ------------------------------------------------------------------------------------

namespace {
std::atomic<uint64_t> missingGlyphs{0};
}  // namespace

uint64_t Font::MissingGlyphCount() {
    return missingGlyphs.load(std::memory_order_relaxed);
}

void Font::CountMissingGlyph() {
    missingGlyphs.fetch_add(1, std::memory_order_relaxed);
}

void Font::ResetMissingGlyphCount() {
    missingGlyphs.store(0, std::memory_order_relaxed);
}

void Font::AddFallback(std::shared_ptr<const Font> fallback) const {
    if (!fallback || fallback.get() == this) return;
    fallbacks_.push_back(std::move(fallback));
    // Characters found missing before may be in the new face. Their atlas entries (the missing
    // box) stay where they are in the atlas; only the lookup forgets them.
    for (auto it = glyphs_.begin(); it != glyphs_.end();) {
        if (it->second.index == 0 && it->second.face == this) {
            atlasGlyphs_.erase(it->first);
            it = glyphs_.erase(it);
        } else {
            ++it;
        }
    }
}

const Font::GlyphInfo& Font::Lookup(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    GlyphInfo g;
    g.face = this;
    g.index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    if (g.index == 0) {
        for (const std::shared_ptr<const Font>& fallback : fallbacks_) {
            const int index =
                stbtt_FindGlyphIndex(&fallback->info_->font, static_cast<int>(codepoint));
            if (index != 0) {
                g.face = fallback.get();
                g.index = index;
                break;
            }
        }
    }
    // A character no face has falls back to this face's "missing" glyph (index 0), as text
    // engines do.
    const stbtt_fontinfo& info = g.face->info_->font;
    const float emScale = g.face->emScale_;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * emScale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetGlyphBox(&info, g.index, &x0, &y0, &x1, &y1) != 0 &&
        stbtt_IsGlyphEmpty(&info, g.index) == 0)
        g.box = {static_cast<float>(x0) * emScale, static_cast<float>(y0) * emScale,
                 static_cast<float>(x1 - x0) * emScale, static_cast<float>(y1 - y0) * emScale};
    return glyphs_.emplace(codepoint, g).first->second;
}

bool Font::HasGlyph(char32_t codepoint) const {
    const GlyphInfo& g = Lookup(codepoint);
    return g.index != 0 && g.face == this;
}

bool Font::HasGlyphInChain(char32_t codepoint) const {
    return Lookup(codepoint).index != 0;
}

float Font::Advance(char32_t codepoint, float size) const {
    return Lookup(codepoint).advance * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    const GlyphInfo& a = Lookup(left);
    const GlyphInfo& b = Lookup(right);
    if (a.face != b.face) return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&a.face->info_->font, a.index, b.index)) *
           a.face->emScale_ * size;
}

Rect Font::GlyphBox(char32_t codepoint, float size) const {
    const Rect b = Lookup(codepoint).box;
    return {b.x * size, b.y * size, b.width * size, b.height * size};
}

// --- Atlas --------------------------------------------------------------------------------------

bool Font::Place(int w, int h, int& x, int& y) const {
    if (w > kAtlasWidth) return false;
    if (shelfX_ + w > kAtlasWidth) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h > atlasHeight_) {
        const int grown = atlasHeight_ == 0 ? 256 : atlasHeight_ * 2;
        if (grown > kAtlasMaxHeight) return false;
        atlas_.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(grown), 0);
        atlasHeight_ = grown;
        ++atlasVersion_;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const Font::AtlasGlyph& Font::Glyph(char32_t codepoint) const {
    auto it = atlasGlyphs_.find(codepoint);
    if (it != atlasGlyphs_.end()) return it->second;
    AtlasGlyph out;
    const GlyphInfo& info = Lookup(codepoint);
    if (info.box.width > 0 && info.box.height > 0) {
        const stbtt_fontinfo& face = info.face->info_->font;
        const float scale = stbtt_ScaleForMappingEmToPixels(&face, kAtlasEmPixels);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&face, scale, info.index, kSdfPadding, kSdfOnEdge,
                                               kSdfPixelDistScale, &w, &h, &xoff, &yoff);
        int x = 0, y = 0;
        if (sdf != nullptr && w > 0 && h > 0 && Place(w, h, x, y)) {
            for (int row = 0; row < h; ++row)
                std::memcpy(
                    &atlas_[static_cast<size_t>(y + row) * kAtlasWidth + static_cast<size_t>(x)],
                    sdf + static_cast<size_t>(row) * static_cast<size_t>(w),
                    static_cast<size_t>(w));
            ++atlasVersion_;
            out.present = true;
            out.pixels = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                          static_cast<float>(h)};
            // stb's offsets are from the pen to the bitmap's top left, y down.
            const float top = -static_cast<float>(yoff) / kAtlasEmPixels;
            const float height = static_cast<float>(h) / kAtlasEmPixels;
            out.box = {static_cast<float>(xoff) / kAtlasEmPixels, top - height,
                       static_cast<float>(w) / kAtlasEmPixels, height};
        } else if (sdf != nullptr) {
            LogLine() << "Font " << name_ << ": glyph atlas full";
        }
        if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
    }
    return atlasGlyphs_.emplace(codepoint, out).first->second;
}

float Font::Coverage(float value, float valuePerPixel) {
    const float g = std::max(valuePerPixel, 1e-4f);
    const float edge = static_cast<float>(kSdfOnEdge) / 255.0f - kSdfDarkening * g;
    const float w = g * kSdfSmoothing;
    const float t = std::clamp((value - (edge - w)) / (2 * w), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Rect Font::AtlasUv(const Rect& p) const {
    if (atlasHeight_ <= 0) return {};
    const float w = static_cast<float>(kAtlasWidth), h = static_cast<float>(atlasHeight_);
    return {p.x / w, 1.0f - p.YMax() / h, p.width / w, p.height / h};
}

}  // namespace engine
