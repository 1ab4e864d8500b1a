/*
 * Builds a folder of links to the wanted plugins and points GStreamer at it through environment
 * variables, which is why it has to happen before GStreamer starts. The folder's name comes from a
 * hash of the plugin names, so different sets live side by side. The variables are set only after
 * the links are in place; any earlier failure leaves the environment untouched.
 */
#include "pluginregistry.h"

#include "audiokinds.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcRegistry, "kovra.playback.registry", QtInfoMsg)

QString pluginFile(const QString &name) {
    return QStringLiteral("libgst%1.so").arg(name);
}

// One variable is enough, even when set to an empty value.
bool userChoseGStreamerPaths() {
    for (const char *name :
         {"GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH", "GST_PLUGIN_PATH_1_0",
          "GST_PLUGIN_PATH", "GST_REGISTRY_1_0", "GST_REGISTRY"})
        if (qEnvironmentVariableIsSet(name))
            return true;
    return false;
}

QString cacheFolder() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // An unset or relative value falls back to the home folder: /home/user gives
    // /home/user/.cache/kovra. Without a home, or with the root as home, there is no cache folder
    // and the private registry is not used.
    if (!QDir::isAbsolutePath(base)) {
        const QString home = QDir::homePath();
        if (home.isEmpty() || home == QDir::rootPath())
            return {};
        base = home + QStringLiteral("/.cache");
    }
    return base + QStringLiteral("/kovra");
}

QString usePrivateOnce(const QStringList &extra) {
    if (userChoseGStreamerPaths())
        return {};
    const QString cache = cacheFolder();
    if (cache.isEmpty())
        return {};
    QStringList plugins = AudioKinds::gstreamerPlugins() + extra;
    // Sorted and without duplicates, the same set gives the same key in whatever order it was
    // named.
    plugins.sort();
    plugins.removeDuplicates();
    // One folder per set of plugins: the tests' set beside Kovra's.
    const QByteArray key =
        QCryptographicHash::hash(plugins.join(QLatin1Char(',')).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    const QString folder = cache + QStringLiteral("/gstreamer-") + QString::fromLatin1(key);
    const QString links = folder + QStringLiteral("/plugins");
    if (!QDir().mkpath(links) ||
        !PluginRegistry::linkPlugins(links, QStringLiteral(KOVRA_GST_PLUGINS_DIR), plugins)) {
        qCWarning(lcRegistry) << "cannot keep a private plugin registry in" << folder
                              << "- using the system's";
        return {};
    }
    // This path replaces GStreamer's default system folder, so only the linked plugins are found
    // there.
    qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", QFile::encodeName(links));
    qputenv("GST_REGISTRY_1_0", QFile::encodeName(folder + QStringLiteral("/registry.bin")));
    qCDebug(lcRegistry) << "private plugin registry in" << folder;
    return folder;
}

} // namespace

QString PluginRegistry::usePrivate(const QStringList &extra) {
    static std::once_flag once;
    static QString folder;
    std::call_once(once, [&extra] { folder = usePrivateOnce(extra); });
    return folder;
}

bool PluginRegistry::linkPlugins(const QString &folder, const QString &pluginsDir,
                                 const QStringList &plugins) {
    QDir dir(folder);
    if (!dir.exists())
        return false;
    QStringList wanted;
    for (const QString &name : plugins) {
        const QString target = pluginsDir + QLatin1Char('/') + pluginFile(name);
        // A plugin that is not installed is skipped without failing; its old link, if there is
        // one, is then removed below as unwanted.
        if (QFileInfo(target).isFile())
            wanted << pluginFile(name);
    }
    // What is there and no longer wanted, or points elsewhere, goes.
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
        // Another process's link on its way in.
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        const QString expected = pluginsDir + QLatin1Char('/') + entry.fileName();
        if (wanted.contains(entry.fileName()) && entry.isSymLink() &&
            entry.symLinkTarget() == expected)
            continue;
        // Removes files and links but not real directories, so a subfolder in here makes the whole
        // call fail.
        if (!QFile::remove(entry.filePath()))
            return false;
    }
    // Each link is made under a name of its own and moved into place, so
    // that two processes starting at once never see a half-made set.
    for (const QString &file : wanted) {
        const QString link = dir.filePath(file);
        // A link that survived the pass above already points to the right file.
        if (QFileInfo(link).isSymLink())
            continue;
        const QString temporary = dir.filePath(QStringLiteral(".%1.%2").arg(file).arg(::getpid()));
        // A process with the same id may have left this name behind, and making a link fails when
        // the name exists.
        QFile::remove(temporary);
        // The rename replaces an existing link in one step, so two processes making the same link
        // both succeed.
        if (!QFile::link(pluginsDir + QLatin1Char('/') + file, temporary) ||
            std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(link).constData()) != 0) {
            QFile::remove(temporary);
            return false;
        }
    }
    return true;
}
