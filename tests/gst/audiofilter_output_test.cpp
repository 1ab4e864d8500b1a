// ReplayGain and the equalizer as heard on the player's output, with the
// tags written by TagLib into copies of the media fixtures.
#include "audiofilterbin.h"
#include "waitingplayer.h"
#include "mediafixtures.h"
#include "probesink.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/xiphcomment.h>

namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;

// A copy of the fixture with those tags, in the tag its kind keeps them in.
QString tagged(const QTemporaryDir &dir, const QString &fixture, const Tags &tags,
               const char *kind = nullptr) {
    // The name is hashed from the fixture, the number of tags and `kind`, not from the tags'
    // values. Two copies with the same three share one path and the later replaces the earlier, so
    // callers that need both must pass different kinds. The fixture's name stays at the end, as
    // its extension picks the tag format.
    const QString copy = dir.filePath(
        QString::number(qHash(fixture + QString::number(tags.size()) + (kind ? kind : ""))) + "-" +
        fixture);
    // QFile::copy does not overwrite, so an earlier copy of the same name has to go first.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(mediaFile(fixture), copy));
    const QByteArray name = QFile::encodeName(copy);
    if (fixture.endsWith(".flac")) {
        TagLib::FLAC::File file(name.constData());
        for (const auto &[key, value] : tags)
            file.xiphComment(true)->addField(key, value);
        EXPECT_TRUE(file.save());
    } else if (fixture.endsWith(".opus")) {
        TagLib::Ogg::Opus::File file(name.constData());
        for (const auto &[key, value] : tags)
            file.tag()->addField(key, value);
        EXPECT_TRUE(file.save());
    } else if (fixture.endsWith(".mp3") && kind && std::string(kind) == "ape") {
        TagLib::MPEG::File file(name.constData());
        for (const auto &[key, value] : tags)
            file.APETag(true)->addValue(key, value);
        // Only the APE tag is written and the others are stripped, so the gain heard can have come
        // from nowhere else.
        EXPECT_TRUE(file.save(TagLib::MPEG::File::APE, TagLib::File::StripOthers));
    } else if (fixture.endsWith(".mp3")) {
        TagLib::MPEG::File file(name.constData());
        for (const auto &[key, value] : tags) {
            // The key is the frame's description and the value its text. The tag owns the frame
            // once it is added, so nothing deletes it here.
            auto *frame = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::UTF8);
            frame->setDescription(key);
            frame->setText(value);
            file.ID3v2Tag(true)->addFrame(frame);
        }
        EXPECT_TRUE(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers));
    } else if (fixture.endsWith(".m4a")) {
        TagLib::MP4::File file(name.constData());
        // Taken by value because the key is lowered in place: REPLAYGAIN_TRACK_GAIN is stored
        // under the prefix as replaygain_track_gain.
        for (auto [key, value] : tags) { // as foobar2000 and the peers write them
            std::transform(key.begin(), key.end(), key.begin(), ::tolower);
            file.tag()->setItem("----:com.apple.iTunes:" + key,
                                TagLib::MP4::Item(TagLib::StringList(value)));
        }
        EXPECT_TRUE(file.save());
    } else {
        ADD_FAILURE() << "no tag for " << fixture.toStdString();
    }
    return copy;
}

struct Heard {
    ProbeSink::Stats stats;
    std::vector<float> samples;
};

// Plays the file to its end and returns what reached the sink. The probe is declared before the
// player so that it outlives it, and the filters are set before playing so that they hold from the
// first sample. Failures here are EXPECTs, so the result may be short or empty: callers that index
// the samples check the size first.
Heard play(const QString &file, const AudioFilterSettings &settings) {
    ProbeSink probe;
    probe.keepSamples();
    WaitingPlayer player([&probe] { return probe.create(); });
    player.setAudioFilters(settings);
    // Volume 0 is the full level here, not silence: the tests expect the fixture's own level with
    // it.
    EXPECT_TRUE(player.setVolume(0));
    EXPECT_TRUE(player.setFileName(file));
    EXPECT_TRUE(player.play());
    EXPECT_TRUE(pollUntil([&] { return player.playState() == PlayState::Stopped; }, 10000, 5));
    return {probe.stats(), probe.samples()};
}

// The equalizer keeps its default settings. `preAmp` counts for files with a gain tag, `fallback`
// for those without one.
AudioFilterSettings replayGain(ReplayGainMode mode, double preAmp = 0, double fallback = 0) {
    AudioFilterSettings settings;
    settings.mode = mode;
    settings.preAmpDb = preAmp;
    settings.fallbackDb = fallback;
    return settings;
}

TEST(GstReplayGain, EachKindOfTagGivesItsLevelInTrackAndAlbumMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A peak of 0.25 is about -12 dBFS, which leaves some 12 dB of room. The largest gain tried
    // below is -6 + 11 = +5 dB, so the peak tag gives no reason to hold it back.
    const Tags rg{{"REPLAYGAIN_TRACK_GAIN", "-6.00 dB"},
                  {"REPLAYGAIN_ALBUM_GAIN", "-9.50 dB"},
                  {"REPLAYGAIN_TRACK_PEAK", "0.25"},
                  {"REPLAYGAIN_ALBUM_PEAK", "0.25"}};
    // -2816/256 = -11 dB against -23 LUFS, -6 dB against the ReplayGain level.
    const Tags r128{{"R128_TRACK_GAIN", "-2816"}, {"R128_ALBUM_GAIN", "-3712"}};
    // The album value for Opus works out like the track's: -3712/256 = -14.5 dB, and 5 dB up is
    // -9.5 dB. All rows can therefore share one set of expected levels. The same MP3 stands twice,
    // once for ID3v2 and once for APE.
    const struct {
        const char *fixture;
        Tags tags;
        const char *kind;
    } files[] = {
        {"tone-3s.flac", rg, nullptr},   {"tone-3s-cbr.mp3", rg, nullptr},
        {"tone-3s-cbr.mp3", rg, "ape"},  {"tone-3s.m4a", rg, nullptr},
        {"tone-3s.opus", r128, nullptr},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(std::string(f.fixture) + (f.kind ? " ape" : ""));
        const QString file = tagged(dir, QString::fromLatin1(f.fixture), f.tags, f.kind);
        // Each level is measured against the same file with ReplayGain off, so what a lossy codec
        // does to the level drops out of the difference.
        const double off = play(file, replayGain(ReplayGainMode::Off)).stats.rmsDb();
        EXPECT_NEAR(off, -15.05, 0.5); // as without a filter: the fixture's own level
        EXPECT_NEAR(play(file, replayGain(ReplayGainMode::Track)).stats.rmsDb() - off, -6.0, 0.2);
        EXPECT_NEAR(play(file, replayGain(ReplayGainMode::Album)).stats.rmsDb() - off, -9.5, 0.2);
        // The pre-amp is added to the tag's gain: -6 + 4.5 = -1.5 dB.
        EXPECT_NEAR(play(file, replayGain(ReplayGainMode::Track, 4.5)).stats.rmsDb() - off, -1.5,
                    0.2);
        // Raised, and still under rglimiter's knee (-6 dBFS).
        EXPECT_NEAR(play(file, replayGain(ReplayGainMode::Track, 11)).stats.rmsDb() - off, 5.0,
                    0.2);
    }
}

TEST(GstReplayGain, UntaggedFileGetsTheFallbackAndNoPreAmp) {
    const QString file = mediaFile("tone-3s.flac");
    const double off = play(file, replayGain(ReplayGainMode::Off)).stats.rmsDb();
    // The pre-amp of 6 must not count here: -4 dB is expected, not +2.
    EXPECT_NEAR(play(file, replayGain(ReplayGainMode::Album, 6, -4)).stats.rmsDb() - off, -4.0,
                0.2);
    EXPECT_NEAR(play(file, replayGain(ReplayGainMode::Track, 0, 0)).stats.rmsDb() - off, 0.0, 0.05);
}

TEST(GstReplayGain, LoudGainOnANearFullScaleFileDoesNotClip) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No peak tag: rglimiter alone holds the level under full scale.
    const QString file = tagged(dir, "loud-2s.flac", {{"REPLAYGAIN_TRACK_GAIN", "+12.00 dB"}});
    const Heard off = play(file, replayGain(ReplayGainMode::Off));
    EXPECT_NEAR(off.stats.peak, 0.891, 0.01); // the file's own -1 dBFS
    // The tag's 12 dB and the pre-amp's 15 ask for 27 dB together, on a file with only 1 dB of
    // room.
    const Heard heard = play(file, replayGain(ReplayGainMode::Track, 15));
    // With nothing captured, the peak check below would pass without meaning anything.
    ASSERT_GT(heard.stats.samples, 0u);
    EXPECT_LE(heard.stats.peak, 1.0);
    // Louder than the file (a sine at -1 dBFS is -4 dBFS RMS), not muted.
    EXPECT_GT(heard.stats.rmsDb(), off.stats.rmsDb() + 1.5);
}

// Hostile values are clamped or left out: never silent, never deafening.
TEST(GstReplayGain, HostileTagsAreClampedOrIgnored) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Measured once, on the untagged fixture: FLAC is lossless and a tag does not touch the audio,
    // so this serves for all the cases.
    const double off =
        play(mediaFile("tone-3s.flac"), replayGain(ReplayGainMode::Off)).stats.rmsDb();
    // A value far out of range is dropped and not clamped: -1000 dB gives the fallback of -3,
    // while -40 dB is kept and held at -24. A peak of zero or below is ignored alone, and the gain
    // beside it still counts.
    const struct {
        Tags tags;
        double expected; // against Off
    } cases[] = {
        {{{"REPLAYGAIN_TRACK_GAIN", "+1000 dB"}}, -3.0}, // left out: the fallback
        {{{"REPLAYGAIN_TRACK_GAIN", "-1000 dB"}}, -3.0},
        {{{"REPLAYGAIN_TRACK_GAIN", "nan"}}, -3.0},
        {{{"REPLAYGAIN_TRACK_GAIN", "loud!"}}, -3.0},
        {{{"REPLAYGAIN_TRACK_GAIN", "-40 dB"}}, -24.0}, // held at the floor
        {{{"REPLAYGAIN_TRACK_GAIN", "-6 dB"}, {"REPLAYGAIN_TRACK_PEAK", "0"}}, -6.0},
        {{{"REPLAYGAIN_TRACK_GAIN", "-6 dB"}, {"REPLAYGAIN_TRACK_PEAK", "-1"}}, -6.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tags.back().second);
        // The last tag's value is passed as the kind, which the FLAC branch does not use. It only
        // gives the cases different file names.
        const QString file = tagged(dir, "tone-3s.flac", c.tags, c.tags.back().second.c_str());
        // A fallback of -3 rather than 0 tells a dropped tag from one that was read as 0 dB.
        const Heard heard = play(file, replayGain(ReplayGainMode::Track, 0, -3));
        EXPECT_NEAR(heard.stats.rmsDb() - off, c.expected, 0.2);
        EXPECT_LE(heard.stats.peak, 1.0);
    }
}

// With ReplayGain off no file's tags are read; turned on while a file plays,
// that file's are, at once.
TEST(GstReplayGain, TagsAreReadOnlyOnceItIsOn) {
    ProbeSink probe;
    // In real time the song is still playing when the settings change below.
    probe.syncToClock();
    // Atomic, so that the count holds whichever thread the player calls gainTags from.
    std::atomic<int> reads{0};
    WaitingPlayer::Options options;
    options.sinkFactory = [&probe] { return probe.create(); };
    // Takes the place of reading the file's tags, so each read is counted and the file asked for
    // is checked.
    options.gainTags = [&reads](const QString &fileName) {
        EXPECT_TRUE(fileName.endsWith("tone-3s.flac")) << fileName.toStdString();
        ++reads;
        ReplayGainTags tags;
        tags.trackGain = -6;
        return tags;
    };
    WaitingPlayer player(options);
    player.setAudioFilters(replayGain(ReplayGainMode::Off));
    ASSERT_TRUE(player.setFileName(mediaFile("tone-3s.flac")));
    ASSERT_TRUE(player.play());
    // Waits until the song is well under way, so a read at its start would have been counted
    // before the check for 0.
    ASSERT_TRUE(pollUntil([&] { return player.position().value_or(0) > 0.3; }, 10000, 5));
    EXPECT_EQ(reads, 0);
    player.setAudioFilters(replayGain(ReplayGainMode::Track));
    // Checked without polling: the read has to be done by the time setAudioFilters returns.
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(player.stop());
}

// A playlist of entries with different gains: each plays at its own level,
// and the change comes at the boundary without a gap.
TEST(GstReplayGain, LevelChangesAtTheBoundaryWithoutAGap) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString quiet = tagged(dir, "tone-3s.flac", {{"REPLAYGAIN_TRACK_GAIN", "-12 dB"}});
    // Both copies carry one tag, so without the "b" this one would replace the quiet file and the
    // list would play the same file twice.
    const QString loud = tagged(dir, "tone-3s.flac", {{"REPLAYGAIN_TRACK_GAIN", "+0 dB"}}, "b");
    QFile list(dir.filePath("two.m3u"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write((quiet + "\n" + loud + "\n").toUtf8());
    list.close();
    const Heard heard = play(list.fileName(), replayGain(ReplayGainMode::Track));
    // Two songs of 3 s at 44100 Hz make 264600 samples. ASSERT, because the windows below index up
    // to near that end.
    ASSERT_NEAR(double(heard.samples.size()), 6 * 44100.0, 1152);
    EXPECT_LT(heard.stats.largestGap, 2 * GST_MSECOND);
    // Level of the samples in [from, to): the mean of their squares in dB. The range must not be
    // empty.
    auto rmsDb = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += double(heard.samples[i]) * heard.samples[i];
        return 10 * std::log10(sum / double(to - from));
    };
    // Left channel: a 440 Hz sine at -12 dBFS peak, -15.05 dBFS RMS.
    EXPECT_NEAR(rmsDb(0, 3 * 44100 - 441), -15.05 - 12, 0.3);
    // 441 samples, 10 ms, are left out on each side of the boundary and at the end, so a slight
    // shift there does not spoil the levels. The second song's gain is 0 dB, so it plays at the
    // fixture's own level.
    EXPECT_NEAR(rmsDb(3 * 44100 + 441, 6 * 44100 - 441), -15.05, 0.3);
}

// The equalizer is switched on even when all bands are 0, so that a flat run goes through it and
// can be compared with one where it is off. ReplayGain keeps its default mode.
AudioFilterSettings equalizer(std::array<double, AudioFilterSettings::Bands> bands,
                              double preAmp = 0) {
    AudioFilterSettings settings;
    settings.equalizerOn = true;
    settings.bandsDb = bands;
    settings.equalizerPreAmpDb = preAmp;
    return settings;
}

// Energy within a third of an octave around `hz`, by a direct DFT over the
// bins of that band.
double bandDb(const std::vector<float> &samples, double hz) {
    // At most 65536 samples, about 1.5 s, which makes a bin 44100/65536 = 0.67 Hz wide.
    const size_t n = std::min<size_t>(samples.size(), 65536);
    const size_t from = samples.size() - n; // the end: past the filters' start-up
    double energy = 0;
    const double rate = 44100;
    // The band reaches a sixth of an octave to each side. For 940 Hz and the full n that is about
    // 837 to 1055 Hz, or bins 1244 to 1567. Only those are computed, which keeps the direct sum
    // affordable.
    for (int k = int(hz / std::pow(2, 1 / 6.0) * n / rate);
         k <= int(hz * std::pow(2, 1 / 6.0) * n / rate); ++k) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
            const double phase = 2 * M_PI * k * double(i) / double(n);
            re += samples[from + i] * std::cos(phase);
            im -= samples[from + i] * std::sin(phase);
        }
        energy += re * re + im * im;
    }
    // Not scaled by n, so only differences between captures of the same length mean anything.
    // Without samples the energy is 0 and the result minus infinity.
    return 10 * std::log10(energy);
}

TEST(GstEqualizer, OneBandRaisedLiftsThatBandOnly) {
    const std::array<double, 10> centres = AudioFilterBin::bandCentres();
    EXPECT_NEAR(centres[0], 29, 1);
    EXPECT_NEAR(centres[5], 940, 100);
    EXPECT_NEAR(centres[9], 15000, 100);
    std::array<double, 10> boost{};
    boost[5] = 12; // the band round 1 kHz
    // The reference has the equalizer on and flat, so the difference shows the raised band alone.
    // Pink noise has energy in every band, so one pair of runs serves for all the bands checked.
    const Heard flat = play(mediaFile("pink-3s.wav"), equalizer({}));
    const Heard raised = play(mediaFile("pink-3s.wav"), equalizer(boost));
    EXPECT_NEAR(bandDb(raised.samples, centres[5]) - bandDb(flat.samples, centres[5]), 12, 1.5);
    // Bands on both sides, but not the neighbours 4 and 6, since a band filter's slopes reach past
    // its own band.
    for (const int band : {1, 3, 8}) {
        SCOPED_TRACE(band);
        EXPECT_NEAR(bandDb(raised.samples, centres[band]) - bandDb(flat.samples, centres[band]), 0,
                    1.5);
    }
    // A pure tone at 1 kHz, and one far from it.
    const double tone = play(mediaFile("sine-1000.wav"), equalizer({})).stats.rmsDb();
    EXPECT_NEAR(play(mediaFile("sine-1000.wav"), equalizer(boost)).stats.rmsDb() - tone, 12, 1.5);
    const double low = play(mediaFile("sine-125.wav"), equalizer({})).stats.rmsDb();
    // 125 Hz lies three octaves below the raised band.
    EXPECT_NEAR(play(mediaFile("sine-125.wav"), equalizer(boost)).stats.rmsDb() - low, 0, 1.5);
}

TEST(GstEqualizer, FlatIsTheSameAsOffAndThePreAmpIsAGain) {
    const Heard off = play(mediaFile("pink-3s.wav"), AudioFilterSettings());
    const Heard flat = play(mediaFile("pink-3s.wav"), equalizer({}));
    // The two captures are compared sample by sample, so they must be of one length.
    ASSERT_EQ(off.samples.size(), flat.samples.size());
    double difference = 0;
    for (size_t i = 0; i < off.samples.size(); ++i)
        difference = std::max(difference, double(std::fabs(off.samples[i] - flat.samples[i])));
    // 0.1 dB here means a largest difference of about 0.0116 between any two samples, with full
    // scale at 1.
    EXPECT_LT(20 * std::log10(1 + difference), 0.1);
    EXPECT_NEAR(play(mediaFile("pink-3s.wav"), equalizer({}, -6)).stats.rmsDb() - off.stats.rmsDb(),
                -6, 0.1);
    // Off, the pre-amp and bands are not heard.
    AudioFilterSettings offWithBands = equalizer({12, 12, 12, 12, 12, 12, 12, 12, 12, 12}, 6);
    // Only the switch is turned. The bands at 12 dB and the pre-amp at 6 stay set, so a leak of
    // either would show far above the tolerance.
    offWithBands.equalizerOn = false;
    EXPECT_NEAR(play(mediaFile("pink-3s.wav"), offWithBands).stats.rmsDb(), off.stats.rmsDb(),
                0.01);
}

// A change while playing is heard within the song playing, without a stop
// or a gap (the sink here renders in real time). How soon is a figure for
// the benchmark.
TEST(GstEqualizer, ChangeWhilePlayingIsHeardInTheSongPlaying) {
    ProbeSink probe;
    probe.keepSamples();
    // Without the clock the song could be over before the change is made.
    probe.syncToClock();
    WaitingPlayer player([&probe] { return probe.create(); });
    // Starts 12 dB down, so that the later change to 0 dB is a clear step up in level.
    AudioFilterSettings quiet = equalizer({}, -12);
    player.setAudioFilters(quiet);
    ASSERT_TRUE(player.setVolume(0));
    ASSERT_TRUE(player.setFileName(mediaFile("sine-1000.wav")));
    ASSERT_TRUE(player.play());
    ASSERT_TRUE(pollUntil([&] { return player.position().value_or(0) >= 0.8; }, 5000, 1));
    // Kept from just before the change, to compare with the place in the samples where it is
    // heard.
    const double changedAt = *player.position();
    player.setAudioFilters(equalizer({}, 0));
    ASSERT_TRUE(pollUntil([&] { return player.playState() == PlayState::Stopped; }, 10000, 5));
    const std::vector<float> samples = probe.samples();
    // The first 5 ms window 12 dB up (a -24 dBFS sine at -12 dB peaks at
    // 0.004; at 0 dB at 0.063).
    size_t louder = 0;
    // Windows of 220 samples, about 5 ms; the search ends at the first loud one. Index 0 doubles
    // as "not found", which fits because the song starts quiet.
    for (size_t i = 0; i + 220 < samples.size() && !louder; i += 220) {
        float peak = 0;
        for (size_t j = i; j < i + 220; ++j)
            peak = std::max(peak, std::fabs(samples[j]));
        // 0.03 is about 6 dB under the peak expected at 0 dB, halfway along the 12 dB step.
        if (peak > 0.03f)
            louder = i;
    }
    ASSERT_GT(louder, 0u) << "the change was never heard";
    // The capture starts with the song, so a sample's index over the rate is its time in the song.
    const double heardAt = double(louder) / 44100;
    EXPECT_GE(heardAt, changedAt - 0.25) << "heard before it was made: the clock is off";
    EXPECT_LT(heardAt, 1.95) << "not heard while the song played";
    // The whole song of 2 s must arrive: the change may neither drop samples nor repeat them.
    EXPECT_NEAR(double(samples.size()) / 44100, 2.0, 0.05);
    EXPECT_LT(probe.stats().largestGap, 2 * GST_MSECOND);
}

TEST(GstEqualizer, PresetsAreGStreamersAndFlat) {
    const QList<AudioFilterBin::Preset> presets = AudioFilterBin::presets();
    // ASSERT, because front() needs a list that is not empty.
    ASSERT_GT(presets.size(), 5);
    EXPECT_EQ(presets.front().name, "Flat");
    EXPECT_EQ(presets.front().bandsDb, (std::array<double, 10>{}));
    // Presets that all came out as zeros would pass the checks above, so at least one band in one
    // of them must differ from 0.
    bool someRaised = false;
    for (const AudioFilterBin::Preset &preset : presets)
        for (const double db : preset.bandsDb)
            someRaised = someRaised || db != 0;
    EXPECT_TRUE(someRaised);
}

} // namespace
