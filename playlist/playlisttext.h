#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <utility>

// The playlist file of the playlist editor (extended M3U) and the lines of
// its list, without any widget.
namespace PlaylistText {
inline constexpr char header[] = "#EXTM3U";

// The list lines of a playlist file: a line ends at CR LF or at a lone CR (a
// lone LF stays inside its line), loses its trailing spaces, and a final line
// end gives no empty last line. UTF-8 when valid, ISO-8859-1 otherwise.
QStringList linesFromBytes(const QByteArray &bytes);

// Every line in UTF-8 followed by CR LF, the last one too; no lines give no
// bytes.
QByteArray bytesFromLines(const QStringList &lines);

// The whole seconds of a length: its integer part, cut and never rounded.
// No value for a length that is negative, not a number or too large to
// count exactly.
std::optional<qint64> wholeSeconds(double length);

// "#EXTINF:" + whole seconds + "," + title.
QString infoLine(qint64 wholeSeconds, const QString &title);

// The lines that "Rem Song" removes for the selected row, as (first row,
// count): an information line ("#" first) goes with the line after it, any
// other line with the line before it, and a line without that neighbour goes
// alone. No value when the selection names no song: no row, an empty line or
// the header line.
std::optional<std::pair<int, int>> songRows(const QStringList &lines, int selected);
} // namespace PlaylistText
