// The MIDI file check on hand-made files: what parses to the end of every
// track passes, what would stop or derail GStreamer's parser is refused,
// and what is no MIDI file is left to the decoders.
#include "mediafixtures.h"
#include "midifilecheck.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using Verdict = MidiFileCheck::Verdict;

// Takes int so that values above 0x7f can be listed as they are: where char is signed, a braced
// list of char would reject 0xff as narrowing. The cast keeps the low eight bits, so 0xff becomes
// the single byte ff.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

// Copies exactly four bytes of `id`, without a terminator, so `id` must have at least four
// characters. The length is taken from the body and therefore fits it; a case that needs a false
// length cuts the finished file instead. smf(EndOfTrack).chopped(2), for one, declares a track of
// four bytes and holds two.
QByteArray chunk(const char *id, const QByteArray &body) {
    QByteArray out(id, 4);
    char length[4];
    // MIDI files store lengths with the high byte first: a body of four bytes gives 00 00 00 04.
    // The RIFF helper below needs the opposite order.
    qToBigEndian<quint32>(quint32(body.size()), length);
    return out + QByteArray(length, 4) + body;
}

// Format 0, one track, 480 pulses per quarter note.
QByteArray smf(const QByteArray &track) {
    // The header chunk takes 8 + 6 = 14 bytes and the track's own header 8 more, so a track of 00
    // f4 makes the file of 24 bytes named in the cases. The track count stays 1 even when a case
    // appends another MTrk.
    return chunk("MThd", bytes({0, 0, 0, 1, 0x01, 0xe0})) + chunk("MTrk", track);
}

// Wraps a MIDI file in a RIFF container. `before` goes in as it is, so the caller must pass
// complete chunks with header, length and padding: the LIST case has 4 + 4 + 3 bytes and one pad
// byte, 12 in all.
QByteArray rmid(const QByteArray &inner, const QByteArray &before = QByteArray()) {
    const auto riffChunk = [](const char *id, const QByteArray &body) {
        char length[4];
        qToLittleEndian<quint32>(quint32(body.size()), length);
        // RIFF chunks start at even offsets, so an odd body gets a zero byte that its length does
        // not count. The song of NoteOnOff and EndOfTrack has 14 + 8 + 13 = 35 bytes: the length
        // says 35 and 36 follow.
        return QByteArray(id, 4) + QByteArray(length, 4) + body +
               (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    };
    const QByteArray body = "RMID" + before + riffChunk("data", inner);
    char length[4];
    // The outer length covers the form type, `before` and the padded data chunk, but not the eight
    // bytes of the RIFF header itself. Around the 24-byte file it is 4 + 8 + 24 = 36.
    qToLittleEndian<quint32>(quint32(body.size()), length);
    return "RIFF" + QByteArray(length, 4) + body;
}

// Delta time 0, then meta event 2f with a length of 0.
const QByteArray EndOfTrack = bytes({0x00, 0xff, 0x2f, 0x00});
// The second delta time, 83 60, is 3 * 128 + 96 = 480 pulses, one quarter note in smf(). The last
// status byte is 80, so data bytes appended straight after this are read as more note-offs by
// running status.
const QByteArray NoteOnOff = bytes({0x00, 0x90, 0x3c, 0x40, 0x83, 0x60, 0x80, 0x3c, 0x00});

TEST(MidiFileCheck, ReadsTracksAsAStrictParserWould) {
    struct Case {
        const char *what;
        QByteArray file;
        Verdict verdict;
    };
    // The rows come in groups: sound files, malformed ones, RMID containers, and data that is no
    // MIDI. Some pairs mark a border. Running status outlasts a meta event but not a system
    // exclusive one. F4 behind the end-of-track event still counts, as it lies inside the track's
    // declared length, while F4 in a track beyond the header's count does not. A delta time may
    // take at most four bytes, so 81 81 81 81 01 is refused although an end-of-track event follows
    // it.
    const Case cases[] = {
        {"an empty track", smf(EndOfTrack), Verdict::Sound},
        {"notes and a long delta time", smf(NoteOnOff + EndOfTrack), Verdict::Sound},
        {"running status",
         smf(NoteOnOff + bytes({0x00, 0x3c, 0x40, 0x10, 0x3c, 0x00}) + EndOfTrack), Verdict::Sound},
        {"running status across a meta event",
         smf(bytes({0x00, 0x90, 0x3c, 0x40, 0x00, 0xff, 0x01, 0x02, 'h', 'i', 0x00, 0x3c, 0x00}) +
             EndOfTrack),
         Verdict::Sound},
        {"program change takes one data byte",
         smf(bytes({0x00, 0xc0, 0x05, 0x00, 0xd0, 0x10}) + EndOfTrack), Verdict::Sound},
        {"system exclusive and its continuation",
         smf(bytes({0x00, 0xf0, 0x03, 0x7e, 0x7f, 0xf7, 0x00, 0xf7, 0x01, 0x10}) + EndOfTrack),
         Verdict::Sound},
        {"tempo meta event", smf(bytes({0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20}) + EndOfTrack),
         Verdict::Sound},
        {"an unknown chunk with any bytes in it",
         smf(EndOfTrack) + chunk("XFIH", bytes({0xf4, 0xf1})), Verdict::Sound},
        {"two tracks",
         chunk("MThd", bytes({0, 1, 0, 2, 0x01, 0xe0})) + chunk("MTrk", NoteOnOff + EndOfTrack) +
             chunk("MTrk", EndOfTrack),
         Verdict::Sound},

        {"the 24-byte file: F4 in the track", smf(bytes({0x00, 0xf4})), Verdict::Malformed},
        {"F1 (time code)", smf(bytes({0x00, 0xf1, 0x00}) + EndOfTrack), Verdict::Malformed},
        {"F5 (undefined)", smf(bytes({0x00, 0xf5}) + EndOfTrack), Verdict::Malformed},
        {"F2 (song position)", smf(bytes({0x00, 0xf2, 0x00, 0x00}) + EndOfTrack),
         Verdict::Malformed},
        {"F6 (tune request)", smf(bytes({0x00, 0xf6}) + EndOfTrack), Verdict::Malformed},
        {"F8 (clock) after a note", smf(NoteOnOff + bytes({0x00, 0xf8}) + EndOfTrack),
         Verdict::Malformed},
        {"FE (active sensing)", smf(bytes({0x00, 0xfe}) + EndOfTrack), Verdict::Malformed},
        {"F4 after the end of track", smf(EndOfTrack + bytes({0x00, 0xf4})), Verdict::Malformed},
        {"a meta event cut off", smf(bytes({0x00, 0xff, 0x2f})), Verdict::Malformed},
        {"a meta event longer than its track", smf(bytes({0x00, 0xff, 0x01, 0x05, 'a'})),
         Verdict::Malformed},
        {"system exclusive cut off", smf(bytes({0x00, 0xf0, 0x05, 0x01})), Verdict::Malformed},
        {"a note cut off", smf(bytes({0x00, 0x90, 0x3c})), Verdict::Malformed},
        {"a delta time with no event", smf(bytes({0x00})), Verdict::Malformed},
        {"a delta time cut off", smf(bytes({0x81})), Verdict::Malformed},
        {"a delta time of five bytes", smf(bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0xff, 0x2f, 0x00})),
         Verdict::Malformed},
        {"a data byte first in a track", smf(bytes({0x00, 0x3c, 0x40}) + EndOfTrack),
         Verdict::Malformed},
        {"a data byte after system exclusive",
         smf(bytes({0x00, 0xf0, 0x01, 0xf7, 0x00, 0x3c, 0x40}) + EndOfTrack), Verdict::Malformed},
        {"a track longer than the file", smf(EndOfTrack).chopped(2), Verdict::Malformed},
        {"a header too short", chunk("MThd", bytes({0, 0, 0, 1})) + chunk("MTrk", EndOfTrack),
         Verdict::Malformed},
        {"only the magic", QByteArray("MThd"), Verdict::Malformed},
        {"F4 in a second track",
         chunk("MThd", bytes({0, 1, 0, 2, 0x01, 0xe0})) + chunk("MTrk", EndOfTrack) +
             chunk("MTrk", bytes({0x00, 0xf4})),
         Verdict::Malformed},
        {"F4 in a track beyond those the header declares",
         smf(EndOfTrack) + chunk("MTrk", bytes({0x00, 0xf4})), Verdict::Sound},

        {"RMID around a sound file", rmid(smf(NoteOnOff + EndOfTrack)), Verdict::Sound},
        {"RMID with an odd chunk before the data",
         rmid(smf(EndOfTrack), QByteArray("LIST\3\0\0\0abc\0", 12)), Verdict::Sound},
        {"RMID around the F4 file", rmid(smf(bytes({0x00, 0xf4}))), Verdict::Malformed},
        {"RMID without data", QByteArray("RIFF\4\0\0\0RMID", 12), Verdict::Malformed},

        {"empty", QByteArray(), Verdict::NotMidi},
        {"a wave file", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16), Verdict::NotMidi},
        {"text", QByteArray("not a song"), Verdict::NotMidi},
    };
    for (const Case &c : cases) {
        // Fresh for each row, so that the reason given for an earlier file cannot pass for this
        // one's.
        QString why;
        EXPECT_EQ(MidiFileCheck::check(c.file, &why), c.verdict) << c.what;
        // A refusal must come with a reason; whether the other verdicts leave the text empty is
        // not checked.
        if (c.verdict == Verdict::Malformed) {
            EXPECT_FALSE(why.isEmpty()) << c.what;
        }
    }
}

// The fixtures of another writer (tests/media) pass, and the file check
// reads files from disk.
TEST(MidiFileCheck, AdmitsRealSongsAndOtherFiles) {
    // A wave file and random bytes are admitted as well, so a yes here does not tell a sound song
    // from a file that was not taken for MIDI at all.
    for (const char *name : {"melody-3s.mid", "melody-3s.rmi", "tone-1s.wav", "random.bin"}) {
        EXPECT_TRUE(MidiFileCheck::admitsFile(mediaFile(name))) << name;
    }
    // Hence the melody is checked once more for its exact verdict, which would expose a real song
    // being passed over as NotMidi.
    QFile melody(mediaFile("melody-3s.mid"));
    // Stops the test here, since a file that did not open would read as empty and show up as a
    // misleading NotMidi.
    ASSERT_TRUE(melody.open(QIODevice::ReadOnly));
    EXPECT_EQ(MidiFileCheck::check(melody.readAll()), Verdict::Sound);
}

} // namespace
