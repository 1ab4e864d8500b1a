/*
 * Gathers the properties into one request, passes it to the runFileDialog() or runColorDialog()
 * that a subclass supplies, and stores the answer for the next show. Each show ends in finish(),
 * which records a cancel and works out the return value.
 */
#include "commondialog.h"

bool CommonDialog::ShowOpen() {
    return showFile(FileRequest::Mode::Open);
}

bool CommonDialog::ShowSave() {
    return showFile(FileRequest::Mode::Save);
}

bool CommonDialog::ShowColor() {
    const std::optional<quint32> chosen = runColorDialog(m_color);
    if (chosen)
        m_color = *chosen;
    return finish(!chosen);
}

bool CommonDialog::showFile(FileRequest::Mode mode) {
    FileRequest request;
    request.mode = mode;
    request.title = m_dialogTitle;
    request.nameFilters = nameFiltersFromFilter(m_filter);
    request.offeredFileName = m_fileName;
    // An open leaves both suffix fields at their defaults.
    if (mode == FileRequest::Mode::Save && !m_defaultExt.isEmpty()) {
        request.defaultSuffix = m_defaultExt;
        request.suffixFromSelectedFilter = true;
    }
    request.initialFolder = m_initDir;
    const std::optional<QString> chosen = runFileDialog(request);
    if (chosen)
        m_fileName = *chosen;
    return finish(!chosen);
}

bool CommonDialog::finish(bool cancelled) {
    m_lastCancelled = cancelled;
    // False only for a cancel with m_cancelError on.
    return !(cancelled && m_cancelError);
}

QStringList CommonDialog::nameFiltersFromFilter(const QString &filter) {
    // "A|*.a|" splits into "A", "*.a" and an empty part, which is dropped.
    QStringList parts = filter.split(QLatin1Char('|'));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList result;
    // Parts go in pairs, so a last name without patterns is left out.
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
