#!/usr/bin/env python3
"""Makes the two glyph files of the package disk, package/HANJA.FNT and
package/GRAPHIC.FNT: files of 32-byte records (16x16 glyphs, two bytes a
row, the left byte first, bit 7 leftmost), no header.

HANJA.FNT: the 4888 Hanja of KS C 5601 in their order, record
(row - CAh) x 94 + (column - A1h); so Johab lead E0h + n holds records
188 n .. 188 n + 187.

GRAPHIC.FNT: 1177 records.
  0-124     the library's own characters (Johab D4h, trails 81h-FDh): the
            box-drawing pieces U+2500-U+257C, for frames
  125-1176  the KS C 5601 symbol rows A1h-ACh as Johab leads D9h-DEh
            place them: lead D9h + k holds rows A1h + 2k and A2h + 2k,
            position p = 0-187 in that order; D9h starts at p = 1 and
            holds 162, DAh 188, DBh 162, DCh 188, DDh 177, DEh 175
A position KS C 5601 leaves empty is a blank record (record 486, KS A5ACh,
is the one the library draws for symbol codes it has no record for).

The glyphs are GNU Unifont's (unifont.hex, Debian's unifont package),
found through Python's 'euc_kr' codec; an 8-wide glyph is centred in the
16-wide cell, except box-drawing pieces and blocks, which are drawn twice as
wide. Python 3 standard library only.

    sudo apt-get install -y unifont
    tools/gen_glyph_files.py
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/unifont/unifont.hex"
OUT = os.path.join(ROOT, "package")

# Lead, first position, count of the symbol leads.
SYMBOL_LEADS = [(0xD9, 1, 162), (0xDA, 0, 188), (0xDB, 0, 162), (0xDC, 0, 188),
                (0xDD, 0, 177), (0xDE, 0, 175)]
OWN_FIRST, OWN_COUNT = 0x2500, 125


def read_hex():
    glyphs = {}
    with open(FONT, encoding="ascii") as f:
        for line in f:
            code, _, bits = line.strip().partition(":")
            glyphs[int(code, 16)] = bits
    return glyphs


def record(glyphs, cp):
    """The 32-byte record of code point cp; blank when Unifont has none."""
    bits = glyphs.get(cp) if cp is not None else None
    if not bits:
        return bytes(32)
    if len(bits) == 64:
        return bytes.fromhex(bits)
    rows = bytes.fromhex(bits)
    out = bytearray()
    for r in rows:
        if 0x2500 <= cp <= 0x259F:
            # Box-drawing pieces and blocks: every pixel doubled, so that
            # lines still meet the cell's edges.
            w = 0
            for b in range(8):
                if r & (0x80 >> b):
                    w |= 0xC000 >> (2 * b)
        else:
            w = r << 4  # centred
        out += bytes([w >> 8, w & 0xFF])
    return bytes(out)


def ks_char(row, col):
    try:
        return ord(bytes([row, col]).decode("euc_kr"))
    except UnicodeDecodeError:
        return None


def main():
    glyphs = read_hex()
    hanja = b"".join(record(glyphs, ks_char(r, c))
                     for r in range(0xCA, 0xFE) for c in range(0xA1, 0xFF))
    assert len(hanja) == 4888 * 32

    graphic = bytearray()
    for k in range(OWN_COUNT):
        graphic += record(glyphs, OWN_FIRST + k)
    for k, (lead, first, count) in enumerate(SYMBOL_LEADS):
        for p in range(first, first + count):
            row = 0xA1 + 2 * k + p // 94
            graphic += record(glyphs, ks_char(row, 0xA1 + p % 94))
    assert len(graphic) == 1177 * 32
    assert graphic[486 * 32:487 * 32] == bytes(32), "KS A5ACh is empty"

    with open(os.path.join(OUT, "HANJA.FNT"), "wb") as f:
        f.write(hanja)
    with open(os.path.join(OUT, "GRAPHIC.FNT"), "wb") as f:
        f.write(graphic)


if __name__ == "__main__":
    main()
