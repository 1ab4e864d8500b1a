"""levels_check.py RAW SECONDS TOLERANCE DB...: a recording (s16le, 44.1 kHz,
stereo) of songs SECONDS long each, played back to back from its first
audible frame on. The RMS level of each song (its middle half, away from
the boundaries) must lie within TOLERANCE dB of the first song's plus its
DB."""
import array
import math
import sys

RATE = 44100
SILENT = 64


def main():
    path, seconds, tolerance = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    expected = [float(x) for x in sys.argv[4:]]
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 4 * 4])
    left = samples[0::2]
    first = next((i for i, s in enumerate(left) if abs(s) > SILENT), None)
    if first is None:
        print("heard nothing")
        return 1
    song = int(seconds * RATE)
    levels = []
    for n in range(len(expected)):
        start = first + n * song + song // 4
        part = left[start: start + song // 2]
        if len(part) < song // 2:
            print(f"song {n + 1} not heard to its end")
            return 1
        rms = math.sqrt(sum(s * s for s in part) / len(part)) / 32768
        levels.append(20 * math.log10(max(rms, 1e-9)))
    ok = True
    for n, (level, want) in enumerate(zip(levels, expected)):
        got = level - levels[0]
        print(f"song {n + 1}: {level:.2f} dBFS, {got:+.2f} dB against the first (want {want:+.2f})")
        ok = ok and abs(got - want) <= tolerance
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
