#!/usr/bin/env python3
"""Two builds of the game racing in turn (A, B, A, B, ...) under Xvfb with Mesa's frame counter.

    bench/render/race_rounds.py --a OLD/rollway --b NEW/rollway [--rounds 3] [--seconds 10]
        [--size 540x960] [--cpus 0,1] [--quality 4] [--scene Game] [--unpaced]

Each run: level 1 with the autopilot, seed 7, the window and the Xvfb screen of --size, pinned
to --cpus with taskset. Frame times come from Mesa's own counter (GALLIUM_HUD=frametime, one line
a frame), the first 2 s left out; CPU time of all threads a frame and frames drawn from the
game's --fps-report line. --unpaced lifts the loop's pace (the setting window.unpaced; a build
without the setting warns and keeps its pace), for a frame's cost beyond the display's rate. Prints, per build, each round's p50, p95, share of frames over 16.7 ms,
frames a second and CPU ms a frame, then the medians. Nothing is asserted: the figures depend on
the machine and on what else runs on it (its load average is printed).
"""
import argparse, json, os, re, statistics, subprocess, tempfile


def run(binary, args):
    data = tempfile.mkdtemp()
    hud = tempfile.mkdtemp()
    w, h = args.size.split("x")
    env = dict(os.environ, GALLIUM_HUD="frametime", GALLIUM_HUD_PERIOD="0", GALLIUM_HUD_DUMP_DIR=hud)
    cmd = ["taskset", "-c", args.cpus, "xvfb-run", "-a", "-s", f"-screen 0 {w}x{h}x24", binary,
           "--data", data, "--seed", "7", "--autopilot", "--set", f"window.width={w}", "--set",
           f"window.height={h}", "--scene", args.scene, "--quality", str(args.quality), "--fps-report",
           "--after", str(args.seconds)]
    if args.unpaced:
        cmd[-2:-2] = ["--set", "window.unpaced=true"]
    out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=args.seconds * 6 + 60)
    report = {}
    for line in (out.stdout + out.stderr).splitlines():
        m = re.search(r'(\{"quality".*\})', line)
        if m:
            report = json.loads(m.group(1))
    times = []
    for name in os.listdir(hud):
        with open(os.path.join(hud, name)) as f:
            times += [float(x) for x in f.read().split()[1:] if re.match(r"^[0-9.]+$", x)]
    # Leave out the first 2 s of frames.
    spent, start = 0.0, 0
    for i, t in enumerate(times):
        spent += t
        if spent >= 2000.0:
            start = i + 1
            break
    times = sorted(times[start:]) or [0.0]
    pick = lambda q: times[min(len(times) - 1, int(q * len(times)))]
    return {
        "p50": pick(0.50), "p95": pick(0.95),
        "over": sum(1 for t in times if t > 16.7) / len(times),
        "fps": 1000.0 / statistics.mean(times) if times[-1] > 0 else 0.0,
        "cpu": report.get("cpuMsPerFrame", float("nan")),
    }


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--a", required=True)
    p.add_argument("--b", required=True)
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--seconds", type=float, default=10)
    p.add_argument("--size", default="540x960")
    p.add_argument("--cpus", default="0,1")
    p.add_argument("--quality", type=int, default=4)
    p.add_argument("--scene", default="Game")
    p.add_argument("--unpaced", action="store_true")
    args = p.parse_args()
    results = {"a": [], "b": []}
    for _ in range(args.rounds):
        for key in ("a", "b"):
            results[key].append(run(getattr(args, key), args))
    print(f"size {args.size}, cpus {args.cpus}, quality {args.quality}, {args.rounds} rounds of "
          f"{args.seconds:g} s{', unpaced' if args.unpaced else ''}, load average {os.getloadavg()[0]:.1f}")
    for key in ("a", "b"):
        rows = results[key]
        line = "  ".join(f"p50 {r['p50']:.1f} p95 {r['p95']:.1f} over {100 * r['over']:.1f}% "
                         f"fps {r['fps']:.1f} cpu {r['cpu']:.1f}" for r in rows)
        med = {k: statistics.median(r[k] for r in rows) for k in rows[0]}
        print(f"{key}: {line}")
        print(f"{key} median: p50 {med['p50']:.1f} ms, p95 {med['p95']:.1f} ms, over 16.7 ms "
              f"{100 * med['over']:.1f} %, {med['fps']:.1f} fps, {med['cpu']:.1f} CPU ms a frame")


if __name__ == "__main__":
    main()
