#!/usr/bin/python3
"""Whole-process figures for Kovra against a reference measured in the same
run, on the X server named by DISPLAY (the .sh scripts beside this start a
private Xvfb and a session bus). Prints figures; judges nothing.

  proc_bench.py startup  KOVRA REFERENCE [PAIRS]   launch until the window is mapped
  proc_bench.py remembered KOVRA SKIN WxH [PAIRS]  launch until the window is mapped with
                                                   a remembered skin of that picture size,
                                                   against the same Kovra remembering nothing
  proc_bench.py idle     KOVRA REFERENCE [SECONDS] CPU with nothing open, against
                                                   the reference running three timers
  proc_bench.py playback KOVRA MP3 [SECONDS]       CPU and memory while a looped MP3
                                                   plays (opened with the dialog and
                                                   without), against gst-launch-1.0 playbin
  proc_bench.py playing SECONDS RUNS KOVRA[=NAME]... -- FILE...
                                                   against a sound server: resident and
                                                   private anonymous memory, CPU and
                                                   wake-ups of each Kovra playing each
                                                   file, opened in the Open dialog and over
                                                   MPRIS, against gst-launch-1.0 playbin
                                                   with 50 ms segments (medians of RUNS
                                                   fresh processes)
  proc_bench.py sound KOVRA REFERENCE MP3 [SECONDS [COMPARED]]
                                                   CPU and memory while a looped MP3 plays
                                                   with ReplayGain, the equalizer, shuffle and
                                                   repeat all on, all off, ReplayGain alone,
                                                   the equalizer alone, and in REFERENCE (a
                                                   build without them), rounds interleaved;
                                                   COMPARED, another build, all on and off
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

ENV = dict(os.environ, QT_QPA_PLATFORM="xcb", NO_AT_BRIDGE="1", QT_ACCESSIBILITY="0",
           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="0")
W, H = 238, 206


def launch_until_mapped(cmd, d, timeout=20.0, size=(W, H), env=ENV):
    """Starts cmd; returns (process, seconds until a window of size was mapped)."""
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    while d.pending_events():
        d.next_event()
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = start + timeout
    while time.perf_counter() < deadline:
        if d.pending_events() == 0:
            time.sleep(0.0005)
            continue
        ev = d.next_event()
        if ev.type != X.MapNotify:
            continue
        try:
            geo = ev.window.get_geometry()
        except Exception:
            continue
        if (geo.width, geo.height) == size:
            return proc, time.perf_counter() - start
    proc.kill()
    raise SystemExit("no %dx%d window was mapped by %s" % (size[0], size[1], cmd[0]))


def stop(proc):
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def cpu_seconds(pid):
    """CPU time of all the process's threads, in seconds (scheduler's ns)."""
    total = 0
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total / 1e9


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def sample(pid, seconds):
    """CPU share of one core over the interval, and the largest RSS seen."""
    c0, t0, peak = cpu_seconds(pid), time.perf_counter(), 0.0
    while time.perf_counter() - t0 < seconds:
        peak = max(peak, rss_mb(pid))
        time.sleep(0.25)
    return 100 * (cpu_seconds(pid) - c0) / (time.perf_counter() - t0), peak


def startup(kovra, reference, pairs=10):
    d = display.Display()
    times = {"kovra": [], "reference": []}
    for _ in range(pairs):
        for name, cmd in (("reference", [reference]), ("kovra", [kovra])):
            proc, seconds = launch_until_mapped(cmd, d)
            times[name].append(seconds)
            stop(proc)
    k, r = statistics.median(times["kovra"]), statistics.median(times["reference"])
    print("start-up to mapped window, median of %d pairs: kovra %.1f ms, "
          "minimal Qt window %.1f ms, ratio %.2fx (goal: within 1.3x)"
          % (pairs, 1000 * k, 1000 * r, k / r))


def remembered(kovra, skin, size, pairs=10):
    """The skin is remembered in a configuration folder of its own; the plain
    start gets an empty one, so that neither reads the user's."""
    with tempfile.TemporaryDirectory() as config:
        os.makedirs(os.path.join(config, "remembering", "kovra"))
        os.makedirs(os.path.join(config, "plain"))
        with open(os.path.join(config, "remembering", "kovra", "kovra.conf"), "w") as conf:
            conf.write("[General]\nskin=%s\n" % os.path.abspath(skin))
        envs = {name: dict(ENV, XDG_CONFIG_HOME=os.path.join(config, name))
                for name in ("remembering", "plain")}
        d = display.Display()
        times = {"remembering": [], "plain": []}
        for _ in range(pairs):
            for name, want in (("plain", (W, H)), ("remembering", size)):
                proc, seconds = launch_until_mapped([kovra], d, size=want, env=envs[name])
                times[name].append(seconds)
                stop(proc)
    k, r = statistics.median(times["remembering"]), statistics.median(times["plain"])
    print("start-up to a mapped window, median of %d pairs: with the remembered skin "
          "%s (%dx%d) %.1f ms, remembering nothing %.1f ms, ratio %.2fx"
          % (pairs, os.path.basename(skin), size[0], size[1], 1000 * k, 1000 * r, k / r))


def idle(kovra, reference, seconds=20.0):
    d = display.Display()
    results = {}
    for name, cmd in (("reference", [reference, "--timers"]), ("kovra", [kovra])):
        proc, _ = launch_until_mapped(cmd, d)
        time.sleep(2)  # past start-up
        results[name] = sample(proc.pid, seconds)
        stop(proc)
    (k, krss), (r, rrss) = results["kovra"], results["reference"]
    print("idle CPU over %.0f s: kovra %.3f %% of a core (%.1f MB), minimal Qt window "
          "with three timers %.3f %% (%.1f MB), ratio %.2fx (goal: within 1.5x)"
          % (seconds, k, krss, r, rrss, k / r if r > 0 else float("inf")))


def click(win, x, y):
    subprocess.run(["xdotool", "mousemove", "--window", str(win), str(x), str(y), "click", "1"],
                   check=True, env=ENV)


def find_named(d, name, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                             capture_output=True, text=True, env=ENV).stdout.split()
        if out:
            return int(out[0])
        time.sleep(0.1)
    return None


def player_window(d):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "kovra"],
                         capture_output=True, text=True, env=ENV).stdout.split()
    for wid in out:
        geo = d.create_resource_object("window", int(wid)).get_geometry()
        if (geo.width, geo.height) == (W, H):
            return int(wid)
    raise SystemExit("player window not found")


def open_with_dialog(d, win, mp3):
    click(win, 30, 93)   # "Open"
    dialog = find_named(d, "Open Music File...")
    if dialog is None:
        return "the Open dialog did not show"
    time.sleep(0.5)
    # Without a window manager a dialog of another process gets the keys
    # only once it is given the focus.
    subprocess.run(["xdotool", "windowfocus", "--sync", str(dialog)], env=ENV)
    time.sleep(0.2)
    subprocess.run(["xdotool", "type", "--delay", "5", mp3], check=True, env=ENV)
    subprocess.run(["xdotool", "key", "Return"], check=True, env=ENV)
    return None


def open_over_dbus(d, win, mp3):
    """As the desktop's media controls or a file manager would: no dialog."""
    result = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.kovra",
         "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player.OpenUri",
         "string:file://" + mp3], env=ENV, capture_output=True, text=True)
    return None if result.returncode == 0 else "OpenUri failed: " + result.stderr.strip()


def kovra_playing(kovra, mp3, seconds, how, env=ENV):
    """CPU and peak RSS of Kovra looping mp3, opened by how(display, window, mp3)."""
    d = display.Display()
    proc, _ = launch_until_mapped([kovra], d, env=env)
    win = player_window(d)
    click(win, 30, 173)  # "No Loop": loop for the whole run
    failure = how(d, win, mp3)
    if failure:
        stop(proc)
        raise SystemExit(failure)
    time.sleep(2)  # the file opens and plays
    # While an .mp3 plays, the caption names the song.
    caption = d.create_resource_object("window", win).get_wm_name() or ""
    if not caption.startswith("Kovra - "):
        stop(proc)
        raise SystemExit("kovra is not playing (caption %r)" % caption)
    result = sample(proc.pid, seconds)
    stop(proc)
    return result


def playback(kovra, mp3, seconds=15.0):
    mp3 = os.path.abspath(mp3)
    kcpu, krss = kovra_playing(kovra, mp3, seconds, open_with_dialog)
    # The same without the Open dialog, whose code and caches stay resident
    # once it has been shown: what the player itself costs.
    ncpu, nrss = kovra_playing(kovra, mp3, seconds, open_over_dbus)

    gst = subprocess.Popen(["gst-launch-1.0", "-q", "playbin", "uri=file://" + mp3,
                            "audio-sink=fakesink sync=true"], env=ENV,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)
    gcpu, grss = sample(gst.pid, seconds)
    stop(gst)
    print("playing an MP3 for %.0f s: kovra %.2f %% of a core, %.1f MB resident "
          "(goals: 0.8 %%, 40 MB); gst-launch-1.0 playbin %.2f %%, %.1f MB; "
          "ratios %.2fx CPU, %.2fx memory"
          % (seconds, kcpu, krss, gcpu, grss, kcpu / gcpu if gcpu > 0 else float("inf"),
             krss / grss if grss > 0 else float("inf")))
    print("the same opened without the Open dialog (over D-Bus): kovra %.2f %% of a core, "
          "%.1f MB resident; ratios %.2fx CPU, %.2fx memory"
          % (ncpu, nrss, ncpu / gcpu if gcpu > 0 else float("inf"),
             nrss / grss if grss > 0 else float("inf")))


def memory_mb(pid):
    """Resident and private anonymous memory, MiB, from smaps_rollup."""
    fields = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":") and parts[1].isdigit():
                fields[parts[0][:-1]] = int(parts[1]) / 1024
    return fields.get("Rss", 0.0), fields.get("Anonymous", 0.0)


def switches(pid):
    """Context switches of all the process's threads: its wake-ups, near enough."""
    total = 0
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def steady(pid, seconds):
    """CPU share, wake-ups per second, then RSS and private anonymous at the end."""
    c0, w0, t0 = cpu_seconds(pid), switches(pid), time.perf_counter()
    time.sleep(seconds)
    elapsed = time.perf_counter() - t0
    cpu = 100 * (cpu_seconds(pid) - c0) / elapsed
    wakeups = (switches(pid) - w0) / elapsed
    rss, anon = memory_mb(pid)
    return cpu, wakeups, rss, anon


def playback_status():
    out = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.kovra",
         "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
         "string:org.mpris.MediaPlayer2.Player", "string:PlaybackStatus"],
        env=ENV, capture_output=True, text=True).stdout
    return "Playing" if '"Playing"' in out else out.strip()


def kovra_run(kovra, path, seconds, how):
    d = display.Display()
    proc, _ = launch_until_mapped([kovra], d)
    try:
        win = player_window(d)
        time.sleep(0.5)
        failure = how(d, win, path)
        if failure:
            raise SystemExit(failure)
        time.sleep(3)  # the file opens, plays, and the start-up work settles
        status = playback_status()
        if status != "Playing":
            raise SystemExit("%s is not playing %s (%s)" % (kovra, path, status))
        return steady(proc.pid, seconds)
    finally:
        stop(proc)


def floor_run(path, seconds):
    gst = subprocess.Popen(["gst-launch-1.0", "-q", "playbin", "uri=file://" + path,
                            "audio-sink=pulsesink latency-time=50000"], env=ENV,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(3)
        return steady(gst.pid, seconds)
    finally:
        stop(gst)


def median_of(runs):
    return tuple(statistics.median(column) for column in zip(*runs))


def playing(seconds, runs, kovras, files):
    files = [os.path.abspath(f) for f in files]
    rows = []
    for path in files:
        kind = os.path.splitext(path)[1][1:].upper()
        floor = median_of([floor_run(path, seconds) for _ in range(runs)])
        rows.append(("gst-launch playbin, 50 ms segments", kind, "", floor, None))
        for kovra, name in kovras:
            for way, how in (("Open dialog", open_with_dialog), ("MPRIS", open_over_dbus)):
                # Memory is told for the MP3 only; the others are for CPU.
                if way == "Open dialog" and kind != "MP3":
                    continue
                result = median_of([kovra_run(kovra, path, seconds, how) for _ in range(runs)])
                rows.append((name, kind, way, result, floor))
    print("playing for %.0f s, medians of %d fresh processes; CPU in %% of a core, ratio "
          "against the floor in the same run" % (seconds, runs))
    print("%-36s %-5s %-12s %8s %8s %7s %9s %8s" % ("program", "kind", "opened", "RSS MiB",
                                                 "anon MiB", "CPU %", "CPU ratio", "wakeups/s"))
    for name, kind, way, (cpu, wakeups, rss, anon), floor in rows:
        ratio = "%.2fx" % (cpu / floor[0]) if floor and floor[0] > 0 else ""
        print("%-36s %-5s %-12s %8.1f %8.1f %7.2f %9s %8.0f" % (name, kind, way, rss, anon, cpu,
                                                            ratio, wakeups))
SOUND_ON = """[sound]
shuffle=true
repeat-playlist=true
replaygain=track
replaygain-preamp=3
replaygain-fallback=-2
equalizer=true
equalizer-preamp=-3
equalizer-bands=6 4 2 0 -2 -2 0 2 4 6
"""
# Each of the two filters on its own, the other off.
SOUND_REPLAYGAIN = """[sound]
replaygain=track
replaygain-preamp=3
replaygain-fallback=-2
"""
SOUND_EQUALIZER = """[sound]
equalizer=true
equalizer-preamp=-3
equalizer-bands=6 4 2 0 -2 -2 0 2 4 6
"""


def sound(kovra, reference, mp3, seconds=15.0, compared=None, rounds=3):
    """compared: another build of the player (the branch point of a change),
    run all on and all off as well."""
    mp3 = os.path.abspath(mp3)
    with tempfile.TemporaryDirectory() as configs:
        def config(name, text):
            folder = os.path.join(configs, name)
            os.makedirs(os.path.join(folder, "kovra"))
            if text:
                with open(os.path.join(folder, "kovra", "kovra.conf"), "w") as f:
                    f.write(text)
            return folder
        on, off = config("on", SOUND_ON), config("off", None)
        runs = {"on": (kovra, on), "off": (kovra, off),
                "replaygain": (kovra, config("replaygain", SOUND_REPLAYGAIN)),
                "equalizer": (kovra, config("equalizer", SOUND_EQUALIZER)),
                "reference": (reference, off)}
        if compared:
            runs.update({"compared on": (compared, on), "compared off": (compared, off)})
        figures = {name: [] for name in runs}
        for _ in range(rounds):
            for name, (program, folder) in runs.items():
                env = dict(ENV, XDG_CONFIG_HOME=folder)
                figures[name].append(kovra_playing(program, mp3, seconds, open_over_dbus, env))
        cpu = {name: statistics.median(c for c, _ in f) for name, f in figures.items()}
        rss = {name: statistics.median(r for _, r in f) for name, f in figures.items()}
    ratio = lambda a, b: cpu[a] / cpu[b] if cpu[b] > 0 else float("inf")
    print("playing an MP3 for %.0f s, median of %d rounds:" % (seconds, rounds))
    for name in runs:
        print("  %-12s %.2f %% of a core, %.1f MB; %.2fx the reference's CPU, RSS %+.1f MB"
              % (name, cpu[name], rss[name], ratio(name, "reference"),
                 rss[name] - rss["reference"]))
    print("goals: ReplayGain alone <= 1.05x, equalizer on <= 1.5x the reference's CPU; "
          "RSS within 1 MiB. All on/all off %.2fx" % ratio("on", "off"))
    if compared:
        print("against the compared build: all on %.2fx CPU, %+.2f MB; all off %.2fx CPU, "
              "%+.2f MB" % (ratio("on", "compared on"), rss["on"] - rss["compared on"],
                            ratio("off", "compared off"), rss["off"] - rss["compared off"]))


if __name__ == "__main__":
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "startup":
        startup(args[0], args[1], int(args[2]) if len(args) > 2 else 10)
    elif mode == "remembered":
        width, height = (int(v) for v in args[2].split("x"))
        remembered(args[0], args[1], (width, height), int(args[3]) if len(args) > 3 else 10)
    elif mode == "idle":
        idle(args[0], args[1], float(args[2]) if len(args) > 2 else 20.0)
    elif mode == "playing":
        split = args.index("--")
        programs = [(a.split("=", 1)[0], a.split("=", 1)[-1]) for a in args[2:split]]
        playing(float(args[0]), int(args[1]), programs, args[split + 1:])
    elif mode == "sound":
        sound(args[0], args[1], args[2], float(args[3]) if len(args) > 3 else 15.0,
              args[4] if len(args) > 4 else None)
    elif mode == "playback":
        playback(args[0], args[1], float(args[2]) if len(args) > 2 else 15.0)
    else:
        raise SystemExit(__doc__)
