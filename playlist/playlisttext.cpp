#include "playlisttext.h"

#include "localtext.h"

#include <cmath>

namespace PlaylistText {
namespace {
QString withoutTrailingSpaces(QStringView line) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == u' ')
        --end;
    return line.left(end).toString();
}
} // namespace

QStringList linesFromBytes(const QByteArray &bytes) {
    const QString text = LocalText::decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text.at(i) != u'\r')
            continue;
        lines.append(withoutTrailingSpaces(QStringView(text).mid(start, i - start)));
        if (i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(withoutTrailingSpaces(QStringView(text).mid(start)));
    return lines;
}

QByteArray bytesFromLines(const QStringList &lines) {
    QByteArray out;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    out.reserve(size + 3);
    // A reader takes a byte order mark at the start of the file for a
    // signature and drops it; a first line that begins with U+FEFF keeps
    // that character only behind a mark of its own.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        out.append("\xEF\xBB\xBF", 3);
    for (const QString &line : lines) {
        out.append(LocalText::encode(line));
        out.append("\r\n", 2);
    }
    return out;
}

std::optional<qint64> wholeSeconds(double length) {
    // Beyond 2^53 a double no longer holds every whole number.
    constexpr double largest = 9007199254740992.0;
    if (!std::isfinite(length) || length < 0 || length >= largest)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(length));
}

QString infoLine(qint64 wholeSeconds, const QString &title) {
    return QStringLiteral("#EXTINF:") + QString::number(wholeSeconds) + u',' + title;
}

std::optional<std::pair<int, int>> songRows(const QStringList &lines, int selected) {
    if (selected < 0 || selected >= lines.size())
        return std::nullopt;
    const QString &line = lines.at(selected);
    if (line.isEmpty() || line == QLatin1String(header))
        return std::nullopt;
    if (line.startsWith(u'#'))
        return selected + 1 < lines.size() ? std::pair(selected, 2) : std::pair(selected, 1);
    return selected > 0 ? std::pair(selected - 1, 2) : std::pair(selected, 1);
}
} // namespace PlaylistText
