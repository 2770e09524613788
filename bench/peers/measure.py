#!/usr/bin/env python3
"""The desktop player side by side with sgt-mines and gnome-mines under one Xvfb.

The peers run with GDK_GL=disable (their toolkit's GL driver alone costs tens of megabytes)
and the player with SDL_AUDIODRIVER=dummy (a sound device is present, as on a desktop). The
order of the programs turns round by round; the first round warms the caches and is dropped;
the load average is printed with each round. Per program, at 540x960 and 1080x1920:

- click -> first frame of each Minesweeper board: the player from its size chooser, the peers
  the first reveal on a fresh board of each size (their board is up at launch);
- a still Hard board: wakeups and CPU per thread, and the X server's CPU meanwhile;
- the flood after the first tap on Hard: the gaps between its frames (median), and the X
  server's CPU over it;
- the timer screen after that tap, and the peak resident memory.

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
BOARDS = ["easyBtn", "mediumBtn", "hardBtn"]
PEER_BOARDS = {"sgt-mines": ["9x9n10", "16x16n40", "30x16n99"], "gnome-mines": ["--small", "--medium", "--big"]}
XSERVER = {"pid": 0}


def cpu_ticks(pid):
    """utime + stime of a process, in clock ticks (0 when it is gone)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return 0


def xserver_ms(since):
    """The X server's CPU in ms since `since` (ticks)."""
    return (cpu_ticks(XSERVER["pid"]) - since) * 1000.0 / os.sysconf("SC_CLK_TCK") if XSERVER["pid"] else 0.0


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
    """Wakeups/s and CPU % over `seconds`, in all and per thread name ("X server": its CPU %)."""
    a = proc_threads(pid)
    x0 = cpu_ticks(XSERVER["pid"])
    time.sleep(seconds)
    b = proc_threads(pid)
    xcpu = xserver_ms(x0) / 10.0 / seconds
    per = {}
    for tid, (name, cpu, sw) in b.items():
        _, cpu0, sw0 = a.get(tid, (name, 0, 0))
        w, c = per.get(name, (0.0, 0.0))
        per[name] = (w + (sw - sw0) / seconds, c + (cpu - cpu0) / 1e7 / seconds)
    wake = sum(w for w, _ in per.values())
    cpu = sum(c for _, c in per.values())
    if XSERVER["pid"]:
        per["X server"] = (0.0, xcpu)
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


def click_log(xwatch, env, x, y, seconds):
    """A click, then (ms to the first frame, [frame times], X server CPU ms over it). Damage
    rectangles less than 1 ms apart are one frame."""
    x0 = cpu_ticks(XSERVER["pid"])
    out = subprocess.run([xwatch, "clicklog", str(int(x)), str(int(y)), str(seconds)], env=env, capture_output=True,
                         text=True, check=True).stdout
    xms = xserver_ms(x0)
    frames = []
    for line in out.splitlines():
        t = float(line.split()[0])
        if not frames or t - frames[-1] >= 1.0:
            frames.append(t)
    return (frames[0] if frames else float("nan")), frames, xms


def median_gap(frames):
    gaps = [b - a for a, b in zip(frames, frames[1:])]
    return statistics.median(gaps) if gaps else float("nan")


def node_rects(player, size, names):
    """Where the hub's buttons and a board cell land at that window size (headless driver)."""
    script = "pref-int PassPrivacy 1\nscreen %d %d\nlaunch\nwait 2.5\ndump-tree minesweeperBtn\n" % size
    script += "tap minesweeperBtn\nwait 0.5\ndump-tree easyBtn\ndump-tree mediumBtn\ndump-tree hardBtn\n"
    script += "tap hardBtn\nwait 0.5\ndump-tree MineBlockBtn_3_8\ndump-tree backBtn\n"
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
        # The how-to panel a first visit opens would take the clicks meant for the board.
        f.write(f"data-dir {d}\npref-int PassPrivacy 1\npref-int HowToPlaySeen 31\nlaunch\nwait 0.2\n")
    subprocess.run([player, "--headless", "--script", f.name], env=env, check=True, capture_output=True)
    os.unlink(f.name)
    return d


def measure_board(args, env, run, cell, tag, rec, first_tap_is_board):
    """The still Hard board, the first tap's flood, then the timer screen and the peak memory."""
    time.sleep(args.settle)
    wake, cpu, threads, per = quiet_spell(run.pid, args.spell)
    rec(f"still {tag} wakeups/s", wake, per, "wake")
    rec(f"still {tag} cpu %", cpu, per, "cpu")
    rec(f"still {tag} X server cpu %", per.get("X server", (0, 0))[1])
    rec(f"still {tag} threads", threads)
    first, frames, xms = click_log(args.xwatch, env, run.x + cell[0], run.y + cell[1], args.flood)
    if first_tap_is_board:
        rec(f"click->board hard {tag} ms", first)
    rec(f"first tap->frame {tag} ms", first)
    rec(f"flood frames {tag}", len(frames))
    if len(frames) >= 3:
        rec(f"flood frame gap {tag} ms", median_gap(frames))
    rec(f"flood X server cpu {tag} ms", xms)
    time.sleep(args.settle)
    wake, cpu, threads, per = quiet_spell(run.pid, args.spell)
    rec(f"timer {tag} wakeups/s", wake, per, "wake")
    rec(f"timer {tag} cpu %", cpu, per, "cpu")
    rec(f"peak RSS {tag} Hard MB", status_kb(run.pid, "VmHWM") / 1024)


def measure_hard(args, who, size, rects, rec):
    w, h = size
    tag = f"{w}x{h}"
    env = args.envs[who]
    if who == "player":
        data = prepare_data_dir(args.player)  # no game saved by an earlier round
        run = Run(args.xwatch, [args.player, "--data-dir", data, "--window", f"{w}x{h}", "--seed", "7"], env)
        at = lambda name: (run.x + rects[name][0], run.y + rects[name][1])
        try:
            time.sleep(3.0)  # the loading bar, then the hub
            # Hard first, as a fresh launch opens it: a later visit may meet the house ad.
            for board in reversed(BOARDS):
                click(args.xwatch, env, *at("minesweeperBtn"))
                time.sleep(0.8)
                first, _, _ = click_log(args.xwatch, env, *at(board), 0.5)
                rec(f"click->board {board[:-3]} {tag} ms", first)
                if board == BOARDS[-1]:
                    measure_board(args, env, run, rects["MineBlockBtn_3_8"], tag, rec, False)
                if board != BOARDS[0]:
                    click(args.xwatch, env, *at("backBtn"))
                    time.sleep(1.5)  # the hub, its boards painted ahead again
        finally:
            run.end()
            shutil.rmtree(data, ignore_errors=True)
        return
    params = PEER_BOARDS.get(who, [])
    for i, param in enumerate(params):
        run = Run(args.xwatch, [args.peers[who], param], env)
        try:
            subprocess.run([args.xwatch, "resize", run.win, str(w), str(h)], env=env, check=True)
            run.w, run.h = w, h
            cell = (w / 2, h / 2)
            if i < len(params) - 1:
                time.sleep(1.0)
                first, _, _ = click_log(args.xwatch, env, run.x + cell[0], run.y + cell[1], 0.5)
                rec(f"click->board {BOARDS[i][:-3]} {tag} ms", first)
            else:
                measure_board(args, env, run, cell, tag, rec, True)
        finally:
            run.end()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--player", required=True)
    ap.add_argument("--peers", default="sgt-mines,gnome-mines", help="comma-separated; those not installed are left out")
    ap.add_argument("--xwatch", required=True)
    ap.add_argument("--xserver-pid", type=int, default=0, help="the X server, whose CPU is counted with each reading")
    ap.add_argument("--rounds", type=int, default=4, help="rounds after the dropped first one")
    ap.add_argument("--spell", type=float, default=3.0, help="seconds of each still/timer reading")
    ap.add_argument("--flood", type=float, default=1.5, help="seconds of frames logged after the first tap")
    ap.add_argument("--settle", type=float, default=5.0,
                    help="seconds before each reading: the sound device and SDL's audio wind down after the last sound")
    args = ap.parse_args()
    XSERVER["pid"] = args.xserver_pid
    base = dict(os.environ)
    base.pop("SDL_VIDEODRIVER", None)
    base.pop("SDL_AUDIODRIVER", None)
    names, args.peers = args.peers.split(","), {}
    for name in names:
        path = shutil.which(name) or f"/usr/games/{name}"
        if os.path.exists(path):
            args.peers[name] = path
        else:
            print(f"{name} is not installed: left out", file=sys.stderr)
    # A sound device present for the player; the peers without their GL driver.
    args.envs = {"player": dict(base, SDL_AUDIODRIVER="dummy")}
    for name in args.peers:
        args.envs[name] = dict(base, GDK_GL="disable")
    progs = ["player"] + list(args.peers)
    args.data = prepare_data_dir(args.player)
    rects = {s: node_rects(args.player, s, ["minesweeperBtn", "hardBtn", "easyBtn", "mediumBtn", "backBtn",
                                            "MineBlockBtn_3_8"]) for s in SIZES}
    data = {}  # metric -> who -> [values per round]
    threads = {}  # metric -> who -> thread name -> [values]
    loads = [os.getloadavg()]
    print("load average at the start: %.2f %.2f %.2f" % loads[0], file=sys.stderr)

    for rnd in range(args.rounds + 1):
        order = progs[rnd % len(progs):] + progs[:rnd % len(progs)]
        for who in order:
            def rec(metric, value, per=None, part=None):
                if rnd == 0 or value != value:  # warm-up round, or nothing measured (NaN)
                    return
                data.setdefault(metric, {}).setdefault(who, []).append(value)
                if per:
                    k = 0 if part == "wake" else 1
                    for name, v in per.items():
                        threads.setdefault(metric, {}).setdefault(who, {}).setdefault(name, []).append(v[k])

            argv = [args.player, "--data-dir", args.data, "--window", "540x960"] if who == "player" else [args.peers[who]]
            run = Run(args.xwatch, argv, args.envs[who])
            run.end()
            rec("exec to map ms", float(run.fields["map"]))
            rec("exec to first frame ms", float(run.fields["frame"]))
            for size in SIZES:
                measure_hard(args, who, size, rects[size], rec)
        loads.append(os.getloadavg())
        print(f"round {rnd} done ({' '.join(order)}), load average %.2f %.2f %.2f" % loads[-1]
              + (" (warm-up, dropped)" if rnd == 0 else ""), file=sys.stderr)

    def mmm(v):
        return f"{min(v):8.2f} {statistics.median(v):8.2f} {max(v):8.2f}" if v else f"{'-':>26}"

    print(f"{args.rounds} rounds, order turning round by round; min / median / max; ratio = player / peer per round")
    print("load average (1 min) over the rounds: " + " ".join(f"{l[0]:.2f}" for l in loads))
    peers = list(args.peers)
    print(f"{'metric':34} {'player':>26} " + " ".join(f"{p:>26} {'ratio':>26}" for p in peers))
    for metric, by in data.items():
        p = by.get("player", [])
        line = f"{metric:34} {mmm(p):>26} "
        for peer in peers:
            q = by.get(peer, [])
            ratios = [a / b for a, b in zip(p, q) if b > 0]
            line += f"{mmm(q):>26} {mmm(ratios):>26} "
        print(line)
    print("per thread (median):")
    for metric, by in threads.items():
        for who, names in by.items():
            parts = ", ".join(f"{n} {statistics.median(v):.2f}" for n, v in sorted(names.items()))
            print(f"  {metric:26} {who:11} {parts}")
    shutil.rmtree(args.data, ignore_errors=True)


if __name__ == "__main__":
    main()
