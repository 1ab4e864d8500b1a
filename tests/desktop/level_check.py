"""level_check.py RAW SECONDS MAX_DB: in a recording (s16le, 44.1 kHz,
stereo) of entries of SECONDS each, played back to back from the first
audible frame on, every entry's level (RMS over its middle, away from the
hand-overs) must be within MAX_DB of the first entry's."""
import array
import math
import sys

RATE = 44100
SILENT = 64  # -54 dBFS
MARGIN = 0.3  # seconds left out at each end of an entry


def rms_db(samples, start, end):
    total = sum(float(s) * s for s in samples[2 * start:2 * end])
    count = max(1, 2 * (end - start))
    return 20 * math.log10(max(1e-9, math.sqrt(total / count) / 32768.0))


def main():
    path, seconds, max_db = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 4 * 4])
    frames = len(samples) // 2
    first = next((i for i in range(frames)
                  if abs(samples[2 * i]) > SILENT or abs(samples[2 * i + 1]) > SILENT), None)
    if first is None:
        print("heard nothing")
        return 1
    levels = []
    entry = int(seconds * RATE)
    margin = int(MARGIN * RATE)
    start = first
    while start + entry <= frames:
        levels.append(rms_db(samples, start + margin, start + entry - margin))
        start += entry
    if len(levels) < 2:
        print("fewer than two entries heard")
        return 1
    print("levels " + ", ".join(f"{level:.2f}" for level in levels) + " dBFS")
    return 0 if all(abs(level - levels[0]) <= max_db for level in levels) else 1


if __name__ == "__main__":
    sys.exit(main())
