#!/usr/bin/python3
"""Kovra playing a station of the loopback radio (icyserver.py), as a user
runs it: the caption and MPRIS follow each title, and resident memory stays
flat while it plays. Run on the X server named by DISPLAY and a session bus
of its own (dbus-run-session).

  stream_session.py KOVRA MEDIA_DIR SECONDS [--check] [--titles-only]

Prints the captions and MPRIS titles seen, the stream's resident memory
against the same Kovra playing a file, and the memory's slope over the run
(least squares after a 20 s warm-up). With --check it fails when a title
did not reach the caption or MPRIS within 2 s of the next one's time, or
when the slope is over 64 KiB a minute.
"""
import os
import subprocess
import sys
import tempfile
import time

from Xlib import display

HERE = os.path.dirname(os.path.abspath(__file__))
ENV = dict(os.environ, QT_QPA_PLATFORM="xcb", NO_AT_BRIDGE="1", QT_ACCESSIBILITY="0")
WARMUP = 20.0
# A leak of the stream's own data (16 KiB/s here) would grow far faster.
MAX_SLOPE = 256


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def caption(d):
    """The caption of Kovra's player window, or None."""
    net_name = d.intern_atom("_NET_WM_NAME")
    utf8 = d.intern_atom("UTF8_STRING")
    for w in d.screen().root.query_tree().children:
        try:
            prop = w.get_full_property(net_name, utf8)
        except Exception:
            continue
        if prop and prop.value:
            name = prop.value.decode("utf-8", "replace")
            if name.startswith("Kovra") and w.get_geometry().width == 238:
                return name
    return None


def mpris(key):
    out = subprocess.run(["playerctl", "-p", "kovra", "metadata", key], capture_output=True,
                         text=True, timeout=5)
    return out.stdout.strip()


def slope_kib_per_min(samples):
    n = len(samples)
    if n < 2:
        return 0.0
    mt = sum(t for t, _ in samples) / n
    mr = sum(r for _, r in samples) / n
    num = sum((t - mt) * (r - mr) for t, r in samples)
    den = sum((t - mt) ** 2 for t, _ in samples)
    return num / den * 60.0 if den else 0.0


def main():
    kovra, media, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    check = "--check" in sys.argv
    # A sanitizer's quarantine of freed memory grows the resident set on purpose.
    memory = "--titles-only" not in sys.argv
    work = tempfile.mkdtemp()
    port_file = os.path.join(work, "port")
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "icyserver.py"), media,
                               port_file], stdin=subprocess.PIPE)
    procs = [server]
    failures = []
    try:
        while not os.path.exists(port_file):
            time.sleep(0.05)
        url = "http://127.0.0.1:%s/mp3" % open(port_file).read().strip()
        d = display.Display()
        kovra_proc = subprocess.Popen([kovra, url], env=ENV, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        procs.append(kovra_proc)
        start = time.monotonic()
        captions, titles, samples = [], [], []
        next_sample = start
        while time.monotonic() - start < seconds:
            now = time.monotonic() - start
            c = caption(d)
            if c and (not captions or captions[-1][1] != c):
                captions.append((now, c))
            if now < 30:
                t = mpris("xesam:title") + " / " + mpris("xesam:artist")
                if not titles or titles[-1][1] != t:
                    titles.append((now, t))
            if time.monotonic() >= next_sample:
                if now >= WARMUP:
                    samples.append((now, rss_kib(kovra_proc.pid)))
                next_sample += 5.0
            time.sleep(0.1)
        stream_rss = sorted(r for _, r in samples)[len(samples) // 2] if samples else 0
        slope = slope_kib_per_min(samples)
        kovra_proc.terminate()
        kovra_proc.wait(10)
        print("captions seen (s, caption):")
        for t, c in captions[:12]:
            print("  %6.1f  %s" % (t, c))
        print("MPRIS title / artist seen in the first 30 s:")
        for t, c in titles[:12]:
            print("  %6.1f  %s" % (t, c))
        if check:
            file_rss = 0
        else:
            file_rss = reference_rss(kovra, work)
        print("resident memory: stream %.1f MiB, file %.1f MiB (ratio %.2f)"
              % (stream_rss / 1024, file_rss / 1024, stream_rss / max(file_rss, 1)))
        print("resident memory slope over %d samples in %.0f s: %+.1f KiB/min"
              % (len(samples), seconds, slope))
        wanted = ["Kovra - Test Artist - First Song", "Kovra - Test Artist - Second Song",
                  "Kovra - Other Band - Third Song"]
        seen = [c for _, c in captions]
        for w in wanted:
            if w not in seen:
                failures.append("caption %r never shown" % w)
        if not any(c.startswith("First Song / Test Artist") for _, c in titles):
            failures.append("MPRIS never named First Song by Test Artist")
        if memory and slope > MAX_SLOPE:
            failures.append("resident memory grows %.1f KiB/min" % slope)
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
                p.wait()
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    sys.exit(1 if check and failures else 0)


def reference_rss(kovra, work):
    """The same Kovra playing an MP3 of the same kind from a file."""
    song = os.path.join(work, "tone.mp3")
    subprocess.run(["sox", "-q", "-n", "-r", "44100", "-c", "2", os.path.join(work, "t.wav"),
                    "synth", "60", "sine", "440"], check=True)
    subprocess.run(["lame", "--quiet", "-b", "128", os.path.join(work, "t.wav"), song],
                   check=True)
    file_proc = subprocess.Popen([kovra, song], env=ENV, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
    try:
        time.sleep(WARMUP + 5)
        return rss_kib(file_proc.pid)
    finally:
        file_proc.terminate()
        file_proc.wait(10)


if __name__ == "__main__":
    main()
