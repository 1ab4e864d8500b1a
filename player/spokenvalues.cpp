/*
 * Formats volume, time and position as short texts; position builds on time.
 */
#include "spokenvalues.h"

#include <algorithm>
#include <cmath>

namespace kovra {

QString SpokenValues::volume(int decibels) {
    const QString number = QString::number(std::abs(decibels));
    return (decibels < 0 ? QStringLiteral("\u2212") : QString()) + number + QStringLiteral(" dB");
}

QString SpokenValues::time(double seconds) {
    // Beyond a hundred years a number is not a song's time; hold it there.
    const double held = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 3.2e9) : 0.0;
    // The clamp comes first because casting a double too large for the integer is undefined.
    // 3723.9 becomes 3723: 1 hour, 62 % 60 = 2 minutes, 3 seconds, so "1:02:03".
    const auto whole = static_cast<long long>(held);
    const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    const QString ss = QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
    if (hours == 0)
        return QStringLiteral("%1:%2").arg(minutes).arg(ss);
    return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(ss);
}

QString SpokenValues::position(std::optional<double> position, std::optional<double> duration) {
    if (!position)
        return QStringLiteral("No song");
    // Written as a negated comparison so that a NaN length counts as none too.
    if (!duration || !(*duration > 0))
        return time(*position);
    return time(*position) + QStringLiteral(" of ") + time(*duration);
}

} // namespace kovra
