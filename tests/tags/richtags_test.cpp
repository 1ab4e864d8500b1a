// What the windows make of songs tagged by other tools: the caption, the
// MPRIS metadata and Add Song's title for each tag kind, read through TagLib
// from the fixtures; and, on the fake reader, how often the tags are read
// and which files they are read for.
#include "fakebindings.h"
#include "fixturename.h"
#include "mprisplayer.h"
#include "nowplaying.h"
#include "playerwindow.h"
#include "playerwindowcontrol.h"
#include "playlisteditor.h"
#include "taggedfiles.h"
#include "taglibsonginforeader.h"
#include "testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QUrl>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace kovra;

namespace {

// Zoe and Zolw hold letters outside Latin-1 (Ł, Ż), so text that passes through Latin-1 on its way
// to a window cannot compare equal. The literals are UTF-8, which is why the checks convert them
// with QString::fromUtf8.
const char *const Zoe = "Zoë Łukasz";
const char *const Anais = "Anaïs Ørsted";
const char *const Zolw = "Żółw";

// Sets $XDG_CACHE_HOME to a private folder while it lives.
class PrivateCacheHome {
public:
    // The old value is saved in the initialiser list, before the body overwrites the variable.
    PrivateCacheHome() : m_old(qgetenv("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.path()));
    }
    // This body runs before m_dir is destroyed, so the variable stops naming the folder before the
    // folder is removed. A variable that was unset comes back empty, which the XDG rules treat as
    // unset.
    ~PrivateCacheHome() { qputenv("XDG_CACHE_HOME", m_old); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// The player window on the fake bindings; with TagLib's reader instead of
// the fake one when the fixture asks for it.
class WindowFixture : public ::testing::Test {
protected:
    // The reader is swapped before the window is built, so whatever the window takes from the
    // bindings at construction is already the right one. The choice is made here and not in a
    // constructor, because a virtual call from the base constructor would not reach a derived
    // override.
    void SetUp() override {
        if (readsWithTagLib())
            fake.useSongInfoReader(taglib);
        form = std::make_unique<PlayerWindow>(fake);
    }
    virtual bool readsWithTagLib() const { return false; }

    // The tag tick, then the status tick, with the song playing.
    void play(const QString &path) {
        // The order counts: the tag tick reads the file's tags, and the status tick then writes
        // the caption from what was read. With the status tick alone, a newly opened file would
        // show the bare caption. The 1.25 seconds come back as the MPRIS length.
        form->openDialog().setFileName(path);
        fake.player("mediaPlayer").playState = PlayState::Playing;
        fake.player("mediaPlayer").duration = 1.25;
        form->onTagTick();
        form->onStatusTick();
    }
    QVariantMap metadata() {
        // The MprisPlayer belongs to `owner`, which is declared after `control` and so is
        // destroyed first, taking the player with it while the control it uses still exists. A new
        // player for each call means that no metadata is carried over from an earlier one.
        PlayerWindowControl control(*form);
        QObject owner;
        auto *mpris = new MprisPlayer(control, &owner);
        mpris->refresh();
        return mpris->metadata();
    }
    // The information line Add Song writes for the song.
    QString addSong(const QString &path) {
        // Starts from a new playlist, so the result has three lines, with the information line
        // second and the path third. The dialog's answer and the song's length must be in place
        // before addSong() asks for them. The lines are read with value(), which gives an empty
        // string when one is missing, so a short list fails the checks instead of crashing.
        PlaylistEditor *editor = form->playlistEditor();
        editor->newPlaylist();
        fake.dialog("songDialog").answers.push_back(FakeCommonDialog::Answer::file(path));
        fake.player("songMeter").durations[path] = 1.5;
        editor->addSong();
        const QStringList lines = editor->lines();
        EXPECT_EQ(lines.size(), 3);
        EXPECT_EQ(lines.value(2), path);
        return lines.value(1);
    }

    // The order of these members matters, as they are destroyed in reverse: the window goes first,
    // while the bindings and the reader it was given still exist, and the cache variable is
    // restored last.
    PrivateCacheHome cacheHome;
    TagLibSongInfoReader taglib;
    FakeBindings fake;
    std::unique_ptr<PlayerWindow> form;
};

// One tagged file and what each window should make of it. An empty artist or cover means that the
// value must be absent, and track 0 stands for no track number. `title` and `addSongTitle` are
// separate because they can differ: both.mp3 gives "V2 Title" to MPRIS but "V1 Title" to Add Song.
struct TaggedCase {
    const char *file;
    const char *caption; // UTF-8
    const char *title;   // MPRIS, whole
    const char *artist;
    const char *album;
    int track;
    const char *addSongTitle;
    const char *cover = ""; // the fixture picture that is the front cover
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TaggedCase. Failures then name the file instead of dumping the struct's bytes.
void PrintTo(const TaggedCase &c, std::ostream *os) {
    *os << c.file;
}

class TaggedSongInWindows : public WindowFixture, public ::testing::WithParamInterface<TaggedCase> {
protected:
    bool readsWithTagLib() const override { return true; }
};

// Takes one song through all three outputs on the same window. Add Song comes last, since it
// starts a new playlist in the editor.
TEST_P(TaggedSongInWindows, CaptionMprisAndAddSong) {
    const TaggedCase &c = GetParam();
    const QString path = taggedFile(c.file);
    play(path);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));

    const QVariantMap m = metadata();
    EXPECT_EQ(m.value("xesam:title").toString(), QString::fromUtf8(c.title));
    // MPRIS defines the artist as a list of strings. A missing key also converts to an empty list,
    // so this check accepts either form for a song without an artist.
    EXPECT_EQ(m.value("xesam:artist").toStringList(),
              *c.artist ? QStringList{QString::fromUtf8(c.artist)} : QStringList());
    EXPECT_EQ(m.value("xesam:album").toString(), QString::fromUtf8(c.album));
    EXPECT_EQ(m.value("xesam:trackNumber").toInt(), c.track);
    // MPRIS counts in microseconds: the 1.25 seconds that play() set on the fake player become
    // 1250000, whatever length the file itself has.
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 1250000) << "the decoder's length";
    if (*c.cover) {
        const QUrl art(m.value("mpris:artUrl").toString());
        ASSERT_TRUE(art.isLocalFile()) << art.toString().toStdString();
        // The picture is passed on as a file under the cache home, here the private folder, so the
        // test leaves the user's own cache alone. The next check compares bytes, so the embedded
        // picture must be written out unchanged.
        EXPECT_EQ(QFileInfo(art.toLocalFile()).absolutePath(), cacheHome.path() + "/kovra");
        EXPECT_EQ(TestFiles::read(art.toLocalFile()), TestFiles::read(taggedFile(c.cover)));
    } else {
        EXPECT_FALSE(m.contains("mpris:artUrl"));
    }

    // The fake meter gives 1.5 seconds and the line says 1, so the fraction is dropped, not
    // rounded. Without any title the line ends at its comma.
    EXPECT_EQ(addSong(path), "#EXTINF:1," + QString::fromUtf8(c.addSongTitle));
}

// In the captions a missing field leaves its place empty between the dashes, as in "Kovra -  -
// With Cover - ". An untagged MP3 still gets the dashes, while an untagged FLAC or M4A shows the
// bare "Kovra". For MPRIS the file name stands in for a missing title.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, TaggedSongInWindows,
    ::testing::Values(TaggedCase{"id3v1.mp3", "Kovra - V1 Artist - V1 Title - 1999", "V1 Title",
                                 "V1 Artist", "V1 Album", 4, "V1 Title"},
                      TaggedCase{"id3v22.mp3", "Kovra - Old Artist - Zoë Łukasz - 1997", Zoe,
                                 "Old Artist", "Old Album", 5, Zoe},
                      TaggedCase{"id3v23.mp3", "Kovra - Anaïs Ørsted - Zoë Łukasz - 2003", Zoe,
                                 Anais, Zolw, 7, Zoe},
                      TaggedCase{"id3v24.mp3", "Kovra - Anaïs Ørsted - Zoë Łukasz - 2004", Zoe,
                                 Anais, Zolw, 8, Zoe},
                      // The caption and Add Song take ID3v1; MPRIS the whole rich tag,
                      // which ID3v1 completes field by field.
                      TaggedCase{"both.mp3", "Kovra - V1 Artist - V1 Title - 1998", "V2 Title",
                                 "V2 Artist", "V1 Album", 3, "V1 Title"},
                      TaggedCase{"ape.mp3", "Kovra - APE Artist - APE Title - 2001", "APE Title",
                                 "APE Artist", "APE Album", 6, "APE Title", "red.png"},
                      TaggedCase{"cover.mp3", "Kovra -  - With Cover - ", "With Cover", "", "", 0,
                                 "With Cover", "blue.jpg"},
                      TaggedCase{"cover.flac", "Kovra -  - With Covers - ", "With Covers", "", "",
                                 0, "With Covers", "blue.jpg"},
                      TaggedCase{"tagged.flac", "Kovra - Anaïs Ørsted - Zoë Łukasz - 2011", Zoe,
                                 Anais, Zolw, 9, Zoe},
                      TaggedCase{"tagged.ogg", "Kovra - Anaïs Ørsted - Zoë Łukasz - 2011", Zoe,
                                 Anais, Zolw, 9, Zoe},
                      TaggedCase{"tagged.opus", "Kovra - Anaïs Ørsted - Zoë Łukasz - 2011", Zoe,
                                 Anais, Zolw, 9, Zoe},
                      TaggedCase{"tagged.m4a", "Kovra - Anaïs Ørsted - Zoë Łukasz - 2011", Zoe,
                                 Anais, Zolw, 9, Zoe},
                      TaggedCase{"mutagen.opus",
                                 "Kovra - Peer Artist ł - Peer Ünïcode Τίτλος - 2015",
                                 "Peer Ünïcode Τίτλος", "Peer Artist ł", "Peer Album", 11,
                                 "Peer Ünïcode Τίτλος", "red.png"},
                      // No tag of any kind: what an untagged file always gave.
                      TaggedCase{"untagged.mp3", "Kovra -  -  - ", "untagged.mp3", "", "", 0, ""},
                      TaggedCase{"untagged.flac", "Kovra", "untagged.flac", "", "", 0, ""},
                      TaggedCase{"untagged.m4a", "Kovra", "untagged.m4a", "", "", 0, ""}),
    [](const ::testing::TestParamInfo<TaggedCase> &info) {
        // Test names may not contain a dot and must be unique, so file names cannot be used as
        // they are. Several files share the stem "tagged", so the extension has to be part of the
        // name.
        return fixtureTestName(info.param.file);
    });

// What the desktop and the window's tooltip name: only the song being
// heard, from its own tags or its file name, never the hidden fields'
// initial texts or another file's tag.
class SongBeingHeard : public WindowFixture {
protected:
    bool readsWithTagLib() const override { return true; }
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        wav = dir.filePath("good.wav");
        // These bytes hold no tag and not even a wave header, so the file name is all there is to
        // name the song by.
        ASSERT_TRUE(TestFiles::write(wav, QByteArray(512, 'a')));
    }
    // Opened as the desktop opens a file, before any tick has read it.
    void open(const QString &path) {
        fake.player("mediaPlayer").playState = PlayState::Playing;
        form->openFile(path);
    }
    // The status tick comes first so that the tooltip is up to date. The window holds it as rich
    // text, which is turned back into plain lines for comparing.
    QString toolTip() {
        form->onStatusTick();
        return QTextDocumentFragment::fromHtml(form->toolTip()).toPlainText();
    }
    // A playlist of these entries, opened and playing its `entry`th.
    void playList(const QStringList &entries, int entry) {
        // `entry` counts from 0. The fake player does not get its entries from the list file, so
        // they are set by hand to match it, one `true` and one file name for each. The tag tick
        // comes last, once the player reports the entry whose tags are wanted.
        const QString list = dir.filePath("list.m3u");
        ASSERT_TRUE(TestFiles::write(list, "#EXTM3U\n" + entries.join('\n').toUtf8() + "\n"));
        auto &player = fake.player("mediaPlayer");
        player.entries = QList<bool>(entries.size(), true);
        player.entryFiles = entries;
        form->openDialog().setFileName(list);
        player.fileName = list;
        player.entry = entry;
        player.playState = PlayState::Playing;
        player.duration = 1.25;
        player.position = 0.5;
        form->onTagTick();
    }
    QTemporaryDir dir;
    QString wav;
};

// The duration has not been set here, so the clock line reads "0:00 / 0:00".
TEST_F(SongBeingHeard, AnUntaggedWaveIsNamedByItsFileAtOnceAndAfterATaggedSong) {
    open(wav);
    QVariantMap m = metadata();
    EXPECT_EQ(m.value("xesam:title").toString(), "good.wav") << "the hidden fields' initial texts";
    EXPECT_FALSE(m.contains("xesam:artist"));
    EXPECT_FALSE(m.contains("xesam:album"));
    EXPECT_EQ(toolTip(), "good.wav\n0:00 / 0:00");

    // An MP3 with only an ID3v1 tag, ticked; then the wave again.
    open(taggedFile("id3v1.mp3"));
    form->onTagTick();
    EXPECT_EQ(metadata().value("xesam:artist").toStringList(), QStringList{"V1 Artist"});
    // The first pass opens the wave without a tag tick, when the MP3's tags are the last ones
    // read; the second adds the tick. Neither may show "V1 Artist", and the keys must be missing,
    // not merely empty.
    for (const char *when : {"before the tick", "after it"}) {
        SCOPED_TRACE(when);
        if (QLatin1String(when) == QLatin1String("after it"))
            form->onTagTick();
        else
            open(wav);
        m = metadata();
        EXPECT_EQ(m.value("xesam:title").toString(), "good.wav");
        EXPECT_FALSE(m.contains("xesam:artist"))
            << m.value("xesam:artist").toString().toStdString();
        EXPECT_FALSE(m.contains("xesam:album"));
        EXPECT_FALSE(m.contains("xesam:trackNumber"));
        EXPECT_TRUE(toolTip().startsWith("good.wav\n"));
    }
}

// The untagged wave comes between tagged songs, so tags left over from the entry before it would
// show.
TEST_F(SongBeingHeard, EachPlaylistEntryIsNamedByItsOwnTags) {
    const QStringList entries{taggedFile("mutagen.mp3"), taggedFile("mutagen.flac"), wav,
                              taggedFile("tagged.m4a")};
    // The rows run parallel to `entries`. The first two expect the same tags from an MP3 and a
    // FLAC, so the URL is what tells those entries apart. In the tooltip a missing artist or album
    // leaves no blank line or dash behind.
    struct Case {
        const char *title;
        const char *artist;
        const char *album;
        int track;
        bool cover;
        const char *toolTip;
    } cases[] = {
        {"Peer Ünïcode Τίτλος", "Peer Artist ł", "Peer Album", 11, true,
         "Peer Artist ł – Peer Ünïcode Τίτλος\nPeer Album\n0:00 / 0:01"},
        {"Peer Ünïcode Τίτλος", "Peer Artist ł", "Peer Album", 11, true,
         "Peer Artist ł – Peer Ünïcode Τίτλος\nPeer Album\n0:00 / 0:01"},
        {"good.wav", "", "", 0, false, "good.wav\n0:00 / 0:01"},
        {Zoe, Anais, Zolw, 9, false, "Anaïs Ørsted – Zoë Łukasz\nŻółw\n0:00 / 0:01"},
    };
    QStringList ids;
    for (int i = 0; i < entries.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(entries.at(i).toStdString());
        playList(entries, i);
        const QVariantMap m = metadata();
        EXPECT_EQ(m.value("xesam:url").toString(),
                  QUrl::fromLocalFile(entries.at(i)).toString(QUrl::FullyEncoded));
        EXPECT_EQ(m.value("xesam:title").toString(), QString::fromUtf8(c.title));
        EXPECT_EQ(m.value("xesam:artist").toStringList(),
                  *c.artist ? QStringList{QString::fromUtf8(c.artist)} : QStringList());
        EXPECT_EQ(m.value("xesam:album").toString(), QString::fromUtf8(c.album));
        EXPECT_EQ(m.value("xesam:trackNumber").toInt(), c.track);
        if (c.cover)
            EXPECT_EQ(TestFiles::read(QUrl(m.value("mpris:artUrl").toString()).toLocalFile()),
                      TestFiles::read(taggedFile("red.png")));
        else
            EXPECT_FALSE(m.contains("mpris:artUrl"));
        EXPECT_EQ(toolTip(), QString::fromUtf8(c.toolTip));
        EXPECT_EQ(form->windowTitle(), "Kovra") << "a playlist's caption stays";
    }
}

// The clock drops fractions and shows hours only when there are some: 65.9 seconds give "1:05",
// and 3725 = 3600 + 2 x 60 + 5 gives "1:02:05". The title's markup must survive the trip through
// rich text as plain characters. A length that is not a number counts as zero.
TEST(NowPlayingToolTip, TakesTitlesLiterallyAndCountsHours) {
    const NowPlaying::Song song{"/m/a.mp3", "<b>Bold</b> & co", "", "", 0, ""};
    const QString lines = NowPlaying::toolTip(song, 65.9, 3725.0);
    EXPECT_EQ(lines, "<b>Bold</b> & co\n1:05 / 1:02:05");
    EXPECT_EQ(QTextDocumentFragment::fromHtml(NowPlaying::asRichText(lines)).toPlainText(), lines);
    EXPECT_EQ(NowPlaying::toolTip({}, 1.0, 2.0), "") << "nothing open, no tooltip";
    EXPECT_EQ(NowPlaying::clock(std::nan("")), "0:00");
}

class RichTagsOnTheFake : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // The default content has no "TAG" 128 bytes before its end, so the file carries no ID3v1 tag,
    // and a rich tag exists only where a test puts one into the fake reader under this path.
    QString song(const QString &name, const QByteArray &bytes = QByteArray(512, 'a')) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TestFiles::write(path, bytes));
        return path;
    }
    static SongInfo named(const char *artist, const char *title, int year) {
        SongInfo info;
        info.artist = artist;
        info.title = title;
        info.year = year;
        return info;
    }
    QTemporaryDir dir;
};

// Three rounds on the same file must cost one read, and a second file one more. b.mp3 has no entry
// in the fake reader, yet it is asked for once too, so finding no tag does not cause another read
// at the next tick.
TEST_F(RichTagsOnTheFake, TheTagTickReadsEachFileOnce) {
    const QString a = song("a.flac"), b = song("b.mp3");
    fake.songInfo().infos[a] = named("Artist", "Title", 2020);
    for (int tick = 0; tick < 3; ++tick)
        play(a);
    EXPECT_EQ(form->windowTitle(), "Kovra - Artist - Title - 2020");
    EXPECT_EQ(fake.songInfo().reads, QStringList{a});
    play(b);
    play(b);
    EXPECT_EQ(fake.songInfo().reads, (QStringList{a, b}));
    EXPECT_EQ(form->windowTitle(), "Kovra -  -  - ");
}

// The fake reader has the same full tag for every name here, so the extension alone decides the
// caption. The mixed cases show that upper-case extensions count as well.
TEST_F(RichTagsOnTheFake, OnlyMpegAudioAndTheNewKindsAreNamedByRichTags) {
    struct Case {
        const char *name;
        const char *caption;
    } cases[] = {
        {"song.wav", "Kovra"}, // a wave file's own rules stand
        {"song.mid", "Kovra"},
        {"list.m3u", "Kovra"},
        {"song.MP3", "Kovra - Artist - Title - 2020"},
        {"song.mp2", "Kovra - Artist - Title - 2020"},
        {"song.OGA", "Kovra - Artist - Title - 2020"},
    };
    for (const Case &c : cases) {
        const QString path = song(c.name);
        fake.songInfo().infos[path] = named("Artist", "Title", 2020);
        play(path);
        EXPECT_EQ(form->windowTitle(), c.caption) << c.name;
    }
}

TEST_F(RichTagsOnTheFake, AnId3v1TagKeepsTheCaptionOfTheHiddenFields) {
    // An ID3v1 tag with all fields blank is still a tag; an upper-case
    // ".MP3" with a tag keeps the bare caption, as it always did.
    QByteArray blankTag("TAG");
    // "TAG" and 125 blanks make up the 128 bytes of an ID3v1 tag, which must be the last in the
    // file.
    blankTag += QByteArray(125, ' ');
    for (const auto &[name, caption] :
         {std::pair{"blank.mp3", "Kovra -  -  - "}, std::pair{"BLANK.MP3", "Kovra"}}) {
        const QString path = song(name, QByteArray(512, 'a') + blankTag);
        // The fake reader could name this song, so a caption with "Artist" in it would mean that
        // the rich tag had overruled the ID3v1 tag.
        fake.songInfo().infos[path] = named("Artist", "Title", 2020);
        play(path);
        EXPECT_EQ(form->windowTitle(), caption) << name;
    }
    // A rich tag naming only the album has nothing for the caption.
    const QString albumOnly = song("album.ogg");
    // Indexing the map creates an empty SongInfo, of which only the album is then filled.
    fake.songInfo().infos[albumOnly].album = "Album";
    play(albumOnly);
    EXPECT_EQ(form->windowTitle(), "Kovra");
    EXPECT_EQ(metadata().value("xesam:album").toString(), "Album");
}

TEST_F(RichTagsOnTheFake, TheWindowsWaitForTheTickToSeeANewFile) {
    const QString a = song("a.flac"), b = song("b.flac");
    fake.songInfo().infos[a] = named("Artist", "First", 2020);
    play(a);
    // Opened, but not yet ticked: a's tags are not b's.
    form->openDialog().setFileName(b);
    // Only the status tick runs here. The caption must drop the first song's names at once, and
    // the title falls back to the file name until a tag tick has read b.flac.
    form->onStatusTick();
    EXPECT_EQ(form->windowTitle(), "Kovra");
    EXPECT_EQ(metadata().value("xesam:title").toString(), "b.flac");
}

TEST_F(RichTagsOnTheFake, AddSongAsksTheRichTagOnlyWithoutAnId3v1Title) {
    QByteArray tag("TAG");
    // The title is the first field after "TAG", 30 bytes wide; with the 95 blanks for the rest the
    // tag comes to 3 + 30 + 95 = 128 bytes. The padding must not reach the playlist line.
    tag += QByteArray("V1").leftJustified(30, ' ') + QByteArray(95, ' ');
    const QString v1 = song("v1.mp3", QByteArray(512, 'a') + tag);
    const QString broken = song("broken.opus");
    fake.songInfo().infos[v1] = named("", "Rich", 0);
    // Each line-break character becomes one space, so "\r\n" leaves two and "\n" one. A break left
    // in place would split the entry over several playlist lines.
    fake.songInfo().infos[broken] = named("", "Line\r\nBreak\nHere", 0);
    EXPECT_EQ(addSong(v1), "#EXTINF:1,V1");
    EXPECT_EQ(addSong(broken), "#EXTINF:1,Line  Break Here") << "one line in the playlist";
    // v1.mp3 is missing from the reads: its ID3v1 title was enough, so the rich tag was not asked
    // for.
    EXPECT_EQ(fake.songInfo().reads, QStringList{broken});
}

} // namespace
