/*
 * Holds one candidate picture while pictures are offered in turn, then copies it out.
 */
#include "coverchoice.h"

#include <QMimeDatabase>

void CoverChoice::offer(const QByteArray &data, const QString &mimeType, bool front) {
    // An unmarked picture is taken only while none is held; a front cover ends the choice.
    if (data.isEmpty() || m_front || (!front && !m_data.isEmpty()))
        return;
    m_data = data;
    m_mimeType = mimeType;
    m_front = front;
}

void CoverChoice::storeIn(SongInfo &info) const {
    if (m_data.isEmpty())
        return;
    info.coverBytes = m_data;
    info.coverMimeType =
        m_mimeType.isEmpty() ? QMimeDatabase().mimeTypeForData(m_data).name() : m_mimeType;
}
