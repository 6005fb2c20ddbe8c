#!/usr/bin/env python3
"""The browser build's fonts: the desktop's faces (Debian's font packages) cut down to the
characters the game can show, so that the page downloads a few hundred kilobytes of type
instead of some forty megabytes of CJK collections.

usage: subset.py SOURCE_ROOT OUT_DIR

Kept: printable ASCII, Latin-1 and Latin Extended-A, general punctuation, CJK symbols and
punctuation, the kana, the full-width forms, and every character in the game's tables and
texts (assets/Cfg) and in its source (texts written in code). The Noto Sans CJK collections'
SC and JP faces are written a file each (NotoSansCJKsc-Regular.otf, ...), still found by family
name."""

import multiprocessing
import os
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FACES = [
    # (output name, Debian's file, families kept from a collection)
    ("NotoSans-Regular.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", None),
    ("NotoSans-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", None),
    ("Comfortaa-Bold.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", None),
    # The collections' SC and JP faces each in a file of its own, so a Chinese or Japanese player's
    # page fetches its own script's faces only.
    ("NotoSansCJKsc-Regular.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", ("Noto Sans CJK SC",)),
    ("NotoSansCJKjp-Regular.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", ("Noto Sans CJK JP",)),
    ("NotoSansCJKsc-Bold.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", ("Noto Sans CJK SC",)),
    ("NotoSansCJKjp-Bold.otf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", ("Noto Sans CJK JP",)),
    ("DroidSansFallbackFull.ttf", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", None),
]

BLOCKS = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20A0, 0x20BF), (0x2190, 0x21FF),
          (0x2460, 0x24FF), (0x25A0, 0x25FF), (0x2600, 0x26FF), (0x3000, 0x30FF), (0xFF00, 0xFFEF)]


def characters(root):
    chars = set()
    for first, last in BLOCKS:
        chars.update(range(first, last + 1))
    folders = [(root / "assets" / "Cfg", (".json", ".txt")), (root / "src", (".cpp", ".h"))]
    for folder, endings in folders:
        for path in folder.rglob("*"):
            if path.suffix in endings and path.is_file():
                text = path.read_text(encoding="utf-8", errors="ignore")
                chars.update(ord(c) for c in text if ord(c) >= 0x80)
    return sorted(chars)


def family(font):
    name = font["name"].getName(1, 3, 1, 0x409) or font["name"].getName(1, 1, 0, 0)
    return str(name) if name is not None else ""


def cut(font, chars):
    options = subset.Options()
    options.hinting = False           # stb_truetype draws without hints
    options.desubroutinize = True     # plainer CFF: compresses better
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=chars)
    subsetter.subset(font)


def make(job):
    name, source, families, chars, out = job
    target = Path(out) / name
    if families is None:
        font = TTFont(source, recalcTimestamp=False)
        cut(font, chars)
        font.save(str(target))
    else:
        collection = TTCollection(source)
        kept = [f for f in collection.fonts if family(f) in families]
        if len(kept) != len(families):
            raise SystemExit(f"{source}: the faces {families} are not all there")
        for font in kept:
            cut(font, chars)
        if len(kept) == 1:
            kept[0].save(str(target))
        else:
            result = TTCollection()
            result.fonts = kept
            result.save(str(target))
    return name, target.stat().st_size


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    root, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    # Faces an earlier version wrote and this one does not: the page would pack them.
    for stale in set(p.name for p in out.iterdir()) - {name for name, _, _ in FACES}:
        (out / stale).unlink()
    chars = characters(root)
    jobs = [(name, source, families, chars, str(out)) for name, source, families in FACES]
    with multiprocessing.Pool(min(len(jobs), os.cpu_count() or 1)) as pool:
        for name, size in pool.imap_unordered(make, jobs):
            print(f"  {name}: {size // 1024} KB")


if __name__ == "__main__":
    main()
