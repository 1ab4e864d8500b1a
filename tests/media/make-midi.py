#!/usr/bin/env python3
"""Writes a Standard MIDI File (format 0) of a piano melody lasting exactly
SECONDS seconds, and optionally its RIFF RMID wrapper (.rmi).

usage: make-midi.py SECONDS OUT.mid [OUT.rmi]

Tempo 120 bpm (500000 us per quarter), 480 ticks per quarter: each quarter
note lasts 0.5 s, the last note-off and the end of track fall on SECONDS.
"""
import struct
import sys

TICKS_PER_QUARTER = 480
MELODY = [60, 64, 67, 72, 67, 64]  # C E G C' G E


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def smf(seconds):
    quarters = round(seconds * 2)
    if quarters <= 0 or abs(quarters / 2 - seconds) > 1e-9:
        raise SystemExit("SECONDS must be a multiple of 0.5")
    events = bytearray()
    events += vlq(0) + b"\xff\x51\x03" + (500000).to_bytes(3, "big")  # tempo
    events += vlq(0) + b"\xc0\x00"  # program 0: acoustic grand piano
    for i in range(quarters):
        note = MELODY[i % len(MELODY)]
        events += vlq(0) + bytes([0x90, note, 100])
        events += vlq(TICKS_PER_QUARTER) + bytes([0x80, note, 0])
    events += vlq(0) + b"\xff\x2f\x00"  # end of track
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER)
    return header + b"MTrk" + struct.pack(">I", len(events)) + bytes(events)


def rmid(data):
    chunk = b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        chunk += b"\0"
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"RMID" + chunk


def main():
    if len(sys.argv) not in (3, 4):
        raise SystemExit(__doc__)
    data = smf(float(sys.argv[1]))
    with open(sys.argv[2], "wb") as f:
        f.write(data)
    if len(sys.argv) == 4:
        with open(sys.argv[3], "wb") as f:
            f.write(rmid(data))


if __name__ == "__main__":
    main()
