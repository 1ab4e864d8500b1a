#include "playermenu.h"

#include "playerwindow.h"
#include "remembering.h"

#include <QAction>
#include <QMenu>

namespace kovra {

namespace {

using Item = PlayerMenu::Item;

Item command(const char *text, std::function<void()> run, bool groupStart = false) {
    return {QString::fromLatin1(text), std::move(run), std::nullopt, groupStart};
}

Item check(const char *text, std::function<void()> run, bool checked) {
    return {QString::fromLatin1(text), std::move(run), checked, false};
}

} // namespace

QList<PlayerMenu::Item> PlayerMenu::itemsOf(PlayerWindow &form) {
    PlayerWindow *f = &form;
    QList<Item> items{
        command("Open", [f] { f->open(); }),
        command(
            "Play", [f] { f->play(); }, true),
        command("Pause", [f] { f->pause(); }),
        command("Resume", [f] { f->resume(); }),
        command("Stop", [f] { f->stop(); }),
        check(
            "Loop", [f] { f->toggleLoop(); }, form.looping()),
    };
    // Asked of the player now: the menu is made afresh for every showing.
    if (form.mediaPlayer().hasNext())
        items << command("Next", [f] { f->nextEntry(); });
    if (form.mediaPlayer().hasPrevious())
        items << command("Previous", [f] { f->previousEntry(); });
    items << command(
                 "ID3 Tags", [f] { f->showTags(); }, true)
          << command("Playlist Editor", [f] { f->showPlaylistEditor(); })
          << command("Skin", [f] { f->loadSkin(); });
    if (Remembering *remembering = form.remembering())
        items << check(
            "Remember Skin and Volume", [remembering] { remembering->setOn(!remembering->on()); },
            remembering->on());
    items << command(
                 "About", [f] { f->showAbout(); }, true)
          << command("Minimise", [f] { f->minimise(); }) << command("Exit", [f] { f->quit(); });
    return items;
}

QMenu *PlayerMenu::create(const QList<Item> &items, QWidget *parent) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PlayerMenu"));
    for (const Item &item : items) {
        if (item.groupStart)
            menu->addSeparator();
        QAction *action = menu->addAction(item.text);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(*item.checked);
        }
        QObject::connect(action, &QAction::triggered, menu, item.run);
    }
    return menu;
}

} // namespace kovra
