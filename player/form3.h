#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

class CommonDialog;
class MediaPlayer;
class QLineEdit;
class QListWidget;

namespace kovra {

class Bindings;
class ClickLabel;
class DragLabel;
class Shape;

// The playlist editor: builds an extended M3U playlist one song at a time in
// its list, loads a playlist file into the list and saves the list. The list
// is the playlist, line for line as in the file. "X" closes and deletes the
// window, as Escape does; the player window makes a new one on the next
// use. In the list, Delete is "Rem Song" and Return plays the entry.
class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(Bindings &bindings, QWidget *parent = nullptr);
    ~Form3() override;

    QStringList lines() const;
    // Songs dropped on the window, added as Add Song adds one.
    void addDroppedSongs(const QStringList &paths);

public slots:
    void Label3_Click();  // "New"
    void Label7_Click();  // "Load"
    void Label2_Click();  // "Save"
    void Label1_Click();  // "Add Song"
    void Label4_Click();  // "Rem Song"
    void Label11_Click(); // "X"
    void Label18_Click(); // "_"

signals:
    // Return on a song's line in the list: that song's file, to be played.
    void entryChosen(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void chooseEntry();
    void replaceLines(const QStringList &lines);
    void appendLine(const QString &line);
    bool readyForSongs();
    void addSong(const QString &path);
    QString richTitle(const QString &path);
    void appendSong(const QString &path, QString title);

    Bindings &m_bindings;
    std::unique_ptr<MediaPlayer> addsong;  // measures the songs' lengths
    std::unique_ptr<CommonDialog> Song;    // the song dialog of "Add Song"
    std::unique_ptr<CommonDialog> common1; // the playlist dialog of "Load" and "Save"

    Shape *Shape1; // frame and fill behind everything
    DragLabel *DragDrop;
    ClickLabel *Label18; // minimise
    ClickLabel *Label11; // close
    QListWidget *List1;  // the playlist
    ClickLabel *Label3;  // "New"
    ClickLabel *Label7;  // "Load"
    ClickLabel *Label2;  // "Save"
    ClickLabel *Label1;  // "Add Song"
    ClickLabel *Label4;  // "Rem Song"
    QLineEdit *Text1;    // hidden; holds the line "Rem Song" works on
};

} // namespace kovra
