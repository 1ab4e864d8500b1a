#include "sidewindows.h"

#include "besideplacement.h"
#include "playerwindow.h"
#include "playlisteditor.h"
#include "tagwindow.h"

namespace kovra {

TagWindow *SideWindows::tagWindow(bool create) {
    if (!m_tagWindow && create)
        m_tagWindow = new TagWindow([this] { return m_player.currentFile(); },
                                    m_player.bindings().messageBox(), &m_player);
    return m_tagWindow;
}

PlaylistEditor *SideWindows::playlistEditor(bool create) {
    if (!m_playlistEditor && create) {
        m_playlistEditor = new PlaylistEditor(m_player.bindings(), &m_player);
        QObject::connect(m_playlistEditor, &PlaylistEditor::entryChosen, &m_player,
                         &PlayerWindow::openFile);
    }
    return m_playlistEditor;
}

void SideWindows::showTagWindow() {
    BesidePlacement::placeOnce(tagWindow(true), &m_player, 0);
    m_tagWindow->show();
}

void SideWindows::showPlaylistEditor() {
    PlaylistEditor *editor = playlistEditor(true);
    BesidePlacement::placeOnce(editor, &m_player, editor->height());
    editor->show();
}

} // namespace kovra
