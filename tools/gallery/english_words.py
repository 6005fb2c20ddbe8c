#!/usr/bin/env python3
"""Looks for the game's English words on the gallery's Chinese and Japanese pictures.

    tools/gallery/english_words.py GALLERY_DIR [ASSETS_DIR]

Reads every "*_zh_*.png" and "*_ja_*.png" in GALLERY_DIR with tesseract (English model) and reports
each word of three letters or more from the English word tables (UI words, shop items, level and
country names) that it finds, in the tables' own case. Screens photographed in English only are
not there to read, and the designers' type and sample sheets, which show every language on
purpose, are left out. The exit code is 1 when a word was found. OCR_WORKERS (4) tesseracts run
at once, one thread each. Needs tesseract-ocr (scripts/install-deps).
"""
import concurrent.futures
import glob
import json
import os
import re
import subprocess
import sys

# Words that are the same in every language or are the game's own name.
KEEP = {"rollway", "ad"}
# The designers' sheets show every language's sample text on purpose.
SHEETS = ("TypeSheet_", "Sample_")
WORKERS = int(os.environ.get("OCR_WORKERS", "4"))


def read(picture):
    # One thread per tesseract: the pool runs several at once.
    env = dict(os.environ, OMP_THREAD_LIMIT="1")
    run = subprocess.run(["tesseract", picture, "-", "-l", "eng"], capture_output=True, text=True, env=env)
    return picture, run.stdout


def english_words(assets):
    words = set()
    for table in glob.glob(os.path.join(assets, "Cfg", "Language", "English", "*.json")):
        for row in json.load(open(table, encoding="utf-8")):
            for key, value in row.items():
                if key in ("ID", "PicName", "Cost", "itemType", "Explain") or not isinstance(value, str):
                    continue
                for w in re.findall(r"[A-Za-z]{3,}", value.replace("\\n", " ")):
                    words.add(w)
    return {w for w in words if w.lower() not in KEEP}


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    gallery = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[2] if len(sys.argv) == 3 else os.path.join(here, "..", "..", "assets")
    words = english_words(assets)
    found = 0
    pictures = sorted(glob.glob(os.path.join(gallery, "*_zh_*.png")) + glob.glob(os.path.join(gallery, "*_ja_*.png")))
    pictures = [p for p in pictures if not os.path.basename(p).startswith(SHEETS)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=WORKERS) as pool:
        for picture, text in pool.map(read, pictures):
            # As the tables write them: a leaked word keeps its case, while tesseract reading
            # Chinese or Japanese as Latin makes up capitals ("PER" in 护盾免广告礼包).
            seen = sorted(set(re.findall(r"[A-Za-z]{3,}", text)) & words)
            if seen:
                found += 1
                print(f"{os.path.basename(picture)}: {' '.join(seen)}", flush=True)
    print(f"{len(pictures)} pictures read, {found} with English words")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
