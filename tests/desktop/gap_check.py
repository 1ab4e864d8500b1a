"""gap_check.py RAW SECONDS MAX_GAP_MS: in a recording (s16le, 44.1 kHz,
stereo), the sound from its first to its last audible frame must last about
SECONDS, and no run of silent frames inside it may be longer than
MAX_GAP_MS. A tone at -6 dBFS falls under the silence level for at most one
frame at each zero crossing, so any longer run is a real gap."""
import array
import sys

RATE = 44100
SILENT = 64  # -54 dBFS


def main():
    path, seconds, max_gap_ms = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 4 * 4])
    frames = len(samples) // 2
    silent = [abs(samples[2 * i]) <= SILENT and abs(samples[2 * i + 1]) <= SILENT
              for i in range(frames)]
    sound = [i for i in range(frames) if not silent[i]]
    if not sound:
        print("heard nothing")
        return 1
    first, last = sound[0], sound[-1]
    longest = run = 0
    for i in range(first, last + 1):
        run = run + 1 if silent[i] else 0
        longest = max(longest, run)
    heard = (last - first + 1) / RATE
    gap_ms = 1000.0 * longest / RATE
    print(f"heard {heard:.3f} s of sound; longest silence inside it {gap_ms:.1f} ms")
    ok = abs(heard - seconds) < 0.2 and gap_ms <= max_gap_ms
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
