#!/usr/bin/env python3
"""Makes libs/hangul/jamo_font.cpp, the library's built-in Hangul jamo font of
font type 0, and tests/fixtures/ks_syllables.bin, the glyphs the library's
composition is compared with.

The jamo font has three blocks of 16x16 glyphs (32 bytes: two bytes a row,
the left byte first, bit 7 leftmost): 8 initial sets of 20, 4 medial sets of
22 and 4 final sets of 28; glyph 0 of every set is blank. Which set a jamo
is drawn from depends on its neighbours:

  initial, no final:   0 before the vertical vowels (A AE YA YAE EO E YEO YE
                       I), 1 before O YO EU, 2 before U YU, 3 before WA WAE
                       OE UI, 4 before WEO WE WI
  initial, with final: 5 before the vertical vowels, 6 before O YO U YU EU,
                       7 before the compound vowels WA WAE OE WEO WE WI UI
  medial:              0 after G or K without a final, 1 after any other
                       initial without one, 2 and 3 the same with a final
  final:               0 after A YA WA, 1 after EO YEO OE WEO WI UI I,
                       2 after AE YAE E YE WAE WE, 3 after O YO U YU EU

The glyphs are separated from GNU Unifont's 11,172 precomposed syllables
(unifont.hex, Debian's unifont package). Each syllable S(L, V, T) should be
the OR of its three jamo glyphs in their sets. First every glyph is estimated
by a vote over the syllables that use it, after taking away what the other
two jamo of each syllable are already known to draw (the vowels first, from
the large sets where they meet many different consonants, then the
initials, the finals, and the vowels after G and K). Then each glyph pixel in
turn is set or cleared, whichever makes fewer syllable pixels wrong: a
descent on the number of pixels by which the composed syllables differ from
Unifont's, each syllable weighted by how far off it is and the KS C 5601
syllables four times. A glyph pixel may only be set where at least a third
of the glyph's syllables have ink, and a tie clears it, so no stroke is
drawn by two jamo at once and no jamo takes strokes of a neighbour.

The fixture holds Unifont's glyph of each KS C 5601 syllable (rows B0h-C8h,
columns A1h-FEh, 2350 x 32 bytes in that order), found through Python's
'euc_kr' codec. Python 3 standard library only.

    sudo apt-get install -y unifont
    tools/gen_jamo_font.py            # writes both files, prints the fit
"""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/unifont/unifont.hex"
OUT = os.path.join(ROOT, "libs", "hangul", "jamo_font.cpp")
FIXTURE = os.path.join(ROOT, "tests", "fixtures", "ks_syllables.bin")

NL, NV, NT = 19, 21, 28  # Unicode's counts; Johab index = Unicode index + 1
INITIAL_SETS, MEDIAL_SETS, FINAL_SETS = 8, 4, 4

# Vowels by Unicode index: A AE YA YAE EO E YEO YE O WA WAE OE YO U WEO WE
# WI YU EU UI I.
A, AE, YA, YAE, EO, E, YEO, YE, O, WA, WAE, OE, YO, U, WEO, WE, WI, YU, EU, UI, I = range(21)
VERTICAL = {A, AE, YA, YAE, EO, E, YEO, YE, I}
G, K = 0, 15  # initial consonants by Unicode index


def initial_set(v, final):
    if not final:
        if v in VERTICAL:
            return 0
        if v in (O, YO, EU):
            return 1
        if v in (U, YU):
            return 2
        if v in (WA, WAE, OE, UI):
            return 3
        return 4  # WEO WE WI
    if v in VERTICAL:
        return 5
    if v in (O, YO, U, YU, EU):
        return 6
    return 7


def medial_set(l, final):
    return (0 if l in (G, K) else 1) + (2 if final else 0)


def final_set(v):
    if v in (A, YA, WA):
        return 0
    if v in (EO, YEO, OE, WEO, WI, UI, I):
        return 1
    if v in (AE, YAE, E, YE, WAE, WE):
        return 2
    return 3


def read_syllables():
    syl = {}
    with open(FONT, encoding="ascii") as f:
        for line in f:
            code, _, bits = line.strip().partition(":")
            cp = int(code, 16)
            if 0xAC00 <= cp <= 0xD7A3 and len(bits) == 64:
                syl[cp - 0xAC00] = int(bits, 16)
    assert len(syl) == 11172, "unifont.hex lacks precomposed syllables"
    return syl


def syllable_index(l, v, t):
    return (l * NV + v) * NT + t


FULL = (1 << 256) - 1

# The syllables of KS C 5601 (rows B0h-C8h, columns A1h-FEh), as indexes
# from U+AC00.
KS_SYLLABLES = [ord(bytes([r, c]).decode("euc_kr")) - 0xAC00
                for r in range(0xB0, 0xC9) for c in range(0xA1, 0xFF)]
KS_SET = set(KS_SYLLABLES)


def counts(masks):
    """Per pixel (bit 255 - p for pixel p), how many masks set it."""
    c = [0] * 256
    for m in masks:
        b = format(m, "0256b")
        i = b.find("1")
        while i >= 0:
            c[i] += 1
            i = b.find("1", i + 1)
    return c


def weighted_counts(masks):
    """Per pixel, the summed weights of the (mask, weight) pairs that set it."""
    c = [0] * 256
    for m, w in masks:
        b = format(m, "0256b")
        i = b.find("1")
        while i >= 0:
            c[i] += w
            i = b.find("1", i + 1)
    return c


def from_pixels(bits):
    v = 0
    for p, on in enumerate(bits):
        if on:
            v |= 1 << (255 - p)
    return v


class Fit:
    def __init__(self, syl):
        self.syl = syl
        # glyph key: ("i", set, L) ("m", set, V) ("f", set, T>=1)
        self.users = {}
        for l in range(NL):
            for v in range(NV):
                for t in range(NT):
                    key = self.keys(l, v, t)
                    for k in key:
                        if k is not None:
                            self.users.setdefault(k, []).append((l, v, t))
        self.g = {k: 0 for k in self.users}
        # A glyph may draw only where at least a third of its syllables
        # have ink: strokes of one neighbour never move into a jamo that
        # meets many others.
        self.allowed = {}
        for k, us in self.users.items():
            c = counts(self.syl[syllable_index(*u)] for u in us)
            self.allowed[k] = from_pixels(x >= len(us) / 3 for x in c)

    @staticmethod
    def keys(l, v, t):
        fin = t != 0
        return (("i", initial_set(v, fin), l), ("m", medial_set(l, fin), v),
                ("f", final_set(v), t) if fin else None)

    def others(self, k, l, v, t):
        acc = 0
        for o in self.keys(l, v, t):
            if o is not None and o != k:
                acc |= self.g[o]
        return acc

    def descend(self, k, weight):
        """Sets each pixel of k to whichever value leaves the smaller weight
        of wrong syllable pixels; returns whether k changed."""
        on_wrong, off_wrong = [], []
        for u in self.users[k]:
            s = self.syl[syllable_index(*u)]
            w = weight[syllable_index(*u)]
            on_wrong.append((~s & FULL, w))
            off_wrong.append((s & ~self.others(k, *u) & FULL, w))
        a, b = weighted_counts(on_wrong), weighted_counts(off_wrong)
        new = from_pixels(b[p] > a[p] for p in range(256))
        new &= self.allowed[k]
        changed = new != self.g[k]
        self.g[k] = new
        return changed

    def compose(self, l, v, t):
        acc = 0
        for k in self.keys(l, v, t):
            if k is not None:
                acc |= self.g[k]
        return acc

    def vote_over(self, k, users, share):
        rest = [self.syl[syllable_index(*u)] & ~self.others(k, *u) & FULL for u in users]
        c = counts(rest)
        return from_pixels(x > share * len(rest) for x in c)

    def run(self, share=0.9, rounds=6):
        plain = lambda u: u[0] not in (G, K)
        ms = [k for k in self.users if k[0] == "m"]
        # Vowels where they meet many different consonants: what all those
        # syllables share is the vowel alone.
        for k in ms:
            if k[1] in (1, 3):
                self.g[k] = self.vote_over(k, self.users[k], share)
        # The vowels after G and K borrow those shapes for now.
        for k in ms:
            if k[1] in (0, 2):
                self.g[k] = self.g[("m", k[1] + 1, k[2])]
        for k in self.users:
            if k[0] == "i":
                self.g[k] = self.vote_over(k, self.users[k], share)
        for k in self.users:
            if k[0] == "f":
                self.g[k] = self.vote_over(k, [u for u in self.users[k] if plain(u)], share)
        for k in ms:
            if k[1] in (0, 2):
                self.g[k] = self.vote_over(k, self.users[k], share)
        # Descent, with each syllable weighted by how far it is off (so
        # that no syllable is given up for the sake of the others) and the
        # KS C 5601 syllables, the ones text uses, counted four times. The
        # weights chase each other, so the best round is kept.
        best = None
        for _ in range(rounds):
            errs = [self.error(n) for n in range(len(self.syl))]
            ks = sorted(errs[n] for n in KS_SYLLABLES)
            score = (sum(e > 40 for e in ks), ks[-1], sum(errs))
            if best is None or score < best[0]:
                best = (score, dict(self.g))
            weight = [(4 if n in KS_SET else 1) * (1 + (e / 10) ** 2) for n, e in enumerate(errs)]
            if not any([self.descend(k, weight) for c in "mif" for k in self.users if k[0] == c]):
                break
        if best:
            self.g = best[1]

    def error(self, n):
        t, lv = n % NT, n // NT
        return bin(self.compose(lv // NV, lv % NV, t) ^ self.syl[n]).count("1")

def glyph_bytes(v):
    return [(v >> (248 - 8 * i)) & 0xFF for i in range(32)]


def package_version():
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "unifont"],
                             capture_output=True, text=True, check=True).stdout
        return out.strip() or "unknown"
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


NAMES_L = "G GG N D DD R M B BB S SS NG J JJ C K T P H".split()
NAMES_V = "A AE YA YAE EO E YEO YE O WA WAE OE YO U WEO WE WI YU EU UI I".split()
NAMES_T = "G GG GS N NJ NH D L LG LM LB LS LT LP LH M B BS S SS NG J C K T P H".split()


def block(fit, tag, sets, per_set, names):
    rows = []
    for s in range(sets):
        for k in range(per_set):
            # Initials and vowels are keyed by their Unicode index, finals
            # by their Johab index.
            v = fit.g.get((tag, s, k if tag == "f" else k - 1), 0) if k else 0
            bs = glyph_bytes(v)
            name = names[k - 1] if k else "none"
            rows.append("    " + ", ".join("0x%02X" % b for b in bs) + ", // set %d, %d %s" % (s, k, name))
    return "\n".join(rows)


def main():
    syl = read_syllables()
    fit = Fit(syl)
    fit.run()

    # The fit over the KS C 5601 syllables, as the library composes them.
    diffs, fixture = [], bytearray()
    for row in range(0xB0, 0xC9):
        for col in range(0xA1, 0xFF):
            n = ord(bytes([row, col]).decode("euc_kr")) - 0xAC00
            t, lv = n % NT, n // NT
            l, v = lv // NV, lv % NV
            diffs.append((bin(fit.compose(l, v, t) ^ syl[n]).count("1"), row << 8 | col))
            fixture += bytes(glyph_bytes(syl[n]))
    d = sorted(x for x, _ in diffs)
    print("KS syllables: median %d, 95th percentile %d, worst %d pixels" %
          (d[len(d) // 2], d[int(len(d) * 0.95)], d[-1]))
    for x, code in sorted(diffs, reverse=True)[:5]:
        print("  %04X: %d" % (code, x))
    everything = sorted(bin(fit.compose(*divmod(n // NT, NV), n % NT) ^ syl[n]).count("1")
                        for n in range(11172))
    print("all 11172: median %d, worst %d" % (everything[len(everything) // 2], everything[-1]))

    ver = package_version()
    text = f"""// Generated by tools/gen_jamo_font.py: do not edit. The glyphs are
// separated from the precomposed syllables of unifont.hex (GNU Unifont) in
// Debian's unifont {ver} package. GNU Unifont is free software under the
// GNU GPL version 2 or later, with the GNU font embedding exception; see
// libs/hangul/UNIFONT-LICENSE beside this file.
// To regenerate: sudo apt-get install -y unifont && tools/gen_jamo_font.py
#include "libs/hangul/font.h"

namespace hangul {{

// Initial block: 8 sets of 20 glyphs.
const u8 jamo_initial_block[jamo_initial_bytes] = {{
{block(fit, "i", INITIAL_SETS, 20, NAMES_L)}
}};

// Medial block: 4 sets of 22 glyphs.
const u8 jamo_medial_block[jamo_medial_bytes] = {{
{block(fit, "m", MEDIAL_SETS, 22, NAMES_V)}
}};

// Final block: 4 sets of 28 glyphs.
const u8 jamo_final_block[jamo_final_bytes] = {{
{block(fit, "f", FINAL_SETS, 28, NAMES_T)}
}};

}} // namespace hangul
"""
    with open(OUT, "w", encoding="ascii") as f:
        f.write(text)
    os.makedirs(os.path.dirname(FIXTURE), exist_ok=True)
    with open(FIXTURE, "wb") as f:
        f.write(fixture)


if __name__ == "__main__":
    main()
