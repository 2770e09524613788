#!/usr/bin/env python3
"""The desktop player and sgt-mines side by side under one Xvfb, round-robin.

Per round and program: exec to the window mapped and to the first frame; then Minesweeper
Hard at 540x960 and at 1080x1920: the peak resident memory, and the wakeups and CPU of a
still screen (the untouched board) and of the timer screen (after the first tap), per
thread. The first round warms the caches and is dropped; the rest give medians and the
ratio player/peer per round (min / median / max).

Run through scripts/measure-peers.sh, which installs and builds what this needs.
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [(540, 960), (1080, 1920)]


def proc_threads(pid):
    """{tid: (name, cpu_ns, switches)} of every thread of pid."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                cpu = int(f.read().split()[0])
            sw = 0
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if "ctxt_switches" in line:
                        sw += int(line.split()[1])
            out[tid] = (name, cpu, sw)
        except OSError:
            pass
    return out


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def quiet_spell(pid, seconds):
    """Wakeups/s and CPU % over `seconds`, in all and per thread name."""
    a = proc_threads(pid)
    time.sleep(seconds)
    b = proc_threads(pid)
    per = {}
    for tid, (name, cpu, sw) in b.items():
        _, cpu0, sw0 = a.get(tid, (name, 0, 0))
        w, c = per.get(name, (0.0, 0.0))
        per[name] = (w + (sw - sw0) / seconds, c + (cpu - cpu0) / 1e7 / seconds)
    wake = sum(w for w, _ in per.values())
    cpu = sum(c for _, c in per.values())
    return wake, cpu, len(b), per


class Run:
    def __init__(self, xwatch, argv, env):
        line = subprocess.run([xwatch, "launch", "-f", "-t", "20"] + argv, env=env, capture_output=True,
                              text=True).stdout
        self.fields = dict(re.findall(r"(\w+)=(\S+)", line))
        if "pid" not in self.fields or "win" not in self.fields:
            raise RuntimeError(f"{argv[0]} did not show a window: {line.strip()}")
        self.pid = int(self.fields["pid"])
        self.win = self.fields["win"]
        self.x, self.y = int(self.fields["x"]), int(self.fields["y"])
        self.w, self.h = int(self.fields["w"]), int(self.fields["h"])

    def end(self):
        try:
            os.killpg(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        for _ in range(300):
            try:
                os.waitpid(self.pid, os.WNOHANG)
            except ChildProcessError:
                pass
            if not os.path.exists(f"/proc/{self.pid}") or open(f"/proc/{self.pid}/stat").read().split()[2] == "Z":
                return
            time.sleep(0.01)
        os.killpg(self.pid, signal.SIGKILL)


def click(xwatch, env, x, y):
    subprocess.run([xwatch, "click", str(int(x)), str(int(y))], env=env, check=True)


def node_rects(player, size, names):
    """Where the hub's buttons and a board cell land at that window size (headless driver)."""
    script = "pref-int PassPrivacy 1\nscreen %d %d\nlaunch\nwait 2.5\ndump-tree minesweeperBtn\n" % size
    script += "tap minesweeperBtn\nwait 0.5\ndump-tree hardBtn\ntap hardBtn\nwait 0.5\ndump-tree MineBlockBtn_3_8\n"
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    out = subprocess.run([player, "--headless", "--script", f.name], env=env, capture_output=True, text=True).stdout
    os.unlink(f.name)
    rects = {}
    for line in out.splitlines():
        m = re.match(r"\s*(\S+) \[active\] @(-?\d+),(-?\d+) (\d+)x(\d+)", line)
        if m and m.group(1) in names and m.group(1) not in rects:
            x, y, w, h = map(int, m.groups()[1:])
            rects[m.group(1)] = (x + w / 2, y + h / 2)
    missing = [n for n in names if n not in rects]
    if missing:
        raise RuntimeError("headless dump found no " + ", ".join(missing))
    return rects


def prepare_data_dir(player):
    d = tempfile.mkdtemp(prefix="pp-measure-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(f"data-dir {d}\npref-int PassPrivacy 1\nlaunch\nwait 0.2\n")
    subprocess.run([player, "--headless", "--script", f.name], env=env, check=True, capture_output=True)
    os.unlink(f.name)
    return d


def measure_hard(args, env, who, size, rects, rec):
    w, h = size
    if who == "player":
        run = Run(args.xwatch, [args.player, "--data-dir", args.data, "--window", f"{w}x{h}", "--seed", "7"], env)
        time.sleep(3.0)  # the loading bar, then the hub
        click(args.xwatch, env, run.x + rects["minesweeperBtn"][0], run.y + rects["minesweeperBtn"][1])
        time.sleep(0.8)
        click(args.xwatch, env, run.x + rects["hardBtn"][0], run.y + rects["hardBtn"][1])
        cell = rects["MineBlockBtn_3_8"]
    else:
        run = Run(args.xwatch, [args.peer, "30x16n99"], env)
        subprocess.run([args.xwatch, "resize", run.win, str(w), str(h)], env=env, check=True)
        run.w, run.h = w, h
        cell = (w / 2, h / 2)
    try:
        time.sleep(args.settle)
        tag = f"{w}x{h}"
        wake, cpu, threads, per = quiet_spell(run.pid, args.spell)
        rec(f"still {tag} wakeups/s", wake, per, "wake")
        rec(f"still {tag} cpu %", cpu, per, "cpu")
        rec(f"still {tag} threads", threads)
        click(args.xwatch, env, run.x + cell[0], run.y + cell[1])
        time.sleep(args.settle)
        wake, cpu, threads, per = quiet_spell(run.pid, args.spell)
        rec(f"timer {tag} wakeups/s", wake, per, "wake")
        rec(f"timer {tag} cpu %", cpu, per, "cpu")
        rec(f"peak RSS {tag} Hard MB", status_kb(run.pid, "VmHWM") / 1024)
    finally:
        run.end()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--player", required=True)
    ap.add_argument("--peer", default=shutil.which("sgt-mines") or "/usr/games/sgt-mines")
    ap.add_argument("--xwatch", required=True)
    ap.add_argument("--rounds", type=int, default=4, help="rounds after the dropped first one")
    ap.add_argument("--spell", type=float, default=3.0, help="seconds of each still/timer reading")
    ap.add_argument("--settle", type=float, default=5.0,
                    help="seconds before each reading: the sound device and SDL's audio wind down after the last sound")
    args = ap.parse_args()
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("SDL_AUDIODRIVER", None)
    args.data = prepare_data_dir(args.player)
    rects = {s: node_rects(args.player, s, ["minesweeperBtn", "hardBtn", "MineBlockBtn_3_8"]) for s in SIZES}
    data = {}  # metric -> who -> [values per round]
    threads = {}  # metric -> who -> thread name -> [values]

    for rnd in range(args.rounds + 1):
        for who in ("player", "peer"):
            def rec(metric, value, per=None, part=None):
                if rnd == 0:
                    return
                data.setdefault(metric, {}).setdefault(who, []).append(value)
                if per:
                    k = 0 if part == "wake" else 1
                    for name, v in per.items():
                        threads.setdefault(metric, {}).setdefault(who, {}).setdefault(name, []).append(v[k])

            argv = [args.player, "--data-dir", args.data, "--window", "540x960"] if who == "player" else [args.peer]
            run = Run(args.xwatch, argv, env)
            run.end()
            rec("exec to map ms", float(run.fields["map"]))
            rec("exec to first frame ms", float(run.fields["frame"]))
            for size in SIZES:
                measure_hard(args, env, who, size, rects[size], rec)
        print(f"round {rnd} done" + (" (warm-up, dropped)" if rnd == 0 else ""), file=sys.stderr)

    def mmm(v):
        return f"{min(v):8.2f} {statistics.median(v):8.2f} {max(v):8.2f}"

    print(f"{args.rounds} rounds; min / median / max; ratio = player / sgt-mines per round")
    print(f"{'metric':32} {'player':>26} {'sgt-mines':>26} {'ratio':>26}")
    for metric, by in data.items():
        p, q = by.get("player", []), by.get("peer", [])
        ratios = [a / b for a, b in zip(p, q) if b > 0]
        print(f"{metric:32} {mmm(p):>26} {mmm(q):>26} {mmm(ratios) if ratios else '-':>26}")
    fastest = {m: min(by["peer"]) for m, by in data.items() if m.startswith("exec") and by.get("peer")}
    for m, best in fastest.items():
        print(f"{m}: player median / sgt-mines fastest = {statistics.median(data[m]['player']) / best:.2f}")
    lowest = min(data["peak RSS 540x960 Hard MB"]["peer"])
    print(f"peak RSS 540x960 Hard: player median {statistics.median(data['peak RSS 540x960 Hard MB']['player']):.1f} MB"
          f" vs sgt-mines lowest {lowest:.1f} MB")
    print("per thread (median):")
    for metric, by in threads.items():
        for who, names in by.items():
            parts = ", ".join(f"{n} {statistics.median(v):.2f}" for n, v in sorted(names.items()))
            print(f"  {metric:26} {who:7} {parts}")
    shutil.rmtree(args.data, ignore_errors=True)


if __name__ == "__main__":
    main()
