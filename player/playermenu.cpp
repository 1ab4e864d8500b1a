/*
 * Turns the player window's commands into a list of plain items and builds a Qt menu from such a
 * list. The first step reads the window's state (loop, shuffle, playlist position, remembering) to
 * set ticks and leave out items; the second knows nothing of the player. Both ticks and omissions
 * are a snapshot, so a list kept for later goes stale.
 */
#include "playermenu.h"

#include "form1.h"
#include "remembering.h"
#include "soundsettings.h"

#include <QAction>
#include <QMenu>

namespace kovra {

namespace {

using Item = PlayerMenu::Item;

Item command(const char *text, std::function<void()> run, bool groupStart = false) {
    return {QString::fromUtf8(text), std::move(run), std::nullopt, groupStart};
}

// Latin-1 suffices for these plain ASCII captions; one with a character such as the ellipsis in
// "Open Location…" needs UTF-8, as command() reads it.
Item check(const char *text, std::function<void()> run, bool checked) {
    return {QString::fromLatin1(text), std::move(run), checked, false};
}

} // namespace

QList<PlayerMenu::Item> PlayerMenu::itemsOf(Form1 &form) {
    // The handlers keep these bare pointers, so neither the items nor a menu made from them may
    // run after the form is gone.
    Form1 *f = &form;
    SoundSettings *s = &form.sound();
    QList<Item> items{
        command("Open", [f] { f->Label1_Click(); }),
        command("Open Location…", [f] { f->openLocation(); }),
        command(
            "Play", [f] { f->Label4_Click(); }, true),
        command("Pause", [f] { f->Label2_Click(); }),
        command("Resume", [f] { f->Label3_Click(); }),
        command("Stop", [f] { f->Label5_Click(); }),
        check(
            "Loop", [f] { f->Label8_Click(); }, form.looping()),
        check(
            "Shuffle", [s] { s->setShuffle(!s->choice().shuffle); }, s->choice().shuffle),
        check(
            "Repeat Playlist", [s] { s->setRepeatPlaylist(!s->choice().repeatPlaylist); },
            s->choice().repeatPlaylist),
    };
    // Asked of the player now: the menu is made afresh for every showing.
    if (form.mp3p().hasNext())
        items << command("Next", [f] { f->nextEntry(); });
    if (form.mp3p().hasPrevious())
        items << command("Previous", [f] { f->previousEntry(); });
    items << command(
                 "ID3 Tags", [f] { f->Label15_Click(); }, true)
          << command("Playlist Editor", [f] { f->Label19_Click(); })
          << command("Skin", [f] { f->Label20_Click(); })
          << command("Built-in Skin", [f] { f->restoreBuiltInSkin(); })
          << command("Equalizer", [f] { f->showEqualizer(); });
    // A null pointer means no item at all, which differs from an unticked one.
    if (Remembering *remembering = form.remembering())
        items << check(
            "Remember Settings", [remembering] { remembering->setOn(!remembering->on()); },
            remembering->on());
    items << command(
                 "About", [f] { f->Question_Click(); }, true)
          << command("Minimise", [f] { f->Label18_Click(); })
          << command("Exit", [f] { f->Label11_Click(); });
    return items;
}

QMenu *PlayerMenu::create(const QList<Item> &items, QWidget *parent) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PlayerMenu"));
    for (const Item &item : items) {
        if (item.groupStart)
            menu->addSeparator();
        QAction *action = menu->addAction(item.text);
        // Tests whether there is a value, not what it is: false still makes a check item, only
        // unticked.
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(*item.checked);
        }
        // The new tick that triggered carries is dropped; a check item's handler flips the setting
        // from its current value instead.
        QObject::connect(action, &QAction::triggered, menu, item.run);
    }
    return menu;
}

} // namespace kovra
