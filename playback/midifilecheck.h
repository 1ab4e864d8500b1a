#pragma once

#include <QByteArrayView>
#include <QString>

// Reads a Standard MIDI File (or a RIFF RMID file around one) as a strict
// parser would: header, chunks, and in every track each event with its delta
// time, running status, meta and system exclusive lengths. GStreamer's
// midiparse walks each track in a loop that only ends once an event parses:
// a status byte it has no length for (F1 to F6, F8 to FE) stops it for good,
// and an event cut off by the end of its track sends it reading past the
// track. Such files are refused before they reach it.
class MidiFileCheck {
public:
    enum class Verdict {
        NotMidi,   // neither "MThd" nor "RIFF....RMID" at the start
        Sound,     // every track parses to its end
        Malformed, // the reason is in `why` when given
    };
    static Verdict check(QByteArrayView bytes, QString *why = nullptr);
    // False for a MIDI file that check() finds malformed or that is too
    // large to be one; true for any other file (also one that cannot be
    // read: the decoders report that themselves). Reads the file.
    static bool admitsFile(const QString &fileName);
};
