#include "playercommands.h"

#include <QAction>
#include <QMenu>

namespace kovra {

void PlayerCommands::add(Entry entry) {
    m_entries << std::move(entry);
}

const PlayerCommands::Entry *PlayerCommands::entry(PlayerCommand command) const {
    for (const Entry &e : m_entries)
        if (e.command == command)
            return &e;
    return nullptr;
}

void PlayerCommands::run(PlayerCommand command) {
    const Entry *e = entry(command);
    if (!e || !e->run)
        return;
    // The handler may end the program or delete windows; the signal is sent
    // first, from a copy of what it needs.
    emit ran(command);
    const std::function<void()> handler = e->run;
    handler();
}

QMenu *PlayerCommands::createMenu(QWidget *parent) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PlayerMenu"));
    for (const Entry &e : m_entries) {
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
        const PlayerCommand command = e.command;
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
    }
    return menu;
}

} // namespace kovra
