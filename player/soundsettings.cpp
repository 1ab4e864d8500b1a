/*
 * Holds the current sound choice and passes on only what differs. The single setters change one
 * field in a copy and go through setChoice, which alone updates m_choice.
 */
#include "soundsettings.h"

#include "mediaplayer.h"

namespace kovra {

SoundSettings::SoundSettings(MediaPlayer &player, QObject *parent)
    : QObject(parent), m_player(player) {}

void SoundSettings::setChoice(const SoundChoice &choice) {
    if (choice == m_choice)
        return;
    if (choice.filters != m_choice.filters)
        m_player.setAudioFilters(choice.filters);
    if (choice.shuffle != m_choice.shuffle || choice.repeatPlaylist != m_choice.repeatPlaylist)
        m_player.setPlayOrder(choice.shuffle, choice.repeatPlaylist);
    // Stored before the signal, so a listener that sets the same choice again returns early
    // instead of looping.
    m_choice = choice;
    emit changed(m_choice);
}

void SoundSettings::setFilters(const AudioFilterSettings &filters) {
    SoundChoice choice = m_choice;
    choice.filters = filters;
    setChoice(choice);
}

void SoundSettings::setShuffle(bool shuffle) {
    SoundChoice choice = m_choice;
    choice.shuffle = shuffle;
    setChoice(choice);
}

void SoundSettings::setRepeatPlaylist(bool repeat) {
    SoundChoice choice = m_choice;
    choice.repeatPlaylist = repeat;
    setChoice(choice);
}

void SoundSettings::setTuning(bool tuning) {
    // Bypasses m_choice: tuning is not remembered or signalled.
    m_player.setTuningFilters(tuning);
}

} // namespace kovra
