/*
 * Shows the file dialog through the desktop portal over D-Bus. run() subscribes to the Response
 * signal of a request object, sends the call and blocks in a ModalWait, whose event loop delivers
 * first the call's reply and later the signal. onResponse() fills m_outcome and ends the wait;
 * m_request, m_requestPath and m_wait link the two and serve one run at a time. An error reply
 * leaves the outcome unanswered, so that the caller can turn to another dialog.
 */
#include "portalfilechooser.h"

#include "modalwait.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>
#include <atomic>

namespace {

Q_LOGGING_CATEGORY(lcPortal, "kovra.dialogs.portal", QtInfoMsg)

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString FileChooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// A filter as the portal takes it: a name and glob patterns (kind 0).
struct PortalPattern {
    uint kind = 0;
    QString pattern;
};
struct PortalFilter {
    QString name;
    QList<PortalPattern> patterns;
};

} // namespace

// The macro has to stand at global scope, which is why the unnamed namespace closes here and opens
// again below.
Q_DECLARE_METATYPE(PortalPattern)
Q_DECLARE_METATYPE(PortalFilter)

namespace {

// The order of the fields is the wire format: a pattern travels as (us), a filter as (sa(us)).
// Each reading operator must take them in the order its writing one puts them.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalPattern &pattern) {
    argument.beginStructure();
    argument << pattern.kind << pattern.pattern;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalPattern &pattern) {
    argument.beginStructure();
    argument >> pattern.kind >> pattern.pattern;
    argument.endStructure();
    return argument;
}
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilter &filter) {
    argument.beginStructure();
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilter &filter) {
    argument.beginStructure();
    argument >> filter.name >> filter.patterns;
    argument.endStructure();
    return argument;
}

void registerTypes() {
    static std::atomic<bool> done{false};
    // exchange() returns the old value, so only the first call goes on to register.
    if (done.exchange(true))
        return;
    // The lists need registering besides their elements: patterns travel as a list inside a
    // filter, filters as a list in the options.
    qDBusRegisterMetaType<PortalPattern>();
    qDBusRegisterMetaType<QList<PortalPattern>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<QList<PortalFilter>>();
}

// "Wave Files (*.wav *.wave)" becomes the name "Wave Files" with two patterns. onResponse() finds
// the filter again by this shortened name, so both must use filterName().
PortalFilter portalFilter(const QString &nameFilter) {
    PortalFilter filter{FileChoice::filterName(nameFilter), {}};
    for (const QString &pattern : FileChoice::filterPatterns(nameFilter))
        filter.patterns << PortalPattern{0, pattern};
    return filter;
}

// A folder as the portal takes it: the path's bytes ending in a NUL.
QByteArray portalFolder(const QString &folder) {
    QByteArray bytes = QFile::encodeName(folder);
    bytes.append('\0');
    return bytes;
}

QVariantMap options(const FileRequest &request, const QString &token) {
    QVariantMap options;
    // Must be the token at the end of the path that run() listens on.
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    if (!request.nameFilters.isEmpty()) {
        QList<PortalFilter> filters;
        for (const QString &nameFilter : request.nameFilters)
            filters << portalFilter(nameFilter);
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filters.first()));
    }
    const QFileInfo offered(request.offeredFileName);
    // The folder of an absolute offered name goes before initialFolder: "/music/a.wav" starts in
    // /music if that exists. When neither gives an existing folder, none is sent and the portal
    // chooses.
    if (!request.offeredFileName.isEmpty() && offered.isAbsolute() &&
        QFileInfo(offered.absolutePath()).isDir())
        options.insert(QStringLiteral("current_folder"), portalFolder(offered.absolutePath()));
    else if (!request.initialFolder.isEmpty() && QFileInfo(request.initialFolder).isDir())
        options.insert(QStringLiteral("current_folder"), portalFolder(request.initialFolder));
    // Only the last part of the name goes here, "a.m3u" for "/music/a.m3u"; the folder has its own
    // option above.
    if (request.mode == FileRequest::Mode::Save && !request.offeredFileName.isEmpty())
        options.insert(QStringLiteral("current_name"), offered.fileName());
    return options;
}

QString uniqueToken() {
    static std::atomic<unsigned> next{0};
    // Gives "kovra1", "kovra2" and so on, distinct within this process; the sender in the request
    // path tells processes apart.
    return QStringLiteral("kovra%1").arg(++next);
}

} // namespace

PortalFileChooser::PortalFileChooser(QDBusConnection bus) : m_bus(std::move(bus)) {
    registerTypes();
}

bool PortalFileChooser::available(const QDBusConnection &bus) {
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(PortalService))
        return true;
    // A portal that is not running yet still counts if the bus can start it on demand.
    const QDBusReply<QStringList> activatable =
        bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(PortalService);
}

bool PortalFileChooser::listen(const QString &requestPath) {
    // Drops the subscription to the former path first, for when the portal's reply names another
    // request object than the one expected.
    if (!m_requestPath.isEmpty())
        m_bus.disconnect(QString(), m_requestPath, RequestInterface, QStringLiteral("Response"),
                         this, SLOT(onResponse(uint, QVariantMap)));
    m_requestPath = requestPath;
    return m_bus.connect(QString(), requestPath, RequestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap)));
}

FileOutcome PortalFileChooser::run(const FileRequest &request, const QString &parentWindow) {
    // Kept for onResponse(), which needs the mode, the filters and the suffix rules after the call
    // has gone out.
    m_request = request;
    m_outcome = {};
    const QString token = uniqueToken();
    // The request's path is known before the call, so that no answer can
    // come before it is listened for.
    QString sender = m_bus.baseService().mid(1);
    // A connection named ":1.42" with token "kovra1" gives the path
    // "/org/freedesktop/portal/desktop/request/1_42/kovra1".
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    if (!listen(PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token))
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        PortalService, PortalPath, FileChooserInterface,
        request.mode == FileRequest::Mode::Open ? QStringLiteral("OpenFile")
                                                : QStringLiteral("SaveFile"));
    call << parentWindow << request.title << options(request, token);
    ModalWait wait;
    // Set before the call goes out, because onResponse() ignores signals while it is null.
    m_wait = &wait;
    // The call returns at once with the request; the choice follows as a
    // signal, however long the user takes.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, &wait](QDBusPendingCallWatcher *finished) {
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                // The wait ends with m_outcome still unanswered, and DesktopCommonDialog goes on
                // to the picker process.
                if (reply.isError()) {
                    qCInfo(lcPortal) << "no file chooser on the portal:" << reply.error().message();
                    wait.finish();
                } else if (reply.value().path() != m_requestPath) {
                    listen(reply.value().path()); // a portal older than handle_token
                }
            });
    // The reply handler above and onResponse() both run inside this call.
    const bool finished = wait.run();
    m_wait = nullptr;
    delete watcher; // nothing more is waited for
    if (!finished && !m_outcome.answered) {
        // The program is quitting: close the desktop's dialog with it.
        m_bus.call(QDBusMessage::createMethodCall(PortalService, m_requestPath, RequestInterface,
                                                  QStringLiteral("Close")),
                   QDBus::NoBlock);
        // Answered without a choice, like a cancel, so that no other dialog opens while the
        // program quits.
        m_outcome = {true, std::nullopt};
    }
    listen(QString());
    m_requestPath.clear();
    return m_outcome;
}

void PortalFileChooser::onResponse(uint response, const QVariantMap &results) {
    if (!m_wait)
        return;
    // Set for every response code, so a cancel is final and does not bring up a second dialog.
    m_outcome.answered = true;
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    // A URI that is not a local file gives an empty path, and the outcome is then the same as a
    // cancel.
    const QString path = uris.isEmpty() ? QString() : QUrl(uris.first()).toLocalFile();
    // 0 is a confirmed dialog; 1 cancelled by the user, 2 ended otherwise.
    if (response == 0 && !path.isEmpty()) {
        FileChoice choice;
        choice.path = path;
        const QVariant current = results.value(QStringLiteral("current_filter"));
        // The structure arrives still marshalled and is read by the operators above. Its name is
        // matched back to the full filter text of the request; without a match selectedFilter
        // stays empty and suffixFor() falls back on the first filter.
        if (current.canConvert<QDBusArgument>()) {
            const PortalFilter filter = qdbus_cast<PortalFilter>(current.value<QDBusArgument>());
            for (const QString &nameFilter : m_request.nameFilters)
                if (FileChoice::filterName(nameFilter) == filter.name)
                    choice.selectedFilter = nameFilter;
        }
        // With "Playlists (*.m3u)" selected and suffixFromSelectedFilter on, "/music/list" becomes
        // "/music/list.m3u". An open keeps the path as it came.
        if (m_request.mode == FileRequest::Mode::Save)
            choice.path = FileChoice::withDefaultSuffix(choice.path,
                                                        m_request.suffixFor(choice.selectedFilter));
        m_outcome.choice = choice;
    }
    m_wait->finish();
}
