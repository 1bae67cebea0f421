#!/usr/bin/python3
"""Writes the game's fonts into the build's font folder, each cut down to the glyphs its texts use.

The Latin and Cyrillic face (DejaVu Sans, regular and bold) keeps ASCII and Latin-1,
punctuation, arrows and shapes, and every character of the text files of the languages it
writes (Cyrillic among them); with --whole-latin it is copied whole (the desktop, where size
does not matter). Each CJK language of the text files gets Noto Sans CJK in its own regional forms (Japanese, Korean,
simplified and traditional Chinese), regular and bold, cut to the characters of that language's
text file: "NotoSansCJK-<code>.ttf" and "NotoSansCJK-<code>-Bold.ttf" (turned into TrueType
outlines) in --cjk-out/<code>/ (or beside the Latin face when --cjk-out is not given). The
licences go beside the fonts, or into --licences (the page serves them beside itself instead of
downloading them with the fonts).

Usage: subset-fonts.py --texts resources/Text --out build/resources/fonts [--cjk-out DIR]
                       [--whole-latin] [--licences DIR]
"""
import argparse
import os
import shutil
import sys

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable

DEJAVU = "/usr/share/fonts/truetype/dejavu"
NOTO_CJK = "/usr/share/fonts/opentype/noto"
LICENCES = {
    "LICENSE-DejaVu.txt": "/usr/share/doc/fonts-dejavu-core/copyright",
    "LICENSE-NotoSansCJK.txt": "/usr/share/doc/fonts-noto-cjk/copyright",
}
# The text file's code and the face's number in Noto's collection.
CJK_FACES = {"jp": 0, "kr": 1, "zh-cn": 2, "zh-tw": 3}
# What the game's own strings may use beyond the text files: ASCII and Latin-1, general
# punctuation, the euro, letter-like symbols, arrows and geometric shapes.
LATIN_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x20AC, 0x20AC), (0x2100, 0x21FF),
                (0x25A0, 0x25FF)]


def text_characters(path):
    chars = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\r\n").split("\t")
            if len(fields) >= 2:
                chars.update(ord(c) for c in fields[1].replace("\\n", ""))
    return chars


def to_quadratic(font):
    """Turns a CFF font's cubic outlines into TrueType quadratic ones (within a thousandth of an
    em): the engine's distance fields are computed from lines and quadratic curves only."""
    if "CFF " not in font:
        return
    glyph_set = font.getGlyphSet()
    glyphs = {}
    tolerance = font["head"].unitsPerEm / 1000
    for name in font.getGlyphOrder():
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, tolerance, reverse_direction=True))
        glyphs[name] = pen.glyph()
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    glyf = font["glyf"] = newTable("glyf")
    glyf.glyphOrder = font.getGlyphOrder()
    glyf.glyphs = glyphs
    for glyph in glyphs.values():
        glyph.recalcBounds(glyf)
    font["loca"] = newTable("loca")
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for field in ("maxPoints", "maxContours", "maxCompositePoints", "maxCompositeContours",
                  "maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                  "maxComponentElements"):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    maxp.maxComponentDepth = 0
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = None
    font["head"].indexToLocFormat = 0
    font["head"].glyphDataFormat = 0
    font.sfntVersion = "\x00\x01\x00\x00"
    font.recalcBBoxes = True
    maxp.recalc(font)


def write_subset(source, number, unicodes, out):
    options = subset.Options()
    options.font_number = number
    options.layout_features = ["kern"]
    options.hinting = False
    options.drop_tables += ["FFTM", "DSIG"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    to_quadratic(font)
    subset.save_font(font, out, options)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--texts", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--cjk-out")
    ap.add_argument("--whole-latin", action="store_true")
    ap.add_argument("--licences", help="where the licences go (default: beside the fonts)")
    args = ap.parse_args()

    per_language = {}
    for name in sorted(os.listdir(args.texts)):
        if name.endswith(".txt"):
            per_language[name[:-4]] = text_characters(os.path.join(args.texts, name))

    os.makedirs(args.out, exist_ok=True)
    latin = set()
    for lo, hi in LATIN_RANGES:
        latin.update(range(lo, hi + 1))
    for code, chars in per_language.items():
        if code not in CJK_FACES:
            latin.update(chars)
    for face in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        source = os.path.join(DEJAVU, face)
        out = os.path.join(args.out, face)
        if args.whole_latin:
            shutil.copyfile(source, out)
        else:
            write_subset(source, 0, latin, out)

    cjk_root = args.cjk_out or args.out
    for code, number in CJK_FACES.items():
        chars = per_language.get(code)
        if not chars:
            continue
        folder = os.path.join(cjk_root, code) if args.cjk_out else args.out
        os.makedirs(folder, exist_ok=True)
        for weight, suffix in (("Regular", ""), ("Bold", "-Bold")):
            write_subset(os.path.join(NOTO_CJK, f"NotoSansCJK-{weight}.ttc"), number, chars,
                         os.path.join(folder, f"NotoSansCJK-{code}{suffix}.ttf"))
    licences = args.licences or args.out
    os.makedirs(licences, exist_ok=True)
    for name, source in LICENCES.items():
        shutil.copyfile(source, os.path.join(licences, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
