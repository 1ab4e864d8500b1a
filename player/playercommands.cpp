/*
 * Keeps the commands in one list and brings keys, menu choices and direct calls together in run().
 * Lookups take the first match, so the order of adding sets both the menu's order and which entry
 * wins a shared key. Conditions are functions asked at the moment of use.
 */
#include "playercommands.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace kovra {

PlayerCommands::Entry &PlayerCommands::add(Entry entry) {
    // The reference returned points into the list, so use it before the next add(), which may move
    // the entries.
    m_entries << std::move(entry);
    return m_entries.last();
}

const PlayerCommands::Entry *PlayerCommands::entry(PlayerCommand command) const {
    for (const Entry &e : m_entries)
        if (e.command == command)
            return &e;
    return nullptr;
}

void PlayerCommands::run(PlayerCommand command) {
    const Entry *e = entry(command);
    // An unknown command or one without a handler does nothing, and ran() is not sent.
    if (!e || !e->run)
        return;
    // The handler may end the program or delete windows; the signal is sent
    // first, from a copy of what it needs.
    emit ran(command);
    const std::function<void()> handler = e->run;
    handler();
}

const PlayerCommands::Entry *PlayerCommands::entryForKey(QKeyCombination key) const {
    for (const Entry &e : m_entries)
        if (e.key.count() == 1 && e.key[0] == key && (!e.keyApplies || e.keyApplies()))
            return &e;
    return nullptr;
}

bool PlayerCommands::runKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    // Keypad keys then match the same entries as their twins on the main keys.
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const Entry *e = entryForKey(QKeyCombination(modifiers, Qt::Key(key)));
    if (!e && (modifiers & Qt::ShiftModifier))
        e = entryForKey(QKeyCombination(Qt::Key(key)));
    // A repeat that is refused returns false, so the event filter lets the key press travel on to
    // the window.
    if (!e || (autoRepeat && !e->keyRepeats))
        return false;
    run(e->command);
    return true;
}

void PlayerCommands::takeKeysOf(QWidget *window) {
    m_keyWindow = window;
    window->installEventFilter(this);
}

bool PlayerCommands::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_keyWindow && event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<const QKeyEvent *>(event);
        return runKey(press->key(), press->modifiers(), press->isAutoRepeat());
    }
    return QObject::eventFilter(watched, event);
}

QMenu *PlayerCommands::createMenu(QWidget *parent) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PlayerMenu"));
    for (const Entry &e : m_entries) {
        // This comes before the separator, so a skipped entry that starts a group takes its
        // separator with it.
        if (e.text.isEmpty() || (e.available && !e.available()))
            continue;
        if (e.groupStart)
            menu->addSeparator();
        QAction *action = menu->addAction(e.text);
        // Shown beside the text; an action of a popup menu alone takes no
        // key presses, so the keys stay the window's.
        action->setShortcut(e.key);
        action->setShortcutVisibleInContextMenu(true);
        if (e.checked) {
            action->setCheckable(true);
            action->setChecked(e.checked());
        }
        // The command is captured, not the entry, whose address may change; run() looks it up
        // again.
        const PlayerCommand command = e.command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
    }
    return menu;
}

} // namespace kovra
