#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace kovra {

// Every command of the player window, in the order its menu offers them.
enum class PlayerCommand {
    Open,
    OpenLocation,
    Play,
    Pause,
    Resume,
    Stop,
    Loop,
    Shuffle,
    RepeatPlaylist,
    Next,
    Previous,
    ShowTags,
    ShowPlaylistEditor,
    LoadSkin,
    RestoreBuiltInSkin,
    ShowEqualizer,
    Remember,
    About,
    Minimise,
    Exit,
    VolumeDown,
    VolumeUp,
    SeekBack,
    SeekForward,
    SeekStart,
    TellStatus,
};

// The player window's commands, one entry each: its text, its key, whether
// it is offered and ticked now, and what it does. The labels, the window's
// menu, the keys and the desktop all run these entries, so adding a command
// is adding one entry: the entries are the one map from keys to commands.
class PlayerCommands : public QObject {
    Q_OBJECT
public:
    struct Entry {
        PlayerCommand command;
        QString text; // also the menu item's; empty: not in the menu
        QKeySequence key;
        std::function<void()> run;
        // Whether the menu offers it now; no function: always.
        std::function<bool()> available;
        // A check item's state now; no function: not a check item.
        std::function<bool()> checked;
        bool groupStart = false; // a separator goes before it in the menu
        // Where entries share a key, whether the key runs this one now; no
        // function: always.
        std::function<bool()> keyApplies;
        bool keyRepeats = false; // a key held down runs it again and again
    };

    using QObject::QObject;

    // The entry as added, for the fields its caller sets afterwards.
    Entry &add(Entry entry);
    const Entry *entry(PlayerCommand command) const;
    const QList<Entry> &entries() const { return m_entries; }

    // Runs the command; ran() follows.
    void run(PlayerCommand command);

    // Runs the command bound to the key, whether one ran. The key with
    // Shift is the key alone when no entry has it with Shift (a capital S
    // is still S); with Control, Alt or Meta it is left to the desktop's
    // and other programs' shortcuts.
    bool runKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false);
    // The window's keys, from every child that does not take them itself,
    // run their commands.
    void takeKeysOf(QWidget *window);

    // The menu of the commands with a text that are available now, each
    // with its key; it runs them when chosen.
    QMenu *createMenu(QWidget *parent);

signals:
    void ran(kovra::PlayerCommand command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Entry *entryForKey(QKeyCombination key) const;

    QList<Entry> m_entries;
    QWidget *m_keyWindow = nullptr;
};

} // namespace kovra
