#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The one name a start with files opens: the file itself, or for several a
// playlist of them, which the player then plays in order as any playlist.
// The playlist is a file so that a running Kovra can be handed it too; it
// outlives the process that wrote it, in the session's runtime folder.
class StartPlaylist {
public:
    // No value for no files, or when the playlist cannot be written. The
    // playlist goes into privateFolder(folder), by default of defaultFolder().
    static std::optional<QString> target(const QStringList &files, QString folder = QString());
    // $XDG_RUNTIME_DIR/kovra: private to the user and gone after logout.
    static QString defaultFolder();
    // `folder` when it is, or is now made, a real folder of this user's
    // that only they may enter (mode 0700, no link); else a new such folder
    // beside it or in the temporary folder; no value when none can be made.
    static std::optional<QString> privateFolder(const QString &folder);
    // Extended M3U, each entry as a URI: file names with "\" or line breaks
    // in them survive, as M3U paths would not.
    static QByteArray playlistText(const QStringList &files);
};
