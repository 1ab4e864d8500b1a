#pragma once

#include "commondialog.h"
#include "mediaplayer.h"
#include "messagebox.h"

#include <QString>
#include <memory>

class QWidget;

// Where the windows get their outside controls from: the real GStreamer and
// Qt dialogs in the programs, in-memory fakes in the window tests. The name is
// the instance's name on its window ("mp3p", "addsong", "CommonDialog1", "so",
// "Song", "common1", "b", "f", "p", "sa"); the fakes script and record by it.
class Bindings {
public:
    virtual ~Bindings() = default;
    virtual std::unique_ptr<MediaPlayer> createMediaPlayer(const QString &name) = 0;
    virtual std::unique_ptr<CommonDialog> createCommonDialog(QWidget *parent,
                                                             const QString &name) = 0;
    virtual MessageBox &messageBox() = 0;
};
