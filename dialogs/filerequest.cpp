/*
 * Takes apart name filters of the form "Name (patterns)" and settles the extension of a saved
 * name: suffixFor() picks it and withDefaultSuffix() adds it to the path.
 */
#include "filerequest.h"

#include <QFileInfo>

QString FileChoice::withDefaultSuffix(const QString &path, const QString &suffix) {
    if (suffix.isEmpty() || path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    // As QFileDialog: only a name without any dot gets the suffix.
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString FileChoice::filterName(const QString &nameFilter) {
    // The last " (" counts, so "Mix (old) (*.wav)" gives "Mix (old)".
    const qsizetype open = nameFilter.lastIndexOf(QLatin1String(" ("));
    return open < 0 ? nameFilter : nameFilter.left(open);
}

QStringList FileChoice::filterPatterns(const QString &nameFilter) {
    const qsizetype open = nameFilter.lastIndexOf(QLatin1String(" ("));
    if (open < 0 || !nameFilter.endsWith(QLatin1Char(')')))
        return {};
    // The 3 covers " (" and ")": in "Wave (*.wav)" open is 4 and the size 12, so mid(6, 5) gives
    // "*.wav".
    const QString inside = nameFilter.mid(open + 2, nameFilter.size() - open - 3);
    return inside.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString FileChoice::filterSuffix(const QString &nameFilter) {
    const QString first = filterPatterns(nameFilter).value(0);
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    const QString suffix = first.mid(2);
    // A wildcard is no usable extension: "*.*" leaves "*" and so gives none.
    for (const QChar c : suffix)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            return {};
    return suffix;
}

QString FileRequest::suffixFor(const QString &selectedFilter) const {
    if (!suffixFromSelectedFilter)
        return defaultSuffix;
    // With no filter reported, the first one offered is assumed.
    const QString own = FileChoice::filterSuffix(selectedFilter.isEmpty() ? nameFilters.value(0)
                                                                          : selectedFilter);
    return own.isEmpty() ? defaultSuffix : own;
}
