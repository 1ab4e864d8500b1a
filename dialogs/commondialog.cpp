#include "commondialog.h"

bool CommonDialog::ShowOpen() {
    return showFile(FileMode::Open);
}

bool CommonDialog::ShowSave() {
    return showFile(FileMode::Save);
}

bool CommonDialog::ShowColor() {
    const std::optional<quint32> chosen = runColorDialog(m_color);
    if (chosen)
        m_color = *chosen;
    return finish(!chosen);
}

bool CommonDialog::showFile(FileMode mode) {
    const std::optional<QString> chosen =
        runFileDialog(mode, m_dialogTitle, nameFiltersFromFilter(m_filter), m_fileName);
    if (chosen)
        m_fileName = *chosen;
    return finish(!chosen);
}

bool CommonDialog::finish(bool cancelled) {
    m_lastCancelled = cancelled;
    return !(cancelled && m_cancelError);
}

QStringList CommonDialog::nameFiltersFromFilter(const QString &filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'))) {
            const QString trimmed = p.trimmed();
            if (!trimmed.isEmpty())
                patterns << trimmed;
        }
        result << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return result;
}

quint32 CommonDialog::rgbFromColor(quint32 color) {
    const quint32 r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

quint32 CommonDialog::colorFromRgb(quint32 rgb) {
    const quint32 r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (b << 16) | (g << 8) | r;
}
