#pragma once

#include "audiofilterbin.h"

#include <QList>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace kovra {

class ClickLabel;
class DragLabel;
class Shape;
class SoundSettings;

// A small borderless window, "Equalizer": ten band sliders at GStreamer's
// band centres and a pre-amp, each -12 to +12 dB in steps of 1, with on/off
// and the presets; below them ReplayGain's mode, pre-amp and gain for
// untagged files. Every change goes to the player at once. Dragged by its title;
// coloured like the tag window.
class EqualizerWindow : public QWidget {
    Q_OBJECT
public:
    explicit EqualizerWindow(SoundSettings &sound, QWidget *parent = nullptr);

    // Foreground (texts, frame line) and background, 0x00BBGGRR.
    void setColors(quint32 fore, quint32 back);
    // "947 Hz", "1.9 kHz": a band's name as shown and read out.
    static QString bandName(double hz);
    // "947 Hz, +3 dB": what a screen reader hears of a slider.
    static QString spokenValue(const QString &name, int db);

    QSlider *bandSlider(int band) const { return m_bands[size_t(band)]; }
    QSlider *preAmpSlider() const { return m_preAmp; }
    QComboBox *presetBox() const { return m_presetBox; }
    QCheckBox *onBox() const { return m_on; }
    QComboBox *replayGainBox() const { return m_replayGain; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QSlider *slider(const QString &name, int min, int max, Qt::Orientation orientation);
    void showFilters(const AudioFilterSettings &filters);
    void changed();
    void choosePreset(int index);

    SoundSettings &m_sound;
    QList<AudioFilterBin::Preset> m_presets;
    Shape *m_frame = nullptr;
    DragLabel *m_title = nullptr;
    ClickLabel *m_close = nullptr;
    QCheckBox *m_on = nullptr;
    QComboBox *m_presetBox = nullptr;
    QSlider *m_preAmp = nullptr;
    std::array<QSlider *, AudioFilterSettings::Bands> m_bands{};
    QComboBox *m_replayGain = nullptr;
    QSlider *m_replayGainPreAmp = nullptr;
    QSlider *m_fallback = nullptr;
    QList<QLabel *> m_texts;
    bool m_showing = false; // while the controls are set from the settings
};

} // namespace kovra
