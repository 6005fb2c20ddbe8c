#!/usr/bin/env python3
"""Looks for the game's Chinese and Japanese text on the gallery's English pictures.

    tools/gallery/cjk_text.py GALLERY_DIR [ASSETS_DIR]

The other direction of english_words.py: reads every "*_en_*.png" in GALLERY_DIR with tesseract
(the simplified Chinese and Japanese models, chi_sim+jpn) and reports each run of CJK characters
it finds that is also in the Chinese or Japanese word tables (UI words, shop items, level and
country names), matched by threes of neighbouring characters, so stray glyphs read into a picture, an
icon or a flag are not a finding. The designers' type and sample sheets, which show every language on
purpose, are left out. The exit code is 1 when text was found. OCR_WORKERS (4) tesseracts run at
once, one thread each. Needs tesseract-ocr with
tesseract-ocr-chi-sim and tesseract-ocr-jpn (Debian packages; see docs/screens.md).
"""
import concurrent.futures
import glob
import json
import os
import re
import subprocess
import sys

SHEETS = ("TypeSheet_", "Sample_")
WORKERS = int(os.environ.get("OCR_WORKERS", "4"))
# Han, kana, and the full-width forms the tables use.
CJK = re.compile(r"[\u3040-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uff01-\uff5e]+")


# Three neighbouring characters: a tesseract reading Latin letters or a flag with these models
# makes up stray pairs of kana ("ール", "ンジ"), seldom three that a table holds.
N = 3


def pairs(text):
    # A three of mostly long-vowel marks ("ールー") is what a row of flags or stripes reads as.
    return {
        run[i : i + N]
        for run in CJK.findall(text)
        for i in range(len(run) - N + 1)
        if run[i : i + N].count("ー") < 2
    }


def table_pairs(assets):
    found = set()
    for language in ("Chinese", "Japanese"):
        for table in glob.glob(os.path.join(assets, "Cfg", "Language", language, "*.json")):
            for row in json.load(open(table, encoding="utf-8")):
                for key, value in row.items():
                    if key in ("ID", "PicName", "Cost", "itemType", "Explain") or not isinstance(value, str):
                        continue
                    found |= pairs(value)
    return found


def read(picture):
    # One thread per tesseract: the pool runs several at once.
    env = dict(os.environ, OMP_THREAD_LIMIT="1")
    run = subprocess.run(["tesseract", picture, "-", "-l", "chi_sim+jpn"], capture_output=True, text=True, env=env)
    return picture, run.stdout.replace(" ", "")


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    gallery = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[2] if len(sys.argv) == 3 else os.path.join(here, "..", "..", "assets")
    known = table_pairs(assets)
    pictures = sorted(glob.glob(os.path.join(gallery, "*_en_*.png")))
    pictures = [p for p in pictures if not os.path.basename(p).startswith(SHEETS)]
    found = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
        for picture, text in pool.map(read, pictures):
            seen = sorted(pairs(text) & known)
            if seen:
                found += 1
                print(f"{os.path.basename(picture)}: {' '.join(seen)}", flush=True)
    print(f"{len(pictures)} pictures read, {found} with Chinese or Japanese text")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
