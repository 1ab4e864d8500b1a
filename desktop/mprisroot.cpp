/*
 * Passes Raise and Quit on to the MediaControl, and lists the MIME types as a fixed group followed
 * by the compressed kinds that AudioKinds supplies.
 */
#include "mprisroot.h"

#include "audiokinds.h"
#include "mediacontrol.h"

MprisRoot::MprisRoot(MediaControl &control, QObject *parent)
    : QDBusAbstractAdaptor(parent), m_control(control) {}

// The kinds the Open dialog offers.
QStringList MprisRoot::supportedMimeTypes() const {
    return QStringList{QStringLiteral("audio/x-wav"),     QStringLiteral("audio/mpeg"),
                       QStringLiteral("audio/midi"),      QStringLiteral("audio/basic"),
                       QStringLiteral("audio/x-mpegurl"), QStringLiteral("audio/x-mp3")}
           << AudioKinds::compressedMimeTypes();
}

void MprisRoot::Raise() {
    m_control.raise();
}

void MprisRoot::Quit() {
    m_control.quit();
}
