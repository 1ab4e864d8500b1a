#pragma once

#include "filerequest.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <optional>

class ModalWait;

// Whether a dialog of another process answered, and what the user chose
// (nothing: cancelled).
struct FileOutcome {
    bool answered = false;
    std::optional<FileChoice> choice;
};

// The desktop portal's file chooser (org.freedesktop.portal.FileChooser):
// the desktop shows its own dialog in its own process, over the window named
// by the parent handle ("x11:<hex id>"), and answers with a Response signal
// on a request object; until then the event loop goes on.
class PortalFileChooser : public QObject {
    Q_OBJECT
public:
    explicit PortalFileChooser(QDBusConnection bus);

    // Whether a portal is running or can be started on the bus.
    static bool available(const QDBusConnection &bus);
    // Not answered when the bus has no file chooser or the call fails.
    FileOutcome run(const FileRequest &request, const QString &parentWindow);

private slots:
    void onResponse(uint response, const QVariantMap &results);

private:
    bool listen(const QString &requestPath);

    QDBusConnection m_bus;
    QString m_requestPath;
    FileRequest m_request;
    FileOutcome m_outcome;
    ModalWait *m_wait = nullptr;
};
