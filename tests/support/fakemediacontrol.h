/*
 * Stands in for the player behind the desktop layer, with plain fields for answers and a list of
 * texts for commands. The two sides aren't linked: a command is only written down and changes no
 * field. A test that wants play() to be followed by Playing sets `state` itself and then calls the
 * stored listener.
 */
#pragma once

#include "mediacontrol.h"
#include "mediaplayer.h"

#include <QStringList>

// A scripted player for the desktop layer: the view answers what the test
// set, and every command is recorded ("play", "open", "open /a.mp3",
// "volume -1", ...).
struct FakeMediaControl : MediaControl {
    // Holds NoFile at first, which is a known state; reset it to have playState() answer with
    // nothing.
    std::optional<PlayState> state = PlayState::NoFile;
    Track current;
    QString entry; // of a playlist
    // Empty until a test sets it, so position() has no answer by default.
    std::optional<double> pos;
    int scroll = -5;
    bool loop = false;
    bool shuffled = false;
    bool repeat = false;
    bool seekable = false;
    // Set by hand and independent of `entry` and of next() and previous().
    bool hasNext = false;
    bool hasPrevious = false;
    // The listeners are kept here so that a test can call them as the player would.
    SeekListener seekListener;
    ChangeListener changeListener;
    QStringList calls;

    std::optional<PlayState> playState() override { return state; }
    Track track() override { return current; }
    QString playlistEntry() override { return entry; }
    std::optional<double> position() override { return pos; }
    int volume() override { return scroll; }
    bool looping() override { return loop; }
    bool canSeek() override { return seekable; }
    bool canGoNext() override { return hasNext; }
    bool canGoPrevious() override { return hasPrevious; }
    void open() override { calls << "open"; }
    void openFile(const QString &path) override { calls << "open " + path; }
    void play() override { calls << "play"; }
    void pause() override { calls << "pause"; }
    void stop() override { calls << "stop"; }
    // Recorded as "loop" without flipping the field of that name, so looping() answers as before.
    void toggleLoop() override { calls << "loop"; }
    bool shuffle() override { return shuffled; }
    // The flag is written as a number: "shuffle 1" for on, "shuffle 0" for off.
    void setShuffle(bool on) override { calls << QStringLiteral("shuffle %1").arg(on); }
    bool repeatPlaylist() override { return repeat; }
    void setRepeatPlaylist(bool on) override { calls << QStringLiteral("repeat %1").arg(on); }
    void stepVolume(int steps) override { calls << QStringLiteral("volume %1").arg(steps); }
    // Written in the shortest form, so 12.5 gives "seek 12.5" and 12.0 gives "seek 12".
    void seekTo(double seconds) override { calls << QStringLiteral("seek %1").arg(seconds); }
    void next() override { calls << "next"; }
    void previous() override { calls << "previous"; }
    void raise() override { calls << "raise"; }
    void quit() override { calls << "quit"; }
    // A later listener replaces the earlier one.
    void setSeekListener(SeekListener listener) override { seekListener = std::move(listener); }
    void setChangeListener(ChangeListener listener) override {
        changeListener = std::move(listener);
    }
};
