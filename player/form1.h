#pragma once

#include "bindings.h"
#include "nowplaying.h"
#include "skinloader.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class SongInfoCache;
struct SongInfo;

namespace kovra {

class ClickLabel;
class CurrentSongTags;
class DragLabel;
class EqualizerWindow;
class SoundSettings;
class Form2;
class Form3;
class KnobSeek;
class Line;
class Remembering;
class PictureBox;
class Shape;

// Kovra's player window: a borderless window whose face and outline come
// from the skin picture, with transparent labels on it as buttons, the
// volume bar, the position knob and the three timers that follow playback.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Bindings &bindings, QWidget *parent = nullptr);
    ~Form1() override;

    // The current file: the file name of the Open dialog, its one record.
    QString currentFile() const;
    Bindings &bindings() { return m_bindings; }
    // The tag window, made hidden when there is none and `create` is set.
    Form2 *form2(bool create = true);
    // The playlist editor, made hidden when there is none and `create` is set.
    Form3 *form3(bool create = true);
    MediaPlayer &mp3p() { return *m_mp3p; }
    // ReplayGain, the equalizer and the playlist's order, as chosen.
    SoundSettings &sound() { return *m_sound; }
    // The "Equalizer" window, shown (made first when there is none) in the
    // tag window's colours.
    EqualizerWindow *showEqualizer();
    CommonDialog &CommonDialog1() { return *m_CommonDialog1; }
    CommonDialog &so() { return *m_so; }
    // Open's steps 3 and 4 for a file chosen without the dialog (dropped on
    // the window or opened by the desktop): it becomes the current file.
    void openFile(const QString &path);

    // What the tag tick last put in the hidden tag fields.
    struct ShownTag {
        QString title;
        QString artist;
        QString album;
    };
    ShownTag shownTag() const;
    // The song being heard: the open file, or the playlist entry playing,
    // each with its own tags only.
    NowPlaying::Song nowPlaying() const;
    // What the current file's rich tags say, as the tag tick last read them,
    // and its cover's file; untagged and empty while the tick has not yet
    // seen the current file.
    const SongInfo &songInfo() const;
    QString coverFile() const;
    // The volume bar's value, -50 to -1; stepVolume moves it by that many
    // steps as its arrow buttons do.
    int volume() const;
    void stepVolume(int steps);
    // The displays the desktop describes to screen readers, and the status
    // tick it follows.
    QWidget *statusDisplay() const;
    QWidget *counterDisplay() const;
    QTimer *statusTimer() const { return Timer2; }

    // Puts a new picture on the face, then takes its size and its outline.
    void setSkinPicture(const QImage &picture);
    // The knob's left edge as last computed, before rounding to a pixel.
    float knobLeft() const { return m_knobLeft; }

    // Moves playback to that many seconds, held within the song; nothing
    // happens (false) while the open file cannot seek or has no length.
    // seeked() follows every seek.
    bool seekTo(double seconds);
    // The loop label reads "Loop".
    bool looping() const;
    // Loads a skin file as "Skin" does once its dialog gave that file, but
    // only when all of it can be applied: a file or picture that is gone
    // leaves the window as it is. Without a message either way.
    bool loadSkinFile(const QString &path);
    // Back to the skin Kovra starts with: the built-in picture, its size and
    // outline, and the design colours of every window restyled since.
    void restoreBuiltInSkin();
    // Remembering between runs, offered in the window's menu; none in
    // windows made without it.
    void setRemembering(Remembering *remembering) { m_remembering = remembering; }
    Remembering *remembering() const { return m_remembering; }
    // The window's menu (right button, Menu key): every command of its
    // labels and a few more. A new one each time; it deletes itself once
    // closed.
    class QMenu *contextMenu();

    // The picture the window starts with.
    static QImage builtInPicture();

public slots:
    void Label1_Click();   // Open
    void Label4_Click();   // Play
    void Label3_Click();   // Resume
    void Label2_Click();   // Pause
    void Label5_Click();   // Stop
    void Label8_Click();   // loop toggle
    void Label18_Click();  // minimise
    void Question_Click(); // about box
    void Label11_Click();  // exit
    void Label6_Click();   // exit, on the version label
    void Label15_Click();  // ID3 Tags
    void Label19_Click();  // Playlist Editor
    void Label20_Click();  // Skin

    // The volume bar's events; each sends the volume.
    void HScroll1_Change();
    void HScroll1_Scroll();
    void HScroll1_GotFocus();
    void HScroll1_LostFocus();
    void HScroll1_KeyDown();
    void HScroll1_KeyPress();
    void HScroll1_KeyUp();
    void HScroll1_DragDrop();
    void HScroll1_DragOver();

    void Timer1_Timer(); // position tick
    void Timer2_Timer(); // status tick
    void Timer3_Timer(); // tag tick

    // Within an opened playlist: the entry after (before) the current one
    // that can be played; it plays if the window was playing, and waits at
    // its start otherwise. Nothing happens when there is none.
    void nextEntry();
    void previousEntry();
    // "Open Location...": asks for a stream's address (the last few offered)
    // and plays it as Open plays a file; the dialog does not hold the window.
    void openLocation();
    // The current file is a stream's address, or plays one as its entry.
    bool playingStream() const;
    // Shows why a stream did not play (files fail silently).
    void streamFailed(const QString &address, const QString &reason);

signals:
    void seeked();
    void skinLoaded(const QString &file); // a skin load that did every step
    void builtInSkinRestored();
    void volumeChanged(int value);        // the volume bar moved
    void loopChanged(bool looping);
    void moved(QPoint position);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void Form_Load();
    void buildFace();
    void buildHiddenMembers();
    void describeSliders();
    void orderTabs();
    void startTimers();
    void applyRegion();
    void sendVolume();
    void play();
    void endProgram();
    void stepEntry(void (MediaPlayer::*step)(MediaPlayer::Outcome));
    void colourEqualizer();
    SkinLoader::Target skinTarget();
    // A window a skin restyles; the tag window and the editor are made
    // (hidden) when `create` is set and there is none.
    QWidget *skinWindow(SkinLoader::Window window, bool create);
    CurrentSongTags &tags();

    Bindings &m_bindings;
    std::unique_ptr<MediaPlayer> m_mp3p;
    QStringList m_recentAddresses; // of Open Location, for this run only
    std::unique_ptr<CommonDialog> m_CommonDialog1; // Open dialog; its file name is the current file
    std::unique_ptr<CommonDialog> m_so;            // skin-open dialog
    float m_knobLeft = 98;
    std::unique_ptr<CurrentSongTags> m_tags;   // the tag tick and "ID3 Tags"
    std::unique_ptr<SongInfoCache> m_songInfo; // the current file's rich tags
    std::unique_ptr<NowPlaying> m_nowPlaying;  // the playlist entry's, while one plays
    QPointer<Form2> m_form2;                   // gone once its "X" discarded it
    QPointer<Form3> m_form3;                   // likewise
    KnobSeek *m_knobSeek = nullptr;
    Remembering *m_remembering = nullptr;
    QString m_lastSkinFile; // loaded last in this run; the Skin dialog starts beside it
    SoundSettings *m_sound = nullptr;
    QPointer<EqualizerWindow> m_equalizer;

    PictureBox *picMainSkin = nullptr;
    QLabel *Label16 = nullptr; // title "Kovra"
    DragLabel *DragDrop = nullptr;
    ClickLabel *Label18 = nullptr; // "_"
    ClickLabel *Question = nullptr;
    ClickLabel *Label11 = nullptr;   // "X"
    ClickLabel *Label6 = nullptr;    // version "2.2b"
    ClickLabel *Label1 = nullptr;    // "Open"
    ClickLabel *Label4 = nullptr;    // "Play"
    ClickLabel *Label5 = nullptr;    // "Stop"
    ClickLabel *Label2 = nullptr;    // "Pause"
    ClickLabel *Label3 = nullptr;    // "Resume"
    ClickLabel *Label8 = nullptr;    // loop state, "No Loop" / "Loop"
    ClickLabel *Label15 = nullptr;   // "ID3 Tags"
    Shape *Shape1 = nullptr;         // frame round the volume and play time
    QLabel *Label12 = nullptr;       // "V O L U M E"
    Line *Line1 = nullptr;           // knob track
    Line *Line2 = nullptr;           // line under the track
    QLabel *Label10 = nullptr;       // "P L A Y T I M E"
    QLabel *Label17 = nullptr;       // seconds counter
    ClickLabel *Label20 = nullptr;   // "Skin"
    ClickLabel *Label19 = nullptr;   // "Playlist Editor"
    QLabel *Label9 = nullptr;        // status text
    QScrollBar *HScroll1 = nullptr;  // volume, -50 to -1
    QPushButton *Command1 = nullptr; // position knob

    QLabel *Label7 = nullptr;  // hidden: the counter text before Label17 shows it
    QLabel *Label13 = nullptr; // hidden "File Size"
    QLineEdit *txtTitle = nullptr;
    QLineEdit *txtArtist = nullptr;
    QLineEdit *txtAlbum = nullptr;
    QLineEdit *txtYear = nullptr;
    QLineEdit *txtComment = nullptr;
    QLineEdit *txtGenreCode = nullptr;
    QComboBox *Combo1 = nullptr;
    QPlainTextEdit *READER = nullptr; // skin file buffer

    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;
};

} // namespace kovra
