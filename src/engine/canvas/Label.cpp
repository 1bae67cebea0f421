/*
 * Turns a label's text and public settings into parsed runs, then a layout, then coloured quads in
 * a mesh. Each stage is made on demand from the one before and cached in mutable members, so a
 * const getter may parse or lay out. Since the settings are plain public fields with no setters,
 * staleness is found by comparing them with the values last used; only new text clears the caches
 * outright. Preferred sizes are measured in separate layouts, so asking for them leaves the drawn
 * layout's font size and wrapping alone.
 */
#include "engine/canvas/Label.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Decides whether a cached layout still holds. Fonts and the sheet compare by pointer, the numbers
// exactly. A field newly filled in by Settings() must be compared here too, or changing it would
// leave the old layout in use.
bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.font == b.font && a.boldFont == b.boldFont && a.spriteSheet == b.spriteSheet &&
           a.fontSize == b.fontSize && a.autoSize == b.autoSize && a.fontSizeMin == b.fontSizeMin &&
           a.fontSizeMax == b.fontSizeMax && a.alignment == b.alignment &&
           a.wordWrap == b.wordWrap && a.lineSpacing == b.lineSpacing &&
           a.characterSpacing == b.characterSpacing;
}

}  // namespace

void Label::SetText(std::string text) {
    // Setting the same text again keeps the character overrides and both caches.
    if (text == text_) return;
    text_ = std::move(text);
    overrides_.clear();
    parsedValid_ = false;
    layoutValid_ = false;
}

std::shared_ptr<const Font> Label::ResolvedFont() const {
    return font ? font : Font::Default();
}

TextLayoutSettings Label::Settings() const {
    TextLayoutSettings s;
    s.font = ResolvedFont();
    // A label with its own font but no bold one draws bold runs in that font; the default bold is
    // used only when both are empty.
    s.boldFont = boldFont ? boldFont : (font ? font : Font::DefaultBold());
    // The default sheet only for a text that shows sprites: it may be made at its first use.
    if (spriteSheet) {
        s.spriteSheet = spriteSheet;
    } else {
        Parsed();  // brings parsedSprites_ up to date
        if (parsedSprites_) s.spriteSheet = SpriteSheet::Default();
    }
    s.fontSize = fontSize;
    s.autoSize = autoSize;
    s.fontSizeMin = fontSizeMin;
    s.fontSizeMax = fontSizeMax;
    s.alignment = alignment;
    s.wordWrap = wordWrap;
    s.lineSpacing = lineSpacing;
    s.characterSpacing = characterSpacing;
    return s;
}

Rect Label::LayoutRect() const {
    const RectTransform* rt = GetRectTransform();
    return rt != nullptr ? rt->LocalRect() : Rect{};
}

// richText can be switched without a call, so the mode of the last parse is checked along with the
// flag. A new parse also drops the layout, whose characters came from the old runs.
const RichTextParse& Label::Parsed() const {
    if (!parsedValid_ || parsedRich_ != richText) {
        parsed_ = ParseRichText(text_, richText);
        parsedRich_ = richText;
        parsedSprites_ =
            std::any_of(parsed_.runs.begin(), parsed_.runs.end(),
                        [](const TextRun& r) { return r.kind == TextRun::Kind::Sprite; });
        parsedValid_ = true;
        layoutValid_ = false;
        // Both cached measures compare this count with the one they stored, so neither needs
        // resetting when the text changes.
        ++parseCount_;
    }
    return parsed_;
}

const TextLayout& Label::Layout() const {
    // Must come before the layoutValid_ test below, because a new parse clears that flag.
    const RichTextParse& parsed = Parsed();
    const TextLayoutSettings s = Settings();
    const Rect r = LayoutRect();
    if (!layoutValid_ || !SameSettings(s, layoutSettings_) || !(r == layoutRect_)) {
        layout_ = LayOutText(parsed, s, r);
        layoutSettings_ = s;
        layoutRect_ = r;
        layoutValid_ = true;
    }
    return layout_;
}

float Label::PreferredWidth() const {
    TextLayoutSettings s = Settings();
    // With auto sizing from 18 to 72 the width is measured at 72, whatever size the current layout
    // settled on. Taking the larger of the two also copes with swapped limits.
    s.fontSize = autoSize ? std::max(fontSizeMin, fontSizeMax) : fontSize;
    s.autoSize = false;
    s.wordWrap = false;
    return Measured(preferredWidth_, s, true);
}

float Label::PreferredHeight() const {
    TextLayoutSettings s = Settings();
    // The size the layout chose is passed on as a fixed one, so the height is that of the text as
    // drawn, wrapped at the current rect's width.
    s.fontSize = Layout().fontSize;
    s.autoSize = false;
    return Measured(preferredHeight_, s, false);
}

// The width flag is not part of what is compared, so a Measure must be passed with the same flag
// each time. Width and height have one each because their settings differ: sharing one would lay
// the text out again at almost every call.
float Label::Measured(Measure& m, const TextLayoutSettings& s, bool width) const {
    const RichTextParse& parsed = Parsed();
    const Rect r = LayoutRect();
    if (!m.valid || m.parse != parseCount_ || !SameSettings(s, m.settings) || !(r == m.rect)) {
        const TextLayout t = LayOutText(parsed, s, r);
        m = {true, parseCount_, s, r, width ? t.width : t.height};
    }
    return m.value;
}

// Tests the characters' layout cells rather than their drawn quads, so a scale override does not
// move or resize the area that reacts.
int Label::FindIntersectingLink(Vec2 screen, const Camera* camera) const {
    const RectTransform* rt = GetRectTransform();
    Vec2 local;
    if (rt == nullptr || !rt->ScreenPointToLocalPoint(screen, camera, local)) return -1;
    const TextLayout& t = Layout();
    for (const TextCharacter& ch : t.characters)
        if (ch.link >= 0 && ch.cell.Contains(local)) return ch.link;
    return -1;
}

int Label::FindIntersectingLink(Vec2 screen) const {
    Canvas* canvas = GetCanvas();
    const Camera* camera = canvas != nullptr ? canvas->RootCanvas()->EventCamera() : nullptr;
    return FindIntersectingLink(screen, camera);
}

// --- Per-character overrides --------------------------------------------------------------------

void Label::SetCharacterColor(int index, Color c) {
    if (index < 0 || index >= CharacterCount()) return;
    // Makes one entry per character at the first override. Entries already set are kept; new ones
    // have no colour and a scale of 1.
    overrides_.resize(static_cast<size_t>(CharacterCount()));
    overrides_[static_cast<size_t>(index)].color = c;
}

void Label::SetCharacterScale(int index, float scale) {
    if (index < 0 || index >= CharacterCount()) return;
    overrides_.resize(static_cast<size_t>(CharacterCount()));
    overrides_[static_cast<size_t>(index)].scale = scale;
}

// The first that applies wins: override, sprite, tag colour, label colour. An override is returned
// as it is, without the label's alpha.
Color Label::CharacterColor(int index) const {
    if (index < 0 || index >= CharacterCount()) return color;
    // The list is empty until a character is first overridden, so a valid index may still lie
    // beyond its end.
    if (static_cast<size_t>(index) < overrides_.size())
        if (const auto& c = overrides_[static_cast<size_t>(index)].color) return *c;
    const TextCharacter& ch = Layout().characters[static_cast<size_t>(index)];
    // Sprites keep their own colours and take only the label's alpha.
    if (ch.isSprite) return Color::White().WithAlpha(color.a);
    // The alphas multiply: a tag alpha of 0.5 in a label with alpha 0.5 gives 0.25.
    if (ch.tagColor) return ch.color.WithAlpha(ch.color.a * color.a);
    return color;
}

float Label::CharacterScale(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= overrides_.size()) return 1;
    return overrides_[static_cast<size_t>(index)].scale;
}

void Label::ClearCharacterOverrides() {
    overrides_.clear();
}

// --- Geometry -----------------------------------------------------------------------------------

void Label::OnPopulateMesh(UiMesh& mesh) {
    const TextLayout& t = Layout();
    // Read only after Layout(), which stores here the settings that the layout was made with.
    const TextLayoutSettings& s = layoutSettings_;
    auto faceOf = [&](const TextCharacter& ch) -> const std::shared_ptr<const Font>& {
        return ch.bold && s.boldFont ? s.boldFont : s.font;
    };
    // Every glyph goes into the atlas first: a growing atlas changes earlier uvs. (Characters
    // are visible only when their font exists.)
    for (const TextCharacter& ch : t.characters)
        if (ch.visible && !ch.isSprite) faceOf(ch)->Glyph(ch.codepoint);

    for (size_t i = 0; i < t.characters.size(); ++i) {
        const TextCharacter& ch = t.characters[i];
        if (!ch.visible) continue;
        const float scale = CharacterScale(static_cast<int>(i));
        // A scale of zero or less hides the character and adds no quad.
        if (scale <= 0) continue;
        Rect quad, uv;
        if (ch.isSprite) {
            const SpriteSheet::Glyph* g =
                s.spriteSheet ? s.spriteSheet->At(ch.spriteIndex) : nullptr;
            const Texture* tex = s.spriteSheet ? s.spriteSheet->texture.get() : nullptr;
            if (g == nullptr || tex == nullptr || tex->width <= 0 || tex->height <= 0) continue;
            mesh.UseTexture(s.spriteSheet->texture);
            quad = ch.quad;
            const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
            // Sheet rects are in pixels, uvs in fractions of the texture: x 64 in a texture 256
            // wide becomes 0.25.
            uv = {g->rect.x / w, g->rect.y / h, g->rect.width / w, g->rect.height / h};
        } else {
            const std::shared_ptr<const Font>& f = faceOf(ch);
            if (!f->HasGlyphInChain(ch.codepoint)) Font::CountMissingGlyph();
            const Font::AtlasGlyph& g = f->Glyph(ch.codepoint);
            if (!g.present) continue;
            mesh.UseFontAtlas(f);
            // The glyph box is relative to the font size: a box width of 0.5 at size 36 gives a
            // quad 18 wide.
            quad = {ch.origin.x + g.box.x * ch.size, ch.origin.y + g.box.y * ch.size,
                    g.box.width * ch.size, g.box.height * ch.size};
            uv = f->AtlasUv(g.pixels);
        }
        if (scale != 1) {
            // Scales about the centre: a quad from x 10 to 30 at scale 0.5 runs from 15 to 25. The
            // uvs stay, so the whole glyph is shown smaller.
            const Vec2 c = quad.Center();
            quad = {c.x - quad.width * scale * 0.5f, c.y - quad.height * scale * 0.5f,
                    quad.width * scale, quad.height * scale};
        }
        const Color col = CharacterColor(static_cast<int>(i));
        mesh.AddQuad({{quad.x, quad.y}, col, {uv.x, uv.y}},
                     {{quad.x, quad.YMax()}, col, {uv.x, uv.YMax()}},
                     {{quad.XMax(), quad.YMax()}, col, {uv.XMax(), uv.YMax()}},
                     {{quad.XMax(), quad.y}, col, {uv.XMax(), uv.y}});
    }
}

}  // namespace engine
