#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace kovra {

class Form1;

// The player window's menu: its items in order, each running the handler
// of the label with that command, and the menu made from them.
class PlayerMenu {
public:
    struct Item {
        QString text;
        std::function<void()> run;
        std::optional<bool> checked; // a check item, and whether it is ticked
        bool groupStart = false;     // a separator goes before it
    };

    // Open, Play, Pause, Resume, Stop, the loop mode, Shuffle, Repeat
    // Playlist, Next and Previous where the playlist has such an entry, ID3
    // Tags, Playlist Editor, Skin, Built-in Skin, Equalizer, remembering
    // (when the window offers it), About, Minimise and Exit.
    static QList<Item> itemsOf(Form1 &form);
    static QMenu *create(const QList<Item> &items, QWidget *parent);
};

} // namespace kovra
