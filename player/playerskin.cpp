/*
 * Loads skins by handing SkinLoader a dialog, a way to find each window and a way to set the
 * picture. Both ways of loading record the file only after success, so a failed or cancelled load
 * leaves the dialog's next folder alone.
 */
#include "playerskin.h"

#include "commondialog.h"
#include "playerwindow.h"
#include "playlisteditor.h"
#include "tagwindow.h"

namespace kovra {

SkinnedWindow *PlayerSkin::windowFor(SkinLoader::Window window, bool create) const {
    switch (window) {
    case SkinLoader::Window::Player:
        return &m_window;
    case SkinLoader::Window::Tags:
        return m_window.tagWindow(create);
    case SkinLoader::Window::Playlist:
        return m_window.playlistEditor(create);
    }
    return nullptr;
}

SkinLoader::Target PlayerSkin::target() const {
    // The callbacks hold this object, so the target must not outlive it. Passing true makes
    // missing windows, so the skin reaches them too.
    return {m_window.skinDialog(), [this](SkinLoader::Window w) { return windowFor(w, true); },
            [this](const QImage &picture) { m_window.setSkinPicture(picture); }};
}

std::optional<QString> PlayerSkin::loadChosen() {
    // Where the skins are, not the current folder, for a first-time user.
    CommonDialog &dialog = m_window.skinDialog();
    // Set before the load, which is what shows the dialog.
    dialog.setInitDir(SkinLoader::skinDialogFolder(m_lastFile));
    if (!SkinLoader::load(target()))
        return std::nullopt;
    m_lastFile = dialog.FileName();
    return m_lastFile;
}

bool PlayerSkin::loadFile(const QString &path) {
    if (!SkinLoader::loadFile(target(), path, SkinLoader::Apply::WholeOrNothing))
        return false;
    m_lastFile = path;
    return true;
}

void PlayerSkin::restoreBuiltIn(const QImage &builtIn) {
    // m_lastFile stays, so the next dialog still starts from the last skin's folder.
    SkinLoader::restoreDesignColours([this](SkinLoader::Window w) { return windowFor(w, false); });
    m_window.setSkinPicture(builtIn);
}

} // namespace kovra
