/*
 * Stands in for the desktop portal's file chooser on a D-Bus connection. Open and save calls share
 * one path: the options are decoded and recorded, the path of a request object is returned at
 * once, and a Response signal follows on that path a little later. Answers come from the scripted
 * list in call order, and a call that finds the list empty is answered as cancelled. The structs
 * and their stream operators give filters the form they have on the bus.
 */
#include "fakeportal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QTimer>

namespace fake {
struct Pattern {
    uint kind = 0;
    QString pattern;
};
struct Filter {
    QString name;
    QList<Pattern> patterns;
};
} // namespace fake

Q_DECLARE_METATYPE(fake::Pattern)
Q_DECLARE_METATYPE(fake::Filter)

namespace fake {

// Travels as a structure of type (us). The field order is the wire format, so the reading operator
// must keep the same order.
QDBusArgument &operator<<(QDBusArgument &argument, const Pattern &pattern) {
    argument.beginStructure();
    argument << pattern.kind << pattern.pattern;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, Pattern &pattern) {
    argument.beginStructure();
    argument >> pattern.kind >> pattern.pattern;
    argument.endStructure();
    return argument;
}
// Travels as (sa(us)): the name, then an array of patterns, each written by the operator above.
QDBusArgument &operator<<(QDBusArgument &argument, const Filter &filter) {
    argument.beginStructure();
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, Filter &filter) {
    argument.beginStructure();
    argument >> filter.name >> filter.patterns;
    argument.endStructure();
    return argument;
}

// As "Name|*.a;*.b", with "?" before a pattern of another kind than a glob.
QString text(const Filter &filter) {
    // A filter "Music" with the glob "*.mp3" and a pattern "audio/mpeg" of kind 1 reads
    // "Music|*.mp3;?audio/mpeg".
    QStringList patterns;
    for (const Pattern &p : filter.patterns)
        patterns << (p.kind == 0 ? p.pattern : QStringLiteral("?") + p.pattern);
    return filter.name + QLatin1Char('|') + patterns.join(QLatin1Char(';'));
}

} // namespace fake

FakePortal::FakePortal(QDBusConnection bus) : m_bus(std::move(bus)) {
    // Qt must know these types before it can put them into a D-Bus message, here inside the
    // results map of an answer.
    qDBusRegisterMetaType<fake::Pattern>();
    qDBusRegisterMetaType<QList<fake::Pattern>>();
    qDBusRegisterMetaType<fake::Filter>();
    qDBusRegisterMetaType<QList<fake::Filter>>();
    // The object comes first, so a client that sees the service name also finds the chooser behind
    // it. If the object cannot be registered, the name is not requested at all.
    m_registered = m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                        QDBusConnection::ExportAllSlots) &&
                   m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

QDBusObjectPath FakePortal::OpenFile(const QString &parentWindow, const QString &title,
                                     const QVariantMap &options) {
    return answer(QStringLiteral("OpenFile"), parentWindow, title, options);
}

QDBusObjectPath FakePortal::SaveFile(const QString &parentWindow, const QString &title,
                                     const QVariantMap &options) {
    return answer(QStringLiteral("SaveFile"), parentWindow, title, options);
}

QDBusObjectPath FakePortal::answer(const QString &method, const QString &parentWindow,
                                   const QString &title, const QVariantMap &options) {
    // A failing call is neither recorded nor does it use up a scripted response. The error is the
    // whole reply: after sendErrorReply(), Qt does not send the empty path returned here.
    if (failCalls) {
        sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("no file chooser here"));
        return {};
    }
    Call call;
    call.method = method;
    call.parentWindow = parentWindow;
    call.title = title;
    // Nested structures arrive as an undecoded QDBusArgument, hence the casts. An option left out
    // leaves its field empty.
    if (options.contains(QStringLiteral("filters")))
        for (const fake::Filter &filter : qdbus_cast<QList<fake::Filter>>(
                 options.value(QStringLiteral("filters")).value<QDBusArgument>()))
            call.filters << fake::text(filter);
    if (options.contains(QStringLiteral("current_filter")))
        call.currentFilter = fake::text(qdbus_cast<fake::Filter>(
            options.value(QStringLiteral("current_filter")).value<QDBusArgument>()));
    call.currentFolder = options.value(QStringLiteral("current_folder")).toByteArray();
    call.currentName = options.value(QStringLiteral("current_name")).toString();
    call.modal = options.value(QStringLiteral("modal")).toBool();
    calls << call;

    // The request path is built from the caller's unique bus name and its token: ":1.42" loses the
    // colon and becomes "1_42". A client can work out the same path and listen on it before it
    // makes the call.
    QString sender = message().service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                             .arg(sender, options.value(QStringLiteral("handle_token")).toString());
    // Taken now rather than when the timer fires, so each call is paired with its response in call
    // order.
    const Response response = responses.isEmpty() ? Response{1, {}, {}} : responses.takeFirst();
    // The answer comes later, as the user confirms or cancels.
    QTimer::singleShot(20, this, [this, path, response] {
        // Runs from the event loop after the method has returned. The portal object is the timer's
        // context, so nothing is sent if it is destroyed first.
        QVariantMap results;
        if (!response.uri.isEmpty())
            results.insert(QStringLiteral("uris"), QStringList{response.uri});
        // Just the name is filled in; the answered filter carries an empty pattern list.
        if (!response.filterName.isEmpty())
            results.insert(QStringLiteral("current_filter"),
                           QVariant::fromValue(fake::Filter{response.filterName, {}}));
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response.code << results;
        m_bus.send(signal);
    });
    return QDBusObjectPath(path);
}
