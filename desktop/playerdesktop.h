#pragma once

#include "mediacontrol.h"

#include <QObject>

class Form1;
class MprisService;

// What the desktop adds to the player window: its keys, files dropped on it,
// descriptions for screen readers, and (integrate) the MPRIS player.
// Every command goes through the window's own labels and Open steps.
class PlayerDesktop : public QObject, public MediaControl {
    Q_OBJECT
public:
    explicit PlayerDesktop(Form1 *form);

    // For the program only: names its desktop entry (the shells' link from
    // window to menu entry and icon) and offers the player on the session
    // bus when there is one, quietly otherwise. Whether it is on the bus.
    static bool integrate(Form1 &form);

    std::optional<qint32> playState() override;
    Track track() override;
    std::optional<double> position() override;
    int volume() override;
    void play() override;
    void pause() override;
    void stop() override;
    void openFile(const QString &path) override;
    void raise() override;
    void quit() override;

private:
    void click(const char *label);
    QString fieldText(const char *name) const;

    Form1 *m_form;
    MprisService *m_mpris = nullptr;
};
