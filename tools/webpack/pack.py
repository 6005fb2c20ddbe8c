#!/usr/bin/env python3
"""The browser build's site: the game, its assets in packages, the page, its service worker, its
manifest and icons, every file under a name that carries its content's hash, with brotli and gzip
copies beside it. The folder is what a static host or a CDN serves as it stands.

usage: pack.py --cfg DIR --generated DIR --fonts DIR --game DIR --page DIR --logo SVG --out DIR

The icons are drawn from the logo by rsvg-convert (librsvg2-bin), the pictures go through optipng
(lossless), brotli and gzip compress.

The packages:
- "first": what the loading screen and the level-1 race show (the tables and texts, the sound
  effects, the Latin faces, the common and race pictures, the first theme's road). The page waits
  for these before the game starts.
- "zh", "ja": the Chinese and the Japanese faces. First for a player whose browser speaks that
  language; for everybody else they come last, in the background.
- "later": everything else (flags, shop pictures, the other themes), fetched in the background
  once the game draws. A picture the game asks for while packages are still coming is left out of
  the screen until it arrives (engine/LaterAssets.h).
Each package is cut into files of at most 512 KiB; a single asset larger than that is a file of
its own. The music is not packed: the game fetches each track from Audio/Music/ the first time it
plays, so those keep their names (served "no-cache", kept by the service worker once heard).
"""

import argparse
import concurrent.futures
import fnmatch
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

CHUNK = 512 * 1024

# Asset paths (under /generated) the loading screen and the level-1 race need, and every picture
# drawn nine-sliced (its borders are read once, with the picture).
FIRST = [
    # The race's sounds; the result box's and the wheel's come later.
    "Audio/C*.ogg", "Audio/GetItem.ogg", "Audio/Jump.ogg", "Audio/Shield.ogg", "Audio/Shoot.ogg",
    "Audio/SpeedUp.ogg", "Audio/Whoosh.ogg",
    "Fonts/NotoSans-*",
    "Fonts/Comfortaa-*",
    "Fonts/DroidSans*",
    "UI/Common/*",
    "UI/Game/*",
    "UI/SortNum/*",
    "UI/Ball/ball_101.png",
    "UI/Flag/101.png",
    "Game/Fx/*",
    # The stadium's props (its stands' crowd, the banners); the other themes' come later.
    "Game/Scenery/banner.png",
    "Game/Scenery/crowd.png",
    # The rivals race in skins 101 to 109; a fresh player in 101. Other skins come later.
    "Game/MotorSkin/motor_10[1-9].png",
    "Game/RoadSkin/1/*",
    # The first theme's obstacles and the finish ("*" in these patterns also matches "/").
    "Game/Obstacle/1/*",
    "Game/Obstacle/pad.png",
    "Game/Obstacle/rail.png",
    "Game/Obstacle/stripes.png",
    "Game/Track/*",
]
# Pictures under a FIRST pattern that no screen before the first race's end shows: the reward
# card's ray burst and points medal come with the later packages.
NOT_FIRST = ["UI/Common/rays.png", "UI/Common/points.png"]
# The Chinese and the Japanese faces, first for a player of that language.
LANGUAGE_FACES = {"zh": ["Fonts/NotoSansCJKsc-*"], "ja": ["Fonts/NotoSansCJKjp-*"]}
# Compressing these again gains nothing worth a file.
NO_COMPRESS = {".png", ".ogg"}


def short_hash(data):
    return hashlib.sha256(data).hexdigest()[:10]


def hashed_name(name, data):
    stem, dot, ext = name.partition(".")
    return f"{stem}.{short_hash(data)}.{ext}" if dot else f"{name}.{short_hash(data)}"


def collect(args):
    """(path in the page's file system, file on disk) for every packed asset."""
    files = []
    for root, prefix in ((Path(args.cfg), "/assets/Cfg"), (Path(args.generated), "/generated"),
                         (Path(args.fonts) / "Fonts", "/generated/Fonts")):
        for path in sorted(root.rglob("*")):
            rel = path.relative_to(root).as_posix()
            if not path.is_file() or any(part.startswith(".") for part in rel.split("/")):
                continue
            if prefix == "/generated" and (rel.startswith("Audio/Music/") or rel.startswith("Fonts/")):
                continue
            files.append((f"{prefix}/{rel}", path))
    return files


def group_of(fs_path, sliced):
    if fs_path.startswith("/assets/"):
        return "first"
    rel = fs_path[len("/generated/"):]
    for language, patterns in LANGUAGE_FACES.items():
        if any(fnmatch.fnmatchcase(rel, p) for p in patterns):
            return language
    if rel in NOT_FIRST:
        return "later"
    if any(fnmatch.fnmatchcase(rel, p) for p in FIRST) or rel.rsplit(".", 1)[0] in sliced:
        return "first"
    return "later"


def chunks(entries):
    """The entries cut into runs of at most CHUNK bytes (a larger entry alone)."""
    run, size = [], 0
    for entry in entries:
        if run and size + len(entry[1]) > CHUNK:
            yield run
            run, size = [], 0
        run.append(entry)
        size += len(entry[1])
    if run:
        yield run


def optimise_pngs(files, cache):
    """Each picture through optipng (lossless; the host tools write them unoptimised), kept by its
    content's hash in `cache` so that a rebuild does only the pictures that changed."""
    cache.mkdir(parents=True, exist_ok=True)
    todo = {}
    result = {}
    for fs_path, disk in files:
        if disk.suffix != ".png":
            continue
        data = disk.read_bytes()
        kept = cache / (hashlib.sha256(data).hexdigest() + ".png")
        result[fs_path] = kept
        if not kept.exists():
            todo[kept] = data

    def one(item):
        kept, data = item
        work = kept.with_suffix(".work.png")
        work.write_bytes(data)
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", str(work)], check=True)
        work.replace(kept)

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        list(pool.map(one, todo.items()))
    return [(fs_path, result.get(fs_path, disk)) for fs_path, disk in files]


def write_packages(files, site):
    sliced = {p[len("/generated/"):-len(".slice.json")] for p, _ in files if p.endswith(".slice.json")}
    groups = {"first": [], "zh": [], "ja": [], "later": []}
    sizes = {}
    for fs_path, disk in files:
        group = group_of(fs_path, sliced)
        data = disk.read_bytes()
        groups[group].append((fs_path, data))
        if group == "later" and fs_path.endswith(".png") and data[12:16] == b"IHDR":
            sizes[fs_path[len("/generated/"):-len(".png")]] = list(struct.unpack(">II", data[16:24]))
    # The later pictures' sizes, so a screen lays them out before they come (engine/ui/PictureSize.h).
    index = json.dumps(sizes, sort_keys=True, separators=(",", ":")).encode()
    groups["first"].append(("/generated/PictureSizes.json", index))
    packages = {}
    for group, entries in groups.items():
        packages[group] = []
        # Folder by folder, so a screen's pictures tend to share a file.
        entries.sort(key=lambda e: e[0])
        for index, run in enumerate(chunks(entries)):
            # A file: its listing's length (4 bytes, little-endian), the listing (JSON: path, start,
            # end of each asset after it), then the assets one after another.
            listing, at = [], 0
            for fs_path, data in run:
                listing.append([fs_path, at, at + len(data)])
                at += len(data)
            head = json.dumps(listing, ensure_ascii=False, separators=(",", ":")).encode()
            blob = len(head).to_bytes(4, "little") + head + b"".join(data for _, data in run)
            name = f"p/{group}-{index}.{short_hash(blob)}.data"
            (site / name).parent.mkdir(parents=True, exist_ok=True)
            (site / name).write_bytes(blob)
            packages[group].append({"url": name, "bytes": len(blob)})
    return packages


def copy_hashed(src, site, name):
    data = Path(src).read_bytes()
    target = hashed_name(name, data)
    (site / target).parent.mkdir(parents=True, exist_ok=True)
    (site / target).write_bytes(data)
    return target


def icon_svg(logo, size):
    """The home-screen icon: the game's name from its logo source on the loading screen's sky."""
    inner = re.sub(r"^\s*<svg[^>]*>|</svg>\s*$", "", logo.strip())
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 512 512">
  <defs><linearGradient id="iconSky" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#2f7cf6"/><stop offset="0.6" stop-color="#5fa8ff"/><stop offset="1" stop-color="#a8dcff"/>
  </linearGradient>
  <radialGradient id="iconBall" cx="0.38" cy="0.34" r="0.7">
    <stop offset="0" stop-color="#ffffff"/><stop offset="0.5" stop-color="#eef1f5"/><stop offset="1" stop-color="#98a6bc"/>
  </radialGradient>
  <radialGradient id="iconGloss"><stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/>
    <stop offset="0.5" stop-color="#ffffff" stop-opacity="0.5"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
  </radialGradient>
  <clipPath id="iconBallClip"><circle cx="256" cy="200" r="112"/></clipPath></defs>
  <rect width="512" height="512" fill="url(#iconSky)"/>
  <circle cx="256" cy="200" r="112" fill="url(#iconBall)"/>
  <g clip-path="url(#iconBallClip)" fill="#ef4b55" opacity="0.92">
    <rect x="196" y="80" width="40" height="240"/><rect x="276" y="80" width="40" height="240"/>
  </g>
  <ellipse cx="218" cy="148" rx="42" ry="26" fill="url(#iconGloss)" transform="rotate(-30 218 148)"/>
  <circle cx="256" cy="200" r="112" fill="none" stroke="#1d3557" stroke-width="8"/>
  <svg x="16" y="330" width="480" height="96" viewBox="0 0 1000 200">{inner}</svg>
</svg>
"""


def draw_icons(args, site):
    logo = Path(args.logo).read_text()
    icons = {}
    with tempfile.TemporaryDirectory() as tmp:
        for size in (192, 512):
            svg, png = Path(tmp) / f"icon-{size}.svg", Path(tmp) / f"icon-{size}.png"
            svg.write_text(icon_svg(logo, size))
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(png), str(svg)], check=True)
            icons[size] = copy_hashed(png, site, f"icons/icon-{size}.png")
    return icons


def compress(site, reuse):
    """file.br and file.gz beside each file that shrinks; a hashed file the last build compressed
    already keeps its copies."""
    todo = []
    for path in sorted(site.rglob("*")):
        if not path.is_file() or path.suffix in (".br", ".gz") or path.suffix in NO_COMPRESS:
            continue
        rel = path.relative_to(site).as_posix()
        old = reuse / rel
        if re.search(r"\.[0-9a-f]{10}\.", path.name) and (reuse / (rel + ".br")).exists() and old.exists() and \
                old.read_bytes() == path.read_bytes():
            shutil.copy2(reuse / (rel + ".br"), site / (rel + ".br"))
            shutil.copy2(reuse / (rel + ".gz"), site / (rel + ".gz"))
            continue
        todo.append(path)

    def one(path):
        subprocess.run(["brotli", "-q", "11", "-f", "-o", f"{path}.br", str(path)], check=True)
        with open(f"{path}.gz", "wb") as out:
            subprocess.run(["gzip", "-9", "-n", "-c", str(path)], check=True, stdout=out)

    with concurrent.futures.ThreadPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        list(pool.map(one, todo))


def loading_words(args):
    """The loading screen's word in each language, for the page's own loading look."""
    words = {}
    for language, code in (("English", "en"), ("Chinese", "zh"), ("Japanese", "ja")):
        table = json.loads((Path(args.cfg) / "Language" / language / "界面文字配置表.json").read_text())
        words[code] = next((row["Word"] for row in table if row.get("ID") == "372"), "LOADING")
    return words


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("cfg", "generated", "fonts", "game", "page", "logo", "out"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    out = Path(args.out)
    site = out.with_name(out.name + ".new")
    shutil.rmtree(site, ignore_errors=True)
    site.mkdir(parents=True)

    packages = write_packages(optimise_pngs(collect(args), out.parent / "png-cache"), site)
    game = Path(args.game)
    files = {
        "rollway.js": copy_hashed(game / "rollway.js", site, "rollway.js"),
        "rollway.wasm": copy_hashed(game / "rollway.wasm", site, "rollway.wasm"),
        "comfortaa": copy_hashed(Path(args.fonts) / "Fonts" / "Comfortaa-Bold.ttf", site, "fonts/Comfortaa-Bold.ttf"),
    }
    icons = draw_icons(args, site)
    music = []
    for track in sorted((Path(args.generated) / "Audio" / "Music").glob("*.ogg")):
        (site / "Audio" / "Music").mkdir(parents=True, exist_ok=True)
        shutil.copy2(track, site / "Audio" / "Music" / track.name)
        music.append(f"Audio/Music/{track.name}")

    manifest = {
        "id": "./",
        "name": "Rollway",
        "short_name": "Rollway",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#2f7cf6",
        "theme_color": "#2f7cf6",
        "icons": [{"src": icons[s], "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"} for s in (192, 512)],
    }
    manifest_text = json.dumps(manifest, indent=1).encode()
    files["manifest"] = hashed_name("manifest.webmanifest", manifest_text)
    (site / files["manifest"]).write_bytes(manifest_text)

    page_dir = Path(args.page)
    sizes = {key: (site / name).stat().st_size for key, name in files.items()}
    build = {"files": files, "sizes": sizes, "packages": packages, "music": music, "loadingWord": loading_words(args)}
    logo = re.sub(r"<!--.*?-->", "", Path(args.logo).read_text(), flags=re.S).strip()
    # Scaled to its place on the page: its own size becomes its view box.
    size = re.search(r'<svg[^>]*\bwidth="(\d+)"[^>]*\bheight="(\d+)"', logo)
    if size and "viewBox" not in logo.split(">", 1)[0]:
        logo = logo.replace("<svg", f'<svg viewBox="0 0 {size[1]} {size[2]}"', 1)
    page = (page_dir / "index.html").read_text()
    page = page.replace("/*ROLLWAY_BUILD*/null", json.dumps(build, separators=(",", ":")))
    page = page.replace("<!--ROLLWAY_LOGO-->", logo)
    page = page.replace("ROLLWAY_COMFORTAA", files["comfortaa"]).replace("ROLLWAY_MANIFEST", files["manifest"])
    page = page.replace("ROLLWAY_ICON_192", icons[192])

    precache = sorted({p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file()} - set(music))
    tracks = b"".join(hashlib.sha256((site / m).read_bytes()).digest() for m in music)
    version = short_hash("\n".join(precache).encode() + page.encode() + tracks)
    (site / "index.html").write_text(page)
    worker = (page_dir / "sw.js").read_text()
    worker = worker.replace("/*ROLLWAY_PRECACHE*/null",
                            json.dumps({"version": version, "files": ["./"] + precache, "music": music}))
    (site / "sw.js").write_text(worker)
    (site / "build.json").write_text(json.dumps({"version": version, **build}, indent=1))

    compress(site, out)
    shutil.rmtree(out, ignore_errors=True)
    site.rename(out)
    first = sum(p["bytes"] for p in packages["first"])
    later = sum(p["bytes"] for g in ("zh", "ja", "later") for p in packages[g])
    print(f"pack: {out}: version {version}, first package {first / 1e6:.2f} MB in {len(packages['first'])} files, "
          f"the rest {later / 1e6:.2f} MB in {sum(len(packages[g]) for g in ('zh', 'ja', 'later'))} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
