#pragma once

#include "filerequest.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// An open, save or colour dialog with the properties of the common dialog
// control. Each instance keeps its file name and colour from one show to the
// next. A show returns true when the caller may go on: the user confirmed, or
// cancelled while CancelError is off (then FileName and Color keep their old
// values). With CancelError on, a cancel fails back to the caller (false).
class CommonDialog {
public:
    virtual ~CommonDialog() = default;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString Filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }
    quint32 Color() const { return m_color; } // 0x00BBGGRR
    void setColor(quint32 color) { m_color = color; }
    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString &title) { m_dialogTitle = title; }
    // The extension ("m3u", no dot) a save gives a typed name that has none;
    // the selected filter's own extension wins where it names one. Empty
    // (the default): a name is saved as typed. Opens ignore it.
    QString DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString &extension) { m_defaultExt = extension; }
    // The folder a show starts in when FileName names none. Empty: the
    // dialog's own choice (the current folder).
    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString &folder) { m_initDir = folder; }

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    // Whether the user cancelled the last show, whatever CancelError says.
    bool lastShowCancelled() const { return m_lastCancelled; }

    // "Wave Files|*.wav|Mpeg Files|*.mp3; *.mp2|" -> {"Wave Files (*.wav)",
    // "Mpeg Files (*.mp3 *.mp2)"}; a trailing "|" is ignored.
    static QStringList nameFiltersFromFilter(const QString &filter);

protected:
    // Shows the dialog; the chosen path, or nothing when cancelled. A save
    // with a default suffix adds an extension to a chosen name with no "."
    // in it: the selected filter's when its first pattern is "*.ext", else
    // the default suffix itself.
    virtual std::optional<QString> runFileDialog(const FileRequest &request) = 0;
    // Shows the colour dialog; the chosen colour, or nothing when cancelled.
    virtual std::optional<quint32> runColorDialog(quint32 current) = 0;

private:
    bool showFile(FileRequest::Mode mode);
    bool finish(bool cancelled);

    QString m_fileName;
    QString m_filter;
    QString m_dialogTitle;
    QString m_defaultExt;
    QString m_initDir;
    quint32 m_color = 0;
    bool m_cancelError = false;
    bool m_lastCancelled = false;
};
