#pragma once

#include <QString>
#include <QStringList>

// GStreamer's registry of plugins, kept to the ones Kovra plays with. The
// system registry describes every installed plugin (hundreds of element
// factories) and is read whole into memory at gst_init; a private one that
// lists only AudioKinds::gstreamerPlugins() is a tenth of its size.
//
// The private set is a folder of links to the installed plugins under
// $XDG_CACHE_HOME/kovra/, refreshed at each start, so that a plugin installed,
// updated or removed by the package manager is seen at once; GStreamer
// itself rescans a linked plugin whose file changed.
class PluginRegistry {
public:
    // Points GStreamer at the private registry; must run before gst_init.
    // The first call in a process decides; later ones do nothing. Leaves
    // GStreamer alone when the user set its plugin or registry paths, or when
    // the cache folder cannot be made. `extra` names further plugins (the
    // tests' sinks). Returns the folder used, or an empty string.
    static QString usePrivate(const QStringList &extra = {});

    // Makes `folder` hold links to exactly those of `plugins` that exist in
    // `pluginsDir` (as libgst<name>.so); true when the folder is usable.
    static bool linkPlugins(const QString &folder, const QString &pluginsDir,
                            const QStringList &plugins);
};
