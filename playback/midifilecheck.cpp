/*
 * Walks the structure of a MIDI file, checking lengths and status bytes without interpreting the
 * music. admitsFile() reads the file and asks check(), which unwraps a RIFF container if there is
 * one and hands the MIDI data to checkSmf(). That splits it into chunks and passes each declared
 * track to trackProblem(). Every level reads through a Reader of its own, so a bad length inside a
 * track can't reach into the next chunk. The first problem found ends the walk, and its text goes
 * back through `why`.
 */
#include "midifilecheck.h"

#include "logging.h"

#include <QFile>
#include <QtEndian>
#include <optional>

namespace {

// Far beyond any real song; GStreamer's parser would hold all of it.
constexpr qint64 MaxMidiBytes = 64 * 1024 * 1024;

// Reads forward through one chunk; every read fails once past its end.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype left() const { return m_bytes.size() - m_pos; }
    std::optional<quint8> byte() {
        if (atEnd())
            return std::nullopt;
        return quint8(m_bytes[m_pos++]);
    }
    std::optional<quint8> peek() const {
        if (atEnd())
            return std::nullopt;
        return quint8(m_bytes[m_pos]);
    }
    bool skip(qint64 count) {
        // Tested before moving, so a failed skip leaves the position alone. The 64-bit count takes
        // any quint32 length without wrapping.
        if (count > left())
            return false;
        m_pos += qsizetype(count);
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    std::optional<quint32> varLength() {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::optional<quint8> b = byte();
            if (!b)
                return std::nullopt;
            // The high bit says another byte follows. 0x81 0x48 gives 1, then (1 << 7) | 0x48 =
            // 200.
            value = (value << 7) | (*b & 0x7f);
            if (!(*b & 0x80))
                return value;
        }
        // The fourth byte still asked for another, so the quantity is too long.
        return std::nullopt;
    }
    // Has no bounds test of its own: callers compare `count` with left() first.
    QByteArrayView take(qsizetype count) {
        const QByteArrayView part = m_bytes.sliced(m_pos, count);
        m_pos += count;
        return part;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Data bytes after a channel message's status: two, or one for program
// change and channel pressure.
int channelDataBytes(quint8 status) {
    // The low four bits are the channel: 0xc5 becomes 0xc0 and takes one byte, 0x93 becomes 0x90
    // and takes two.
    const quint8 kind = status & 0xf0;
    return kind == 0xc0 || kind == 0xd0 ? 1 : 2;
}

// Empty when the track parses to its end, else why not.
QString trackProblem(QByteArrayView track) {
    Reader r(track);
    std::optional<quint8> running; // the status a data byte continues
    while (!r.atEnd()) {
        if (!r.varLength())
            return QStringLiteral("a delta time runs past the end of its track");
        // Only peeked at, because under running status this is already the message's first data
        // byte and must be left for the skip below to count. In 90 3C 40 00 3E 40, the second
        // event starts at 3E, reuses 0x90 and skips 3E 40.
        const std::optional<quint8> first = r.peek();
        if (!first)
            return QStringLiteral("a delta time without an event ends a track");
        quint8 status = *first;
        if (status < 0x80) {
            if (!running)
                return QStringLiteral("a data byte without a running status");
            status = *running;
        } else {
            r.byte();
        }
        if (status < 0xf0) {
            if (!r.skip(channelDataBytes(status)))
                return QStringLiteral("a channel message runs past the end of its track");
            running = status;
        } else if (status == 0xff) {
            // Meta events leave the running status as it was, as many
            // writers expect.
            const std::optional<quint32> length = r.byte() ? r.varLength() : std::nullopt;
            // The type byte after 0xff was read first, whatever its value; only the length matters
            // here.
            if (!length || !r.skip(*length))
                return QStringLiteral("a meta event runs past the end of its track");
        } else if (status == 0xf0 || status == 0xf7) {
            const std::optional<quint32> length = r.varLength();
            if (!length || !r.skip(*length))
                return QStringLiteral("a system exclusive event runs past the end of its track");
            // A data byte right after a system exclusive event therefore has no status to continue
            // and is reported.
            running.reset();
        } else {
            return QStringLiteral("the status byte 0x%1, which has no length in a file")
                .arg(status, 2, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

MidiFileCheck::Verdict malformed(QString *why, const QString &reason) {
    if (why)
        *why = reason;
    return MidiFileCheck::Verdict::Malformed;
}

quint32 bigEndian32(QByteArrayView bytes) {
    return qFromBigEndian<quint32>(bytes.data());
}

MidiFileCheck::Verdict checkSmf(QByteArrayView bytes, QString *why) {
    Reader r(bytes);
    bool header = true;
    int tracksLeft = 0; // as many as the header declares; parsers skip the rest
    // Fewer than 8 bytes can't hold a chunk's id and length, so a short tail is ignored.
    while (r.left() >= 8) {
        const QByteArrayView id = r.take(4);
        const quint32 length = bigEndian32(r.take(4));
        if (length > quint64(r.left()))
            return malformed(why, QStringLiteral("a chunk runs past the end of the file"));
        const QByteArrayView body = r.take(qsizetype(length));
        if (header) {
            if (id != "MThd" || length < 6)
                return malformed(why, QStringLiteral("no complete header"));
            // The track count is the second 16-bit field of the header; the length test above
            // keeps this read inside the body.
            tracksLeft = qFromBigEndian<quint16>(body.data() + 2);
            header = false;
        } else if (id == "MTrk" && tracksLeft > 0) {
            --tracksLeft;
            const QString problem = trackProblem(body);
            if (!problem.isEmpty())
                return malformed(why, problem);
        }
    }
    if (header)
        return malformed(why, QStringLiteral("no complete header"));
    return MidiFileCheck::Verdict::Sound;
}

} // namespace

MidiFileCheck::Verdict MidiFileCheck::check(QByteArrayView bytes, QString *why) {
    if (bytes.startsWith("MThd"))
        return checkSmf(bytes, why);
    // The size test comes first so that sliced(8, 4) stays in range.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.sliced(8, 4) != "RMID")
        return Verdict::NotMidi;
    // RIFF chunks: little-endian lengths, each padded to an even size.
    Reader r(bytes.sliced(12));
    while (r.left() >= 8) {
        const QByteArrayView id = r.take(4);
        const quint32 length = qFromLittleEndian<quint32>(r.take(4).data());
        if (length > quint64(r.left()))
            return malformed(why, QStringLiteral("a chunk runs past the end of the file"));
        const QByteArrayView body = r.take(qsizetype(length));
        // The first "data" chunk decides the verdict; chunks before it are passed over.
        if (id == "data")
            return body.startsWith("MThd")
                       ? checkSmf(body, why)
                       : malformed(why, QStringLiteral("no MIDI data in the RIFF file"));
        // An odd length such as 5 is followed by one pad byte. If that is missing at the end of
        // the file, the skip fails and the loop ends anyway.
        r.skip(length & 1);
    }
    return malformed(why, QStringLiteral("no MIDI data in the RIFF file"));
}

bool MidiFileCheck::admitsFile(const QString &fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.read(12);
    // Twelve bytes are enough to recognise either kind of file, but they cut a good one short, so
    // Malformed means nothing here and only NotMidi is acted on.
    if (check(head) == Verdict::NotMidi)
        return true;
    // Tested before the rest is read, so an oversized file is never loaded whole.
    if (file.size() > MaxMidiBytes) {
        qCInfo(kovraPlayback, "Refused %s: too large for a MIDI file", qUtf8Printable(fileName));
        return false;
    }
    // readAll() goes on from where the first read stopped, so `head` has to be put back in front.
    const QByteArray bytes = head + file.readAll();
    QString why;
    if (check(bytes, &why) != Verdict::Malformed)
        return true;
    qCInfo(kovraPlayback, "Refused %s: %s", qUtf8Printable(fileName), qUtf8Printable(why));
    return false;
}
