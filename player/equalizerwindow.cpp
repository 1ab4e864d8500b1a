/*
 * Builds the equalizer window and keeps its controls and the sound settings in step, in both
 * directions. A control the user moves leads to changed(), which gathers all controls into one set
 * of filters and hands it to SoundSettings; when the settings report a change, showFilters() puts
 * their values back into the controls. The flag m_showing breaks the loop between the two.
 * Choosing a preset goes straight to the settings, and the sliders follow from there. While the
 * window is shown, the settings are also told that tuning is going on.
 */
#include "equalizerwindow.h"

#include "clicklabel.h"
#include "colors.h"
#include "draglabel.h"
#include "escapecloses.h"
#include "fonts.h"
#include "shape.h"
#include "soundsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <cmath>

namespace kovra {

namespace {
// The row number is cast to ReplayGainMode and back, so the order here must stay that of the
// enum's values.
const char *const ModeTexts[] = {"Off", "Track", "Album",
                                 "Album in a playlist, track for a single file"};
}

QString EqualizerWindow::bandName(double hz) {
    if (hz < 1000)
        return QStringLiteral("%1 Hz").arg(qRound(hz));
    // Rounded to tenths of a kHz first: 1889 Hz gives 18.89, then 19, then "1.9 kHz". From 10 kHz
    // on the tenth is dropped, so 15011 Hz reads "15 kHz".
    const double khz = std::round(hz / 100) / 10;
    return QStringLiteral("%1 kHz").arg(khz >= 10 ? QString::number(qRound(khz))
                                                  : QString::number(khz, 'g', 2));
}

// Only the plus sign is added by hand, as a negative number brings its own minus; zero stays bare,
// as in "Pre-amp, 0 dB".
QString EqualizerWindow::spokenValue(const QString &name, int db) {
    return QStringLiteral("%1, %2%3 dB")
        .arg(name, db > 0 ? QStringLiteral("+") : QString())
        .arg(db);
}

EqualizerWindow::EqualizerWindow(SoundSettings &sound, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_sound(sound),
      m_presets(AudioFilterBin::presets()) {
    setObjectName(QStringLiteral("EqualizerWindow"));
    setWindowTitle(QStringLiteral("Equalizer"));
    setFont(Fonts::timesNewRoman(8.25));
    // The frame is the window's painted background. It stays out of the layout and is sized by
    // hand once the window's size is known.
    m_frame = new Shape(this);
    m_frame->setObjectName(QStringLiteral("displayFrame"));
    m_frame->setFillStyleSolid(true);

    // Twelve columns: the pre-amp in 0, a gap in 1, the bands from 2 on. The rows below put their
    // text in columns 0 to 2 and the control in the other nine.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 6);
    grid->setVerticalSpacing(2);
    m_title = new DragLabel(QStringLiteral("Equalizer"), this);
    m_title->setObjectName(QStringLiteral("dragLabel"));
    m_close = new ClickLabel(QStringLiteral("X"), this);
    m_close->setObjectName(QStringLiteral("exitLabel"));
    m_close->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(m_title, 0, 0, 1, 11);
    grid->addWidget(m_close, 0, 11);
    // Each label must be added to m_texts, or setColors() passes it by.
    m_texts << m_title << m_close;

    m_on = new QCheckBox(QStringLiteral("On"), this);
    m_presetBox = new QComboBox(this);
    m_presetBox->setAccessibleName(QStringLiteral("Preset"));
    // Rows are added in the order of m_presets, so a row number serves as an index into that list
    // in choosePreset() and showFilters().
    for (const AudioFilterBin::Preset &preset : m_presets)
        m_presetBox->addItem(preset.name);
    grid->addWidget(m_on, 1, 0, 1, 3);
    grid->addWidget(m_presetBox, 1, 3, 1, 9);

    m_preAmp = slider(QStringLiteral("Pre-amp"), -12, 12, Qt::Vertical);
    grid->addWidget(m_preAmp, 2, 0, Qt::AlignHCenter);
    auto *preAmpText = new QLabel(QStringLiteral("Pre"), this);
    grid->addWidget(preAmpText, 3, 0, Qt::AlignHCenter);
    m_texts << preAmpText;
    const std::array<double, AudioFilterSettings::Bands> centres = AudioFilterBin::bandCentres();
    for (int band = 0; band < AudioFilterSettings::Bands; ++band) {
        const QString name = bandName(centres[size_t(band)]);
        m_bands[size_t(band)] = slider(name, -12, 12, Qt::Vertical);
        grid->addWidget(m_bands[size_t(band)], 2, band + 2, Qt::AlignHCenter);
        // Under the slider "947 Hz" is cut to "947" to stay narrow; "1.9 kHz" keeps its unit, as
        // it does not contain " Hz" with the space.
        auto *text = new QLabel(QString(name).remove(QStringLiteral(" Hz")), this);
        grid->addWidget(text, 3, band + 2, Qt::AlignHCenter);
        m_texts << text;
    }

    auto *replayGainText = new QLabel(QStringLiteral("ReplayGain:"), this);
    m_replayGain = new QComboBox(this);
    m_replayGain->setAccessibleName(QStringLiteral("ReplayGain"));
    for (const char *text : ModeTexts)
        m_replayGain->addItem(QString::fromLatin1(text));
    grid->addWidget(replayGainText, 4, 0, 1, 3);
    grid->addWidget(m_replayGain, 4, 3, 1, 9);
    auto *preText = new QLabel(QStringLiteral("Pre-amp:"), this);
    m_replayGainPreAmp = slider(QStringLiteral("ReplayGain pre-amp"), -15, 15, Qt::Horizontal);
    grid->addWidget(preText, 5, 0, 1, 3);
    grid->addWidget(m_replayGainPreAmp, 5, 3, 1, 9);
    auto *fallbackText = new QLabel(QStringLiteral("Untagged:"), this);
    m_fallback = slider(QStringLiteral("Gain without tags"), -15, 15, Qt::Horizontal);
    grid->addWidget(fallbackText, 6, 0, 1, 3);
    grid->addWidget(m_fallback, 6, 3, 1, 9);
    m_texts << replayGainText << preText << fallbackText;

    // The sliders are connected already, by slider(), so here it is m_showing that stops these
    // first values from being sent back. The check box and the mode list are connected only
    // afterwards.
    showFilters(m_sound.choice().filters);
    connect(m_on, &QCheckBox::toggled, this, &EqualizerWindow::changed);
    connect(m_replayGain, &QComboBox::currentIndexChanged, this, &EqualizerWindow::changed);
    // activated comes only from a choice by the user, not from setCurrentIndex(), so showFilters()
    // can select a row without applying that preset.
    connect(m_presetBox, &QComboBox::activated, this, &EqualizerWindow::choosePreset);
    connect(m_close, &ClickLabel::clicked, this, &QWidget::close);
    EscapeCloses::install(this, [this] { close(); });
    connect(&m_sound, &SoundSettings::changed, this,
            [this](const SoundChoice &choice) { showFilters(choice.filters); });
    setColors(0x00C00000, 0x00FF8080); // the tag window's design colours
    // Must follow the last widget added, since the size hint comes from the finished layout. With
    // the size fixed, the frame needs its geometry set only this once.
    setFixedSize(sizeHint());
    m_frame->setGeometry(rect());
    m_frame->lower();
}

// Makes a slider in whole dB that speaks its own value and reports each move to changed(). The
// name also becomes the object name, so renaming a slider changes what it can be found by.
QSlider *EqualizerWindow::slider(const QString &name, int min, int max,
                                 Qt::Orientation orientation) {
    auto *slider = new QSlider(orientation, this);
    slider->setRange(min, max);
    slider->setSingleStep(1);
    slider->setPageStep(3);
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setObjectName(name);
    if (orientation == Qt::Vertical) {
        slider->setMinimumHeight(90);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setTickInterval(6);
    }
    const auto speak = [slider, name](int value) {
        slider->setAccessibleName(spokenValue(name, value));
        slider->setToolTip(spokenValue(name, value));
    };
    // A new slider stands at 0 already, and setting it to 0 emits no valueChanged, so the first
    // text has to be set here.
    speak(0);
    connect(slider, &QSlider::valueChanged, this, [this, speak](int value) {
        // Spoken before changed(), and also while showFilters() sets the value, when changed()
        // does nothing: the text follows the slider either way.
        speak(value);
        changed();
    });
    return slider;
}

void EqualizerWindow::showFilters(const AudioFilterSettings &filters) {
    // Each setter below can emit a change. Without the flag the first one would send a mix of new
    // and old control values to the settings and overwrite the rest of the filters being shown.
    m_showing = true;
    m_on->setChecked(filters.equalizerOn);
    m_preAmp->setValue(qRound(filters.equalizerPreAmpDb));
    for (int band = 0; band < AudioFilterSettings::Bands; ++band)
        m_bands[size_t(band)]->setValue(qRound(filters.bandsDb[size_t(band)]));
    m_replayGain->setCurrentIndex(int(filters.mode));
    m_replayGainPreAmp->setValue(qRound(filters.preAmpDb));
    m_fallback->setValue(qRound(filters.fallbackDb));
    // A preset is shown only if all its bands equal the settings' unrounded values; if several
    // match, the last one wins. With no match, -1 leaves the box without a selection.
    int preset = -1;
    for (int i = 0; i < m_presets.size(); ++i)
        if (m_presets[i].bandsDb == filters.bandsDb)
            preset = i;
    m_presetBox->setCurrentIndex(preset);
    m_showing = false;
}

// Sends the state of all controls, not just the one that moved, so a new field in the filters
// needs a control read here or it goes out with its default value.
void EqualizerWindow::changed() {
    if (m_showing)
        return;
    AudioFilterSettings filters;
    filters.equalizerOn = m_on->isChecked();
    filters.equalizerPreAmpDb = m_preAmp->value();
    for (int band = 0; band < AudioFilterSettings::Bands; ++band)
        filters.bandsDb[size_t(band)] = m_bands[size_t(band)]->value();
    // A list with nothing selected gives -1, which is raised to 0, the first mode, before the
    // cast.
    filters.mode = ReplayGainMode(std::max(0, m_replayGain->currentIndex()));
    filters.preAmpDb = m_replayGainPreAmp->value();
    filters.fallbackDb = m_fallback->value();
    m_sound.setFilters(filters);
}

void EqualizerWindow::choosePreset(int index) {
    if (index < 0 || index >= m_presets.size())
        return;
    // Starts from the settings in force, so that the pre-amp and the ReplayGain values survive a
    // change of preset.
    AudioFilterSettings filters = m_sound.choice().filters;
    filters.bandsDb = m_presets[index].bandsDb;
    filters.equalizerOn = true; // choosing a preset is asking to hear it
    m_sound.setFilters(filters);
}

// Shown, the window is where the sound is tuned: the player then lets a
// change be heard sooner. Minimised or closed, it no longer is.
void EqualizerWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_sound.setTuning(true);
}

void EqualizerWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    m_sound.setTuning(false);
}

// Red is the lowest byte: 0x00FF8080 has red and green 0x80 and blue 0xFF, a light blue. Labels
// and the check box get the palette; sliders and lists keep their own.
void EqualizerWindow::setColors(quint32 fore, quint32 back) {
    m_frame->setBorderColor(fore);
    m_frame->setFillColor(back);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(Colors::rgbFromColor(fore)));
    palette.setColor(QPalette::Window, QColor::fromRgb(Colors::rgbFromColor(back)));
    palette.setColor(QPalette::Button, QColor::fromRgb(Colors::rgbFromColor(back)));
    for (QLabel *text : m_texts)
        text->setPalette(palette);
    m_on->setPalette(palette);
    // The frame is a sibling of the controls and filled solid, so it has to lie beneath them or it
    // would cover them.
    m_frame->lower();
}

} // namespace kovra
