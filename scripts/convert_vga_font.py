#!/usr/bin/python3
"""Converts the 8x16 code page 437 font of the window from the VGA's ROM font.

The glyphs come from Px_IBM_VGA8.ttf of Debian's fonts-pc package ("TrueType
conversions of PC ROM fonts", (c) 2015-2016 VileR, CC BY-SA 4.0), which draws
the IBM VGA's 8x16 ROM font on its pixel grid: 1600 units to the em, so at 16
pixels each pixel is a square of 100 units, and every outline is made of
straight edges on that grid. A pixel is lit when its centre lies inside the
outline (non-zero winding), which is exact there: no centre lies on an edge.
The converter checks those facts of the font before it trusts them.

Each code 0-255 is looked up by the character the program shows for it
(src/console/cp437.cpp), except the eleven Greek letters of ROM_FORMS below,
whose ROM forms the font keeps under look-alike symbols.

    scripts/convert_vga_font.py           # writes src/platform/window/vga_font.cpp
    scripts/convert_vga_font.py --check   # compares all 256 glyphs of that file
                                          # with the font; exits 1 when one differs
"""

import argparse
import pathlib
import re
import sys

try:
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("convert_vga_font: needs fontTools (Debian package python3-fonttools)")

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT = pathlib.Path("/usr/share/fonts/pc/Px_IBM_VGA8.ttf")
CP437_SOURCE = ROOT / "src/console/cp437.cpp"
OUTPUT = ROOT / "src/platform/window/vga_font.cpp"

HEIGHT, WIDTH = 16, 8
UNIT = 100  # font units per pixel
ASCENT = 1200  # the top of the cell; its bottom is at -400

# The font is the ROM rendered for Unicode: at the code points of the Greek
# letters it draws new Greek letters that match each other (lower case on the
# x-height, capitals as tall as the Latin ones), and it keeps the ROM's own
# code page 437 forms, which were drawn to double as mathematical and
# phonetic signs, under the symbol each looks like. The VGA shows those forms,
# so these codes take them:
ROM_FORMS = {
    # alpha: the ROM's closed bowl with the tail on the right, the form
    # of LATIN SMALL LETTER ALPHA.
    224: 0x0251,
    # Gamma: the ROM's has no serifs, a bar over a stem at the left edge,
    # GREEK LETTER SMALL CAPITAL GAMMA; the Greek capital has serifs.
    226: 0x1D26,
    # pi: the ROM's starts a row above the other small letters, GREEK
    # LETTER SMALL CAPITAL PI.
    227: 0x1D28,
    # Sigma: the ROM's is a summation sign of nine rows, N-ARY SUMMATION;
    # the Greek capital is drawn ten rows tall, as the Latin capitals.
    228: 0x2211,
    # sigma: the ROM's bowl with a flat stroke to the right,
    # LATIN SMALL LETTER O WITH HORN.
    229: 0x01A1,
    # tau: the ROM's wavy bar over a stem, LATIN LETTER SMALL CAPITAL T.
    231: 0x1D1B,
    # Phi: the ROM's ring between two bars, nine rows tall, LATIN SMALL
    # LETTER PHI.
    232: 0x0278,
    # Theta: the ROM's nine-row form, GREEK CAPITAL THETA SYMBOL.
    233: 0x03F4,
    # Omega: the ROM's narrows into its legs a row higher, OHM SIGN.
    234: 0x2126,
    # phi: the ROM's slashed ring, EMPTY SET.
    237: 0x2205,
    # epsilon: the ROM's open form with its bar, ELEMENT OF.
    238: 0x2208,
}
# Codes that must come out blank, and the full block.
BLANK_CODES = (0, 32, 255)
FULL_BLOCK = 219


def fail(message):
    sys.exit(f"convert_vga_font: {message}")


def check_grid(font):
    """Fails unless the font is drawn on the 8x16 pixel grid described above."""
    if font["head"].unitsPerEm != HEIGHT * UNIT:
        fail(f"{FONT} has {font['head'].unitsPerEm} units to the em, not {HEIGHT * UNIT}")
    if font["hhea"].ascent != ASCENT or font["hhea"].descent != ASCENT - HEIGHT * UNIT:
        fail(f"{FONT}'s cell is not {ASCENT} units above the baseline and "
             f"{HEIGHT * UNIT - ASCENT} below")


def contours(font, name):
    """The outline of glyph `name` as closed polygons of (x, y) points."""
    glyf = font["glyf"]
    glyph = glyf[name]
    if glyph.numberOfContours == 0:
        return []
    coordinates, ends, flags = glyph.getCoordinates(glyf)
    points = list(coordinates)
    if not all(flag & 1 for flag in flags):
        fail(f"glyph {name} has curves: it is not drawn on the pixel grid")
    for x, y in points:
        if x % UNIT or y % UNIT or not 0 <= x <= WIDTH * UNIT or not -400 <= y <= ASCENT:
            fail(f"glyph {name} has the point ({x}, {y}) off the pixel grid or outside the cell")
    polygons, start = [], 0
    for end in ends:
        polygons.append(points[start : end + 1])
        start = end + 1
    return polygons


def winding(polygons, x, y):
    """The winding number of the outline around the point (x, y)."""
    total = 0
    for polygon in polygons:
        for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
            side = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)
            if y0 <= y < y1 and side > 0:
                total += 1
            elif y1 <= y < y0 and side < 0:
                total -= 1
    return total


def rasterise(font, name):
    """The glyph as 16 bytes, top row first, bit 7 the leftmost pixel."""
    if font["hmtx"][name][0] != WIDTH * UNIT:
        fail(f"glyph {name} is not {WIDTH} pixels wide")
    polygons = contours(font, name)
    rows = bytearray()
    for row in range(HEIGHT):
        centre_y = ASCENT - row * UNIT - UNIT // 2
        bits = 0
        for column in range(WIDTH):
            if winding(polygons, column * UNIT + UNIT // 2, centre_y) != 0:
                bits |= 0x80 >> column
        rows.append(bits)
    return bytes(rows)


def cp437_table():
    source = CP437_SOURCE.read_text()
    match = re.search(r"kCp437\s*=\s*\{(.*?)\};", source, re.S)
    if not match:
        fail(f"no kCp437 table in {CP437_SOURCE}")
    points = [int(value, 16) for value in re.findall(r"0x([0-9A-Fa-f]+)", match.group(1))]
    if len(points) != 256:
        fail(f"kCp437 in {CP437_SOURCE} has {len(points)} entries, not 256")
    return points


def convert():
    """[(glyph, code point taken, code point shown)] for codes 0-255."""
    if not FONT.exists():
        fail(f"no {FONT} (Debian package fonts-pc)")
    font = TTFont(FONT)
    check_grid(font)
    cmap = font.getBestCmap()
    result = []
    for code, shown in enumerate(cp437_table()):
        taken = ROM_FORMS.get(code, shown)
        if taken not in cmap:
            fail(f"{FONT} has no glyph for U+{taken:04X} (code {code})")
        result.append((rasterise(font, cmap[taken]), taken, shown))
    for code in BLANK_CODES:
        if any(result[code][0]):
            fail(f"code {code} should be blank")
    if result[FULL_BLOCK][0] != b"\xff" * HEIGHT:
        fail(f"code {FULL_BLOCK} should be a full block")
    return result


def render(result):
    lines = [
        "// Generated by scripts/convert_vga_font.py from Px_IBM_VGA8.ttf of Debian's",
        "// fonts-pc package: the IBM VGA's 8x16 ROM font, (c) 2015-2016 VileR,",
        "// CC BY-SA 4.0 (https://int10h.org/oldschool-pc-fonts/). Do not edit.",
        "",
        '#include "platform/window/vga_font.hpp"',
        "",
        "namespace vk {",
        "namespace {",
        "",
        "// One glyph as 32 hex digits: 16 rows top to bottom, bit 7 leftmost.",
        "constexpr std::array<std::uint8_t, 16> G(const char (&hex)[33]) {",
        "  auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };",
        "  std::array<std::uint8_t, 16> rows{};",
        "  for (std::size_t i = 0; i < rows.size(); ++i)",
        "    rows[i] = static_cast<std::uint8_t>(nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1]));",
        "  return rows;",
        "}",
        "",
        "constexpr std::array<std::array<std::uint8_t, 16>, 256> kGlyphs = {",
    ]
    for code, (glyph, taken, shown) in enumerate(result):
        text = "" if code in (0, 255) else chr(shown) + " "
        source = "" if taken == shown else f" as U+{taken:04X}"
        comment = f"// {code:3d} {text}U+{shown:04X}{source}"
        lines.append(f'    G("{glyph.hex()}"),  {comment}'.rstrip())
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "const std::array<std::uint8_t, 16>& Glyph8x16(std::uint8_t code) {",
        "  return kGlyphs[code];",
        "}",
        "",
        "}  // namespace vk",
        "",
    ]
    return "\n".join(lines)


def kept_glyphs():
    """The 256 glyphs of the data file, in code order."""
    glyphs = [bytes.fromhex(hex_digits)
              for hex_digits in re.findall(r'G\("([0-9a-f]{32})"\)', OUTPUT.read_text())]
    if len(glyphs) != 256:
        fail(f"{OUTPUT} holds {len(glyphs)} glyphs, not 256")
    return glyphs


def check(result):
    """Compares each of the 256 kept glyphs with the font's; the file must be as made."""
    differing = [code for code, (kept, (made, _, _)) in enumerate(zip(kept_glyphs(), result))
                 if kept != made]
    if differing:
        fail(f"{OUTPUT} differs from the font in codes {differing}; run {sys.argv[0]} again")
    if OUTPUT.read_text() != render(result):
        fail(f"{OUTPUT} holds the font's glyphs but not as the converter writes them; "
             f"run {sys.argv[0]} again")
    print(f"{OUTPUT.relative_to(ROOT)}: all 256 glyphs as {FONT.name} draws them")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    result = convert()
    if args.check:
        check(result)
        return
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    OUTPUT.write_text(render(result))


if __name__ == "__main__":
    main()
