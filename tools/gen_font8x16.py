#!/usr/bin/env python3
"""Makes pc/dev/font8x16.cpp, the 8x16 character ROM of the emulated VGA BIOS.

The glyphs come from GNU Unifont as Debian's unifont package ships it
(unifont.hex: one 8x16 or 16x16 bitmap per code point); a PSF console font
with a Unicode table can be given with --font instead. Each code page 437
byte is looked up through the Unicode table of pc/front/cp437.cpp, so the ROM
shows the same glyph the terminal front end prints for that byte. Python 3
standard library only.

    sudo apt-get install -y unifont
    tools/gen_font8x16.py                    # writes pc/dev/font8x16.cpp
    tools/gen_font8x16.py --check --font F   # lists what font F lacks
"""
import argparse
import gzip
import os
import re
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE = "unifont"
FONT = "/usr/share/unifont/unifont.hex"
CP437 = os.path.join(ROOT, "pc", "front", "cp437.cpp")
OUT = os.path.join(ROOT, "pc", "font8x16.cpp")


def read_hex(path):
    """Returns (glyphs, table) of a .hex font: only the 8-wide glyphs, each
    known by its code point."""
    glyphs, table = [], {}
    with open(path, encoding="ascii") as f:
        for line in f:
            code, _, bits = line.strip().partition(":")
            if len(bits) != 32:
                continue  # a 16-wide glyph cannot be an 8-wide ROM character
            table[int(code, 16)] = len(glyphs)
            glyphs.append([int(bits[i:i + 2], 16) for i in range(0, 32, 2)])
    return glyphs, table


def read_font(path):
    return read_hex(path) if path.endswith(".hex") else read_psf(path)


def read_psf(path):
    """Returns (glyphs, table): glyphs as lists of 16 row bytes, table as a
    map from a code point to its glyph number (single code points only)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    table = {}
    if data[:2] == b"\x36\x04":  # PSF1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, rowbytes, start = 8, 1, 4
        charsize = height
        glyphs_end = start + count * charsize
        if mode & 2:
            pos = glyphs_end
            for g in range(count):
                seq = False
                while True:
                    (u,) = struct.unpack_from("<H", data, pos)
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        seq = True
                    elif not seq:
                        table.setdefault(u, g)
    elif data[:4] == b"\x72\xb5\x4a\x86":  # PSF2
        _, start, flags, count, charsize, height, width = struct.unpack_from("<7I", data, 4)
        rowbytes = (width + 7) // 8
        glyphs_end = start + count * charsize
        if flags & 1:
            pos = glyphs_end
            for g in range(count):
                end = data.index(b"\xff", pos)
                entry = data[pos:end]
                pos = end + 1
                single = entry.split(b"\xfe")[0].decode("utf-8")
                for ch in single:
                    table.setdefault(ord(ch), g)
    else:
        sys.exit(f"{path}: not a PSF font")
    if width != 8 or height != 16 or rowbytes != 1:
        sys.exit(f"{path}: {width}x{height} font, want 8x16")
    glyphs = [list(data[start + g * charsize:start + (g + 1) * charsize]) for g in range(count)]
    return glyphs, table


def read_cp437():
    """The 256 code points of pc/front/cp437.cpp: 00h-1Fh from `low`,
    20h-7Eh ASCII, 7Fh-FFh from `high`."""
    with open(CP437, encoding="utf-8") as f:
        text = f.read()

    def array(name):
        body = re.search(r"\b" + name + r"\[\d+\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
        out = []
        for m in re.finditer(r"u'(\\u([0-9A-Fa-f]{4})|[^'\\])'", body):
            out.append(int(m.group(2), 16) if m.group(2) else ord(m.group(1)))
        return out

    low, high = array("low"), array("high")
    if len(low) != 32 or len(high) != 129:
        sys.exit(f"{CP437}: expected 32 and 129 code points, got {len(low)} and {len(high)}")
    return low + list(range(0x20, 0x7F)) + high


def lookup(cp, table):
    if cp in table:
        return table[cp]
    if cp == 0x00A0 and 0x20 in table:  # no-break space: a blank
        return table[0x20]
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--font", default=FONT)
    ap.add_argument("--out", default=OUT)
    ap.add_argument("--check", action="store_true", help="only list the missing code points")
    args = ap.parse_args()

    if not os.path.exists(args.font):
        sys.exit(f"{args.font}: not found (sudo apt-get install -y {PACKAGE})")
    glyphs, table = read_font(args.font)
    codes = read_cp437()
    missing = [(b, cp) for b, cp in enumerate(codes) if lookup(cp, table) is None]
    if args.check or missing:
        for b, cp in missing:
            print(f"{args.font}: no glyph for {b:02X}h (U+{cp:04X})", file=sys.stderr)
        sys.exit(1 if missing else 0)
    rom = [glyphs[lookup(cp, table)] for cp in codes]
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(render(rom, codes, args.font))


def package_version():
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", PACKAGE],
                             capture_output=True, text=True, check=True)
        return " " + out.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def describe(b, cp):
    if b < 0x20 or b >= 0x7F or cp == ord("\\"):
        return f"U+{cp:04X}"
    return f"'{chr(cp)}'"


def render(rom, codes, font):
    lines = [
        "// Generated by tools/gen_font8x16.py: do not edit. The glyphs are those of",
        f"// {os.path.basename(font)} (GNU Unifont) from Debian's {PACKAGE}{package_version()}",
        "// package (GPL-2+ with the font embedding exception), each code page 437",
        "// byte taken from the font by its Unicode code point.",
        "// To regenerate: sudo apt-get install -y unifont && tools/gen_font8x16.py",
        '#include "pc/dev/font8x16.h"',
        "",
        "namespace pc {",
        "",
        "const u8 font8x16[256][16] = {",
    ]
    for b, rows in enumerate(rom):
        hexes = ", ".join(f"0x{r:02X}" for r in rows)
        lines.append(f"    {{{hexes}}}, // {b:02X}h {describe(b, codes[b])}")
    lines += ["};", "", "} // namespace pc", ""]
    return "\n".join(lines)


if __name__ == "__main__":
    main()
