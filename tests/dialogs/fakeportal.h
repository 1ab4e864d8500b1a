#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop portal's file chooser as a test scripts it: it records each
// call and answers with the next scripted response on the request object.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    struct Call {
        QString method, parentWindow, title;
        QStringList filters;   // "Name|*.a;*.b"
        QString currentFilter; // the same form
        QByteArray currentFolder;
        QString currentName;
        bool modal = false;
    };
    struct Response {
        uint code = 0; // 0 confirmed, 1 cancelled
        QString uri;
        QString filterName; // the current_filter answered, if any
    };

    explicit FakePortal(QDBusConnection bus);
    bool registered() const { return m_registered; }

    QList<Response> responses;
    QList<Call> calls;
    bool failCalls = false; // as a portal without a file chooser backend

public slots:
    QDBusObjectPath OpenFile(const QString &parentWindow, const QString &title,
                             const QVariantMap &options);
    QDBusObjectPath SaveFile(const QString &parentWindow, const QString &title,
                             const QVariantMap &options);

private:
    QDBusObjectPath answer(const QString &method, const QString &parentWindow, const QString &title,
                           const QVariantMap &options);

    QDBusConnection m_bus;
    bool m_registered = false;
};
