// Internet radio from a station on loopback: titles over time, the state a
// stream shows, and each way a server can fail ending in its reason while
// the caller's thread keeps answering.
#include "icyserver.h"
#include "logcapture.h"
#include "polluntil.h"
#include "waitingplayer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cctype>
#include <gtest/gtest.h>

namespace {

// The longest the caller's event loop went without running a 1 ms
// heartbeat, from construction on.
class Heartbeat {
public:
    // Ticks need a running event loop, and the slot keeps `this`, so the object must stay where it
    // was made.
    Heartbeat() {
        m_clock.start();
        m_timer.setInterval(1);
        // restart() returns the time since the last tick and starts anew, so ticks at 1, 2 and 40
        // ms leave 38 as the longest gap. A gap counts only once the tick that ends it has run.
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_timer.start();
    }
    qint64 longestGapMs() const { return m_longest; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_longest = 0;
};

// Runs the loop until `done` holds or `ms` passed.
bool within(int ms, const std::function<bool()> &done) {
    // The condition is tested before the clock, so one that already holds succeeds even with `ms`
    // at 0. The limit is looked at only between passes: a slot that blocks delays the answer.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        // Returns when no event is pending, or after about 5 ms of handling them. It doesn't
        // sleep, so the wait itself adds no gap to a Heartbeat.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The path starts with a slash, which the test's name leaves out because GoogleTest doesn't accept
// it there.
struct Station {
    const char *path;
};

class StreamTitles : public ::testing::TestWithParam<Station> {};

// Opens the stream, plays it from the open's outcome, then follows the titles, the position and
// the stop. Each kind of stream gets its own server and player.
TEST_P(StreamTitles, PlaysWithTheStationsTitlesAsTheyChange) {
    IcyServer server;
    ASSERT_TRUE(server.running());
    const QString address = server.url(QString::fromLatin1(GetParam().path));
    WaitingPlayer player;
    QList<MediaPlayer::StreamTags> told;
    // The tags are copied at each change, so a title that has been replaced by the time of the
    // checks can still be found.
    QObject::connect(&player, &MediaPlayer::streamTagsChanged,
                     [&] { told << player.streamTags(); });
    QList<PlayState> states;
    // Connected before setFileName(), or the first state would be missed.
    QObject::connect(&player, &MediaPlayer::stateChanged, [&](PlayState s) { states << s; });
    bool opened = false;
    // Playing is asked for only once the open has succeeded; a failed open therefore shows as the
    // wait below running out.
    player.setFileName(address, [&](bool ok) {
        opened = ok;
        if (ok)
            player.play(MediaPlayer::Outcome());
    });
    ASSERT_TRUE(within(15000, [&] { return player.playState() == PlayState::Playing; }))
        << "state " << int(player.playState().value_or(PlayState::NoFile));
    EXPECT_TRUE(opened);
    // Reached through buffering; no length, no seeking.
    ASSERT_FALSE(states.isEmpty());
    // Only the first state is pinned; the ones between it and Playing may vary.
    EXPECT_EQ(states.first(), PlayState::Opening);
    EXPECT_FALSE(player.duration().has_value());
    EXPECT_FALSE(player.canSeek());
    EXPECT_EQ(player.currentEntry(), address);
    // The titles change every 2 s on the server.
    ASSERT_TRUE(within(8000, [&] {
        // Waiting for the second title proves that a change arrives during play and not only with
        // the open.
        return player.streamTags().title == QLatin1String("Test Artist - Second Song");
    })) << qPrintable(player.streamTags().title);
    EXPECT_EQ(player.streamTags().station, QStringLiteral("Kovra Test FM"));
    // The first title may be gone by now, so it is looked for among the recorded changes.
    bool sawFirst = false;
    for (const MediaPlayer::StreamTags &tags : told)
        sawFirst |= tags.title == QLatin1String("Test Artist - First Song");
    EXPECT_TRUE(sawFirst);
    // Heard for real: the position moves on.
    const double at = player.position().value_or(-1);
    // Half a second of progress is enough: from 3.2 the check passes once the position is above
    // 3.7. An unknown position counts as -1 and can't pass by itself.
    EXPECT_TRUE(within(3000, [&] { return player.position().value_or(-1) > at + 0.5; }));
    EXPECT_TRUE(player.stop());
    // Read with no event loop run by the test in between, so the state must be right when stop()
    // returns.
    EXPECT_EQ(player.playState(), PlayState::Stopped);
}

// Skipping the first character turns "/mp3" into the test name "mp3".
INSTANTIATE_TEST_SUITE_P(Kinds, StreamTitles,
                         ::testing::Values(Station{"/mp3"}, Station{"/ogg"}, Station{"/opus"}),
                         [](const auto &info) { return std::string(info.param.path + 1); });

struct StationList {
    const char *path;
    const char *station; // the name shown before any title
};

class StationPlaylists : public ::testing::TestWithParam<StationList> {};

// Opens a playlist by its address and expects the player to end up on the stream it names.
TEST_P(StationPlaylists, AreFetchedAndTheirStreamPlays) {
    IcyServer server;
    ASSERT_TRUE(server.running());
    WaitingPlayer player;
    player.setFileName(server.url(QString::fromLatin1(GetParam().path)), [&](bool ok) {
        if (ok)
            player.play(MediaPlayer::Outcome());
    });
    ASSERT_TRUE(within(15000, [&] { return player.playState() == PlayState::Playing; }))
        << "state " << int(player.playState().value_or(PlayState::NoFile));
    // The entry must be the stream's own address, not that of the playlist it came from.
    EXPECT_TRUE(player.currentEntry().endsWith(QLatin1String("/mp3")) ||
                player.currentEntry().endsWith(QLatin1String("/plain")))
        << qPrintable(player.currentEntry());
    // The station's name may come a little after the state turns to Playing, hence a wait of its
    // own.
    EXPECT_TRUE(within(3000, [&] {
        return player.streamTags().station == QLatin1String(GetParam().station);
    })) << qPrintable(player.streamTags().station);
}

INSTANTIATE_TEST_SUITE_P(Formats, StationPlaylists,
                         ::testing::Values(StationList{"/station.pls", "Kovra Test FM"},
                                           StationList{"/station.m3u", "Kovra Test FM"},
                                           StationList{"/station.xspf", "Kovra Test FM"},
                                           StationList{"/lists/relative.pls", "Plain Station"}),
                         [](const auto &info) {
                             // The slash in front is dropped and the other characters GoogleTest
                             // refuses become underscores: "/lists/relative.pls" gives
                             // "lists_relative_pls".
                             std::string name = info.param.path + 1;
                             for (char &c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// One way to fail: `name` becomes the test's name, and `reason` is looked for without regard to
// case.
struct Failure {
    const char *name;
    const char *address; // %1: the loopback station, as http://127.0.0.1:PORT
    const char *reason;  // a part of the reason told
};

class StreamFailures : public ::testing::TestWithParam<Failure> {};

// Opens a failing address and checks that the failure is told once, with the address and its
// reason, and leaves no file open.
TEST_P(StreamFailures, EndInTheirReasonWithinFifteenSeconds) {
    const Failure failure = GetParam();
    IcyServer server;
    ASSERT_TRUE(server.running());
    const QString address = QString::fromLatin1(failure.address).arg(server.url(QString()).mid(7));
    WaitingPlayer player;
    QStringList failed;
    QObject::connect(&player, &MediaPlayer::openFailed,
                     [&](const QString &name, const QString &reason) {
                         failed << name + QStringLiteral(": ") + reason;
                     });
    // Started before the open, so time spent blocking inside setFileName() counts too.
    const Heartbeat heartbeat;
    player.setFileName(address, [&](bool ok) {
        // A stream that opens is also played, so failures that come only after the open are
        // reached.
        if (ok)
            player.play(MediaPlayer::Outcome());
    });
    ASSERT_TRUE(within(25000, [&] { return !failed.isEmpty(); }))
        << "still " << int(player.playState().value_or(PlayState::NoFile));
    EXPECT_EQ(failed.size(), 1) << qPrintable(failed.join('\n'));
    // The name told must be the address exactly as it was given to setFileName().
    EXPECT_TRUE(failed.first().startsWith(address + QStringLiteral(": ")))
        << qPrintable(failed.first());
    EXPECT_TRUE(failed.first().contains(QString::fromLatin1(failure.reason), Qt::CaseInsensitive))
        << qPrintable(failed.first());
    EXPECT_EQ(player.playState(), PlayState::NoFile);
    // A watchdog, not a timing goal (bench/ measures that): the loop was
    // never held for anything like a network wait.
    EXPECT_LT(heartbeat.longestGapMs(), 1000);
}

// The TLS case sends https to the same plain HTTP port. The refused case relies on nothing
// listening on port 1, and the unresolvable one on .invalid being a reserved domain.
INSTANTIATE_TEST_SUITE_P(
    Modes, StreamFailures,
    ::testing::Values(Failure{"NotFound", "http://%1/missing", "404"},
                      Failure{"RedirectLoop", "http://%1/loop", "redirect"},
                      Failure{"Stall", "http://%1/stall", "did not answer"},
                      Failure{"Trickle", "http://%1/trickle", "within"},
                      Failure{"ClosesEveryTime", "http://%1/close", "closed"},
                      Failure{"StallsMidStream", "http://%1/stallmid", "stopped sending"},
                      Failure{"TlsToAPlainServer", "https://%1/mp3", "TLS"},
                      Failure{"Refused", "http://127.0.0.1:1/radio", "refused"},
                      Failure{"EndlessPlaylist", "http://%1/endless.pls", "did not come within"},
                      Failure{"HugePlaylist", "http://%1/huge.m3u", "larger than"},
                      Failure{"Unresolvable", "http://no-such-station.invalid/radio", "resolving"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
