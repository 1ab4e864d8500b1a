/*
 * Reads the whole text as Latin-1 after a single UTF-8 error; Stateless makes a sequence cut off
 * at the end count as one.
 */
#include "localtext.h"

#include <QStringDecoder>

QString LocalText::decode(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QByteArray LocalText::encode(const QString &text) {
    return text.toUtf8();
}
