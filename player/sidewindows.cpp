#include "sidewindows.h"

#include "besideplacement.h"
#include "equalizerwindow.h"
#include "playerwindow.h"
#include "playlisteditor.h"
#include "shape.h"
#include "tagwindow.h"

namespace kovra {

namespace {
// A window the user asked for comes to the front and takes the keyboard: a
// tool window is not activated by being shown, and without this the keys
// would stay with the player.
void bringForward(QWidget *window) {
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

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
    bringForward(m_tagWindow);
}

void SideWindows::showPlaylistEditor() {
    PlaylistEditor *editor = playlistEditor(true);
    BesidePlacement::placeOnce(editor, &m_player, editor->height());
    bringForward(editor);
}

// The tag window holds the skin's colours once a skin has restyled it.
void SideWindows::colourEqualizer() {
    const TagWindow *tags = tagWindow(false);
    const auto *frame =
        tags ? qobject_cast<const Shape *>(tags->skinPart(SkinPart::Frame)) : nullptr;
    m_equalizer->setColors(frame ? frame->borderColor() : 0x00C00000,
                           frame ? frame->fillColor() : 0x00FF8080);
}

EqualizerWindow *SideWindows::showEqualizer() {
    if (!m_equalizer) {
        m_equalizer = new EqualizerWindow(m_player.sound(), &m_player);
        m_equalizer->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(&m_player, &PlayerWindow::skinLoaded, m_equalizer,
                         [this] { colourEqualizer(); });
    }
    colourEqualizer();
    bringForward(m_equalizer);
    return m_equalizer;
}

} // namespace kovra
