#pragma once
// A rich-text label: text with the markup of RichText.h (inline sprites from a sprite sheet,
// colours, bold, sizes, links, line breaks), laid out in its rect (TextLayout.h) with a font
// size or an automatic size, and drawn from its font's glyph atlas. With richText off it is a
// plain text label.
//
// Text tweens colour or scale single characters through the per-character overrides; setting
// new text clears them. Characters are counted without tags; a sprite counts as one, and so
// does each line break.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/Font.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RichText.h"
#include "engine/canvas/SpriteSheet.h"
#include "engine/canvas/TextLayout.h"

namespace engine {

class Camera;

class Label : public Graphic {
public:
    // Empty fonts mean Font::Default() and Font::DefaultBold().
    std::shared_ptr<const Font> font;
    std::shared_ptr<const Font> boldFont;
    // Empty: SpriteSheet::Default().
    std::shared_ptr<const SpriteSheet> spriteSheet;
    float fontSize = 36;
    bool autoSize = false;
    float fontSizeMin = 18;
    float fontSizeMax = 72;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = true;
    bool richText = true;
    float lineSpacing = 0;       // ems
    float characterSpacing = 0;  // ems

    const std::string& Text() const { return text_; }
    void SetText(std::string text);

    // --- Layout (recomputed when the text, a setting or the rect's size changed) -----------
    const TextLayout& Layout() const;
    const RichTextParse& Parsed() const;
    int CharacterCount() const { return static_cast<int>(Layout().characters.size()); }
    int LineCount() const { return static_cast<int>(Layout().lines.size()); }
    float FontSizeUsed() const { return Layout().fontSize; }
    // The width of the text on unwrapped lines, at the font size (the largest, when auto
    // sizing); the height of the text as wrapped at the rect's width.
    float PreferredWidth() const;
    float PreferredHeight() const;

    // --- Links ------------------------------------------------------------------------------
    // The index of the link under a screen point, or -1; the camera is that of the label's
    // canvas (nullptr for overlay canvases). The second form finds the camera itself.
    int FindIntersectingLink(Vec2 screen, const Camera* camera) const;
    int FindIntersectingLink(Vec2 screen) const;
    const std::vector<TextLink>& Links() const { return Layout().links; }

    // --- Per-character overrides ------------------------------------------------------------
    // The colour replaces the character's own (tag or label colour); the scale shrinks or grows
    // it about its centre. Out-of-range indexes are ignored.
    void SetCharacterColor(int index, Color c);
    void SetCharacterScale(int index, float scale);
    // The character's colour as drawn before the tint, and its scale.
    Color CharacterColor(int index) const;
    float CharacterScale(int index) const;
    void ClearCharacterOverrides();

    std::shared_ptr<const Font> ResolvedFont() const;

protected:
    void OnPopulateMesh(UiMesh& mesh) override;

private:
    struct Override {
        std::optional<Color> color;
        float scale = 1;
    };
    TextLayoutSettings Settings() const;
    Rect LayoutRect() const;

    std::string text_;
    std::vector<Override> overrides_;

    mutable bool parsedValid_ = false;
    mutable bool parsedRich_ = true;
    mutable RichTextParse parsed_;
    mutable bool parsedSprites_ = false;  // whether parsed_ has a sprite run
    mutable uint32_t parseCount_ = 0;     // counts the parses: a measure is of one parse
    // A preferred width or height as last measured, for the settings and rect it was measured
    // with: layout groups and fitters ask for them every frame.
    struct Measure {
        bool valid = false;
        uint32_t parse = 0;
        TextLayoutSettings settings;
        Rect rect;
        float value = 0;
    };
    mutable Measure preferredWidth_, preferredHeight_;
    float Measured(Measure& m, const TextLayoutSettings& s, bool width) const;
    mutable bool layoutValid_ = false;
    mutable TextLayoutSettings layoutSettings_;
    mutable Rect layoutRect_;
    mutable TextLayout layout_;
};

}  // namespace engine
