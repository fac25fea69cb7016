#!/usr/bin/env python3
"""What a run of gamehost at rest costs, split by threads.

Paced (the default): gamehost runs on the sample field at its 60 frames a
second; once the field is on screen and settled, the processor time of its
threads is taken from /proc/PID/task/*/stat over 900 frames (15 s) and given
as a share of one core, split into
  game      the game's own threads (the main loop, file system, flash memory,
            background functions: unnamed, they carry the program's name)
  renderer  the renderer's own thread (gh-render): the graphics side's runs
            (the stream's replay, frame-buffer copies, presentation) and,
            without worker threads, the rasterising
  raster    the software renderer's worker threads (llvmpipe-N), if any:
            gamehost asks for none (LP_NUM_THREADS=0) and rasterises on
            gh-render; set LP_NUM_THREADS to compare
  other     the rest (audio, window system, driver helpers), by name.
Unpaced (--unpaced): frames a second and processor time a frame, from two
headless runs of different lengths (their difference: frames past the
start, at rest), so start-up drops out.

Start: the map viewer's (the developer start file; A at frame 100 passes
the warning card), or --scene NAME. --camera-near runs the leader south,
toward the camera, into the south wall first (frames 150-260): the follow
camera backs onto its camera wall behind it and the view holds the wall
and most of the field. --windowed runs in a window on a virtual display (Xvfb).
The machine may be shared: run it under taskset and read processor time,
not wall time; the load (uptime) is printed with each figure.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
SETTLE_S = 6.0  # after the first field's install: the card is passed, the camera has come to rest
WINDOW_FRAMES = 900


def thread_times(pid):
    """{tid: (name, cpu seconds, voluntary switches)} of the live threads."""
    out = {}
    base = f"/proc/{pid}/task"
    try:
        tids = os.listdir(base)
    except FileNotFoundError:
        return out
    for tid in tids:
        try:
            with open(f"{base}/{tid}/stat") as f:
                s = f.read()
            with open(f"{base}/{tid}/status") as f:
                st = f.read()
        except (FileNotFoundError, ProcessLookupError):
            continue
        name = s[s.index("(") + 1 : s.rindex(")")]
        fields = s[s.rindex(")") + 2 :].split()
        cpu = (int(fields[11]) + int(fields[12])) / TICK
        m = re.search(r"voluntary_ctxt_switches:\s*(\d+)", st)
        out[tid] = (name, cpu, int(m.group(1)) if m else 0)
    return out


def group(name, program):
    if name.startswith("llvmpipe"):
        return "raster"
    if name == "gh-render":
        return "renderer"
    if name == program[:15]:
        return "game"
    return "other:" + name


def split(before, after, program):
    """Per group: (cpu seconds, voluntary switches) spent between the snapshots."""
    sums = {}
    for tid, (name, cpu, vol) in after.items():
        _, cpu0, vol0 = before.get(tid, (name, 0.0, 0))
        g = group(name, program)
        c, v = sums.get(g, (0.0, 0))
        sums[g] = (c + cpu - cpu0, v + vol - vol0)
    return sums


def load():
    return open("/proc/loadavg").read().split()[0:3]


def input_script(camera_near, scene):
    lines = ["1-4000 pad0 -"]
    if not scene:
        lines.append("100 wpad0 A")  # passes the warning card
    if camera_near:
        lines.append("150-260 pad0 - stick=0,127")  # south, toward the camera, into the wall
    return "\n".join(lines) + "\n"


def gamehost_cmd(a, work, frames, unpaced, headless):
    b = a.build
    cmd = [f"{b}/src/gamehost", "--disc", f"{b}/disc", "--nand", f"{work}/nand", "--frames", str(frames),
           "--input", f"{work}/input.txt", "--trace", f"{work}/trace.txt"]
    if a.scene:
        cmd += ["--scene", a.scene]
    if headless:
        cmd.append("--headless")
    if unpaced:
        cmd.append("--unpaced")
    return cmd


def start_xvfb():
    for n in range(90, 120):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            p = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    return p, f":{n}"
                time.sleep(0.05)
            p.terminate()
    sys.exit("idle_split: no virtual display could be started")


def wait_for(path, text, proc, limit_s=60):
    t0 = time.monotonic()
    while time.monotonic() - t0 < limit_s:
        if proc.poll() is not None:
            sys.exit(f"idle_split: gamehost ended early ({proc.returncode})")
        try:
            if text in open(path, errors="replace").read():
                return
        except FileNotFoundError:
            pass
        time.sleep(0.05)
    sys.exit(f"idle_split: '{text}' never came in {path}")


def paced(a, work):
    env = dict(os.environ)
    xvfb = None
    if a.windowed:
        xvfb, env["DISPLAY"] = start_xvfb()
    else:
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
    proc = subprocess.Popen(gamehost_cmd(a, work, 100000, False, not a.windowed), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(f"{work}/trace.txt", "map installed", proc)
        time.sleep(SETTLE_S + (260 / 60 if a.camera_near else 0))
        t0, s0, l0 = time.monotonic(), thread_times(proc.pid), load()
        time.sleep(WINDOW_FRAMES / 60)
        t1, s1, l1 = time.monotonic(), thread_times(proc.pid), load()
        wall = t1 - t0
        sums = split(s0, s1, "gamehost")
        mode = "windowed (Xvfb)" if a.windowed else "headless"
        print(f"paced {mode}, {'--scene ' + a.scene if a.scene else 'map viewer start'}"
              f"{', camera near the leader' if a.camera_near else ', at rest'}: {WINDOW_FRAMES} frames, "
              f"{wall:.1f} s wall; load {' '.join(l0)} -> {' '.join(l1)}")
        total = 0.0
        for g in sorted(sums, key=lambda k: (k.startswith("other"), k)):
            c, v = sums[g]
            total += c
            print(f"  {g:24s} {100 * c / wall:6.1f} % of a core  {1000 * c / WINDOW_FRAMES:6.2f} ms a frame"
                  f"  {v / WINDOW_FRAMES:6.1f} voluntary switches a frame")
        print(f"  {'all':24s} {100 * total / wall:6.1f} % of a core")
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(20)
        except subprocess.TimeoutExpired:
            proc.kill()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


def unpaced_run(a, work, frames):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    t0 = time.monotonic()
    proc = subprocess.Popen(gamehost_cmd(a, work, frames, True, True), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A thread's last figures before it ended (the process's threads end one
    # by one as it stops).
    last = {}
    while proc.poll() is None:
        last.update(thread_times(proc.pid))
        time.sleep(0.02)
    wall = time.monotonic() - t0
    if proc.returncode != 0:
        sys.exit(f"idle_split: gamehost ended with {proc.returncode}")
    return wall, last


def unpaced(a, work):
    start = 260 + 200 if a.camera_near else 300
    l0 = load()
    w0, s0 = unpaced_run(a, work, start)
    w1, s1 = unpaced_run(a, work, start + WINDOW_FRAMES)
    l1 = load()
    # Thread ids differ between the runs: the groups' sums are compared.
    g0, g1 = split({}, s0, "gamehost"), split({}, s1, "gamehost")
    wall = w1 - w0
    cpu = sum(c for c, _ in g1.values()) - sum(c for c, _ in g0.values())
    print(f"unpaced headless, {'--scene ' + a.scene if a.scene else 'map viewer start'}"
          f"{', camera near the leader' if a.camera_near else ', at rest'}: frames {start}..{start + WINDOW_FRAMES}:"
          f" {WINDOW_FRAMES / wall:.0f} frames a second (wall), {1000 * cpu / WINDOW_FRAMES:.2f} ms processor"
          f" time a frame; load {' '.join(l0)} -> {' '.join(l1)}")
    for g in sorted(set(g0) | set(g1), key=lambda k: (k.startswith("other"), k)):
        c = g1.get(g, (0.0, 0))[0] - g0.get(g, (0.0, 0))[0]
        print(f"  {g:24s} {1000 * c / WINDOW_FRAMES:6.2f} ms a frame")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "default"))
    p.add_argument("--windowed", action="store_true")
    p.add_argument("--unpaced", action="store_true")
    p.add_argument("--camera-near", action="store_true")
    p.add_argument("--scene", default="")
    a = p.parse_args()
    a.build = os.path.abspath(a.build)
    if a.windowed and a.unpaced:
        sys.exit("idle_split: unpaced runs are headless")
    work = tempfile.mkdtemp(prefix="idle_split.")
    try:
        os.makedirs(f"{work}/nand")
        with open(f"{work}/input.txt", "w") as f:
            f.write(input_script(a.camera_near, a.scene))
        (unpaced if a.unpaced else paced)(a, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
