#pragma once

#include <QString>
#include <QStringList>

// One show of a file dialog, as every way of showing it takes it: in this
// process, in the picker process or through the desktop portal.
struct FileRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;           // empty: the toolkit's own "Open" or "Save As"
    QStringList nameFilters; // "Wave Files (*.wav)", ...; the first is selected
    QString offeredFileName; // the name first offered (its folder, for Open)
    QString initialFolder;   // where the dialog starts, when not empty
    // Added, with a dot, to a saved name typed without any extension; empty
    // keeps a name as typed.
    QString defaultSuffix;
    // The extension of the filter selected when the dialog is confirmed
    // ("*.m3u" -> "m3u") comes first; defaultSuffix serves a filter that
    // names none ("*", "*.*").
    bool suffixFromSelectedFilter = false;

    // The suffix a saved name without extension gets when `selectedFilter`
    // was chosen.
    QString suffixFor(const QString &selectedFilter) const;
};

// What the user chose: the full path and the name filter selected when the
// dialog was confirmed (empty when the dialog does not tell).
struct FileChoice {
    QString path;
    QString selectedFilter;

    // The path with `suffix` added when its file name has no extension.
    static QString withDefaultSuffix(const QString &path, const QString &suffix);
    // "Wave Files (*.wav *.wave)" -> {"Wave Files", {"*.wav", "*.wave"}}.
    static QString filterName(const QString &nameFilter);
    static QStringList filterPatterns(const QString &nameFilter);
    // The extension of the filter's first pattern ("*.mp3" -> "mp3"), or
    // empty when that pattern is not of the form "*.ext".
    static QString filterSuffix(const QString &nameFilter);
};
