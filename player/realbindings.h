#pragma once

#include "bindings.h"
#include "qtdialogbindings.h"

namespace kovra {

// The program's bindings: GStreamer playback, Qt dialogs and message boxes.
class RealBindings : public Bindings {
public:
    std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &name) override;
    std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent,
                                                     const QString &name) override {
        return m_dialogs.createCommonDialog(parent, name);
    }
    MessageBox &messageBox() override { return m_dialogs.messageBox(); }

private:
    QtDialogBindings m_dialogs;
};

} // namespace kovra
