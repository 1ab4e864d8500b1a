// The MIDI file check on arbitrary bytes. Besides running clean under the
// sanitizers: a refusal always says why, and a Standard MIDI File gets the
// same verdict when it comes wrapped in a RIFF RMID file.
#include "midifilecheck.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok) {
    if (!ok)
        std::abort();
}

QByteArray littleEndian32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

QByteArray wrappedInRmid(const QByteArray &smf) {
    QByteArray body = "RMID" + QByteArray("data", 4) + littleEndian32(quint32(smf.size())) + smf;
    if (smf.size() % 2)
        body.append('\0');
    return "RIFF" + littleEndian32(quint32(body.size())) + body;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    const MidiFileCheck::Verdict verdict = MidiFileCheck::check(bytes, &why);
    check((verdict == MidiFileCheck::Verdict::Malformed) == !why.isEmpty());
    if (bytes.startsWith("MThd"))
        check(MidiFileCheck::check(wrappedInRmid(bytes)) == verdict);
    else
        check(verdict != MidiFileCheck::Verdict::Sound || bytes.startsWith("RIFF"));
    return 0;
}
