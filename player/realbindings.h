#pragma once

#include "bindings.h"
#include "qtmessagebox.h"

// The programs' bindings: GStreamer playback, Qt dialogs and message boxes.
class RealBindings : public Bindings {
public:
    std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &name) override;
    std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent,
                                                     const QString &name) override;
    MessageBox &messageBox() override { return m_messageBox; }

private:
    QtMessageBox m_messageBox;
};
