#!/usr/bin/python3
"""Write the bundled symbol sets into data/characters/.

Default.chr is the standard set: every code the symbol-set editor offers, each
entry written as "id,code,hex,kind" so that both the start-up reader (a comma
line with four or more fields; the code is field 2) and the legacy palette
conversion (id in field 1, code in field 2) read it. The further sets use the
editor's own form, one decimal code per line, so the editor can open them.

Files are Windows-1252 text with CR LF line ends (plain ASCII here).
Needs resources/fonts/symbol-sources.txt, written by make_symbol_fonts.py.

Usage: make_symbol_sets.py [output folder]   (default: data/characters)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")

OFFERED = (list(range(34, 127)) + list(range(161, 173)) + list(range(174, 571))
           + list(range(572, 585)) + list(range(1024, 1096)))
MIN_ENTRIES = 515


def read_sources():
    """code -> Unicode value of the character drawn there."""
    sources = {}
    with open(os.path.join(ROOT, "resources", "fonts", "symbol-sources.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or ":" not in line:
                continue
            code, rest = line.split(":", 1)
            sources[int(code)] = int(rest.split()[0][2:], 16)
    return sources


def kind(src):
    if 0x25A0 <= src <= 0x25FF or 0x2B00 <= src <= 0x2BFF:
        return "shape"
    if 0x2190 <= src <= 0x21FF or 0x27F0 <= src <= 0x297F:
        return "arrow"
    if 0x2200 <= src <= 0x22FF or 0x2980 <= src <= 0x29FF:
        return "math"
    if 0x2600 <= src <= 0x27BF:
        return "dingbat"
    if chr(src).isdigit():
        return "digit"
    if chr(src).isalpha():
        return "letter"
    return "sign"


def write_set(path, title, description, font_line, entries):
    codes = [int(e.split(",")[1]) if "," in e else int(e) for e in entries]
    assert len(set(codes)) == len(codes) >= MIN_ENTRIES, path
    assert all(c in OFFERED for c in codes), path
    lines = [title, description, font_line] + entries
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data", "characters")
    os.makedirs(out, exist_ok=True)
    sources = read_sources()
    missing = [c for c in OFFERED if c not in sources]
    if missing:
        raise SystemExit("symbol-sources.txt lacks codes: %s" % missing[:10])

    default = ["%d,%d,$%04X,%s" % (i, code, code, kind(sources[code])) for i, code in enumerate(OFFERED)]
    write_set(os.path.join(out, "Default.chr"), "Standard Art Symbols",
              "Letters, digits, shapes, arrows and signs of the chart symbol font",
              "BrandelArtSymbols200,,53", default)

    order = {"shape": 0, "arrow": 1, "dingbat": 2, "math": 3, "digit": 4, "letter": 5, "sign": 6}
    shapes_first = sorted(OFFERED, key=lambda c: order[kind(sources[c])])  # stable within a kind
    write_set(os.path.join(out, "ShapesFirst.chr"), "Shapes and Arrows First",
              "The standard symbols with shapes, arrows and dingbats at the front",
              "BrandelArtSymbols200,,53", [str(c) for c in shapes_first])

    write_set(os.path.join(out, "BoldArtSymbols.chr"), "Bold Art Symbols",
              "The standard symbols in the bold symbol font",
              "BrandelArtSymbols200bold,,53", [str(c) for c in OFFERED])
    print("wrote 3 symbol sets of %d symbols" % len(OFFERED))


if __name__ == "__main__":
    main()
