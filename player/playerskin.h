#pragma once

#include "skinloader.h"

#include <QImage>
#include <QString>
#include <optional>

namespace kovra {

class PlayerWindow;

// The skin of the player window and of the windows it owns: the one "Skin"
// loads through its dialog, one loaded from a file named at start, and the
// built-in one put back. Remembers the file loaded last in this run, where
// the dialog starts next.
class PlayerSkin {
public:
    explicit PlayerSkin(PlayerWindow &window) : m_window(window) {}

    // "Skin": the dialog, in the folder of the skin loaded last (else where
    // the skins are), then every step of the load; the file, when every
    // step was done.
    std::optional<QString> loadChosen();
    // The steps after the dialog for that file, only when every one of them
    // can be done.
    bool loadFile(const QString &path);
    // The built-in picture back, and the design colours of every window a
    // skin restyled (windows not made yet have them already).
    void restoreBuiltIn(const QImage &builtIn);

private:
    // A window a skin restyles; the tag window and the editor are made
    // (hidden) when `create` is set and there is none.
    SkinnedWindow *windowFor(SkinLoader::Window window, bool create) const;
    SkinLoader::Target target() const;

    PlayerWindow &m_window;
    QString m_lastFile;
};

} // namespace kovra
