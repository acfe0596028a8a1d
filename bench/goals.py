#!/usr/bin/env python3
"""One table of every benchmark figure against its goal, from Google Benchmark's JSON files.

Usage: goals.py RESULTS.json... (one file per benchmark program, as scripts/bench writes them).
A goal is either a limit on one figure (time or a counter) or a ratio between two benchmarks
(the game's route search against another search on the same graph).
"""
import json
import re
import sys

US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}

# (label, benchmark name pattern, figure, goal in microseconds or counter units, "max"/"min")
LIMITS = [
    ("store: one frame at 60 fps", r"^BM_PrefsFrame60fps", "time", 2.0, "max"),
    ("store: a frame that commits (p99)", r"^BM_PrefsFrame60fps", "p99_us", None, "max"),
    ("scene: 10 000-object file built and woken", r"^BM_LoadSceneFile10k", "time", 200e3, "max"),
    ("scene: change to a 10 000-object road side", r"^BM_SwitchScene10k", "time", 200e3, "max"),
    ("physics: traffic frame, 500 vehicles", r"^BM_TrafficFrame", "time", 1.5e3, "max"),
    ("route check: two nearest points, 100 000", r"^RouteCheckLookUps/points:100000/", "time", 50.0, "max"),
    ("traffic: one frame, 300 vehicles", r"^BM_TrafficBehaviours", "time", 1e3, "max"),
    ("traffic: one spawn", r"^BM_Spawn", "time", 50.0, "max"),
    ("frame: driving map, 300 vehicles, logic + physics", r"^BM_DrivingMapFrame", "logic_physics_us", 1e3, "max"),
    ("frame: driving map, of that logic", r"^BM_DrivingMapFrame", "logic_us", None, "max"),
    ("frame: driving map, of that physics", r"^BM_DrivingMapFrame", "physics_us", None, "max"),
    ("frame: driving map, fewest vehicles", r"^BM_DrivingMapFrame", "vehicles_min", None, "max"),
    ("load: the driving map", r"^BM_LoadDrivingMap", "time", 200e3, "max"),
    ("memory: headless driving map peak, MiB", r"^BM_HeadlessPeakMemory", "peak_MiB", 128, "max"),
    # The goal is the main thread's share that a phone's GPU does not take away: measured with the
    # driver dropping every draw after its API checks (GALLIUM_NOOP). The software renderer also
    # runs its vertex stage and triangle setup on the main thread, which the next rows include.
    ("render: driving map, 300 vehicles, main thread CPU, GPU work discarded", r"^DrivingMapFrameGpuDiscarded/", "main_cpu_us", 1e3, "max"),
    ("render: driving map, of that the render step, GPU work discarded", r"^DrivingMapFrameGpuDiscarded/", "render_cpu_us", None, "max"),
    ("render: driving map, main thread CPU with the software renderer", r"^DrivingMapFrameAt1280x720/", "main_cpu_us", None, "max"),
    ("render: driving map, of that the render step", r"^DrivingMapFrameAt1280x720/", "render_cpu_us", None, "max"),
    ("render: driving map, fewest vehicles", r"^DrivingMapFrameAt1280x720/", "vehicles", None, "max"),
    ("render: driving map, draw calls", r"^DrivingMapFrameAt1280x720/", "draws", None, "max"),
    ("render: driving map, triangles", r"^DrivingMapFrameAt1280x720/", "triangles", None, "max"),
    ("render: driving map, wall time", r"^DrivingMapFrameAt1280x720/", "time", None, "max"),
    ("render: 300 boxes, main thread CPU", r"^FrameAt1280x720/", "main_cpu_us", None, "max"),
    ("render: 300 boxes, wall time", r"^FrameAt1280x720/", "time", None, "max"),
]

# (label, faster pattern, slower pattern, at least this many times faster)
RATIOS = [
    ("route search vs Boost with the game's rule", r"^GameSearch/points:100000/land:(\d)",
     r"^FairBoostAStar/points:100000/land:{0}$", 1.5),
    ("route search vs the literal form, bay", r"^GameSearch/points:100000/land:2$",
     r"^LiteralSearch/points:100000/land:2$", 100.0),
]

LANDS = {"0": "open grid", "1": "rivers", "2": "bay"}


def duration(us):
    return f"{us / 1e3:.3g} ms" if us >= 1e3 else f"{us:.3g} us"


def figure(bench, name):
    if name == "time":
        return bench["real_time"] * US[bench.get("time_unit", "ns")]
    return bench.get(name)


def main(files):
    benches = []
    for f in files:
        with open(f) as h:
            benches += [b for b in json.load(h)["benchmarks"]
                        if b.get("run_type") != "aggregate" and not b.get("error_occurred")]
    rows = []
    for label, pattern, name, goal, sense in LIMITS:
        for b in benches:
            if re.search(pattern, b["name"]):
                value = figure(b, name)
                if value is None:
                    continue
                ok = "" if goal is None else ("met" if (value <= goal if sense == "max" else value >= goal) else "NOT MET")
                timed = name == "time" or name.endswith("_us")
                shown = duration(value) if timed else f"{value:.3g}"
                goal_text = "" if goal is None else f"{'<=' if sense == 'max' else '>='} " + (duration(goal) if timed else f"{goal:g}")
                land = re.search(r"land:(\d)", b["name"])
                quality = re.search(r"(?:1280x720\w*|GpuDiscarded)/(\d+)", b["name"])
                where = f" ({LANDS[land.group(1)]})" if land else f" (quality {quality.group(1)})" if quality else ""
                rows.append((label + where, shown, goal_text, ok))
    for label, fast, slow, times in RATIOS:
        for b in benches:
            m = re.search(fast, b["name"])
            if not m:
                continue
            land = m.group(1) if m.groups() else ""
            other = next((o for o in benches if re.search(slow.format(land), o["name"])), None)
            if other is None:
                continue
            ratio = figure(other, "time") / figure(b, "time")
            where = f" ({LANDS.get(land, land)})" if land else ""
            rows.append((label + where, f"{ratio:.2f}x", f">= {times:g}x", "met" if ratio >= times else "NOT MET"))
    widths = [max(len(r[i]) for r in rows + [("figure", "measured", "goal", "")]) for i in range(4)]
    for r in [("figure", "measured", "goal", "")] + rows:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
