// The private plugin registry: the links it keeps, and GStreamer seeing only
// the plugins they name.
#include "waitingplayer.h"
#include "mediafixtures.h"
#include "pluginregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

QStringList linksIn(const QString &folder) {
    QStringList names;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        names << entry.fileName() + QStringLiteral(" -> ") + entry.symLinkTarget();
    return names;
}

TEST(PluginRegistry, LinksExactlyTheInstalledPluginsOfTheSet) {
    QTemporaryDir dir;
    const QString installed = dir.filePath("installed"), links = dir.filePath("links");
    ASSERT_TRUE(QDir().mkpath(installed) && QDir().mkpath(links));
    for (const char *name : {"libgstflac.so", "libgstogg.so", "libgstvideotestsrc.so"}) {
        QFile file(installed + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Left from before: a plugin no longer in the set, one whose file went
    // away with its package, a link into another folder and a plain file.
    ASSERT_TRUE(
        QFile::link(installed + "/libgstvideotestsrc.so", links + "/libgstvideotestsrc.so"));
    ASSERT_TRUE(QFile::link(installed + "/libgstopus.so", links + "/libgstopus.so"));
    ASSERT_TRUE(QFile::link("/elsewhere/libgstogg.so", links + "/libgstogg.so"));
    QFile stray(links + "/stray.so");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();

    ASSERT_TRUE(PluginRegistry::linkPlugins(links, installed, {"flac", "ogg", "opus", "faad"}));
    const QStringList expected = {"libgstflac.so -> " + installed + "/libgstflac.so",
                                  "libgstogg.so -> " + installed + "/libgstogg.so"};
    EXPECT_EQ(linksIn(links), expected);
    // Run again with nothing changed, it keeps the same links.
    ASSERT_TRUE(PluginRegistry::linkPlugins(links, installed, {"flac", "ogg", "opus", "faad"}));
    EXPECT_EQ(linksIn(links), expected);
    // A plugin installed since is linked at the next start.
    QFile opus(installed + "/libgstopus.so");
    ASSERT_TRUE(opus.open(QIODevice::WriteOnly));
    opus.close();
    ASSERT_TRUE(PluginRegistry::linkPlugins(links, installed, {"flac", "ogg", "opus", "faad"}));
    EXPECT_EQ(linksIn(links).size(), 3);

    EXPECT_FALSE(PluginRegistry::linkPlugins(dir.filePath("missing"), installed, {"flac"}));
}

TEST(PluginRegistry, GStreamerLoadsOnlyThePrivateSet) {
    if (qEnvironmentVariableIsSet("GST_PLUGIN_PATH") || qEnvironmentVariableIsSet("GST_REGISTRY"))
        GTEST_SKIP() << "GStreamer's paths are set by the environment";
    const QString folder = PluginRegistry::usePrivate();
    ASSERT_FALSE(folder.isEmpty());
    WaitingPlayer player;
    ASSERT_TRUE(player.setFileName(mediaFile("tone-3s.flac")));
    GstRegistry *registry = gst_registry_get();
    EXPECT_EQ(QString::fromLocal8Bit(qgetenv("GST_REGISTRY_1_0")), folder + "/registry.bin");
    EXPECT_TRUE(QFileInfo::exists(folder + "/registry.bin"));
    for (const char *kept : {"playback", "flac", "coreelements", "app"}) {
        GstPlugin *plugin = gst_registry_find_plugin(registry, kept);
        EXPECT_NE(plugin, nullptr) << kept;
        if (plugin)
            gst_object_unref(plugin);
    }
    // Installed with GStreamer's base plugins, never wanted.
    for (const char *left : {"videotestsrc", "videoconvertscale", "theora"}) {
        GstPlugin *plugin = gst_registry_find_plugin(registry, left);
        EXPECT_EQ(plugin, nullptr) << left;
        if (plugin)
            gst_object_unref(plugin);
    }
}

} // namespace
