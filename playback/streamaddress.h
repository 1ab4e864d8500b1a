#pragma once

#include <QRegularExpression>
#include <QString>

// Internet radio: an http or https address played as it comes, with the
// titles the station sends.
namespace StreamAddress {

// "http://…" or "https://…", in any case.
inline bool isStream(const QString &name) {
    return name.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A station's "Artist - Title" split at its first " - "; a title without
// one is all title.
struct SongName {
    QString artist;
    QString title;
};
inline SongName split(const QString &streamTitle) {
    const QString trimmed = streamTitle.trimmed();
    const int dash = trimmed.indexOf(QLatin1String(" - "));
    if (dash <= 0)
        return {QString(), trimmed};
    return {trimmed.left(dash).trimmed(), trimmed.mid(dash + 3).trimmed()};
}

// What a failed stream tells the user: GStreamer's message, made plain where
// its HTTP source gives the server's status only as the status's phrase
// ("Found" for a redirect loop).
inline QString reasonOf(const QString &message, const QString &debug) {
    static const QRegularExpression status(QStringLiteral("([^\\n:]*) \\((\\d{3})\\), URL: "));
    if (debug.contains(QLatin1String("does not accept Range")))
        return QStringLiteral("the server stopped sending"); // it was asked to go on
    const QRegularExpressionMatch match = status.match(debug);
    if (!match.hasMatch())
        return message;
    const int code = match.captured(2).toInt();
    const QString phrase = match.captured(1).trimmed();
    if (code >= 300 && code < 400)
        return QStringLiteral("too many redirects (%1 %2)").arg(code).arg(phrase);
    return QStringLiteral("the server answered %1 %2").arg(code).arg(phrase);
}

} // namespace StreamAddress
