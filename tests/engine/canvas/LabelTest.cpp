#include "engine/canvas/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/canvas/CanvasFixture.h"
#include "engine/canvas/RichText.h"

namespace {

using canvastest::kCentre;
using engine::Color;
using engine::Label;
using engine::TextAlignment;
using engine::TextRun;
using engine::Vec2;

// --- Markup -------------------------------------------------------------------------------------

std::string Describe(const engine::RichTextParse& p) {
    std::string out;
    for (const TextRun& r : p.runs) {
        if (!out.empty()) out += " | ";
        switch (r.kind) {
            case TextRun::Kind::Text:
                out += "text '" + engine::EncodeUtf8(r.text) + "'";
                break;
            case TextRun::Kind::Sprite:
                out += r.spriteIndex >= 0 ? "sprite " + std::to_string(r.spriteIndex)
                                          : "sprite '" + r.spriteName + "'";
                break;
            case TextRun::Kind::LineBreak:
                out += "break";
                break;
        }
        if (r.color)
            out += " #" + std::to_string(static_cast<int>(r.color->r * 255)) + "," +
                   std::to_string(static_cast<int>(r.color->g * 255)) + "," +
                   std::to_string(static_cast<int>(r.color->b * 255)) + "," +
                   std::to_string(static_cast<int>(r.color->a * 255));
        if (r.bold) out += " bold";
        if (r.link >= 0) out += " link" + std::to_string(r.link);
    }
    return out;
}

TEST(RichTextTest, TagsBecomeRuns) {
    struct Case {
        const char* text;
        const char* runs;
    };
    const Case cases[] = {
        {"Price <sprite index=3> 120", "text 'Price ' | sprite 3 | text ' 120'"},
        {"<sprite=12>", "sprite 12"},
        {"<sprite name=\"coin\">", "sprite 'coin'"},
        {"a<color=#FF0000>b</color>c", "text 'a' | text 'b' #255,0,0,255 | text 'c'"},
        {"<color=#00FF0080>x", "text 'x' #0,255,0,128"},
        {"<color=#fff>x</color>", "text 'x' #255,255,255,255"},
        {"<color=red>a<color=#0000FF>b</color>c</color>d",
         "text 'a' #255,0,0,255 | text 'b' #0,0,255,255 | text 'c' #255,0,0,255 | text 'd'"},
        {"<b>Bold</b> not", "text 'Bold' bold | text ' not'"},
        {"one\ntwo<br>three", "text 'one' | break | text 'two' | break | text 'three'"},
        {"go <link=\"shop\">here</link>!", "text 'go ' | text 'here' link0 | text '!'"},
        // Unknown or malformed tags are text.
        {"<wave>x", "text '<wave>x'"},
        {"a < b > c", "text 'a < b > c'"},
        {"<color=nothing>x", "text '<color=nothing>x'"},
        {"<sprite index=-1>", "text '<sprite index=-1>'"},
        {"<sprite", "text '<sprite'"},
        {"</color>x", "text 'x'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(engine::ParseRichText(c.text)), c.runs) << c.text;
    EXPECT_EQ(Describe(engine::ParseRichText("<b>x</b>", false)), "text '<b>x</b>'");
    EXPECT_EQ(engine::ParseRichText("go <link=\"shop\">here</link>").linkIds,
              (std::vector<std::string>{"shop"}));
}

TEST(RichTextTest, Utf8DecodesAndRejectsMalformedBytes) {
    EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'a', 0xE9, 0x20AC}));
    EXPECT_EQ(engine::DecodeUtf8("\xC3"), std::u32string(1, 0xFFFD));             // cut short
    EXPECT_EQ(engine::DecodeUtf8("\xC0\x80"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
    EXPECT_EQ(engine::EncodeUtf8(U"a\u00E9\u20AC"), "a\xC3\xA9\xE2\x82\xAC");
}

TEST(RichTextTest, HtmlColoursParse) {
    EXPECT_EQ(engine::ParseHtmlColor("#F00"), Color(1, 0, 0, 1));
    EXPECT_EQ(engine::ParseHtmlColor("#FF000080"), Color::Rgb8(255, 0, 0, 128));
    EXPECT_FALSE(engine::ParseHtmlColor("#12345"));
    EXPECT_FALSE(engine::ParseHtmlColor("#GG0000"));
    EXPECT_FALSE(engine::ParseHtmlColor(""));
}

// --- Font ---------------------------------------------------------------------------------------

TEST(FontTest, TheDefaultFontsLoadWithSaneMetrics) {
    auto font = engine::Font::Default();
    ASSERT_NE(font, nullptr);
    auto bold = engine::Font::DefaultBold();
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(font, bold);
    EXPECT_GT(font->Ascent(100), 50);
    EXPECT_LT(font->Descent(100), 0);
    EXPECT_GT(font->LineHeight(100), font->Ascent(100) - font->Descent(100) - 1e-3f);
    EXPECT_GT(font->Advance(U'W', 10), font->Advance(U'i', 10));
    EXPECT_FLOAT_EQ(font->Advance(U'W', 20), 2 * font->Advance(U'W', 10));
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_FALSE(font->HasGlyph(0x10FFFD));
    EXPECT_LT(font->Kerning(U'A', U'V', 100), 0);
    EXPECT_EQ(font->GlyphBox(U' ', 10).width, 0);
    EXPECT_GT(font->GlyphBox(U'A', 10).height, 5);
}

TEST(FontTest, BytesThatAreNoFontOrAreCutShortAreRefused) {
    EXPECT_EQ(engine::Font::LoadFromBytes({}, "empty"), nullptr);
    EXPECT_EQ(engine::Font::LoadFromBytes(std::vector<uint8_t>(4096, 0x41), "junk"), nullptr);
    std::ifstream in(engine::Font::DefaultFontDirectory() + "/DejaVuSans.ttf",
                     std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_GT(bytes.size(), 10000u);
    EXPECT_NE(engine::Font::LoadFromBytes(bytes, "whole"), nullptr);
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(engine::Font::LoadFromBytes(bytes, "half"), nullptr);
    EXPECT_EQ(engine::Font::LoadFromFile("/nonexistent/font.ttf"), nullptr);
}

TEST(FontTest, GlyphsAreRasterizedIntoTheAtlasOnFirstUse) {
    auto font =
        engine::Font::LoadFromFile(engine::Font::DefaultFontDirectory() + "/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->AtlasHeight(), 0);
    const auto& a = font->Glyph(U'A');
    ASSERT_TRUE(a.present);
    const uint64_t version = font->AtlasVersion();
    EXPECT_GT(version, 0u);
    EXPECT_GT(a.pixels.width, engine::Font::kSdfPadding * 2);
    // Inside the outline the field is above the edge value, outside it below.
    const auto& px = font->AtlasPixels();
    int inside = 0, outside = 0;
    for (int y = 0; y < static_cast<int>(a.pixels.height); ++y)
        for (int x = 0; x < static_cast<int>(a.pixels.width); ++x) {
            const uint8_t v = px[static_cast<size_t>(y + static_cast<int>(a.pixels.y)) *
                                     engine::Font::kAtlasWidth +
                                 static_cast<size_t>(x + static_cast<int>(a.pixels.x))];
            (v > engine::Font::kSdfOnEdge ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, inside);
    // Asked again, nothing changes; a space has nothing to draw.
    EXPECT_EQ(&font->Glyph(U'A'), &a);
    EXPECT_EQ(font->AtlasVersion(), version);
    EXPECT_FALSE(font->Glyph(U' ').present);
    // The quad box matches the outline box, plus the field's padding.
    const engine::Rect outline = font->GlyphBox(U'A', 1);
    EXPECT_NEAR(a.box.x + a.box.width * 0.5f, outline.x + outline.width * 0.5f, 0.05f);
    EXPECT_GT(a.box.width, outline.width);
    const engine::Rect uv = font->AtlasUv(a.pixels);
    EXPECT_GT(uv.width, 0);
    EXPECT_LE(uv.YMax(), 1.0f);
}

// The build's Japanese face, a fallback for a fresh Latin face (the defaults stay untouched).
struct FontWithJapanese {
    std::shared_ptr<const engine::Font> latin =
        engine::Font::LoadFromFile(engine::Font::DefaultFontDirectory() + "/DejaVuSans.ttf");
    std::shared_ptr<const engine::Font> japanese =
        engine::Font::LoadFromFile(engine::Font::DefaultFontDirectory() + "/NotoSansCJK-jp.ttf");
};

TEST(FontTest, AFallbackFaceDrawsWhatTheFaceLacksFromTheSameAtlas) {
    FontWithJapanese f;
    ASSERT_NE(f.latin, nullptr);
    ASSERT_NE(f.japanese, nullptr);
    // Asked before the fallback is there, the character is missing; after, it is found.
    EXPECT_FALSE(f.latin->HasGlyphInChain(U'鍵'));
    const float missingAdvance = f.latin->Advance(U'鍵', 10);
    f.latin->AddFallback(f.japanese);
    EXPECT_TRUE(f.latin->HasGlyphInChain(U'鍵'));
    EXPECT_FALSE(f.latin->HasGlyph(U'鍵'));
    EXPECT_TRUE(f.japanese->HasGlyph(U'鍵'));
    // Ideographs are one em wide, whatever the units of the fallback's em.
    EXPECT_NEAR(f.latin->Advance(U'鍵', 10), 10, 0.05f);
    EXPECT_NE(f.latin->Advance(U'鍵', 10), missingAdvance);
    // What the face has stays its own.
    EXPECT_TRUE(f.latin->HasGlyph(U'A'));
    // The outline lands in the Latin face's atlas, about as tall as the fallback draws it.
    const auto& g = f.latin->Glyph(U'鍵');
    ASSERT_TRUE(g.present);
    EXPECT_GT(f.latin->AtlasHeight(), 0);
    EXPECT_EQ(f.japanese->AtlasHeight(), 0);
    EXPECT_NEAR(f.latin->GlyphBox(U'鍵', 1).height, f.japanese->GlyphBox(U'鍵', 1).height, 1e-4f);
    // No kerning across faces.
    EXPECT_EQ(f.latin->Kerning(U'A', U'鍵', 100), 0);
    // The chain is kept once per face.
    f.latin->AddFallback(f.latin);
    EXPECT_EQ(f.latin->Fallbacks().size(), 1u);
}

// A row of pixels across `text` set at `size` screen pixels with its pen `offset` pixels into the
// first one, each pixel covered as a drawing host covers it: the field sampled at the pixel's
// centre as a GPU's linear filter samples it, the field's rise over the texels a pixel spans,
// Font::Coverage.
std::vector<float> CoverageRow(const engine::Font& font, std::u32string_view text, float size,
                               float offset, float heightInEms) {
    const auto& px = font.AtlasPixels();
    auto sample = [&](float u, float v) {
        const int w = engine::Font::kAtlasWidth, h = font.AtlasHeight();
        const float x = u - 0.5f, y = v - 0.5f;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        auto at = [&](int xx, int yy) {
            xx = std::clamp(xx, 0, w - 1);
            yy = std::clamp(yy, 0, h - 1);
            return static_cast<float>(px[static_cast<size_t>(yy) * static_cast<size_t>(w) +
                                         static_cast<size_t>(xx)]) /
                   255.0f;
        };
        return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
               (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    };
    for (char32_t c : text) font.Glyph(c);  // every glyph in place before any uv is taken
    std::vector<float> row(static_cast<size_t>(std::ceil(offset + size * 3)), 0.0f);
    float pen = offset;
    const float y = size * heightInEms;  // the row's height above the baseline
    for (char32_t c : text) {
        const engine::Font::AtlasGlyph& g = font.Glyph(c);
        const float left = pen + g.box.x * size, width = g.box.width * size;
        const float bottom = g.box.y * size, height = g.box.height * size;
        const float v = g.pixels.y + (1 - (y - bottom) / height) * g.pixels.height;
        for (size_t p = 0; p < row.size(); ++p) {
            const float cx = static_cast<float>(p) + 0.5f;
            if (cx < left || cx > left + width) continue;
            const float u = g.pixels.x + (cx - left) / width * g.pixels.width;
            const float d = sample(u, v);
            // The field rises by kSdfPixelDistScale per atlas texel; a screen pixel spans
            // pixels.width / width texels.
            const float step = g.pixels.width / width * engine::Font::kSdfPixelDistScale / 255.0f;
            row[p] = std::max(row[p], engine::Font::Coverage(d, step));
        }
        pen += font.Advance(c, size);
    }
    return row;
}

// Stems: runs of pixels at least half covered, each apart from the next by a pixel less than
// half covered.
int Stems(const std::vector<float>& row) {
    int stems = 0;
    bool in = false;
    for (float c : row) {
        if (c >= 0.5f && !in) ++stems;
        in = c >= 0.5f;
    }
    return stems;
}

TEST(FontTest, OnePixelStemsOfSmallTextSurviveAtEveryPlaceOnThePixelGrid) {
    auto font =
        engine::Font::LoadFromFile(engine::Font::DefaultFontDirectory() + "/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);
    // 12 device pixels, the 10 of the consent line on a 360-pixel phone, and 9.6.
    for (float size : {12.0f, 10.0f, 9.6f})
        for (float offset : {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}) {
            const std::vector<float> row = CoverageRow(*font, U"illi", size, offset, 0.3f);
            EXPECT_EQ(Stems(row), 4) << size << " px, pen at " << offset;
        }
    // The gaps stay open: a wide letter is one stem, not a smudge with its neighbours.
    EXPECT_EQ(Stems(CoverageRow(*font, U"ll", 12, 0.3f, 0.3f)), 2);
}

// --- Label --------------------------------------------------------------------------------------

class LabelTest : public canvastest::CanvasFixture {
protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        engine::SceneObject& o = MakeRect(canvas->Owner(), "label", {0, 0}, {400, 200});
        label = &o.AddComponent<Label>();
        label->fontSize = 40;
        sheetTexture = engine::Texture::Solid(128, 128, Color::White());
        label->spriteSheet = engine::SpriteSheet::Grid(sheetTexture, 2, 2);
    }
    engine::UiMesh Mesh() {
        engine::UiMesh m;
        label->BuildMesh(m);
        return m;
    }
    float Width(const std::string& text) {
        Label& probe = MakeRect(canvas->Owner(), "probe", {0, 0}, {400, 200}).AddComponent<Label>();
        probe.fontSize = label->fontSize;
        probe.SetText(text);
        return probe.PreferredWidth();
    }
    engine::Canvas* canvas = nullptr;
    Label* label = nullptr;
    std::shared_ptr<engine::Texture> sheetTexture;
};

// The default sheet may be made at its first use: only a text that shows a sprite asks for
// it, once, whichever of layout, preferred size or mesh asks first.
TEST_F(LabelTest, ADefaultSheetMakerRunsOnceWhenATextFirstShowsASprite) {
    int made = 0;
    const auto sheet = engine::SpriteSheet::Grid(sheetTexture, 2, 2);
    engine::SpriteSheet::SetDefaultMaker([&] {
        ++made;
        return sheet;
    });
    struct Restore {
        ~Restore() { engine::SpriteSheet::SetDefault(nullptr); }
    } restore;
    label->spriteSheet = nullptr;
    label->SetText("No sprite here");
    label->Layout();
    Mesh();
    EXPECT_GT(label->PreferredWidth(), 0);
    EXPECT_EQ(made, 0);

    // A new label whose first question is its preferred width.
    EXPECT_GT(Width("<sprite index=1>"), 30);
    EXPECT_EQ(made, 1);
    label->SetText("Thanks <sprite index=1>");
    ASSERT_EQ(label->CharacterCount(), 8);
    EXPECT_TRUE(label->Layout().characters[7].visible);
    EXPECT_EQ(Mesh().Batches().back().texture, sheetTexture);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(engine::SpriteSheet::Default(), sheet);

    // Installing a sheet drops a maker that has not run.
    engine::SpriteSheet::SetDefaultMaker([&] {
        ++made;
        return sheet;
    });
    engine::SpriteSheet::SetDefault(nullptr);
    EXPECT_EQ(engine::SpriteSheet::Default(), nullptr);
    EXPECT_EQ(made, 1);
}

TEST_F(LabelTest, SpriteTagsBecomeCharactersDrawnFromTheSheet) {
    label->SetText("Price <sprite index=3> 120");
    const auto& chars = label->Layout().characters;
    ASSERT_EQ(label->CharacterCount(), 11);
    EXPECT_TRUE(chars[6].isSprite);
    EXPECT_EQ(chars[6].spriteIndex, 3);
    EXPECT_TRUE(chars[6].visible);
    EXPECT_EQ(chars[7].codepoint, U' ');
    EXPECT_FALSE(chars[7].visible);
    // A sprite as tall as the font size, square like its cell.
    EXPECT_FLOAT_EQ(chars[6].quad.height, 40);
    EXPECT_FLOAT_EQ(chars[6].quad.width, 40);

    const engine::UiMesh m = Mesh();
    // "Price" and "120": eight glyph quads, one sprite quad; batches glyphs, sprite, glyphs.
    EXPECT_EQ(m.TriangleCount(), 18u);
    ASSERT_EQ(m.Batches().size(), 3u);
    EXPECT_EQ(m.Batches()[1].texture, sheetTexture);
    EXPECT_EQ(m.Batches()[0].font, engine::Font::Default());
    // Index 3 of a 2×2 grid numbered from the top left is the lower right cell.
    const engine::UiVertex& bl = m.Vertices()[m.Indices()[m.Batches()[1].firstIndex]];
    EXPECT_FLOAT_EQ(bl.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(bl.uv.y, 0.0f);
}

TEST_F(LabelTest, ASpriteOutsideTheSheetIsCountedButNotDrawn) {
    label->SetText("<sprite index=9>x");
    EXPECT_EQ(label->CharacterCount(), 2);
    EXPECT_FALSE(label->Layout().characters[0].visible);
    EXPECT_EQ(Mesh().TriangleCount(), 2u);
    label->spriteSheet = nullptr;
    label->SetText("<sprite index=0>");
    EXPECT_EQ(Mesh().TriangleCount(), 0u);
}

TEST_F(LabelTest, ColourTagsAndTheLabelAlphaColourTheGlyphs) {
    label->color = Color(1, 1, 1, 0.5f);
    label->SetText("a<color=#FF0000>b</color>c");
    EXPECT_EQ(label->CharacterColor(0), Color(1, 1, 1, 0.5f));
    EXPECT_EQ(label->CharacterColor(1), Color(1, 0, 0, 0.5f));
    const engine::UiMesh m = Mesh();
    ASSERT_EQ(m.VertexCount(), 12u);
    EXPECT_EQ(m.Vertices()[4].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m.Vertices()[8].color, Color(1, 1, 1, 0.5f));
}

TEST_F(LabelTest, BoldTextUsesTheBoldFace) {
    label->SetText("<b>W</b>W");
    const engine::UiMesh m = Mesh();
    ASSERT_EQ(m.Batches().size(), 2u);
    EXPECT_EQ(m.Batches()[0].font, engine::Font::DefaultBold());
    EXPECT_EQ(m.Batches()[1].font, engine::Font::Default());
}

TEST_F(LabelTest, WordsWrapAtTheRectWidth) {
    const float twoWords = Width("aaa bbb");
    label->GetRectTransform()->SetSizeDelta({twoWords + 2, 400});
    label->SetText("aaa bbb ccc");
    EXPECT_EQ(label->LineCount(), 2);
    EXPECT_EQ(label->Layout().lines[1].firstCharacter, 8);  // "aaa bbb " then "ccc"
    EXPECT_NEAR(label->Layout().lines[0].width, twoWords, 1e-3);
    label->wordWrap = false;
    EXPECT_EQ(label->LineCount(), 1);
    label->wordWrap = true;

    // A word longer than the rect is broken inside.
    label->GetRectTransform()->SetSizeDelta({Width("aaa") + 1, 400});
    label->SetText("aaaaaaa");
    EXPECT_EQ(label->LineCount(), 3);
    // Line breaks always break, and a trailing one opens an empty line.
    label->GetRectTransform()->SetSizeDelta({400, 400});
    label->SetText("a\nb<br>c\n");
    EXPECT_EQ(label->LineCount(), 4);
    EXPECT_EQ(label->CharacterCount(), 6);
    EXPECT_EQ(label->Layout().lines[0].characterCount, 2);  // "a" and its line break
}

TEST_F(LabelTest, AlignmentPlacesLinesInTheRect) {
    label->SetText("Hi");
    const float w = label->PreferredWidth();
    struct Case {
        TextAlignment alignment;
        float left;  // x of the first pen position, rect x from -200 to 200
        float top;   // first line's ascent line, rect y from -100 to 100
    };
    const float h = label->Layout().height;
    const Case cases[] = {
        {TextAlignment::TopLeft, -200, 100},
        {TextAlignment::MiddleCenter, -w / 2, h / 2},
        {TextAlignment::BottomRight, 200 - w, -100 + h},
    };
    for (const Case& c : cases) {
        label->alignment = c.alignment;
        const engine::TextLayout& t = label->Layout();
        EXPECT_NEAR(t.characters[0].origin.x, c.left, 1e-3);
        EXPECT_NEAR(t.lines[0].baseline + t.lines[0].ascent, c.top, 1e-3);
    }
}

TEST_F(LabelTest, AutoSizeFindsTheLargestSizeThatFits) {
    label->autoSize = true;
    label->fontSizeMin = 10;
    label->fontSizeMax = 80;
    label->SetText("OK");
    EXPECT_FLOAT_EQ(label->FontSizeUsed(), 80);
    label->SetText("A much longer text that has to shrink to fit into the box");
    const float size = label->FontSizeUsed();
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 80);
    EXPECT_LE(label->Layout().height, 200 + 1e-3);
    // A little larger would not fit.
    label->autoSize = false;
    label->fontSize = size * 1.05f;
    EXPECT_GT(label->Layout().height, 200);
    // Nothing fits: the minimum, overflowing.
    label->autoSize = true;
    label->GetRectTransform()->SetSizeDelta({30, 10});
    EXPECT_FLOAT_EQ(label->FontSizeUsed(), 10);
}

TEST_F(LabelTest, PreferredSizesMeasureTheText) {
    auto font = engine::Font::Default();
    label->SetText("AV");
    EXPECT_NEAR(label->PreferredWidth(),
                font->Advance(U'A', 40) + font->Kerning(U'A', U'V', 40) + font->Advance(U'V', 40),
                1e-3);
    EXPECT_NEAR(label->PreferredHeight(), font->Ascent(40) - font->Descent(40), 1e-3);
    label->SetText("AV\nAV");
    EXPECT_NEAR(label->PreferredHeight(),
                font->LineHeight(40) + font->Ascent(40) - font->Descent(40), 1e-3);
    label->SetText("");
    EXPECT_EQ(label->PreferredWidth(), 0);
    EXPECT_EQ(label->LineCount(), 0);
}

TEST_F(LabelTest, LinksAreFoundUnderAScreenPoint) {
    label->SetText("Read our <link=\"privacy\">policy</link> now");
    ASSERT_EQ(label->Links().size(), 1u);
    EXPECT_EQ(label->Links()[0].id, "privacy");
    EXPECT_EQ(label->Links()[0].firstCharacter, 9);
    EXPECT_EQ(label->Links()[0].characterCount, 6);
    const auto& chars = label->Layout().characters;
    // The overlay canvas is in screen pixels with the label centred on the screen.
    auto screenOf = [&](int i) { return kCentre + chars[static_cast<size_t>(i)].cell.Center(); };
    EXPECT_EQ(label->FindIntersectingLink(screenOf(11)), 0);
    EXPECT_EQ(label->FindIntersectingLink(screenOf(11), nullptr), 0);
    EXPECT_EQ(label->FindIntersectingLink(screenOf(1)), -1);
    EXPECT_EQ(label->FindIntersectingLink(screenOf(17)), -1);
    EXPECT_EQ(label->FindIntersectingLink(kCentre + Vec2{0, -150}), -1);
}

TEST_F(LabelTest, CharacterOverridesColourAndScaleSingleCharacters) {
    label->SetText("abc");
    const engine::UiMesh plain = Mesh();
    label->SetCharacterColor(1, Color(1, 1, 1, 0));
    label->SetCharacterScale(2, 2);
    label->SetCharacterColor(7, Color::Red());  // out of range: ignored
    engine::UiMesh m = Mesh();
    ASSERT_EQ(m.VertexCount(), 12u);
    EXPECT_EQ(m.Vertices()[4].color, Color(1, 1, 1, 0));
    EXPECT_EQ(m.Vertices()[0].color, Color::White());
    const float plainWidth = plain.Vertices()[10].position.x - plain.Vertices()[8].position.x;
    const float wideWidth = m.Vertices()[10].position.x - m.Vertices()[8].position.x;
    EXPECT_NEAR(wideWidth, 2 * plainWidth, 1e-3);
    const float plainMid = (plain.Vertices()[10].position.x + plain.Vertices()[8].position.x) / 2;
    const float wideMid = (m.Vertices()[10].position.x + m.Vertices()[8].position.x) / 2;
    EXPECT_NEAR(wideMid, plainMid, 1e-3);  // about its centre

    label->SetCharacterScale(0, 0);  // scale 0 draws nothing
    EXPECT_EQ(Mesh().VertexCount(), 8u);
    label->SetText("abd");  // new text drops the overrides
    EXPECT_EQ(label->CharacterScale(0), 1);
    EXPECT_EQ(Mesh().VertexCount(), 12u);
}

TEST_F(LabelTest, APlainLabelShowsTagsAsText) {
    label->richText = false;
    label->SetText("<b>x</b>");
    EXPECT_EQ(label->CharacterCount(), 8);
    label->richText = true;
    EXPECT_EQ(label->CharacterCount(), 1);
}

TEST_F(LabelTest, EveryCharacterDrawnWithTheMissingBoxIsCounted) {
    label->SetText("Key");
    const uint64_t before = engine::Font::MissingGlyphCount();
    Mesh();
    EXPECT_EQ(engine::Font::MissingGlyphCount(), before);
    label->SetText("K\U0010FFFDy\U0010FFFD");
    Mesh();
    EXPECT_EQ(engine::Font::MissingGlyphCount(), before + 2);
    // Spaces and line breaks draw nothing, so they are never missing.
    label->SetText(" \n\u00A0");
    Mesh();
    EXPECT_EQ(engine::Font::MissingGlyphCount(), before + 2);
}

TEST_F(LabelTest, JapaneseBreaksBetweenCharactersButNeverBeforeClosingMarks) {
    FontWithJapanese f;
    ASSERT_NE(f.japanese, nullptr);
    f.latin->AddFallback(f.japanese);
    label->font = f.latin;
    label->boldFont = f.latin;
    // Room for five and a half ideographs (one em each) on a line.
    label->GetRectTransform()->SetSizeDelta({label->fontSize * 5.5f, 400});
    struct Case {
        const char32_t* text;
        int secondLine;  // the first character of the second line
    };
    const Case cases[] = {
        {U"あいうえおかきく", 5},  {U"あいうえお。かき", 4},  // a full stop never starts a line
        {U"あいうえおっき", 4},                               // nor does a small kana
        {U"あいうえおー", 4},                                 // nor the long vowel mark
        {U"あいうえ「おか」", 4},                             // an opening bracket never ends one
        {U"あい うえおかきく", 6},                            // a space takes its own width
    };
    for (const Case& c : cases) {
        label->SetText(engine::EncodeUtf8(c.text));
        ASSERT_EQ(label->LineCount(), 2) << engine::EncodeUtf8(c.text);
        EXPECT_EQ(label->Layout().lines[1].firstCharacter, c.secondLine)
            << engine::EncodeUtf8(c.text);
    }
    // Latin words among the characters still break only at spaces.
    label->GetRectTransform()->SetSizeDelta({Width("aaa bbb") + 2, 400});
    label->SetText("aaa bbb ccc");
    EXPECT_EQ(label->Layout().lines[1].firstCharacter, 8);
}

TEST_F(LabelTest, AutoSizeShrinksALongWordRatherThanBreakingIt) {
    label->autoSize = true;
    label->fontSizeMin = 10;
    label->fontSizeMax = 80;
    label->fontSize = 40;
    // Two lines fit the height, but the word is wider than the rect at the largest size.
    label->GetRectTransform()->SetSizeDelta({Width("SCHLÜSSELDIENST") * 1.5f, 400});
    label->SetText("SCHLÜSSELDIENST");
    EXPECT_EQ(label->LineCount(), 1);
    EXPECT_FALSE(label->Layout().brokeWord);
    EXPECT_LT(label->FontSizeUsed(), 80);
    EXPECT_GT(label->FontSizeUsed(), 55);
    // Two words wrap at their space instead of shrinking.
    label->SetText("SCHLÜSSEL DIENST");
    EXPECT_EQ(label->LineCount(), 2);
    EXPECT_FLOAT_EQ(label->FontSizeUsed(), 80);
    // Too long even at the smallest size: broken at the minimum, the last resort.
    label->GetRectTransform()->SetSizeDelta({Width("SCHL") * 0.25f, 400});
    label->SetText("SCHLÜSSELDIENST");
    EXPECT_FLOAT_EQ(label->FontSizeUsed(), 10);
    EXPECT_TRUE(label->Layout().brokeWord);
}

}  // namespace
